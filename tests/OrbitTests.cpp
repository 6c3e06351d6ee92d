#include "TestSupport.h"

#include "processor/OrbitGenerator.h"

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <vector>

namespace
{
struct Ev
{
    long at;   // absolute sample
    bool on;
    int note;
    int velocity; // 0 for a note-off

    bool operator== (const Ev& o) const { return at == o.at && on == o.on && note == o.note && velocity == o.velocity; }
};

void PrintTo (const Ev& e, std::ostream* os)
{
    *os << "{" << e.at << (e.on ? " on " : " off ") << e.note << " v" << e.velocity << "}";
}

Ev on (long at, int note, int velocity) { return { at, true, note, velocity }; }
Ev off (long at, int note) { return { at, false, note, 0 }; }

// Drives the generator block by block and collects its output on one timeline.
struct OrbitRig
{
    OrbitState state;
    ParameterSnapshot params = parameterDefaults();
    juce::MidiBuffer midi;
    long now = 0;
    std::vector<Ev> events;

    OrbitRig()
    {
        clearPlanets (state.planets);
        midi.ensureSize (8192);
        set (ParamIndex::orbitRun, 1.0f);
        set (ParamIndex::orbitSource, 1.0f); // SCALE
        set (ParamIndex::orbitScale, 0.0f);  // MAJOR
    }

    void set (int index, float value) { params[(size_t) index] = value; }
    void planet (int slot, int rate, int phase, int step) { state.planets[(size_t) slot].store (makePlanetWord (rate, phase, step)); }

    void block (int n, TransportInfo transport)
    {
        midi.clear();
        runOrbitGenerator (state, params, transport, n, midi);
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            EXPECT_EQ (m.getChannel(), 1);
            EXPECT_GE (meta.samplePosition, 0);
            EXPECT_TRUE (meta.samplePosition < n || n == 0) << "event outside the block";
            events.push_back ({ now + meta.samplePosition, m.isNoteOn(), m.getNoteNumber(), m.isNoteOn() ? m.getVelocity() : 0 });
        }
        now += n;
    }

    // The host plays from startPpq; every block reports its own position.
    void playHost (long total, int blockSize, double startPpq = 0.0, double bpm = 120.0)
    {
        const long origin = now;
        while (now - origin < total)
        {
            const int n = (int) std::min<long> (blockSize, total - (now - origin));
            block (n, { bpm, startPpq + (double) (now - origin) * bpm / 60.0 / state.sampleRate, true });
        }
    }

    // The host is stopped: the generator keeps its own time.
    void runFree (long total, int blockSize, double bpm = 120.0)
    {
        const long origin = now;
        while (now - origin < total)
            block ((int) std::min<long> (blockSize, total - (now - origin)), { bpm, 123.4, false });
    }

    std::vector<Ev> noteOns() const
    {
        std::vector<Ev> result;
        for (const auto& e : events)
            if (e.on)
                result.push_back (e);
        return result;
    }

    // Keys still sounding if these events were played in time order.
    std::vector<int> soundingKeys() const
    {
        std::map<int, bool> sounding;
        for (const auto& e : events)
            sounding[e.note] = e.on;
        std::vector<int> keys;
        for (const auto& [key, isOn] : sounding)
            if (isOn)
                keys.push_back (key);
        return keys;
    }
};
} // namespace

