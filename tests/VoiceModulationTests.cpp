#include "VoiceRig.h"

#include <tuple>

using namespace ParamIndex;

namespace
{
// The increment of a pitch in MIDI note units at the given internal rate.
float incrementOf (float pitch, double rate)
{
    const auto inc = (float) (440.0 * std::exp2 (((double) pitch - 69.0) / 12.0) / rate);
    return std::min (inc, 0.45f);
}
} // namespace

using VoiceModulation = JuceTest;

TEST_F (VoiceModulation, PitchesAddTheirTuningTermsOneByOne)
{
    // Rows where adding the tuning terms as one sum would round the pitch
    // differently from adding them one by one.
    const struct
    {
        const char* name;
        std::vector<std::pair<int, float>> settings;
    } cases[] = {
        { "A down three octaves and an octave of semitones", { { oscAOct, -3.0f }, { oscASemi, -12.0f }, { oscAFine, 12.9f } } },
        { "B free", { { oscBOct, -3.0f }, { oscBSemi, -12.0f }, { oscBFine, -99.7f } } },
        { "B at x1.5 follows A", { { oscAOct, -3.0f }, { oscASemi, -12.0f }, { oscAFine, 12.9f }, { oscBRatio, 3.0f },
                                   { oscBFine, 33.3f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceRig rig (48000.0, 64);
        for (const auto& [index, value] : c.settings)
            rig.set (index, value);
        rig.render (64, { { 0, noteOn (69) } });

        const auto& p = rig.engine().params;
        const auto plain = [&p] (int index) { return p[(size_t) index]; };
        float a = 69.0f;
        a += 12.0f * plain (oscAOct);
        a += plain (oscASemi);
        a += plain (oscAFine) / 100.0f;

        float b = 69.0f;
        if (plain (oscBRatio) >= 1.0f)
        {
            b = a;
            b += 12.0f * (float) std::log2 (1.5);
        }
        else
        {
            b += 12.0f * plain (oscBOct);
            b += plain (oscBSemi);
        }
        b += plain (oscBFine) / 100.0f;

        const auto& osc = rig.voice (0).osc;
        EXPECT_EQ (osc.incrementA, incrementOf (a, 96000.0));
        EXPECT_EQ (osc.incrementB, incrementOf (b, 96000.0));
    }

    // "x2" puts B an octave above A whatever B's octave and semitones say;
    // an oscillator above 0.45 of the internal rate runs at exactly that.
    VoiceRig rig (44100.0, 64, { { oscBRatio, 4.0f }, { oscBOct, -2.0f }, { oscBSemi, 5.0f }, { oscBFine, 0.0f } });
    rig.render (64, { { 0, noteOn (57) } });
    EXPECT_FLOAT_EQ (rig.voice (0).osc.incrementB, 2.0f * rig.voice (0).osc.incrementA);

    rig.set (oscAOct, 3.0f);
    rig.render (64, { { 0, noteOn (127) } });
    EXPECT_EQ (rig.voice (1).osc.incrementA, 0.45f);
}

TEST_F (VoiceModulation, MatrixSlotsAddTheirSourcesToTheirDestinations)
{
    // Velocity 1 and note 72 (KEY = 0.25); increments compared in semitones
    // against a patch without slots.
    struct Slot
    {
        float source, destination, amount;
    };
    const struct
    {
        const char* name;
        std::vector<Slot> slots;
        double semitonesA, semitonesB, semitonesSub;
    } cases[] = {
        { "source OFF", { { 0.0f, 1.0f, 1.0f } }, 0.0, 0.0, 0.0 },
        { "destination OFF", { { 4.0f, 0.0f, 1.0f } }, 0.0, 0.0, 0.0 },
        { "amount 0", { { 4.0f, 1.0f, 0.0f } }, 0.0, 0.0, 0.0 },
        { "VELOCITY to PITCH moves every pitch", { { 4.0f, 1.0f, 1.0f / 12.0f } }, 1.0, 1.0, 1.0 },
        { "KEY to A PITCH moves A alone", { { 5.0f, 2.0f, 1.0f } }, 3.0, 0.0, 0.0 },
        { "two slots add on B PITCH", { { 4.0f, 3.0f, 0.5f }, { 5.0f, 3.0f, -1.0f } }, 0.0, 3.0, 0.0 },
    };

    auto semitones = [] (float increment, float reference) { return 12.0 * std::log2 ((double) increment / reference); };

    VoiceRig plainRig (48000.0, 64);
    plainRig.render (64, { { 0, noteOn (72, 1.0f) } });
    const auto& reference = plainRig.voice (0).osc;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceRig rig (48000.0, 64);
        for (size_t slot = 0; slot < c.slots.size(); ++slot)
        {
            const int first = mod1Src + 3 * (int) slot;
            rig.set (first, c.slots[slot].source);
            rig.set (first + 1, c.slots[slot].destination);
            rig.set (first + 2, c.slots[slot].amount);
        }
        rig.render (64, { { 0, noteOn (72, 1.0f) } });

        const auto& osc = rig.voice (0).osc;
        EXPECT_NEAR (semitones (osc.incrementA, reference.incrementA), c.semitonesA, 1e-4);
        EXPECT_NEAR (semitones (osc.incrementB, reference.incrementB), c.semitonesB, 1e-4);
        EXPECT_NEAR (semitones (osc.incrementSub, reference.incrementSub), c.semitonesSub, 1e-4);
    }
}

TEST_F (VoiceModulation, LevelFollowsTheSquareOfVelocityByAmpVelocity)
{
    // The first voice sits in the centre: both pan gains equal the level / 2.
    for (const auto& [ampVelocity, velocity, expected] : { std::tuple { 1.0f, 0.5f, 0.25f }, std::tuple { 0.0f, 0.5f, 1.0f },
                                                            std::tuple { 0.5f, 0.5f, 0.625f } })
    {
        SCOPED_TRACE (ampVelocity);
        VoiceRig rig (48000.0, 64, { { ampVel, ampVelocity }, { ampLevel, 1.0f } });
        rig.render (16, { { 0, noteOn (60, velocity) } });
        // MIDI carries velocity 0.5 as 64 / 127.
        EXPECT_NEAR (rig.voice (0).panLeft, 0.5f * expected, 0.005f);
        EXPECT_NEAR (rig.voice (0).panRight, 0.5f * expected, 0.005f);
    }
}

TEST_F (VoiceModulation, Lfo1SyncRateModulationAndFadeIn)
{
    // Synced to "1/4" at 120 bpm the LFO runs at 2 Hz. The note start's own
    // update counts a beat as half the internal rate: 1 Hz for 16 samples.
    const double startStep = 1.0 * 16.0 / 96000.0;
    {
        VoiceRig rig (48000.0, 64, { { lfo1Sync, 1.0f }, { lfo1Div, 8.0f } });
        rig.render (4800, { { 0, noteOn (60) } });
        EXPECT_NEAR (rig.voice (0).lfo1Phase, startStep + 2.0 * 0.1, 2e-5);
    }

    // LFO 1 RATE at +0.25 (VELOCITY 1 x 0.25) doubles the rate from the
    // update after the note start on.
    {
        VoiceRig rig (48000.0, 64, { { lfo1Sync, 1.0f }, { lfo1Div, 8.0f }, { mod1Src, 4.0f }, { mod1Src + 1, 16.0f },
                                     { mod1Src + 2, 0.25f } });
        rig.render (4800, { { 0, noteOn (60, 1.0f) } });
        EXPECT_NEAR (rig.voice (0).lfo1Phase, startStep + 4.0 * 0.1, 2e-5);
    }

    // Fade-in over 2 s, seen through A PITCH (a slow SQUARE stays at +1): half
    // depth after 1 s, full depth after 2 s; a legato note keeps the fade.
    for (const bool legato : { false, true })
    {
        SCOPED_TRACE (legato ? "legato note at 1 s" : "one note");
        VoiceRig rig (48000.0, 480, { { lfo1Wave, 3.0f }, { lfo1Rate, 0.01f }, { lfo1Fade, 2.0f }, { voiceMode, 2.0f },
                                      { mod1Src, 1.0f }, { mod1Src + 1, 2.0f }, { mod1Src + 2, 1.0f / 12.0f } });
        rig.render (48000, { { 0, noteOn (60) } });
        auto& v = rig.voice (0);
        auto offset = [&v] { return 12.0 * std::log2 ((double) v.osc.incrementA / incrementOf ((float) v.note, 96000.0)); };
        EXPECT_NEAR (offset(), 0.5, 1e-3);

        if (legato)
            rig.render (24000, { { 0, noteOn (67) } });
        else
            rig.render (24000);
        EXPECT_EQ (v.note, legato ? 67 : 60);
        EXPECT_NEAR (offset(), 0.75, 1e-3);

        rig.render (48000);
        EXPECT_NEAR (offset(), 1.0, 1e-4);
    }
}
