#include <gtest/gtest.h>

#include "engine/DspCommon.h"
#include "engine/Envelope.h"
#include "engine/LayerFilter.h"

#include <cmath>
#include <random>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;

    Envelope makeEnvelope (float a, float d, float s, float r, int curve)
    {
        Envelope env;
        env.prepare (rate);
        env.setParameters (a, d, s, r, curve);
        return env;
    }

    // Ticks until the attack ends; returns the number of ticks taken.
    int ticksToPeak (Envelope& env)
    {
        for (int n = 1; n < 10 * (int) rate; ++n)
            if (env.tick() >= 1.0f)
                return n;

        return -1;
    }
}

TEST (EnvelopeTest, AttackReachesPeakAtAttackTime)
{
    struct Case { int curve; float attack; };
    const Case cases[] { { 0, 0.01f }, { 0, 0.25f }, { 0, 2.0f }, { 1, 0.01f }, { 1, 0.25f }, { 1, 2.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "curve " << c.curve << " attack " << c.attack);
        auto env = makeEnvelope (c.attack, 0.3f, 0.5f, 0.3f, c.curve);
        env.trigger();
        // Within a sample, plus the rounding of a single-precision coefficient on long attacks.
        const int expected = (int) std::lround (c.attack * rate);
        EXPECT_NEAR (ticksToPeak (env), expected, 1 + 0.0025 * expected);
        EXPECT_EQ (env.output(), 1.0f);
    }
}

TEST (EnvelopeTest, ZeroAttackPeaksOnFirstTickAndZeroTimesJump)
{
    for (float t : { 0.0f, 0.0005f })
    {
        auto env = makeEnvelope (t, t, 0.4f, t, 0);
        env.trigger();
        EXPECT_EQ (env.tick(), 1.0f);
        EXPECT_EQ (env.tick(), 0.4f);   // decay jumps to the sustain
        env.release();
        EXPECT_EQ (env.tick(), 0.0f);   // release jumps to silence
        EXPECT_FALSE (env.isActive());
    }
}

TEST (EnvelopeTest, CurvesDifferInAttackAndDecayShape)
{
    // Half way through the attack SMOOTH is at 1.25 (1 - 5^-0.5), PUNCH at 1.5 (1 - 3^-0.5);
    // after the decay time from 1 towards 0 SMOOTH has covered 99.9 %, PUNCH about 98.8 %.
    const float attack = 0.1f, decay = 0.2f;
    float halfAttack[2] {}, afterDecay[2] {};

    for (int curve = 0; curve < 2; ++curve)
    {
        auto env = makeEnvelope (attack, decay, 0.0f, 1.0f, curve);
        env.trigger();

        for (int n = 0; n < (int) (attack * rate / 2); ++n)
            halfAttack[curve] = env.tick();

        ticksToPeak (env);

        for (int n = 0; n < (int) (decay * rate); ++n)
            afterDecay[curve] = env.tick();
    }

    EXPECT_NEAR (halfAttack[0], 1.25 * (1.0 - 1.0 / std::sqrt (5.0)), 2.0e-3);
    EXPECT_NEAR (halfAttack[1], 1.5 * (1.0 - 1.0 / std::sqrt (3.0)), 2.0e-3);
    EXPECT_NEAR (afterDecay[0], std::exp (-6.9), 1.0e-4);
    EXPECT_NEAR (afterDecay[1], std::exp (-4.4), 2.0e-4);
}

TEST (EnvelopeTest, ReleaseEndsInSilenceAndContinuesFromCurrentLevel)
{
    for (int curve = 0; curve < 2; ++curve)
    {
        SCOPED_TRACE (curve);
        auto env = makeEnvelope (0.5f, 0.2f, 0.7f, 0.25f, curve);
        env.trigger();
        float level = 0.0f;

        for (int n = 0; n < (int) (0.1 * rate); ++n)
            level = env.tick();

        ASSERT_GT (level, 0.1f);
        ASSERT_LT (level, 0.9f);
        env.release();
        const float first = env.tick();
        EXPECT_LT (first, level);
        EXPECT_GT (first, level * 0.999f);

        int n = 0;

        while (env.isActive() && n < (int) rate)
        {
            env.tick();
            ++n;
        }

        EXPECT_FALSE (env.isActive());
        EXPECT_EQ (env.output(), 0.0f);
        // SMOOTH falls from 0.6 to its 1e-5 end in about 1.6 release times, PUNCH to 1e-4 in about 2.
        EXPECT_GT (n, (int) (0.25 * rate));
        EXPECT_LT (n, (int) ((curve == 0 ? 1.7 : 2.1) * 0.25 * rate));
        EXPECT_EQ (env.tick(), 0.0f);
    }
}

