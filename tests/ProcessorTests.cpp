/*
 * Checks the plugin processor as a host sees it: its identity and program list, its parameters
 * against the shared table, and the output layouts it accepts. The tests also cover how it ignores
 * out-of-range program changes, how the editor attaches and detaches the status callback, and how
 * discrete parameters snap written values. Each test builds its own processor through
 * makeProcessor from the JuceTest fixture.
 */
#include "TestSupport.h"

#include "ui/editor/PluginEditor.h"

#include <cmath>

using ProcessorObject = JuceTest;

TEST_F (ProcessorObject, FreshProcessorAnswersTheHost)
{
    auto p = makeProcessor();
    EXPECT_EQ (p->getName(), "VEYRA KESTA");
    EXPECT_EQ (p->getNumPrograms(), 108);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->presetName, "INIT");
    EXPECT_EQ (p->getProgramName (0), "INIT");
    // Program indexes run from 0 to 107; one past either end gives an empty name.
    EXPECT_EQ (p->getProgramName (-1), "");
    EXPECT_EQ (p->getProgramName (108), "");
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_TRUE (p->hasEditor());
    EXPECT_DOUBLE_EQ (p->getTailLengthSeconds(), 8.0);
    EXPECT_EQ (p->parameterSnapshot, parameterDefaults());
    EXPECT_EQ (p->getTotalNumInputChannels(), 0);
    EXPECT_EQ (p->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p->getBus (false, 0)->getName(), "Output");
    // The processor object must sit on a 32-byte boundary.
    EXPECT_EQ (reinterpret_cast<uintptr_t> (p.get()) % 32, 0u);
}

TEST_F (ProcessorObject, ParametersFollowTheTable)
{
    auto p = makeProcessor();
    const auto& table = parameterTable();
    const auto& params = p->getParameters();
    // The host-facing list must match the table one to one, in the same order, with the same ids
    // and names, and every raw value must start at the row's default.
    ASSERT_EQ (params.size(), 194);

    for (int i = 0; i < 194; ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged, p->parameters[(size_t) i]);
        EXPECT_EQ (ranged->getParameterID(), table[(size_t) i].id);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_EQ (ranged->getName (100), table[(size_t) i].name);
        // The tolerance grows with the row's maximum, so a row reaching 20000 allows about 0.02.
        EXPECT_NEAR (p->rawParameterValues[(size_t) i]->load(), table[(size_t) i].defaultValue, 1e-6f * (1.0f + std::abs (table[(size_t) i].maxValue))) << table[(size_t) i].id;
    }

    auto* cutoff = dynamic_cast<juce::AudioParameterFloat*> (p->parameters[ParamIndex::filterCutoff]);
    ASSERT_NE (cutoff, nullptr);
    // This is JUCE's centre skew formula for centre 1000 over 20..20000 (980 = 1000 - 20, 19980 =
    // 20000 - 20). It places the normalised midpoint at 1000 Hz, as the next line confirms.
    EXPECT_NEAR (cutoff->range.skew, std::log (0.5) / std::log (980.0 / 19980.0), 1e-5);
    EXPECT_NEAR (cutoff->range.convertFrom0to1 (0.5f), 1000.0f, 0.05f);
    // Calling through the base-class reference exercises the host-facing getText and
    // getValueForText, which must agree with formatParameterValue.
    juce::AudioProcessorParameter& asHost = *cutoff;
    EXPECT_EQ (asHost.getText (asHost.getValue(), 100), "6.00 kHz");
    EXPECT_NEAR (asHost.getValueForText ("6.00 kHz"), cutoff->convertTo0to1 (6000.0f), 1e-6f);

    auto* lfoRate = dynamic_cast<juce::AudioParameterFloat*> (p->parameters[ParamIndex::lfo1Rate]);
    EXPECT_NEAR (lfoRate->range.skew, 0.2310, 1e-3);
    auto* shape = dynamic_cast<juce::AudioParameterFloat*> (p->parameters[ParamIndex::oscAShape]);
    EXPECT_EQ (shape->range.skew, 1.0f);

    auto* semi = dynamic_cast<juce::AudioParameterInt*> (p->parameters[ParamIndex::oscASemi]);
    ASSERT_NE (semi, nullptr);
    EXPECT_EQ (semi->getRange().getStart(), -12);
    EXPECT_EQ (semi->getRange().getEnd(), 12);
    EXPECT_EQ (semi->get(), 0);
    EXPECT_EQ (semi->getLabel(), "st");

    auto* on = dynamic_cast<juce::AudioParameterBool*> (p->parameters[ParamIndex::oscAOn]);
    ASSERT_NE (on, nullptr);
    EXPECT_TRUE (on->get());
}

