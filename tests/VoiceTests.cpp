#include "VoiceRig.h"

#include "processor/FactoryPresets.h"

#include <functional>

using namespace ParamIndex;

namespace
{
// A pure sine on oscillator A with the filter wide open.
const std::initializer_list<std::pair<int, float>> sinePatch = {
    { oscAShape, 0.0f }, { filterCutoff, 20000.0f }, { filterKey, 0.0f }, { filterEnv, 0.0f }, { filterReso, 0.0f },
};
} // namespace

using Voices = JuceTest;

TEST_F (Voices, PitchFollowsNoteTuningSubAndBend)
{
    const struct
    {
        const char* name;
        double rate;
        std::vector<std::pair<int, float>> settings;
        std::vector<juce::MidiMessage> before;
        double expected;
    } cases[] = {
        { "note 69 at 44.1 kHz", 44100.0, {}, {}, 440.0 },
        { "note 69 at 48 kHz", 48000.0, {}, {}, 440.0 },
        { "note 69 at 96 kHz", 96000.0, {}, {}, 440.0 },
        { "octave up", 48000.0, { { oscAOct, 1.0f } }, {}, 880.0 },
        { "seven semitones up", 48000.0, { { oscASemi, 7.0f } }, {}, 440.0 * std::pow (2.0, 7.0 / 12.0) },
        { "octave and semitone down", 44100.0, { { oscAOct, -1.0f }, { oscASemi, -1.0f } }, {}, 220.0 * std::pow (2.0, -1.0 / 12.0) },
        { "SUB one octave down", 48000.0, { { oscAOn, 0.0f }, { subLevel, 1.0f } }, {}, 220.0 },
        { "SUB two octaves down", 48000.0, { { oscAOn, 0.0f }, { subLevel, 1.0f }, { subOct, 1.0f } }, {}, 110.0 },
        { "bend down, range 2", 48000.0, {}, { juce::MidiMessage::pitchWheel (1, 0) }, 440.0 * std::pow (2.0, -2.0 / 12.0) },
        { "bend up, range 12", 48000.0, { { bendRange, 12.0f } }, { juce::MidiMessage::pitchWheel (1, 16383) },
          440.0 * std::pow (2.0, 8191.0 / 8192.0) },
        { "bend range 0", 96000.0, { { bendRange, 0.0f } }, { juce::MidiMessage::pitchWheel (1, 16383) }, 440.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceRig rig (c.rate, 512, sinePatch);
        for (const auto& [index, value] : c.settings)
            rig.set (index, value);

        std::vector<std::pair<int, juce::MidiMessage>> events;
        for (const auto& m : c.before)
            events.push_back ({ 0, m });
        events.push_back ({ 0, noteOn (69) });
        rig.render (rig.samplesFor (1.2), events);

        EXPECT_NEAR (rig.frequency (rig.samplesFor (0.2), rig.samplesFor (1.2)), c.expected, c.expected * 2e-4);
    }
}

TEST_F (Voices, VoiceCountCapsAndStealing)
{
    for (const auto& [choice, cap] : { std::pair { 0, 8 }, std::pair { 1, 16 }, std::pair { 2, 32 } })
    {
        SCOPED_TRACE (cap);
        VoiceRig rig (48000.0, 64, { { voiceCount, (float) choice } });

        std::vector<std::pair<int, juce::MidiMessage>> events;
        for (int i = 0; i < cap + 6; ++i)
            events.push_back ({ i * 64, noteOn (30 + i) });
        rig.render ((cap + 6) * 64 + 4096, events);

        EXPECT_EQ (rig.engine().activeVoiceCount.load(), cap);
        for (int i = cap; i < SynthEngine::numVoices; ++i)
            EXPECT_FALSE (rig.voice (i).needsRendering()) << i;
    }

    // With 16 voices decaying towards silence, the 17th note steals the
    // quietest (the oldest), fades it for 3 ms and then plays in its place.
    VoiceRig rig (48000.0, 32, { { env1Sustain, 0.0f }, { env1Decay, 3.0f } });
    std::vector<std::pair<int, juce::MidiMessage>> events;
    for (int i = 0; i < 16; ++i)
        events.push_back ({ i * 480, noteOn (40 + i) });
    rig.render (16 * 480, events);

    rig.render (32, { { 0, noteOn (90) } });
    auto& stolen = rig.voice (0);
    EXPECT_TRUE (stolen.pendingStart);
    EXPECT_EQ (stolen.pendingNote, 90);
    EXPECT_EQ (stolen.note, 40);

    rig.render (rig.samplesFor (0.004));
    EXPECT_FALSE (stolen.pendingStart);
    EXPECT_EQ (stolen.note, 90);
    EXPECT_TRUE (stolen.gate);
    EXPECT_EQ (rig.engine().activeVoiceCount.load(), 16);

    // The next steal takes the next oldest, never the newest.
    rig.render (32, { { 0, noteOn (91) } });
    EXPECT_EQ (rig.voice (1).pendingNote, 91);

    // A key released during the fade cancels its note: the voice falls silent.
    rig.render (32, { { 0, noteOff (91) } });
    rig.render (rig.samplesFor (0.004));
    EXPECT_FALSE (rig.voice (1).needsRendering());
    EXPECT_EQ (rig.engine().activeVoiceCount.load(), 15);
}

TEST_F (Voices, UnisonCopiesSpreadAndStealsNeverRetakeAWaitingVoice)
{
    // Three copies sit at -1, 0 and +1 with the unison detune; velocity 0 ends them.
    {
        VoiceRig rig (48000.0, 64, { { unison, 3.0f }, { unisonDetune, 20.0f } });
        rig.render (64, { { 0, noteOn (60) } });
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ (rig.voice (i).spreadPosition, (float) (i - 1));
            EXPECT_FLOAT_EQ (rig.voice (i).detuneCents, 20.0f * (float) (i - 1));
        }
        rig.render (64, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0) } });
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE (rig.voice (i).gate) << i;
        EXPECT_EQ (rig.engine().heldKeyCount, 0);
    }

    // Eight voices held at the cap of 8: a note with eight copies steals all
    // of them, one each, the newest included once it is no longer the newest;
    // the next note finds only waiting voices and is dropped.
    VoiceRig rig (48000.0, 64, { { voiceCount, 0.0f }, { env1Sustain, 1.0f } });
    std::vector<std::pair<int, juce::MidiMessage>> events;
    for (int i = 0; i < 8; ++i)
        events.push_back ({ i * 64, noteOn (40 + i) });
    rig.render (8 * 64 + 2048, events);

    rig.set (unison, 8.0f);
    rig.render (16, { { 0, noteOn (80) }, { 8, noteOn (90) } });
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE (rig.voice (i).pendingStart) << i;
        EXPECT_EQ (rig.voice (i).pendingNote, 80) << i;
    }

    rig.render (rig.samplesFor (0.004));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (rig.voice (i).note, 80) << i;
    EXPECT_EQ (rig.engine().activeVoiceCount.load(), 8);
}