TEST (OrbitGenerator, OnePlanetPlaysOneNotePerLapWithItsGate)
{
    OrbitRig rig;
    rig.planet (0, 2, 0, 0);
    rig.playHost (240500, 500);

    // One lap per bar: 96000 samples at 120 bpm and 48 kHz; gate 0.5 of a lap.
    EXPECT_EQ (rig.events, (std::vector<Ev> { on (0, 48, 102), off (48000, 48), on (96000, 48, 102), off (144000, 48),
                                              on (192000, 48, 102), off (240000, 48) }));

    struct Case
    {
        double startPpq;
        float gate;
        double sampleRate, bpm;
        float rateChoice, beams;
        int blockSize;
        long firstOn;
        long gateLength;
    };

    const Case cases[] {
        { 2.5, 0.25f, 48000.0, 120.0, 2.0f, 1.0f, 333, 36000, 24000 }, // the next bar line is at quarter note 4
        { -1.0, 1.0f, 48000.0, 120.0, 2.0f, 1.0f, 64, 24000, 96000 },  // counting in before the song's start
        { 0.0, 0.01f, 48000.0, 120.0, 2.0f, 1.0f, 512, 0, 4800 },      // gate clamped to 0.05
        { 0.0, 0.05f, 1000.0, 400.0, 4.0f, 4.0f, 1, 0, 8 },            // never shorter than 8 samples
    };

    for (const auto& c : cases)
    {
        OrbitRig r;
        resetOrbitGenerator (r.state, c.sampleRate);
        r.planet (0, 2, 0, 0);
        r.set (ParamIndex::orbitGate, c.gate);
        r.set (ParamIndex::orbitRate, c.rateChoice);
        r.set (ParamIndex::orbitBeams, c.beams);
        r.playHost (c.firstOn + c.gateLength + 1, c.blockSize, c.startPpq, c.bpm);

        ASSERT_GE (r.events.size(), 2u) << "start " << c.startPpq;
        EXPECT_EQ (r.events[0], on (c.firstOn, 48, 102)) << "start " << c.startPpq;
        EXPECT_EQ (r.events[1], off (c.firstOn + c.gateLength, 48)) << "start " << c.startPpq;
    }
}

TEST (OrbitGenerator, RingsAndRateChoiceSetTheSpeed)
{
    OrbitRig rig;
    rig.planet (0, 0, 0, 0); // 2 laps per bar, one octave up
    rig.planet (1, 3, 0, 2); // half a lap per bar, one octave down
    rig.planet (2, 1, 32, 4); // 1.5 laps per bar, starting half way round
    rig.playHost (192000, 1000);

    EXPECT_EQ (rig.events, (std::vector<Ev> {
                               on (0, 60, 102), on (0, 40, 102),
                               off (24000, 60),
                               on (32000, 55, 102),
                               on (48000, 60, 102), off (64000, 55), off (72000, 60),
                               on (96000, 60, 102), on (96000, 55, 102), off (96000, 40),
                               off (120000, 60), off (128000, 55),
                               on (144000, 60, 102), on (160000, 55, 102), off (168000, 60),
                           }));

    // The rate choice scales every ring: the interval of a one-lap-per-bar planet.
    const std::pair<float, long> rates[] { { 0.0f, 384000 }, { 1.0f, 192000 }, { 2.0f, 96000 }, { 3.0f, 48000 }, { 4.0f, 24000 } };
    for (const auto& [choice, interval] : rates)
    {
        OrbitRig r;
        r.planet (0, 2, 0, 0);
        r.set (ParamIndex::orbitRate, choice);
        r.playHost (interval + 1, 4096);
        const auto ons = r.noteOns();
        ASSERT_EQ (ons.size(), 2u) << "rate choice " << choice;
        EXPECT_EQ (ons[1].at - ons[0].at, interval) << "rate choice " << choice;
    }
}

TEST (OrbitGenerator, BeamsSwingAndAccents)
{
    {
        // Two beams with swing: every odd step late by 0.33 x swing of a step
        // (2 beats here); small blocks make the late notes wait past the block end.
        OrbitRig rig;
        rig.planet (0, 2, 0, 0);
        rig.set (ParamIndex::orbitBeams, 2.0f);
        rig.set (ParamIndex::orbitSwing, 0.5f);
        rig.playHost (192000, 256);

        EXPECT_EQ (rig.events, (std::vector<Ev> { on (0, 48, 102), off (24000, 48), on (55920, 48, 86), off (79920, 48),
                                                  on (96000, 48, 102), off (120000, 48), on (151920, 48, 86),
                                                  off (175920, 48) }));
    }
    {
        // Four beams: twice the notes of two, first of each group accented.
        OrbitRig rig;
        rig.planet (0, 2, 0, 0);
        rig.set (ParamIndex::orbitBeams, 4.0f);
        rig.playHost (96001, 1024);

        EXPECT_EQ (rig.noteOns(), (std::vector<Ev> { on (0, 48, 102), on (24000, 48, 86), on (48000, 48, 86),
                                                     on (72000, 48, 86), on (96000, 48, 102) }));
        EXPECT_EQ (rig.events[1], off (12000, 48));
    }
    {
        // Before the song's start the beam numbers are negative: odd ones swing
        // and the group's first beam keeps its accent.
        OrbitRig rig;
        rig.planet (0, 2, 0, 0);
        rig.set (ParamIndex::orbitBeams, 4.0f);
        rig.set (ParamIndex::orbitSwing, 0.5f);
        rig.playHost (96001, 700, -4.0);

        EXPECT_EQ (rig.noteOns(), (std::vector<Ev> { on (0, 48, 102), on (27960, 48, 86), on (48000, 48, 86),
                                                     on (75960, 48, 86), on (96000, 48, 102) }));
    }
}

