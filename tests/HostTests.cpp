// Loads the built VST3 bundle through JUCE's own VST3 hosting and checks what a
// host sees of the instrument.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include "processor/ParameterTable.h"

namespace
{
juce::File bundle()
{
    // The binary lies in <bundle>/Contents/x86_64-linux.
    return juce::File (VEYRA_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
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
