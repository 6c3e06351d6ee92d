// The editor in real windows: opened and closed while audio runs.
#include "EditorFixture.h"

#include <atomic>
#include <thread>

using namespace editortest;

using WindowEditor = WindowTest;

TEST_F (WindowEditor, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    processor->prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    std::thread audio ([this, &running]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        int block = 0;
        while (running)
        {
            midi.clear();
            if (block % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (block / 40) % 24, 0.8f), 0);
            if (block % 40 == 20)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            processor->processBlock (buffer, midi);
            ++block;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    for (int round = 0; round < 50; ++round)
    {
        auto& e = openWindow();
        ASSERT_NE (e.getPeer(), nullptr);
        e.selectPage (round % 5);
        if (round % 7 == 0)
            e.setSkin (round % 2);
        pump (20);
        editor.reset();
        EXPECT_FALSE ((bool) processor->statusCallback);
    }

    running = false;
    audio.join();
    processor->releaseResources();
}

TEST_F (WindowEditor, TooltipShowsInsideTheEditorAfterHovering)
{
    auto& e = openWindow();
    move (e.undoKey, { 13.0f, 13.0f });
    for (int i = 0; i < 150 && ! e.tooltipWindow.isVisible(); ++i)
        pump (20);
    EXPECT_TRUE (e.tooltipWindow.isVisible());
    EXPECT_EQ (e.tooltipWindow.getParentComponent(), &e);
}