TEST_F (Voices, CancelledStealLeavesNoCountdownToCutTheNextNote)
{
    // Short release: the stolen voice's envelopes end inside the 3 ms fade.
    VoiceRig rig (48000.0, 32, { { voiceCount, 0.0f }, { env1Release, 0.001f }, { env2Release, 0.001f } });
    std::vector<std::pair<int, juce::MidiMessage>> events;
    for (int i = 0; i < 8; ++i)
        events.push_back ({ i * 64, noteOn (50 + i) });
    rig.render (8 * 64 + 256, events);

    // A steal, then CC 123 before the fade ends (hosts send it at stop).
    rig.render (32, { { 0, noteOn (80) }, { 8, cc (123, 0) } });
    rig.render (rig.samplesFor (0.01));
    EXPECT_EQ (rig.engine().activeVoiceCount.load(), 0);

    // The next note must keep sounding.
    const auto start = rig.left.size();
    rig.render (rig.samplesFor (0.1), { { 0, noteOn (60) } });
    EXPECT_EQ (rig.engine().activeVoiceCount.load(), 1);
    EXPECT_GT (rig.peak ((int) start + rig.samplesFor (0.05), (int) rig.left.size()), 0.05f);
}

TEST_F (Voices, PendingStealWhoseVoiceWentSilentStartsOnTime)
{
    // The old note's release ends inside the fade; the waiting note must start
    // 3 ms after the steal, not a control block per sample later.
    VoiceRig rig (48000.0, 32, { { voiceCount, 0.0f }, { env1Release, 0.0012f }, { env2Release, 0.0012f },
                                  { env1Sustain, 1.0f } });
    std::vector<std::pair<int, juce::MidiMessage>> events;
    for (int i = 0; i < 8; ++i)
        events.push_back ({ i * 64, noteOn (50 + i) });
    rig.render (8 * 64 + 256, events);

    // Releasing voice 0's key and playing a new one at the same instant
    // steals voice 0, the only one that is not gated.
    rig.render (32, { { 0, noteOff (50) }, { 0, noteOn (81) } });
    auto& v = rig.voice (0);
    ASSERT_TRUE (v.pendingStart);
    rig.render (rig.samplesFor (0.0035));
    EXPECT_FALSE (v.pendingStart);
    EXPECT_EQ (v.note, 81);
}

