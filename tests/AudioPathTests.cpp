/*
 * Drives the processor's prepare and block calls directly, with no host, and checks their effect
 * on the engine, the ORBIT state and the MIDI map. Each test builds its own processor through
 * makeProcessor and prepares it the way a host does, rate and block size first. Blocks then go
 * through processBlock with hand-made MIDI buffers. Between blocks, the test thread changes
 * parameters, the on-screen keyboard state and the MIDI map's atomics. The transport test calls
 * readTransport alone, with a stub play head.
 */
#include "TestSupport.h"

#include "processor/ProcessorAudio.h"

#include <cmath>
#include <limits>

namespace
{
// The block-size details are set before prepareToPlay, which is the order a host uses.
void prepare (VeyraKestaProcessor& p, double rate, int block)
{
    p.setRateAndBufferSizeDetails (rate, block);
    p.prepareToPlay (rate, block);
}

// Returns whatever the test stores; an empty position stands for a host that reports none.
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> position;
    juce::Optional<PositionInfo> getPosition() const override { return position; }
};
} // namespace

using AudioPath = JuceTest;

TEST_F (AudioPath, PreparingSetsRatesBuffersAndLatency)
{
    // The rows show that rates below 88.2 kHz are oversampled twice and 88.2 kHz and up once, and
    // that host blocks below 32 are prepared as pieces of 32. A zero, negative, infinite or NaN
    // rate falls back to 48 kHz, with that row's oversampling and a latency of 87.
    const struct
    {
        double rate;
        int block;
        int oversampling;
        int pieces;
        int latency;
    } cases[] = {
        { 44100.0, 512, 2, 512, 81 },
        { 48000.0, 256, 2, 256, 87 },
        { 88200.0, 512, 1, 512, 132 },
        { 96000.0, 1024, 1, 1024, 144 },
        { 48000.0, 16, 2, 32, 87 },   // tiny host blocks still render pieces of 32
        { 0.0, 0, 2, 32, 87 },        // no rate: prepared for 48 kHz
        // Rates that cannot size a buffer are treated as no rate.
        { -44100.0, 512, 2, 512, 87 },
        { std::numeric_limits<double>::infinity(), 512, 2, 512, 87 },
        { -std::numeric_limits<double>::infinity(), 512, 2, 512, 87 },
        { std::numeric_limits<double>::quiet_NaN(), 512, 2, 512, 87 },
    };

    for (const auto& c : cases)
    {
        auto p = makeProcessor();
        prepare (*p, c.rate, c.block);
        SCOPED_TRACE (c.rate);
        EXPECT_EQ (p->getLatencySamples(), c.latency);
        EXPECT_EQ (p->subBlockSize, c.pieces);
        EXPECT_EQ (p->engine.oversampling, c.oversampling);
        // This is the processor's own fallback: 44100 stays, while NaN or -44100 becomes 48000.
        // The first row's internal rate is then 2 * 44100 = 88200.
        const double usedRate = std::isfinite (c.rate) && c.rate > 0.0 ? c.rate : 48000.0;
        EXPECT_DOUBLE_EQ (p->engine.hostRate, usedRate);
        EXPECT_DOUBLE_EQ (p->engine.internalRate, c.oversampling * usedRate);
        EXPECT_EQ (p->engine.blockSize, c.pieces);
        EXPECT_EQ (p->engine.layerBuffer.getNumChannels(), 4);
        // Layers render at the internal rate, so their buffer holds pieces * oversampling samples,
        // 512 * 2 = 1024 in the first row. The layer output and the send buses stay at the host
        // rate.
        EXPECT_EQ (p->engine.layerBuffer.getNumSamples(), c.pieces * c.oversampling);
        EXPECT_EQ (p->engine.layerOut.getNumSamples(), c.pieces);
        EXPECT_EQ (p->engine.sendBuses.getNumChannels(), 8);
        EXPECT_EQ (p->engine.sendBuses.getNumSamples(), c.pieces);

        // A block with a note plays normally at the rate used.
        juce::AudioBuffer<float> buffer (2, c.pieces);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
        p->processBlock (buffer, midi);
        // One note-on with the default settings gives one voice, whatever the rate.
        EXPECT_EQ (p->engine.activeVoiceCount.load(), 1);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.pieces; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }
}

