/*
 * Checks the grain texture engine the way a voice drives it. updateTextureControls runs once per
 * 16-sample block at an internal rate of 96 kHz and turns the texture sample, the parameter
 * snapshot and the voice inputs into GrainState. renderGrains then runs for every sample: it mixes
 * the active grains using a seeded juce::Random and records grain start positions in a
 * GrainPositionRing. The tests cover the window's shape, level across density, key tracking, the
 * cases that play nothing, start positions wrapping inside the sample, a shorter sample replacing
 * a longer one, and the ring's wrap.
 */
#include <gtest/gtest.h>

#include "engine/Grains.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;
    // The test samples are made at 48 kHz while grains render at 96 kHz, so the pitch checks also
    // cover the rate conversion.
    constexpr double internalRate = 96000.0;
    constexpr int controlBlock = 16;

    TextureSample makeSine (double frequency, int frames, double rate = 48000.0)
    {
        TextureSample t;
        t.sampleRate = rate;
        t.samples.resize ((size_t) frames);

        for (int n = 0; n < frames; ++n)
            t.samples[(size_t) n] = (float) std::sin (2.0 * pi * frequency * n / rate);

        return t;
    }

    // Spray, scan and pitch are set to zero and key tracking to 1, so the grains start around a
    // fixed point (0.3) and follow the key.
    ParameterSnapshot textureParams (float level, float density)
    {
        auto p = parameterDefaults();
        p[ParamIndex::texLevel] = level;
        p[ParamIndex::texDensity] = density;
        p[ParamIndex::texSpray] = 0.0f;
        p[ParamIndex::texScan] = 0.0f;
        p[ParamIndex::texPitch] = 0.0f;
        p[ParamIndex::texKeytrack] = 1.0f;
        p[ParamIndex::texPosition] = 0.3f;
        return p;
    }

    struct GrainVoice
    {
        GrainState state;
        // A fixed seed, so the grain timing is the same on every run.
        juce::Random random { 32220 };
        GrainPositionRing ring;
        TextureControlInputs inputs;

        // Renders like a voice: controls per control block, grains per sample, scaled by the level.
        std::vector<float> render (const TextureSample* texture, const ParameterSnapshot& p, int samples)
        {
            std::vector<float> out ((size_t) samples, 0.0f);

            for (int n = 0; n < samples; ++n)
            {
                // Controls are updated on the first sample of every block, with the block length
                // passed in.
                if (n % controlBlock == 0)
                    updateTextureControls (state, texture, p, inputs, controlBlock, internalRate);

                // While the texture is off, renderGrains is not called at all, so the grains stay
                // exactly where they are.
                if (state.textureOn)
                    out[(size_t) n] = renderGrains (state, texture, random, ring) * state.textureLevel;
            }

            return out;
        }
    };

    double rms (const std::vector<float>& x, size_t skip = 0)
    {
        double sum = 0.0;

        for (size_t n = skip; n < x.size(); ++n)
            sum += (double) x[n] * x[n];

        // skip must be smaller than the size, or the division is by zero.
        return std::sqrt (sum / (double) (x.size() - skip));
    }

    // A single DFT bin at f across the whole buffer. 2|X| / N gives the amplitude of a sine at
    // that frequency, so a 0.3 sine gives about 0.3.
    double magnitudeAt (const std::vector<float>& x, double f)
    {
        double re = 0.0, im = 0.0;

        for (size_t n = 0; n < x.size(); ++n)
        {
            re += x[n] * std::cos (2.0 * pi * f * (double) n / internalRate);
            im -= x[n] * std::sin (2.0 * pi * f * (double) n / internalRate);
        }

        return 2.0 * std::sqrt (re * re + im * im) / (double) x.size();
    }
}