TEST_F (Voices, MonoAndLegato)
{
    // MONO: the previous held key plays again with the released voice's velocity.
    {
        VoiceRig rig (48000.0, 64, { { voiceMode, 1.0f } });
        rig.render (640, { { 0, noteOn (60, 0.5f) }, { 320, noteOn (64, 1.0f) } });
        auto& v = rig.voice (0);
        EXPECT_EQ (v.note, 64);
        EXPECT_EQ (rig.engine().activeVoiceCount.load(), 1);

        rig.render (320, { { 0, noteOff (64) } });
        EXPECT_EQ (v.note, 60);
        EXPECT_TRUE (v.gate);
        EXPECT_FLOAT_EQ (v.velocity, 1.0f);

        // Releasing a key that is not the last only takes it off the stack.
        rig.render (320, { { 0, noteOn (67) }, { 100, noteOff (60) } });
        EXPECT_EQ (v.note, 67);
        EXPECT_TRUE (v.gate);
        rig.render (320, { { 0, noteOff (67) } });
        EXPECT_FALSE (v.gate);
        EXPECT_EQ (rig.engine().noteStack.size(), 0u);
    }

    // MONO retriggers the envelopes; LEGATO with two keys down only moves the pitch.
    for (const bool legato : { false, true })
    {
        SCOPED_TRACE (legato ? "LEGATO" : "MONO");
        VoiceRig rig (48000.0, 64, { { voiceMode, legato ? 2.0f : 1.0f }, { env1Attack, 0.05f }, { env1Decay, 0.01f } });
        rig.render (rig.samplesFor (0.2), { { 0, noteOn (60) } });
        auto& v = rig.voice (0);
        ASSERT_EQ (v.ampEnvA.smooth.stage, envelopeSustain);

        rig.render (64, { { 0, noteOn (72) } });
        EXPECT_EQ (v.note, 72);
        EXPECT_EQ (v.pitch, 72.0f);
        EXPECT_EQ (v.ampEnvA.smooth.stage, legato ? envelopeSustain : envelopeAttack);
    }

    // LEGATO with glide: the pitch moves from the old note.
    VoiceRig rig (48000.0, 64, { { voiceMode, 2.0f }, { glide, 0.5f } });
    rig.render (rig.samplesFor (0.1), { { 0, noteOn (60) } });
    rig.render (rig.samplesFor (0.5), { { 0, noteOn (72) } });
    EXPECT_NEAR (rig.voice (0).pitch, 72.0f - 12.0f * std::exp (-3.0f), 0.05f);
}