TEST (OrbitGenerator, GravityDelaysAndSoftensFromTheSeededGenerator)
{
    const std::pair<float, std::vector<Ev>> cases[] {
        { 1.0f, { on (183, 48, 94), off (48183, 48), on (96507, 48, 71), off (144507, 48), on (192208, 48, 80), off (240208, 48) } },
        { 0.5f, { on (91, 48, 98), off (48091, 48), on (96253, 48, 86), off (144253, 48), on (192104, 48, 91), off (240104, 48) } },
    };

    for (const auto& [gravity, expected] : cases)
    {
        OrbitRig rig;
        rig.planet (0, 2, 0, 0);
        rig.set (ParamIndex::orbitGravity, gravity);
        rig.playHost (240500, 128);
        EXPECT_EQ (rig.events, expected) << "gravity " << gravity;
    }
}

TEST (OrbitGenerator, ScaleAndKeysNoteMapping)
{
    struct Case
    {
        const char* name;
        bool keys;
        int scale, root, octave, rate, step;
        std::vector<int> held;
        int expectedNote; // -1: no note
    };

    const Case cases[] {
        { "major, step 9 is the third an octave up", false, 0, 0, 0, 2, 9, {}, 64 },
        { "minor penta, step 7", false, 7, 0, 0, 2, 7, {}, 65 },
        { "chromatic, root B", false, 11, 11, 0, 2, 15, {}, 74 },
        { "outer ring and octave knob", false, 11, 11, 2, 0, 15, {}, 110 },
        { "slow ring, octave down", false, 0, 0, -2, 3, 0, {}, 12 },
        { "keys: third held key an octave up", true, 0, 0, 0, 2, 5, { 60, 64, 67 }, 79 },
        { "keys: one key", true, 0, 0, 1, 2, 2, { 50 }, 86 },
        { "keys: none held", true, 0, 0, 0, 2, 0, {}, -1 },
        { "keys: pushed above 127", true, 0, 0, 0, 0, 0, { 120 }, -1 },
        { "keys: pushed below 0", true, 0, 0, -2, 3, 0, { 5 }, -1 },
    };

    for (const auto& c : cases)
    {
        OrbitRig rig;
        rig.planet (0, c.rate, 0, c.step);
        rig.set (ParamIndex::orbitSource, c.keys ? 0.0f : 1.0f);
        rig.set (ParamIndex::orbitScale, (float) c.scale);
        rig.set (ParamIndex::orbitRoot, (float) c.root);
        rig.set (ParamIndex::orbitOctave, (float) c.octave);
        for (const auto key : c.held)
            rig.state.inputKeys[(size_t) key] = 1;
        updateOrbitHeldList (rig.state, false);

        rig.playHost (1024, 1024);

        const auto ons = rig.noteOns();
        if (c.expectedNote < 0)
        {
            EXPECT_TRUE (ons.empty()) << c.name;
            EXPECT_EQ (rig.state.hitCounts[0].load(), 0) << c.name;
        }
        else
        {
            ASSERT_EQ (ons.size(), 1u) << c.name;
            EXPECT_EQ (ons[0].note, c.expectedNote) << c.name;
            EXPECT_EQ (rig.state.hitCounts[0].load(), 1) << c.name;
        }
    }
}