TEST (EnvelopeTest, ZeroSustainHoldsUntilRelease)
{
    auto env = makeEnvelope (0.0f, 0.01f, 0.0f, 0.01f, 0);
    env.trigger();

    for (int n = 0; n < (int) rate; ++n)
        env.tick();

    EXPECT_TRUE (env.isActive());
    EXPECT_EQ (env.smooth.stage, envelopeSustain);
    EXPECT_EQ (env.output(), 0.0f);
    env.release();
    env.tick();
    EXPECT_FALSE (env.isActive());
}

TEST (EnvelopeTest, SwitchingCurveHandsOverToTheOtherGenerator)
{
    auto env = makeEnvelope (0.0f, 0.1f, 0.6f, 0.1f, 0);
    env.trigger();

    for (int n = 0; n < 100; ++n)
        env.tick();

    // The PUNCH generator never ran for this note: the envelope goes idle at once.
    env.setParameters (0.0f, 0.1f, 0.6f, 0.1f, 1);
    EXPECT_FALSE (env.isActive());

    // Back to SMOOTH: it resumes in its decay from where it was.
    env.setParameters (0.0f, 0.1f, 0.6f, 0.1f, 0);
    EXPECT_TRUE (env.isActive());
    const float before = env.output();
    const float after = env.tick();
    EXPECT_LT (after, before);
    EXPECT_GT (after, 0.6f);
}

TEST (SaturateTest, ClipsToUnitAtAndBeyondThree)
{
    EXPECT_EQ (saturate (3.0f), 1.0f);
    EXPECT_EQ (saturate (-3.0f), -1.0f);
    EXPECT_EQ (saturate (50.0f), 1.0f);
    EXPECT_EQ (saturate (-50.0f), -1.0f);
    EXPECT_NEAR (saturate (0.1f), 0.1f, 1.0e-3f);
}

namespace
{
    constexpr double filterRate = 96000.0;
    constexpr double pi = 3.14159265358979323846;
    const char* const typeNames[] { "LP 24", "LP 12", "BP 12", "HP 12", "HP 24" };

    LayerFilter makeFilter (int mode, float resonance, float drive, double cutoff)
    {
        LayerFilter f;
        f.configure (mode, resonance, drive);
        f.setWarpedCutoff ((float) std::tan (pi * std::min (cutoff, 0.45 * filterRate) / filterRate));
        return f;
    }

    // Steady-state gain for a sine of the given frequency and amplitude.
    double sineGain (LayerFilter f, double frequency, float amplitude = 0.05f)
    {
        const int total = (int) filterRate / 2;
        double in = 0.0, out = 0.0;

        for (int n = 0; n < total; ++n)
        {
            const float x = amplitude * (float) std::sin (2.0 * pi * frequency * n / filterRate);
            const float y = f.process (x);

            if (n >= total / 2)
            {
                in += (double) x * x;
                out += (double) y * y;
            }
        }

        return std::sqrt (out / in);
    }
}