TEST_F (Voices, NoVoiceStaysGatedOnceEveryKeyIsUpWhateverModesChanged)
{
    // The first factory preset that plays MONO, reached by a MIDI program change.
    int monoProgram = -1;
    const auto& presets = factoryPresets();
    for (size_t i = 0; i < presets.size() && monoProgram < 0; ++i)
        for (const auto& v : presets[i].values)
            if (v.index == voiceMode && v.value == 1.0f)
                monoProgram = (int) i;
    ASSERT_GE (monoProgram, 0);

    using Step = std::function<void (VoiceRig&)>;
    auto play = [] (std::vector<std::pair<int, juce::MidiMessage>> events)
    { return Step ([events] (VoiceRig& rig) { rig.render (256, events); }); };
    auto mode = [] (float m) { return Step ([m] (VoiceRig& rig) { rig.set (voiceMode, m); }); };
    const Step timerTick = [] (VoiceRig& rig) { rig.processor->timerCallback(); };

    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        { "POLY key down, MONO, key up", { play ({ { 0, noteOn (60) } }), mode (1.0f), play ({ { 0, noteOff (60) } }) } },
        { "POLY key down, LEGATO, key up", { play ({ { 0, noteOn (60) } }), mode (2.0f), play ({ { 0, noteOff (60) } }) } },
        { "POLY unison 4 down, MONO, key up",
          { Step ([] (VoiceRig& rig) { rig.set (unison, 4.0f); }), play ({ { 0, noteOn (60) } }), mode (1.0f),
            play ({ { 0, noteOff (60) } }) } },
        { "program change to a MONO preset while a key is held",
          { play ({ { 0, noteOn (60) }, { 10, juce::MidiMessage::programChange (1, monoProgram) } }), timerTick,
            play ({ { 0, noteOff (60) } }) } },
        { "MONO two keys, POLY, both up, MONO, a third key down and up",
          { mode (1.0f), play ({ { 0, noteOn (60) }, { 100, noteOn (64) } }), mode (0.0f),
            play ({ { 0, noteOff (60) }, { 100, noteOff (64) } }), mode (1.0f), play ({ { 0, noteOn (67) } }),
            play ({ { 0, noteOff (67) } }) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceRig rig (48000.0, 256);
        for (const auto& step : c.steps)
            step (rig);

        for (int i = 0; i < SynthEngine::numVoices; ++i)
            EXPECT_FALSE (rig.voice (i).gate) << "voice " << i << " note " << rig.voice (i).note;
        EXPECT_TRUE (rig.engine().noteStack.empty());

        rig.render (rig.samplesFor (10.0));
        EXPECT_EQ (rig.engine().activeVoiceCount.load(), 0);
        EXPECT_EQ (rig.peak ((int) rig.left.size() - 256, (int) rig.left.size()), 0.0f);
    }
}

TEST_F (Voices, SustainPedalAndHold)
{
    VoiceRig rig (48000.0, 64);
    rig.render (640, { { 0, cc (64, 127) }, { 0, noteOn (60) }, { 320, noteOff (60) } });
    auto& v = rig.voice (0);
    EXPECT_TRUE (v.sustained);
    EXPECT_TRUE (v.isSounding());
    EXPECT_NE (v.ampEnvA.smooth.stage, envelopeRelease);

    rig.render (64, { { 0, cc (64, 0) } });
    EXPECT_FALSE (v.sustained);
    EXPECT_EQ (v.ampEnvA.smooth.stage, envelopeRelease);

    // HOLD: released keys keep sounding; the next first key releases them.
    rig.set (padHold, 1.0f);
    rig.render (rig.samplesFor (0.5), { { 0, noteOn (62) }, { 64, noteOn (65) }, { 200, noteOff (62) }, { 300, noteOff (65) } });
    EXPECT_TRUE (rig.voice (1).held);
    EXPECT_TRUE (rig.voice (2).held);
    EXPECT_EQ (rig.engine().activeVoiceCount.load(), 2);

    rig.render (64, { { 0, noteOn (70) } });
    EXPECT_EQ (rig.voice (1).ampEnvA.smooth.stage, envelopeRelease);
    EXPECT_EQ (rig.voice (2).ampEnvA.smooth.stage, envelopeRelease);

    // HOLD off releases what it held, at the start of the next piece.
    rig.render (64, { { 0, noteOff (70) } });
    auto& third = rig.voice (0).note == 70 ? rig.voice (0) : rig.voice (3);
    ASSERT_EQ (third.note, 70);
    EXPECT_TRUE (third.held);
    rig.set (padHold, 0.0f);
    rig.render (64);
    EXPECT_FALSE (third.held);
    EXPECT_EQ (third.ampEnvA.smooth.stage, envelopeRelease);
}

TEST_F (Voices, AllSoundOffSilencesAtOnceAllNotesOffLetsReleasesRun)
{
    for (const bool hard : { true, false })
    {
        SCOPED_TRACE (hard ? "CC 120" : "CC 123");
        VoiceRig rig (48000.0, 64, { { env1Release, 0.5f } });
        rig.render (rig.samplesFor (0.1), { { 0, noteOn (60) }, { 0, noteOn (64) }, { 0, noteOn (67) } });
        rig.render (64, { { 0, cc (hard ? 120 : 123, 0) } });
        const auto afterStop = rig.left.size();
        rig.render (rig.samplesFor (0.1));

        if (hard)
        {
            EXPECT_EQ (rig.engine().activeVoiceCount.load(), 0);
            EXPECT_EQ (rig.peak ((int) afterStop, (int) rig.left.size()), 0.0f);
        }
        else
        {
            EXPECT_EQ (rig.engine().activeVoiceCount.load(), 3);
            EXPECT_GT (rig.peak ((int) rig.left.size() - 256, (int) rig.left.size()), 0.01f);
        }
        EXPECT_EQ (rig.engine().heldKeyCount, 0);
        EXPECT_FALSE (rig.engine().keyDownFlags[60].load());
    }
}

TEST_F (Voices, AttackPeaksAtItsTimeAndReleaseEndsInSilence)
{
    VoiceRig rig (48000.0, 32, { { env1Attack, 0.1f }, { env1Sustain, 1.0f }, { env1Release, 0.2f } });
    auto& v = rig.voice (0);

    rig.render (rig.samplesFor (0.1) - 64, { { 0, noteOn (60) } });
    EXPECT_EQ (v.ampEnvA.smooth.stage, envelopeAttack);
    EXPECT_GT (v.ampEnvA.output(), 0.97f);
    rig.render (128);
    EXPECT_NE (v.ampEnvA.smooth.stage, envelopeAttack);

    rig.render (rig.samplesFor (0.4), { { 0, noteOff (60) } });
    const auto end = (int) rig.left.size();
    EXPECT_EQ (rig.engine().activeVoiceCount.load(), 0);
    EXPECT_EQ (rig.peak (end - 64, end), 0.0f);
    EXPECT_FALSE (v.needsRendering());
}

TEST_F (Voices, FiltersStayStableAtFullResonanceAndDrive)
{
    for (int type = 0; type < 5; ++type)
    {
        SCOPED_TRACE (type);
        VoiceRig rig (44100.0, 128, { { filterType, (float) type }, { filterReso, 1.0f }, { filterDrive, 1.0f },
                                      { layerBLink, 0.0f }, { oscBOn, 1.0f }, { filterBType, (float) type },
                                      { filterBReso, 1.0f }, { filterBDrive, 1.0f }, { noiseLevel, 1.0f } });
        rig.render (128, { { 0, noteOn (36, 1.0f) }, { 0, noteOn (60, 1.0f) }, { 0, noteOn (96, 1.0f) } });

        for (int step = 0; step <= 40; ++step)
        {
            const float cutoff = 20.0f * std::pow (1000.0f, (float) step / 40.0f);
            rig.set (filterCutoff, cutoff);
            rig.set (filterBCutoff, 20020.0f - cutoff);
            rig.render (1024);
        }

        float worst = 0.0f;
        bool finite = true;
        for (size_t i = 0; i < rig.left.size(); ++i)
        {
            finite = finite && std::isfinite (rig.left[i]) && std::isfinite (rig.right[i]);
            worst = std::max ({ worst, std::abs (rig.left[i]), std::abs (rig.right[i]) });
        }
        EXPECT_TRUE (finite);
        EXPECT_LT (worst, 8.0f);
        EXPECT_GT (worst, 0.01f);
    }
}

TEST_F (Voices, PadChordMovesWithTheKey)
{
    VoiceRig rig (48000.0, 64, { { padChord, 1.0f } });
    auto& chord = rig.engine().chordMemory;
    chord.notes[0] = 60;
    chord.notes[1] = 64;
    chord.notes[2] = 67;
    chord.count = 3;

    auto sounding = [&rig]
    {
        std::vector<int> notes;
        for (auto& v : rig.engine().voices)
            if (v.gate)
                notes.push_back (v.note);
        std::sort (notes.begin(), notes.end());
        return notes;
    };

    rig.render (64, { { 0, noteOn (62) } });
    EXPECT_EQ (sounding(), (std::vector<int> { 62, 66, 69 }));
    rig.render (64, { { 0, noteOff (62) }, { 1, noteOn (125) } });
    EXPECT_EQ (sounding(), (std::vector<int> { 125 }));

    // MONO plays only the played key.
    rig.render (64, { { 0, noteOff (125) } });
    rig.set (voiceMode, 1.0f);
    rig.render (64, { { 1, noteOn (50) } });
    EXPECT_EQ (sounding(), (std::vector<int> { 50 }));
}

TEST_F (Voices, TwoFreshProcessorsRenderIdentically)
{
    auto run = []
    {
        VoiceRig rig (48000.0, 200, { { drift, 0.5f }, { unison, 3.0f }, { noiseLevel, 0.3f }, { subLevel, 0.5f } });
        juce::Random rng (99);
        std::vector<std::pair<int, juce::MidiMessage>> events;
        for (int i = 0; i < 120; ++i)
        {
            const int key = 40 + rng.nextInt (40);
            events.push_back ({ i * 400 + rng.nextInt (200), noteOn (key, 0.3f + 0.7f * rng.nextFloat()) });
            events.push_back ({ i * 400 + 300 + rng.nextInt (600), noteOff (key) });
            events.push_back ({ i * 400 + rng.nextInt (400), juce::MidiMessage::pitchWheel (1, rng.nextInt (16384)) });
        }
        std::sort (events.begin(), events.end(), [] (auto& a, auto& b) { return a.first < b.first; });
        rig.render (120 * 400 + 4000, events);
        return rig.left;
    };

    const auto first = run();
    const auto second = run();
    ASSERT_EQ (first.size(), second.size());
    EXPECT_TRUE (first == second);
    float energy = 0.0f;
    for (float x : first)
        energy += x * x;
    EXPECT_GT (energy, 1.0f);
}

TEST_F (Voices, LongHostBlocksRenderInPiecesWithExactEventOffsets)
{
    // Prepared for 512, the host sends 4096: eight pieces, the note near the end.
    auto p = makeProcessor();
    setPlain (*p, drift, 0.0f);
    setPlain (*p, env1Attack, 0.0f);
    p->setRateAndBufferSizeDetails (48000.0, 512);
    p->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (60), 4000);
    p->processBlock (buffer, midi);

    // The last piece covers samples 3584..4095; the note starts at 416 in it
    // (its oscillator output is four internal samples late, two host samples).
    const auto& layers = p->engine.layerOut;
    int onset = -1;
    for (int i = 0; i < 512 && onset < 0; ++i)
        if (layers.getSample (0, i) != 0.0f)
            onset = i;
    EXPECT_EQ (onset, 418);
    EXPECT_EQ (p->engine.activeVoiceCount.load(), 1);

    // An event at the very last sample still reaches the engine.
    midi.addEvent (noteOn (64), 4095);
    p->processBlock (buffer, midi);
    EXPECT_EQ (p->engine.activeVoiceCount.load(), 2);

    // Each piece gets the host position advanced by the pieces before it:
    // LFO 2 locked to quarter notes shows where the last piece began.
    struct PlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setPpqPosition (10.0);
            info.setIsPlaying (true);
            return info;
        }
    } head;
    p->setPlayHead (&head);
    setPlain (*p, lfo2Sync, 1.0f);
    setPlain (*p, lfo2Div, 8.0f); // "1/4"
    p->processBlock (buffer, midi);
    // The last control block starts 504 host samples into the piece at 3584;
    // a beat is 24000 samples at 120 bpm.
    EXPECT_NEAR (p->engine.lfo2Phase, (3584.0 + 504.0) / 24000.0, 1e-9);
    p->setPlayHead (nullptr);
}