TEST (OrbitGenerator, HeldListKeepsTheLowestSixteenAndLatches)
{
    OrbitState state;
    for (int key = 100; key >= 40; key -= 3)
        state.inputKeys[(size_t) key] = 1;
    updateOrbitHeldList (state, false);
    ASSERT_EQ (state.heldCount, 16);
    EXPECT_EQ (state.heldList[0], 40);
    EXPECT_EQ (state.heldList[15], 85);

    state.inputKeys.fill (0);
    updateOrbitHeldList (state, true);
    EXPECT_EQ (state.heldCount, 16);
    updateOrbitHeldList (state, false);
    EXPECT_EQ (state.heldCount, 0);
}

TEST (OrbitGenerator, StopEndsEveryNoteAtTheFirstSample)
{
    OrbitRig rig;
    rig.planet (0, 2, 0, 0);
    rig.planet (1, 0, 0, 2);
    rig.playHost (10000, 1000);
    EXPECT_EQ (rig.soundingKeys(), (std::vector<int> { 48, 64 }));

    rig.set (ParamIndex::orbitRun, 0.0f);
    rig.playHost (200000, 1000, 10000.0 / 24000.0);

    EXPECT_EQ (rig.events, (std::vector<Ev> { on (0, 48, 102), on (0, 64, 102), off (10000, 48), off (10000, 64) }));
    EXPECT_FALSE (rig.state.running);

    // Started again later, the dropped note-offs stay dropped.
    rig.set (ParamIndex::orbitRun, 1.0f);
    rig.events.clear();
    rig.runFree (100000, 1000);
    EXPECT_EQ (rig.noteOns().size(), 3u);
    EXPECT_EQ (rig.events.front().on, true);
}

TEST (OrbitGenerator, LoopJumpEndsNotesBeforeTheNewBlocksNotes)
{
    OrbitRig rig;
    rig.planet (0, 2, 0, 0);
    rig.playHost (20000, 500);
    rig.playHost (1000, 500, 0.0); // the host loops back to the start

    EXPECT_EQ (rig.events, (std::vector<Ev> { on (0, 48, 102), off (20000, 48), on (20000, 48, 102) }));

    // Small drifts of the host position are not jumps; the gate counts samples.
    OrbitRig drift;
    drift.planet (0, 2, 0, 0);
    drift.playHost (20000, 500);
    drift.playHost (30000, 500, 20000.0 / 24000.0 + 0.04);
    EXPECT_EQ (drift.events, (std::vector<Ev> { on (0, 48, 102), off (48000, 48) }));
}

TEST (OrbitGenerator, EmptyBlocksKeepEveryNoteOff)
{
    // A block of 0 samples is never rendered: nothing may be sent in it, not
    // even the note-offs of a stop or a jump.
    OrbitRig rig;
    rig.planet (0, 2, 0, 0);
    rig.playHost (4000, 1000);

    rig.block (0, { 120.0, 4000.0 / 24000.0, true });
    rig.set (ParamIndex::orbitRun, 0.0f);
    rig.block (0, { 120.0, 4000.0 / 24000.0, true });
    EXPECT_EQ (rig.events, (std::vector<Ev> { on (0, 48, 102) }));

    rig.block (100, { 120.0, 4000.0 / 24000.0, true });
    EXPECT_EQ (rig.events, (std::vector<Ev> { on (0, 48, 102), off (4000, 48) }));

    // Interleaved empty blocks change nothing while it runs.
    OrbitRig plain, gaps;
    for (auto* r : { &plain, &gaps })
    {
        r->planet (0, 2, 0, 0);
        r->set (ParamIndex::orbitBeams, 4.0f);
    }
    plain.playHost (110000, 1000);
    for (long start = 0; start < 110000; start += 1000)
    {
        gaps.block (0, { 120.0, (double) start / 24000.0, true });
        gaps.block (1000, { 120.0, (double) start / 24000.0, true });
    }
    EXPECT_EQ (gaps.events, plain.events);
    EXPECT_TRUE (gaps.soundingKeys().empty());
}