TEST (GrainTest, WindowIsAHannOf513Points)
{
    const auto& w = grainWindow().values;
    EXPECT_EQ (w[0], 0.0f);
    EXPECT_NEAR (w[512], 0.0f, 1.0e-6f);
    EXPECT_EQ (w[256], 1.0f);
    // Hann at a quarter: 0.5 − 0.5 · cos(2π · 128 / 512) = 0.5.
    EXPECT_NEAR (w[128], 0.5f, 1.0e-6f);
}

TEST (GrainTest, GrainsAreAudibleAtTheKeysPitchAndKeepTheirLoudnessAcrossDensity)
{
    const auto texture = makeSine (440.0, 96000);
    double level[2] {};

    for (int d = 0; d < 2; ++d)
    {
        GrainVoice v;
        // One second at the internal rate. The first 4800 samples (50 ms) are left out of the
        // level.
        const auto out = v.render (&texture, textureParams (1.0f, (float) d), (int) internalRate);
        level[d] = rms (out, 4800);
        EXPECT_GT (level[d], 0.2) << "density " << d;
        EXPECT_TRUE (v.state.textureOn);
    }

    // 1.6 / sqrt (7 d + 1) per grain keeps the level of incoherent grains about the same.
    EXPECT_GT (level[1] / level[0], 0.6);
    EXPECT_LT (level[1] / level[0], 1.6);

    // Key 60 plays the sample at its own pitch, key 72 an octave up, whatever the internal rate.
    for (float key : { 60.0f, 72.0f })
    {
        GrainVoice v;
        // The pitch input is the key.
        v.inputs.pitch = key;
        const auto out = v.render (&texture, textureParams (1.0f, 1.0f), (int) internalRate);
        const double f = key == 60.0f ? 440.0 : 880.0;
        // The expected partial must be more than five times the octave-related one.
        EXPECT_GT (magnitudeAt (out, f), 5.0 * magnitudeAt (out, key == 60.0f ? 880.0 : 440.0)) << key;
    }
}