// The buffer is filled with 0.5 first, so any sample a block left unwritten would show. The sizes
// are 1, one size below the 32-sample piece, eight times the prepared 512, and 700, which is not a
// multiple of it. With size 1, both events land on sample 0.
TEST_F (AudioPath, BlocksOverwriteTheBufferAndLeaveTheMidiBufferEmpty)
{
    auto p = makeProcessor();
    prepare (*p, 48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 4096);
    for (const bool withNotes : { false, true })
    {
        for (int size : { 1, 31, 512, 4096, 700 })
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, size);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, size);

            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), size / 2);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), size - 1);
            if (withNotes)
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), size - 1);
            }
            p->processBlock (block, midi);

            EXPECT_TRUE (midi.isEmpty()) << size;
            // With a note, the peak must stay at or under 1.0; without one, the block must be
            // exactly silent.
            if (withNotes)
                EXPECT_LE (block.getMagnitude (0, size), 1.0f) << size;
            else
                EXPECT_EQ (block.getMagnitude (0, size), 0.0f) << size; // the input is not passed on
        }
    }
}

TEST_F (AudioPath, ZeroSampleBlocksLoseNoEvents)
{
    auto p = makeProcessor();
    prepare (*p, 48000.0, 256);
    // Latch is off, so releasing key 64 removes it from the held keys.
    setPlain (*p, ParamIndex::orbitLatch, 0.0f);

    juce::AudioBuffer<float> empty (2, 0);
    juce::AudioBuffer<float> block (2, 256);

    // A key goes down in a real block and up in a 0-sample block.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 10);
    p->processBlock (block, midi);
    EXPECT_EQ (p->orbitState.inputKeys[64], 1);

    midi.addEvent (juce::MidiMessage::noteOff (1, 64), 0);
    p->keyboardState.noteOn (1, 70, 0.9f); // queued by the on-screen keyboard
    // The learn pass does not wait: a linked controller and a program change act at once.
    p->midiMap->links[20].store (ParamIndex::filterCutoff + 1);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 0);
    midi.addEvent (juce::MidiMessage::programChange (1, 9), 0);
    // The 0-sample block empties the buffer but keeps the note events for later. The linked
    // controller (channel 1, slot 20) sets the cutoff to 1.0 at once, and program 9 waits for the
    // message thread.
    p->processBlock (empty, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_FLOAT_EQ (p->parameters[ParamIndex::filterCutoff]->getValue(), 1.0f);
    EXPECT_EQ (p->midiMap->pendingProgram.load(), 9);
    EXPECT_EQ (p->orbitState.inputKeys[64], 1);
    EXPECT_EQ (p->orbitState.inputKeys[70], 0);

    // Both reach the next real block.
    p->processBlock (block, midi);
    // The buffer is empty here, so the deferred key-up for 64 and the screen key 70 come from the
    // processor's own store.
    EXPECT_EQ (p->orbitState.inputKeys[64], 0);
    EXPECT_EQ (p->orbitState.inputKeys[70], 1);
    EXPECT_EQ (p->orbitState.heldCount, 1);
    EXPECT_EQ (p->orbitState.heldList[0], 70);
}

