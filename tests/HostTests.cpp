// Loads the built VST3 bundle through JUCE's own VST3 hosting and checks what a
// host sees of the instrument.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include "processor/ParameterTable.h"

#include <random>
#include <thread>

namespace
{
juce::File bundle()
{
    // The binary lies in <bundle>/Contents/x86_64-linux.
    return juce::File (VEYRA_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

std::unique_ptr<juce::AudioPluginInstance> loadInstance()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle().getFullPathName());
    if (types.size() != 1)
        return nullptr;

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    if (instance != nullptr)
    {
        instance->setPlayConfigDetails (0, 2, 48000.0, 512);
        instance->prepareToPlay (48000.0, 512);
    }
    return instance;
}

// What the host shows of the 194 parameters (normalised).
std::vector<float> hostValues (juce::AudioPluginInstance& instance)
{
    std::vector<float> values;
    for (int i = 0; i < numParameters; ++i)
        values.push_back (instance.getParameters()[i]->getValue());
    return values;
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

void restore (juce::AudioPluginInstance& instance, const juce::MemoryBlock& block)
{
    instance.setStateInformation (block.getData(), (int) block.getSize());
}

juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& instance)
{
    for (auto* param : instance.getParameters())
        if (param->isMetaParameter() || param->getName (100) == "Program")
            return param;
    return nullptr;
}

// The plug-in's own state inside what JUCE's host saves: the component state,
// in base64 under "IComponent".
std::unique_ptr<juce::XmlElement> pluginStateXml (juce::AudioPluginInstance& instance)
{
    const auto block = stateOf (instance);
    const auto host = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    juce::MemoryBlock component;
    if (host == nullptr || ! component.fromBase64Encoding (host->getChildElementAllSubText ("IComponent", {})))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

// Lets the plug-in's own timer run a few times, so that anything it would do
// later has happened when the test looks.
void letThePluginTimerRun()
{
    std::this_thread::sleep_for (std::chrono::milliseconds (350));
}

void expectValues (const std::vector<float>& actual, const std::vector<float>& expected, const juce::String& context)
{
    int differing = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        if (actual[i] != expected[i] && ++differing <= 5)
            ADD_FAILURE() << context << ": " << parameterTable()[i].id << " reads " << actual[i] << ", expected " << expected[i];
    }
    EXPECT_EQ (differing, 0) << context;
}
} // namespace

TEST (Vst3Host, SeesTheInstrumentAsBuilt)
{
    juce::ScopedJuceInitialiser_GUI gui;

    ASSERT_TRUE (bundle().isDirectory()) << bundle().getFullPathName();
    EXPECT_EQ (bundle().getFileName(), "VEYRA KESTA.vst3");

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle().getFullPathName());
    ASSERT_EQ (types.size(), 1);

    const auto& description = *types[0];
    EXPECT_EQ (description.name, "VEYRA KESTA");
    EXPECT_EQ (description.manufacturerName, "Tessary Labs");
    EXPECT_EQ (description.version, "0.1.241");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_TRUE (description.category.contains ("Synth"));

    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());

    // The host's parameter list: the 194 parameters in table order (the VST3
    // wrapper may add its own bypass or program parameters after them).
    const auto& params = instance->getParameters();
    const auto& table = parameterTable();
    ASSERT_GE (params.size(), 194);
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& paramRow = table[i];
        auto* param = params[(int) i];
        EXPECT_EQ (param->getName (100), paramRow.name) << i;
        const auto defaultText = param->getText (param->getDefaultValue(), 100);
        switch (paramRow.kind)
        {
            case ParameterKind::Float:
                EXPECT_EQ (defaultText, formatParameterValue (paramRow, paramRow.defaultValue, 100)) << paramRow.id;
                break;
            case ParameterKind::Choice:
                EXPECT_EQ (defaultText, paramRow.choices[(int) paramRow.defaultValue]) << paramRow.id;
                break;
            case ParameterKind::Int:
                EXPECT_EQ (defaultText, juce::String ((int) paramRow.defaultValue)) << paramRow.id;
                break;
            case ParameterKind::Bool:
                EXPECT_EQ (defaultText, paramRow.defaultValue >= 0.5f ? "On" : "Off") << paramRow.id;
                break;
        }
    }
    EXPECT_EQ (params[29]->getText (params[29]->getDefaultValue(), 100), "6.00 kHz");

    EXPECT_EQ (instance->getNumPrograms(), 108);
    EXPECT_EQ (instance->getProgramName (0), "INIT");

    instance->setPlayConfigDetails (0, 2, 48000.0, 512);
    instance->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        instance->processBlock (buffer, midi);
        EXPECT_TRUE (midi.isEmpty());
    }
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (buffer.getMagnitude (ch, 0, 512), 0.0f);

    instance->releaseResources();
}