TEST (GrainTest, NoGrainsWithoutLevelOrUsableSample)
{
    const auto texture = makeSine (440.0, 48000);
    // 64 and 65 frames sit on either side of the shortest sample that plays.
    const auto tiny = makeSine (440.0, 64);
    const auto small = makeSine (440.0, 65);

    struct Case { const char* name; const TextureSample* texture; float level; bool on; };
    const Case cases[] {
        { "level 0", &texture, 0.0f, false },
        { "no sample", nullptr, 1.0f, false },
        { "64 frames", &tiny, 1.0f, false },
        { "65 frames", &small, 1.0f, true },
        { "playing", &texture, 0.5f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GrainVoice v;
        const auto out = v.render (c.texture, textureParams (c.level, 1.0f), 4800);
        EXPECT_EQ (v.state.textureOn, c.on);

        if (c.on)
        {
            EXPECT_GT (rms (out), 0.0);
        }
        else
        {
            EXPECT_EQ (rms (out), 0.0);
        }
    }

    // Turning the level to 0 leaves the grains as they are, to resume later.
    GrainVoice v;
    // The grain's position and the scan phase are captured after playing, then compared after a
    // render at level 0.
    v.render (&texture, textureParams (1.0f, 1.0f), 4800);
    const auto before = v.state.grains[0].position;
    const auto scan = v.state.scanPhase;
    v.render (&texture, textureParams (0.0f, 1.0f), 4800);
    EXPECT_EQ (v.state.grains[0].position, before);
    EXPECT_EQ (v.state.scanPhase, scan);
}

TEST (GrainTest, NegativeOffsetsAndBackwardScanStayInsideTheSample)
{
    // Start positions spread around 0 by spray and jitter, a backwards scan and a
    // negative TEX POSITION modulation: every start wraps into 0..1.
    const auto texture = makeSine (300.0, 9000);
    auto p = textureParams (1.0f, 1.0f);
    p[ParamIndex::texPosition] = 0.0f;
    p[ParamIndex::texSpray] = 1.0f;
    p[ParamIndex::texScan] = -1.0f;
    p[ParamIndex::texSize] = 10.0f;

    GrainVoice v;
    // This pushes position 0 down towards −0.7, so it must wrap.
    v.inputs.modTexturePosition = -0.7f;
    // Active grain positions must stay below the sample size minus 3 (8997 here).
    const double readEnd = (double) texture.samples.size() - 3.0;

    for (int n = 0; n < 48000; ++n)
    {
        if (n % controlBlock == 0)
        {
            updateTextureControls (v.state, &texture, p, v.inputs, controlBlock, internalRate);
            ASSERT_GE (v.state.scanPhase, 0.0);
            ASSERT_LT (v.state.scanPhase, 1.0);
            ASSERT_GE (v.state.texturePosition, 0.0);
            ASSERT_LE (v.state.texturePosition, 1.0);
        }

        const float y = renderGrains (v.state, &texture, v.random, v.ring);
        ASSERT_TRUE (std::isfinite (y));

        for (const auto& g : v.state.grains)
        {
            if (g.active)
            {
                ASSERT_GE (g.position, 0.0);
                ASSERT_LT (g.position, readEnd);
            }
        }
    }

    // A slot still holding its initial −1 would fail here, so every slot has been written with a
    // start inside 0..1.
    for (const auto& pos : v.ring.positions)
    {
        EXPECT_GE (pos.load(), 0.0f);
        EXPECT_LE (pos.load(), 1.0f);
    }
}

TEST (GrainTest, ShorterReplacementSampleIsNeverReadPastItsEnd)
{
    // Grains are playing near the end of a long sample when a short one replaces it.
    // The short sample's storage continues with NaN, so any read past its end shows.
    const auto longSample = makeSine (200.0, 96000);
    TextureSample shortSample;
    shortSample.sampleRate = 48000.0;
    shortSample.samples.reserve (96000);
    // The storage is filled with NaN up to 96000 and then shrunk to 500. The test relies on the
    // shrink keeping that NaN storage beyond the end.
    shortSample.samples.assign (96000, std::numeric_limits<float>::quiet_NaN());
    shortSample.samples.resize (500);

    for (size_t n = 0; n < 500; ++n)
        shortSample.samples[n] = 0.25f;

    auto p = textureParams (1.0f, 1.0f);
    // Position 0.9 of 96000 frames starts grains around frame 86400, far past the short sample's
    // end.
    p[ParamIndex::texPosition] = 0.9f;
    p[ParamIndex::texSize] = 200.0f;

    GrainVoice v;
    v.render (&longSample, p, 9600);
    int busy = 0;

    for (const auto& g : v.state.grains)
        busy += g.active && g.position > 500.0 ? 1 : 0;

    ASSERT_GT (busy, 0);

    const auto out = v.render (&shortSample, p, 9600);

    for (float y : out)
        ASSERT_TRUE (std::isfinite (y));

    EXPECT_GT (rms (out, 4800), 0.0);   // new grains play from the short sample

    for (const auto& g : v.state.grains)
    {
        if (g.active)
        {
            // 500 − 3: the same margin as in the wrap test.
            EXPECT_LT (g.position, 497.0);
        }
    }
}

TEST (GrainTest, RingKeepsTheLatestStartsAndWraps)
{
    GrainPositionRing ring;

    // Every slot starts at −1, meaning empty.
    for (const auto& pos : ring.positions)
        EXPECT_EQ (pos.load(), -1.0f);

    // Pushes 0.00 to 0.49.
    for (int k = 0; k < 50; ++k)
        ring.push ((float) k / 100.0f);

    // The expectations fit a ring of 48 slots: push k lands in slot k mod 48, so 0.48 and 0.49
    // overwrite slots 0 and 1, slot 2 still holds 0.02, and the next push goes to slot 2.
    EXPECT_EQ (ring.index, 2);
    EXPECT_EQ (ring.positions[0].load(), 0.48f);
    EXPECT_EQ (ring.positions[1].load(), 0.49f);
    EXPECT_EQ (ring.positions[2].load(), 0.02f);
}