TEST_F (AudioPath, HeldListIsTheLowestSixteenKeysAndFollowsLatch)
{
    auto p = makeProcessor();
    prepare (*p, 48000.0, 128);
    juce::AudioBuffer<float> block (2, 128);

    juce::MidiBuffer midi;
    for (int key = 100; key >= 60; key -= 2) // 21 keys
        midi.addEvent (juce::MidiMessage::noteOn (2, key, 0.5f), 0);
    p->processBlock (block, midi);
    // The held list keeps the lowest 16 of the 21 keys in rising order: 60, 62 up to 90.
    ASSERT_EQ (p->orbitState.heldCount, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (p->orbitState.heldList[(size_t) i], 60 + 2 * i);

    auto releaseAll = [&]
    {
        for (int key = 60; key <= 100; key += 2)
            midi.addEvent (juce::MidiMessage::noteOff (2, key), 5);
        p->processBlock (block, midi);
    };

    setPlain (*p, ParamIndex::orbitLatch, 1.0f);
    releaseAll();
    EXPECT_EQ (p->orbitState.heldCount, 16); // latched chord keeps playing

    // Switching latch off drops the keys that are no longer down at the next block, even when that
    // block has no MIDI.
    setPlain (*p, ParamIndex::orbitLatch, 0.0f);
    p->processBlock (block, midi);
    EXPECT_EQ (p->orbitState.heldCount, 0);
}

TEST_F (AudioPath, TransportFromThePlayHead)
{
    EXPECT_EQ (readTransport (nullptr).bpm, 120.0);

    FakePlayHead head;
    auto check = [&] (double bpm, double ppq, bool playing)
    {
        const auto t = readTransport (&head);
        EXPECT_EQ (t.bpm, bpm);
        EXPECT_EQ (t.ppqPosition, ppq);
        EXPECT_EQ (t.isPlaying, playing);
    };

    check (120.0, 0.0, false); // a play head without a position

    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    head.position = info;
    check (120.0, 0.0, true); // no tempo, no position

    info.setBpm (93.5);
    info.setPpqPosition (17.25);
    head.position = info;
    check (93.5, 17.25, true);

    // A NaN tempo and an infinite position are treated as missing, giving 120 BPM and position 0.
    info.setBpm (std::nan (""));
    info.setPpqPosition (std::numeric_limits<double>::infinity());
    info.setIsPlaying (false);
    head.position = info;
    check (120.0, 0.0, false);
}

TEST_F (AudioPath, MidiLearnPass)
{
    auto p = makeProcessor();
    prepare (*p, 48000.0, 64);
    juce::AudioBuffer<float> block (2, 64);
    auto& map = *p->midiMap;

    auto send = [&] (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        p->processBlock (block, midi);
    };
    auto plain = [&] (int index) { return p->parameters[(size_t) index]->convertFrom0to1 (p->parameters[(size_t) index]->getValue()); };

    // Learning: the controller is linked, nothing moves, the old link goes.
    const float cutoffBefore = plain (ParamIndex::filterCutoff);
    // Slot 5 already points at the cutoff, so learning the cutoff elsewhere must clear it, and the
    // capturing value 100 must not move the parameter.
    map.links[5].store (ParamIndex::filterCutoff + 1);
    map.learnTarget.store (ParamIndex::filterCutoff);
    send ({ juce::MidiMessage::controllerEvent (3, 21, 100) });
    // Slots are numbered (channel - 1) * 128 + controller, so channel 3's CC 21 is 2 * 128 + 21 =
    // 277. Links hold target + 1 and lastLearned holds slot + 1, with 0 meaning none.
    const int slot = 2 * 128 + 21;
    EXPECT_EQ (map.links[(size_t) slot].load(), ParamIndex::filterCutoff + 1);
    EXPECT_EQ (map.links[5].load(), 0);
    EXPECT_EQ (map.lastLearned.load(), slot + 1);
    EXPECT_EQ (map.learnTarget.load(), -1);
    EXPECT_EQ (plain (ParamIndex::filterCutoff), cutoffBefore);

    // A continuous parameter follows every value; channel 1's controller 21 is another slot.
    send ({ juce::MidiMessage::controllerEvent (3, 21, 127) });
    EXPECT_FLOAT_EQ (p->parameters[ParamIndex::filterCutoff]->getValue(), 1.0f);
    // Channel 1's controller 21 has no link, so the last value, 0 from channel 3, holds.
    send ({ juce::MidiMessage::controllerEvent (3, 21, 0), juce::MidiMessage::controllerEvent (1, 21, 127) });
    EXPECT_FLOAT_EQ (p->parameters[ParamIndex::filterCutoff]->getValue(), 0.0f);

    // A two-step choice toggles on each rise through 64 only.
    map.links[7].store (ParamIndex::orbitSource + 1);
    const float sourceBefore = p->parameters[ParamIndex::orbitSource]->getValue();
    send ({ juce::MidiMessage::controllerEvent (1, 7, 100) });
    const float afterFirstRise = p->parameters[ParamIndex::orbitSource]->getValue();
    EXPECT_NE (afterFirstRise, sourceBefore);
    send ({ juce::MidiMessage::controllerEvent (1, 7, 120), juce::MidiMessage::controllerEvent (1, 7, 30) });
    EXPECT_EQ (p->parameters[ParamIndex::orbitSource]->getValue(), afterFirstRise);
    send ({ juce::MidiMessage::controllerEvent (1, 7, 64) });
    EXPECT_EQ (p->parameters[ParamIndex::orbitSource]->getValue(), sourceBefore);

    // Actions on a rise, program changes from any channel.
    map.links[8].store (midiActionBase + midiActionNextPreset + 1);
    // An action fires on the same rise through 64: 10 stays below it and 90 crosses it.
    send ({ juce::MidiMessage::controllerEvent (1, 8, 10) });
    EXPECT_EQ (map.pendingAction.load(), -1);
    send ({ juce::MidiMessage::controllerEvent (1, 8, 90) });
    EXPECT_EQ (map.pendingAction.load(), midiActionNextPreset);
    send ({ juce::MidiMessage::programChange (16, 42) });
    EXPECT_EQ (map.pendingProgram.load(), 42);

    // A link to a target beyond the parameters does nothing.
    map.links[9].store (5000);
    // The only check here is that the block completes.
    send ({ juce::MidiMessage::controllerEvent (1, 9, 127) });
}

// Four keys sound for 40 blocks of 512 at 44.1 kHz, about 0.46 s. Preparing again at 96 kHz must
// forget the held keys, and the next block must be exactly silent, effect tails included.
TEST_F (AudioPath, PreparingAgainWhileNotesSoundReturnsToSilence)
{
    auto p = makeProcessor();
    prepare (*p, 44100.0, 512);
    juce::AudioBuffer<float> block (2, 512);

    juce::MidiBuffer midi;
    for (int key : { 48, 55, 60, 64 })
        midi.addEvent (juce::MidiMessage::noteOn (1, key, 0.9f), 0);
    for (int i = 0; i < 40; ++i)
    {
        p->processBlock (block, midi);
        midi.clear();
    }
    ASSERT_GT (block.getMagnitude (0, 512), 0.0f);

    prepare (*p, 96000.0, 512);
    EXPECT_EQ (p->engine.heldKeyCount, 0);
    EXPECT_FALSE (p->engine.keyDownFlags[60].load());

    p->processBlock (block, midi);
    EXPECT_EQ (p->engine.activeVoiceCount.load(), 0);
    EXPECT_EQ (block.getMagnitude (0, 512), 0.0f);
}

TEST_F (AudioPath, KeysFeedOnlyOrbitWhileItRunsFromKeys)
{
    auto p = makeProcessor();
    prepare (*p, 48000.0, 256);
    setPlain (*p, ParamIndex::orbitLatch, 0.0f);
    setPlain (*p, ParamIndex::orbitSource, 0.0f); // KEYS
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;

    auto run = [&] (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            p->processBlock (block, midi);
            midi.clear();
        }
    };

    // A key held before ORBIT starts from the keys leaves no note sounding.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    run (4);
    ASSERT_TRUE (p->engine.keyDownFlags[60].load());

    setPlain (*p, ParamIndex::orbitRun, 1.0f);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    run (1);
    // The key-up still reaches the engine even though ORBIT now takes the keys.
    EXPECT_FALSE (p->engine.keyDownFlags[60].load());
    run (400); // about two seconds: the release has ended
    EXPECT_EQ (p->engine.activeVoiceCount.load(), 0);
    EXPECT_LT (block.getMagnitude (0, 256), 1.0e-3f); // what is left is the effects' tail

    // Without planets ORBIT plays nothing: host and on-screen keys only count
    // as held keys, while the other messages still reach the engine.
    clearPlanets (p->orbitState.planets);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    p->keyboardState.noteOn (1, 67, 0.9f);
    run (4);
    // The two held keys are host key 64 and screen key 67, and neither sets an engine key flag.
    // Meanwhile, pitch wheel 16383 and mod wheel 127 bring bend and modWheel near their top.
    EXPECT_EQ (p->orbitState.heldCount, 2);
    EXPECT_FALSE (p->engine.keyDownFlags[64].load());
    EXPECT_FALSE (p->engine.keyDownFlags[67].load());
    EXPECT_EQ (p->engine.activeVoiceCount.load(), 0);
    EXPECT_GT (p->engine.bend, 0.99f);
    EXPECT_GT (p->engine.modWheel, 0.99f);

    // ORBIT stopped: the keys play the engine again.
    setPlain (*p, ParamIndex::orbitRun, 0.0f);
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, 0.8f), 0);
    run (1);
    EXPECT_TRUE (p->engine.keyDownFlags[72].load());
}