TEST_F (Voices, TextureGrainsPlayInTheirLayer)
{
    TextureSample texture;
    texture.sampleRate = 48000.0;
    for (int i = 0; i < 48000; ++i)
        texture.samples.push_back (0.8f * std::sin ((float) i * 0.06f));

    for (const bool toB : { false, true })
    {
        SCOPED_TRACE (toB ? "TEXTURE > B" : "TEXTURE > A");
        VoiceRig rig (48000.0, 512, { { oscAOn, 0.0f }, { texLevel, 1.0f }, { texDensity, 1.0f },
                                      { texLayer, toB ? 1.0f : 0.0f }, { layerBLink, 0.0f } });
        rig.engine().textureSample.store (&texture);
        rig.render (rig.samplesFor (0.2), { { 0, noteOn (60) } });

        const auto& layers = rig.engine().layerOut;
        EXPECT_EQ (layers.getMagnitude (toB ? 0 : 2, 0, 512), 0.0f);
        EXPECT_GT (layers.getMagnitude (toB ? 2 : 0, 0, 512), 0.01f);

        const int index = rig.engine().grainPositions.index;
        EXPECT_GE (rig.engine().grainPositions.positions[(size_t) ((index + 47) % 48)].load(), 0.0f);
        rig.engine().textureSample.store (nullptr);
    }
}

