// The built VST3 bundle's editor in a real window of JUCE's VST3 hosting,
// opened and closed while the host renders audio. Needs an X server.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (Vst3HostEditor, OpensAndClosesWhileAudioRuns)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X server (scripts/test.sh starts one)";

    juce::ScopedJuceInitialiser_GUI gui;
    const auto bundle = juce::File (VEYRA_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    ASSERT_EQ (types.size(), 1);

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 256, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; running; ++block)
        {
            midi.clear();
            if (block % 50 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.7f), 0);
            if (block % 50 == 25)
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
            instance->processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    for (int round = 0; round < 10; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth() * 640, editor->getHeight() * 1000) << editor->getWidth() << " x " << editor->getHeight();
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
        editor.reset();
        if (round % 3 == 0)
            instance->setCurrentProgram (round);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    running = false;
    audio.join();
    instance->releaseResources();
}
