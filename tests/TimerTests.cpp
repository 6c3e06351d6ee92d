#include "TestSupport.h"

#include "processor/FactoryPresets.h"

#include <thread>

namespace
{
struct ProcessorTimer : public JuceTest
{
    std::unique_ptr<VeyraKestaProcessor> p = makeProcessor();
    juce::StringArray texts;

    ProcessorTimer()
    {
        p->statusCallback = [this] (const juce::String& text) { texts.add (text); };
    }

    ~ProcessorTimer() override { p->statusCallback = nullptr; }

    // One tick of the 100 ms timer, on the message thread.
    void tick() { p->timerCallback(); }
};
} // namespace

TEST_F (ProcessorTimer, ReportsALearnOnceAndWritesTheMap)
{
    const int slot = (3 - 1) * 128 + 74; // channel 3, CC 74
    p->midiMap->links[(size_t) slot].store (ParamIndex::filterCutoff + 1);
    p->midiMap->lastLearned.store (slot + 1);

    const auto file = p->midiMap->mapFile();
    file.deleteFile();

    tick();
    ASSERT_EQ (texts.size(), 1);
    EXPECT_EQ (texts[0], "MIDI  |  Cutoff  <  CC 74, CHANNEL 3");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("filter_cutoff"));

    tick();
    EXPECT_EQ (texts.size(), 1);
}

TEST_F (ProcessorTimer, RandomActionOnlyRaisesTheRequest)
{
    const auto before = p->valueTreeState.copyState().toXmlString();
    p->midiMap->pendingAction.store (midiActionRandom);
    tick();
    EXPECT_TRUE (p->randomRequested);
    EXPECT_EQ (p->valueTreeState.copyState().toXmlString(), before);
    EXPECT_TRUE (texts.isEmpty());
    EXPECT_EQ (p->midiMap->pendingAction.load(), -1);
}

TEST_F (ProcessorTimer, EffectSlotGetsItsUnitWithinOneTick)
{
    p->setPlayConfigDetails (0, 2, 48000.0, 512);
    p->prepareToPlay (48000.0, 512);
    auto& slots = p->engine.outputChain.fxSlots;
    EXPECT_EQ (slots[0].echoForAudio.load(), nullptr);
    EXPECT_EQ (slots[3].spaceForAudio.load(), nullptr);

    setPlain (*p, ParamIndex::fx1Type, 12.0f);   // ECHO
    setPlain (*p, ParamIndex::send2Type, 13.0f); // SPACE
    tick();
    EXPECT_NE (slots[0].echoForAudio.load(), nullptr);
    EXPECT_NE (slots[3].spaceForAudio.load(), nullptr);
    EXPECT_EQ (slots[1].echoForAudio.load(), nullptr);
}

TEST_F (ProcessorTimer, ProgramChangesAndPresetSteps)
{
    p->midiMap->pendingProgram.store (5);
    tick();
    EXPECT_EQ (p->currentProgram, 5);
    EXPECT_EQ (p->presetName, factoryPresets()[5].name);
    ASSERT_EQ (texts.size(), 1);
    EXPECT_EQ (texts[0], "MIDI  |  PROGRAM 5  |  " + factoryPresets()[5].name);

    p->midiMap->pendingProgram.store (120);
    tick();
    EXPECT_EQ (p->currentProgram, 5);
    EXPECT_EQ (texts.size(), 1);

    p->loadFactoryPreset (107);
    p->midiMap->pendingAction.store (midiActionNextPreset);
    tick();
    EXPECT_EQ (p->currentProgram, 0);
    EXPECT_EQ (texts[texts.size() - 1], "MIDI  |  INIT");

    p->midiMap->pendingAction.store (midiActionPreviousPreset);
    tick();
    EXPECT_EQ (p->currentProgram, 107);
    EXPECT_EQ (texts[texts.size() - 1], "MIDI  |  " + factoryPresets()[107].name);
}

// The host may ask for the current program from any thread while the timer
// loads the program a MIDI message asked for.
TEST_F (ProcessorTimer, HostReadsTheProgramWhileTheTimerLoadsOne)
{
    std::atomic<bool> stop { false };
    std::thread host ([&]
    {
        while (! stop.load())
        {
            const int program = p->getCurrentProgram();
            if (program < 0 || program >= 108)
                ADD_FAILURE() << program;
        }
    });

    for (int i = 0; i < 60; ++i)
    {
        p->midiMap->pendingProgram.store ((i * 13) % 108);
        tick();
    }

    stop.store (true);
    host.join();
    EXPECT_EQ (p->getCurrentProgram(), (59 * 13) % 108);
}

// The undo history belongs to the message thread: a program change from a host
// thread is applied at once, the way a restored state is, without an undo step.
TEST_F (ProcessorTimer, HostProgramChangeFromAnotherThreadTakesEffectAtOnce)
{
    setPlain (*p, ParamIndex::orbitRate, 2.0f);
    p->loadFactoryPreset (3);
    ASSERT_TRUE (p->undoManager.canUndo());

    std::thread host ([this] { p->setCurrentProgram (12); });
    host.join();
    EXPECT_EQ (p->getCurrentProgram(), 12);
    EXPECT_EQ (p->presetName, factoryPresets()[12].name);
    EXPECT_FALSE (p->undoManager.canUndo());

    // The same sound as a load on the message thread, ORBIT kept.
    auto reference = makeProcessor();
    setPlain (*reference, ParamIndex::orbitRate, 2.0f);
    reference->loadFactoryPreset (12);
    EXPECT_EQ (p->currentParameterValues(), reference->currentParameterValues());
    EXPECT_EQ (p->captureMaterial().chord, reference->captureMaterial().chord);

    // Nothing is left for the timer.
    const auto state = p->createStateTree().toXmlString();
    tick();
    EXPECT_EQ (p->createStateTree().toXmlString(), state);

    std::thread outOfRange ([this] { p->setCurrentProgram (108); });
    outOfRange.join();
    EXPECT_EQ (p->getCurrentProgram(), 12);
    EXPECT_EQ (p->createStateTree().toXmlString(), state);
}

// MIDI program changes and preset steps wait for the timer; a state restored
// after they arrived wins over them.
TEST_F (ProcessorTimer, NothingPostedBeforeARestoreLandsAfterIt)
{
    auto source = makeProcessor();
    setPlain (*source, ParamIndex::drift, 0.9f);
    source->presetName = "Restored";
    juce::MemoryBlock block;
    source->getStateInformation (block);

    p->midiMap->pendingProgram.store (5);
    p->midiMap->pendingAction.store (midiActionNextPreset);
    p->setStateInformation (block.getData(), (int) block.getSize());
    tick();

    EXPECT_EQ (p->presetName, "Restored");
    EXPECT_FLOAT_EQ (p->rawParameterValues[ParamIndex::drift]->load(), 0.9f);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_TRUE (texts.isEmpty());
}