TEST (LayerFilterTest, StableAtFullResonanceAndDriveAcrossTheCutoffRange)
{
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int mode = 0; mode < 5; ++mode)
        for (float drive : { 0.0f, 1.0f })
            for (double cutoff : { 8.0, 60.0, 500.0, 4000.0, 16000.0, 43200.0 })
            {
                SCOPED_TRACE (testing::Message() << typeNames[mode] << " drive " << drive << " cutoff " << cutoff);
                auto f = makeFilter (mode, 1.0f, drive, cutoff);
                float peak = 0.0f;
                bool finite = true;

                for (int n = 0; n < (int) filterRate; ++n)
                {
                    // Loud noise bursts, a full-scale square and silence in turn.
                    const int section = (n / 8000) % 3;
                    const float x = section == 0 ? 2.0f * noise (rng)
                                  : section == 1 ? ((n / 40) % 2 == 0 ? 1.0f : -1.0f)
                                                 : 0.0f;
                    const float y = f.process (x);
                    finite = finite && std::isfinite (y);
                    peak = std::max (peak, std::abs (y));
                }

                EXPECT_TRUE (finite);
                EXPECT_LT (peak, 40.0f);

                // Silence in gives the state back to (near) rest unless the ladder self-oscillates.
                float tail = 0.0f;

                for (int n = 0; n < (int) filterRate / 4; ++n)
                    tail = std::max (tail, std::abs (f.process (0.0f)));

                EXPECT_LT (tail, 40.0f);
            }
}

TEST (LayerFilterTest, TypesPassAndStopTheirBands)
{
    // Cutoff 1 kHz, no resonance, no drive: gains at 125 Hz, 1 kHz and 8 kHz.
    const double lowGainMin = 0.85;

    for (int mode = 0; mode < 5; ++mode)
    {
        SCOPED_TRACE (typeNames[mode]);
        const auto f = makeFilter (mode, 0.0f, 0.0f, 1000.0);
        const double g125 = sineGain (f, 125.0), g1k = sineGain (f, 1000.0), g8k = sineGain (f, 8000.0);

        switch (mode)
        {
            case 0: EXPECT_GT (g125, lowGainMin); EXPECT_LT (g8k, 0.001); break;   // 24 dB/oct
            case 1: EXPECT_GT (g125, lowGainMin); EXPECT_LT (g8k, 0.03); break;    // 12 dB/oct
            case 2: EXPECT_GT (g1k, 0.6); EXPECT_LT (g125, 0.2); EXPECT_LT (g8k, 0.2); break;
            case 3: EXPECT_GT (g8k, lowGainMin); EXPECT_LT (g125, 0.03); break;
            case 4: EXPECT_GT (g8k, lowGainMin); EXPECT_LT (g125, 0.001); break;
            default: break;
        }
    }
}

TEST (LayerFilterTest, ResonanceRaisesThePeakAtCutoff)
{
    // LP 12 at full resonance has Q 10; the ladder nearly self-oscillates.
    for (int mode : { 0, 1, 3 })
    {
        SCOPED_TRACE (typeNames[mode]);
        const double flat = sineGain (makeFilter (mode, 0.0f, 0.0f, 1000.0), 1000.0, 0.01f);
        const double peaked = sineGain (makeFilter (mode, 1.0f, 0.0f, 1000.0), 1000.0, 0.01f);
        EXPECT_GT (peaked, 4.0 * flat);
    }

    LayerFilter f;
    f.configure (1, 1.0f, 0.0f);
    EXPECT_NEAR (f.svfDamping, 0.1f, 1.0e-5f);
    f.configure (4, 1.0f, 0.0f);
    EXPECT_NEAR (f.hpDamping2, 0.0535742f, 1.0e-5f);
}

TEST (LayerFilterTest, DriveSaturatesLoudInputAndKeepsSmallSignalsNearUnity)
{
    for (int mode : { 0, 1 })
    {
        SCOPED_TRACE (typeNames[mode]);
        const double clean = sineGain (makeFilter (mode, 0.0f, 0.0f, 8000.0), 200.0, 0.01f);
        const double driven = sineGain (makeFilter (mode, 0.0f, 1.0f, 8000.0), 200.0, 0.01f);
        const double loud = sineGain (makeFilter (mode, 0.0f, 1.0f, 8000.0), 200.0, 1.0f);
        EXPECT_NEAR (clean, 1.0, 0.05);
        EXPECT_GT (driven, 1.0);       // the drive adds gain below the clipping point
        EXPECT_LT (loud, 0.5 * driven); // and compresses a loud input
    }
}

TEST (LayerFilterTest, ResetStateClearsTheRinging)
{
    auto f = makeFilter (0, 1.0f, 0.0f, 2000.0);

    for (int n = 0; n < 1000; ++n)
        f.process (n == 0 ? 1.0f : 0.0f);

    f.resetState();
    EXPECT_EQ (f.process (0.0f), 0.0f);
}