// A host that picks a program and at once restores a project's state ends
// with the state, whichever thread the plug-in runs its own work on.
TEST (Vst3Host, ARestoredStateWinsOverTheProgramPickedBeforeIt)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);

    // A state that differs from every factory preset.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (int i = 0; i < numParameters; ++i)
        instance->getParameters()[i]->setValueNotifyingHost (unit (random));
    const auto saved = stateOf (*instance);
    restore (*instance, saved);
    const auto expected = hostValues (*instance);
    const auto expectedXml = pluginStateXml (*instance);
    ASSERT_NE (expectedXml, nullptr);

    for (int program : { 8, 20, 40, 77 })
    {
        instance->setCurrentProgram (program);
        restore (*instance, saved);
        letThePluginTimerRun();

        expectValues (hostValues (*instance), expected, "program " + juce::String (program) + " then restore");
        EXPECT_TRUE (pluginStateXml (*instance)->isEquivalentTo (expectedXml.get(), false)) << program;
        EXPECT_EQ (instance->getCurrentProgram(), program);
    }

    // The other order: the program picked after the restore wins.
    restore (*instance, saved);
    instance->setCurrentProgram (20);
    letThePluginTimerRun();
    const auto afterProgram = pluginStateXml (*instance);
    EXPECT_EQ (afterProgram->getStringAttribute ("presetName"), instance->getProgramName (20));
    EXPECT_FALSE (afterProgram->isEquivalentTo (expectedXml.get(), false));
    instance->releaseResources();
}

// A host that writes any value into any parameter and then restores a state
// reads back exactly what it read before; switches, choices and integers hold
// and read back their snapped values.
TEST (Vst3Host, EveryParameterReadsBackExactlyAfterARestore)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);
    auto* program = programParameter (*instance);
    ASSERT_NE (program, nullptr);
    const auto& table = parameterTable();

    for (unsigned seed : { 1u, 2u, 3u, 4u })
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        // Start from a random state of its own: in-between values everywhere.
        for (int i = 0; i < numParameters; ++i)
            instance->getParameters()[i]->setValueNotifyingHost (unit (random));
        const auto saved = stateOf (*instance);
        restore (*instance, saved);
        const auto before = hostValues (*instance);

        for (int i = 0; i < numParameters; ++i)
        {
            const auto& row = table[(size_t) i];
            if (row.kind != ParameterKind::Float)
            {
                const float steps = row.maxValue - row.minValue;
                EXPECT_EQ (before[(size_t) i], std::round (before[(size_t) i] * steps) / steps) << row.id;
            }

            auto* param = instance->getParameters()[i];
            param->setValueNotifyingHost (unit (random));
            restore (*instance, saved);
            ASSERT_EQ (param->getValue(), before[(size_t) i]) << row.id << ", seed " << seed;
        }

        // The program parameter too, as a validator sets it among the others.
        program->setValueNotifyingHost (unit (random));
        restore (*instance, saved);
        letThePluginTimerRun();
        expectValues (hostValues (*instance), before, "program, seed " + juce::String (seed));
    }
    instance->releaseResources();
}