TEST (OrbitGenerator, SameKeyTwiceSoundsUntilTheLaterNoteOff)
{
    OrbitRig rig;
    rig.planet (0, 2, 0, 0); // gate 48000
    rig.planet (1, 1, 0, 0); // gate 32000, next crossing at 64000
    rig.playHost (60000, 512);

    EXPECT_EQ (rig.events, (std::vector<Ev> { on (0, 48, 102), off (0, 48), on (0, 48, 102), off (48000, 48) }));
}

TEST (OrbitGenerator, FullSlotsNeverLeaveANoteWithoutItsNoteOff)
{
    OrbitRig rig;
    rig.planet (0, 2, 0, 0);
    rig.playHost (1000, 1000); // its note-off waits in one slot: 127 stay free

    // Then one long block with far more notes than free slots.
    for (int i = 0; i < numPlanets; ++i)
        rig.planet (i, 0, i * 4, i);
    rig.set (ParamIndex::orbitRate, 4.0f);
    rig.set (ParamIndex::orbitBeams, 4.0f);
    rig.set (ParamIndex::orbitGate, 1.0f);
    rig.playHost (48000, 48000, 1000.0 / 24000.0);

    int hits = 0;
    for (const auto& count : rig.state.hitCounts)
        hits += count.load();
    EXPECT_EQ (hits, 1 + 16 * 16);         // every crossing counts, scheduled or not
    EXPECT_EQ (rig.noteOns().size(), 64u); // 1 + 63 notes with a slot for the note-on and one for its note-off

    clearPlanets (rig.state.planets);
    rig.playHost (48000, 512, 49000.0 / 24000.0);
    EXPECT_TRUE (rig.soundingKeys().empty());
    for (const auto count : rig.state.soundingCount)
        EXPECT_EQ (count, 0);
}

TEST (OrbitGenerator, TempoIsClampedTo20To400Bpm)
{
    const std::pair<double, long> cases[] {
        { 0.0, 144000 }, { 10.0, 144000 }, { 20.0, 144000 }, { 120.0, 24000 },
        { 400.0, 7200 }, { 1000.0, 7200 }, { std::numeric_limits<double>::quiet_NaN(), 144000 },
    };

    for (const auto& [bpm, beat] : cases)
    {
        OrbitRig rig;
        rig.planet (0, 2, 0, 0);
        rig.set (ParamIndex::orbitRate, 4.0f); // one lap per beat
        rig.runFree (beat + 1, 1000, bpm);
        const auto ons = rig.noteOns();
        ASSERT_EQ (ons.size(), 2u) << "bpm " << bpm;
        EXPECT_EQ (ons[0].at, 0) << "bpm " << bpm;
        EXPECT_EQ (ons[1].at, beat) << "bpm " << bpm;
    }
}

TEST (OrbitGenerator, OwnClockTakesOverWhenTheHostStopsAndBrokenPositionsAreIgnored)
{
    OrbitRig rig;
    rig.planet (0, 2, 0, 0);
    rig.playHost (50000, 1000, 3.0); // bar line at 24000
    rig.runFree (50000, 1000);       // continues without a jump: next bar at 120000
    rig.block (1000, { 120.0, std::numeric_limits<double>::infinity(), true });
    rig.block (1000, { 120.0, std::numeric_limits<double>::quiet_NaN(), true });
    rig.block (1000, { 120.0, 1.0e300, true });
    rig.runFree (20000, 1000);

    EXPECT_EQ (rig.events, (std::vector<Ev> { on (24000, 48, 102), off (72000, 48), on (120000, 48, 102) }));
}

using OrbitInProcessor = JuceTest;