// The ladder's feedback k = 3.98 x (r squared) x (3 - 2r) and its loop
// denominator 1 + k x (G to the fourth) take the powers first; the other
// order rounds differently at these settings.
TEST (LayerFilterTest, LadderTermsTakeThePowersFirst)
{
    const float r = 0.001f, g = 0.342f;
    LayerFilter f;
    f.configure (LayerFilter::lowPass24, r, 0.0f);
    f.setWarpedCutoff (g);
    const float rSquared = r * r;
    const float k = 3.98f * rSquared * (3.0f - 2.0f * r);
    EXPECT_EQ (f.ladderFeedback, k);

    LayerFilter h;
    h.configure (LayerFilter::lowPass24, 0.5f, 0.0f);
    h.setWarpedCutoff (g);
    const float G = g / (1.0f + g);
    const float G4 = G * G * G * G;
    const float denominator = 1.0f + h.ladderFeedback * G4;

    // One sample from rest: the saturated ladder input is x (1 + k) / denominator.
    const float x = 0.01f;
    const float u = saturate (x * 1.0f * h.ladderInputGain / denominator);
    float y = u;
    for (int i = 0; i < 4; ++i)
        y = y * G;   // each stage from a zero state: w = y G, output w
    EXPECT_EQ (h.process (x), y);
}

// Four ladders run side by side give each filter exactly what it gives alone,
// whatever the number of lanes, cutoff, resonance and drive of each.
TEST (LayerFilterTest, LadderGroupMatchesSingleFilters)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> signal (-1.5f, 1.5f);

    for (int lanes = 1; lanes <= 4; ++lanes)
    {
        LayerFilter grouped[4], single[4];

        for (int j = 0; j < 4; ++j)
        {
            grouped[j].configure (LayerFilter::lowPass24, 0.25f * (float) j + 0.1f, j % 2 == 0 ? 0.0f : 0.6f);
            grouped[j].setWarpedCutoff (0.05f + 0.3f * (float) j);
            single[j] = grouped[j];
        }

        for (int run = 0; run < 20; ++run)
        {
            const int n = 1 + run % 4;
            float data[4][16];
            LayerFilter* filters[4];
            float* pointers[4];

            float input[4][16];

            for (int j = 0; j < 4; ++j)
            {
                for (int i = 0; i < n; ++i)
                    data[j][i] = input[j][i] = signal (random);

                filters[j] = &grouped[j];
                pointers[j] = data[j];
            }

            processLadderGroup (filters, pointers, lanes, n);

            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < n; ++i)
                {
                    if (j < lanes)
                        ASSERT_EQ (data[j][i], single[j].process (input[j][i])) << "lanes " << lanes << " lane " << j << " run " << run;
                    else
                        ASSERT_EQ (data[j][i], input[j][i]) << "an unused lane is left alone";
                }

            if (run == 10)
                for (int j = 0; j < lanes; ++j)
                {
                    grouped[j].setWarpedCutoff (0.4f - 0.1f * (float) j);
                    single[j].setWarpedCutoff (0.4f - 0.1f * (float) j);
                }
        }
    }
}

// The run that the voice loop uses must give exactly the values of tick(),
// through every stage and for both curves, and leave the same state.
TEST (EnvelopeTest, RunStepsMatchSingleTicks)
{
    for (int curve : { 0, 1 })
    {
        auto reference = makeEnvelope (0.002f, 0.004f, 0.4f, 0.003f, curve);
        auto runEnvelope = reference;
        reference.trigger();
        runEnvelope.trigger();

        for (int b = 0; b < 80; ++b)
        {
            if (b == 30)
            {
                reference.release();
                runEnvelope.release();
            }

            EnvelopeRun run (runEnvelope);
            const int n = b % 16;   // including empty runs

            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ (run.isActive(), reference.isActive());
                ASSERT_EQ (run.step(), reference.tick()) << "curve " << curve << " block " << b << " sample " << i;
            }

            run.finish();
            ASSERT_EQ (runEnvelope.output(), reference.output());
            ASSERT_EQ (runEnvelope.isActive(), reference.isActive());
        }

        EXPECT_FALSE (runEnvelope.isActive());
    }
}