TEST_F (ProcessorObject, BusLayouts)
{
    auto p = makeProcessor();
    auto layoutWith = [] (std::initializer_list<juce::AudioChannelSet> outputs)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (auto& set : outputs)
            layout.outputBuses.add (set);
        return layout;
    };
    // Only a single stereo output bus is accepted; mono, 5.1 and no bus at all are refused.
    EXPECT_TRUE (p->isBusesLayoutSupported (layoutWith ({ juce::AudioChannelSet::stereo() })));
    EXPECT_FALSE (p->isBusesLayoutSupported (layoutWith ({ juce::AudioChannelSet::mono() })));
    EXPECT_FALSE (p->isBusesLayoutSupported (layoutWith ({ juce::AudioChannelSet::create5point1() })));
    EXPECT_FALSE (p->isBusesLayoutSupported (layoutWith ({})));
}

TEST_F (ProcessorObject, ProgramsOutOfRangeChangeNothing)
{
    auto p = makeProcessor();
    for (int index : { -1, 108 })
    {
        // Out-of-range program changes must leave the program number, preset name and undo history
        // untouched.
        p->setCurrentProgram (index);
        EXPECT_EQ (p->currentProgram, 0);
        EXPECT_EQ (p->presetName, "INIT");
        EXPECT_FALSE (p->undoManager.canUndo());
    }
}

TEST_F (ProcessorObject, EditorSetsAndClearsTheStatusCallback)
{
    auto p = makeProcessor();
    // Two rounds show that the callback is set each time an editor is created and cleared each
    // time one is destroyed, so a second editor can attach after the first is gone.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_FALSE ((bool) p->statusCallback);
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditor());
            auto* ours = dynamic_cast<VeyraKestaEditor*> (editor.get());
            ASSERT_NE (ours, nullptr);
            ASSERT_TRUE ((bool) p->statusCallback);
            // Calling the callback while the editor exists puts the message into the editor's
            // status text at once.
            p->statusCallback ("PRESET  |  saved");
            EXPECT_EQ (ours->statusText, "PRESET  |  saved");
        }
        EXPECT_FALSE ((bool) p->statusCallback);
    }
}

// Switches, choices and integers read back their snapped values after a host
// wrote an in-between one, and after a restore (JUCE's switch kept 0.237 for
// "B On" through a restore of a state holding it off).
TEST_F (ProcessorObject, DiscreteParametersReadBackTheirSnappedValues)
{
    auto p = makeProcessor();
    juce::MemoryBlock saved;
    p->getStateInformation (saved);

    const auto& table = parameterTable();
    juce::Random random (16);
    for (size_t i = 0; i < table.size(); ++i)
    {
        if (table[i].kind == ParameterKind::Float)
            continue;

        auto* param = p->parameters[i];
        // The step count is maximum minus minimum. For osc_a_semi that is 24, so writing 0.237
        // gives 5.688, which rounds to 6 steps, a plain value of -6 and a read-back of 6 / 24 =
        // 0.25. A switch has one step, so 0.237 snaps to 0.
        const float steps = table[i].maxValue - table[i].minValue;
        for (float written : { 0.237f, 0.431f, 0.686f, random.nextFloat() })
        {
            param->setValueNotifyingHost (written);
            const float plain = table[i].minValue + (float) juce::roundToInt (written * steps);
            EXPECT_FLOAT_EQ (param->getValue(), (plain - table[i].minValue) / steps) << table[i].id << " " << written;
            EXPECT_EQ (p->rawParameterValues[i]->load(), plain) << table[i].id;
        }
    }

    // Restoring the state saved at the start must return every parameter to its default normalised
    // value, not keep the snapped values written above.
    p->setStateInformation (saved.getData(), (int) saved.getSize());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ (p->parameters[i]->getValue(), p->parameters[i]->getDefaultValue()) << table[i].id;
}