TEST_F (OrbitInProcessor, HeldKeysFeedOrbitAloneAndNoKeyIsLeftSounding)
{
    auto p = makeProcessor();
    p->setRateAndBufferSizeDetails (48000.0, 256);
    p->prepareToPlay (48000.0, 256);
    clearPlanets (p->orbitState.planets);
    p->orbitState.planets[0].store (makePlanetWord (2, 0, 1)); // the held key an octave up
    setPlain (*p, ParamIndex::orbitSource, 0.0f);               // KEYS
    setPlain (*p, ParamIndex::orbitLatch, 0.0f);

    juce::AudioBuffer<float> block (2, 256);
    auto run = [&] (std::vector<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 10);
        p->processBlock (block, midi);
    };
    auto down = [&] (int key) { return p->engine.keyDownFlags[(size_t) key].load(); };

    run ({ juce::MidiMessage::noteOn (1, 60, 0.8f) }); // ORBIT off: the engine plays the key
    EXPECT_TRUE (down (60));

    // ORBIT takes the held key over: the engine hears ORBIT's notes alone, and
    // the key it played before is ended rather than left without its note-off.
    setPlain (*p, ParamIndex::orbitRun, 1.0f);
    run ({});
    EXPECT_FALSE (down (60));
    EXPECT_TRUE (down (72));

    // Host notes only feed ORBIT; controllers still reach the engine.
    run ({ juce::MidiMessage::noteOn (2, 50, 0.8f), juce::MidiMessage::controllerEvent (1, 1, 127) });
    EXPECT_FALSE (down (50));
    EXPECT_EQ (p->orbitState.heldCount, 2);
    EXPECT_FLOAT_EQ (p->engine.modWheel, 1.0f);

    run ({ juce::MidiMessage::noteOff (1, 60), juce::MidiMessage::noteOff (2, 50) });
    setPlain (*p, ParamIndex::orbitRun, 0.0f);
    run ({});
    for (int key = 0; key < 128; ++key)
        EXPECT_FALSE (down (key)) << key;
    EXPECT_EQ (p->engine.heldKeyCount, 0);
}

TEST_F (OrbitInProcessor, PreparingAgainSilencesOrbitWithoutNoteOffsAndKeepsPlanetsCountsAndRandomState)
{
    auto p = makeProcessor();
    p->setRateAndBufferSizeDetails (44100.0, 512);
    p->prepareToPlay (44100.0, 512);
    clearPlanets (p->orbitState.planets);
    p->orbitState.planets[0].store (makePlanetWord (2, 0, 0));
    setPlain (*p, ParamIndex::orbitRun, 1.0f);
    setPlain (*p, ParamIndex::orbitGravity, 0.5f);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    p->processBlock (block, midi);
    ASSERT_EQ (p->orbitState.hitCounts[0].load(), 1);
    const auto randomState = p->orbitState.randomState;
    EXPECT_NE (randomState, 0xB17u);

    for (const auto& [rate, expected] : { std::pair<double, double> { 96000.0, 96000.0 }, { 0.0, 48000.0 } })
    {
        p->setRateAndBufferSizeDetails (rate, 512);
        p->prepareToPlay (rate, 512);
        const auto& s = p->orbitState;
        EXPECT_EQ (s.sampleRate, expected);
        EXPECT_FALSE (s.running);
        EXPECT_EQ (s.ownPosition, 0.0);
        EXPECT_EQ (s.lastEndPosition, -1.0);
        EXPECT_EQ (s.heldCount, 0);
        for (int i = 0; i < 128; ++i)
        {
            EXPECT_EQ (s.soundingCount[(size_t) i], 0);
            EXPECT_EQ (s.pendingEvents[(size_t) i].used, 0);
            EXPECT_EQ (s.inputKeys[(size_t) i], 0);
        }
        EXPECT_EQ (s.hitCounts[0].load(), 1);
        EXPECT_EQ (s.randomState, randomState);
        EXPECT_EQ (planetsToString (s.planets), "2,0,0");
    }

    // Nothing of the old notes is sent afterwards: the next block starts a
    // fresh lap and the engine hears only its new note.
    juce::MidiBuffer out;
    runOrbitGenerator (p->orbitState, p->parameterSnapshot, {}, 512, out);
    int noteOffs = 0;
    for (const auto meta : out)
        noteOffs += meta.getMessage().isNoteOff() ? 1 : 0;
    EXPECT_EQ (noteOffs, 0);
    EXPECT_EQ (p->orbitState.hitCounts[0].load(), 2);
}