// The filter's warped cutoff: the cutoff 2^base Hz in single precision, then
// tan (pi f / rate) in double, with f held within 8 Hz and 0.45 of the rate.
TEST_F (Voices, CutoffWarpUsesTheSinglePrecisionCutoffWithinItsLimits)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const double internal = rate < 88200.0 ? 2.0 * rate : rate;
        VoiceRig rig (rate, 64, { { filterEnv, 0.0f }, { macroTone, 0.5f } });
        rig.render (64, { { 0, noteOn (60) } });

        auto warp = [internal] (double f) { return (float) std::tan (3.14159265358979323846 * f / internal); };
        auto currentWarp = [&rig] { return rig.voice (0).layerFilterA.lastWarp; };

        int telling = 0;
        for (int step = 0; step <= 60; ++step)
        {
            rig.set (filterCutoff, 100.0f * std::pow (150.0f, (float) step / 60.0f));
            rig.render (64);
            const float base = rig.voice (0).cutoffBaseA;
            const double single = (double) std::exp2 (base);
            ASSERT_EQ (currentWarp(), warp (single)) << "step " << step;
            telling += warp (std::exp2 ((double) base)) != warp (single) ? 1 : 0;
        }
        EXPECT_GT (telling, 0); // some of these cutoffs round differently in double

        // TONE at 0 takes 20 Hz three octaves down, below the 8 Hz floor; TONE
        // at 1 takes 20 kHz three octaves up, above 0.45 of the rate.
        rig.set (filterCutoff, 20.0f);
        rig.set (macroTone, 0.0f);
        rig.render (4096);
        ASSERT_LT (rig.voice (0).cutoffBaseA, 3.0f);
        EXPECT_EQ (currentWarp(), warp (8.0));

        rig.set (filterCutoff, 20000.0f);
        rig.set (macroTone, 1.0f);
        rig.render (4096);
        ASSERT_GT (std::exp2 ((double) rig.voice (0).cutoffBaseA), 0.45 * internal);
        EXPECT_EQ (currentWarp(), warp (0.45 * internal));
    }
}
