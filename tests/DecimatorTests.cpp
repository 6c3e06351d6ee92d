#include <gtest/gtest.h>

#include "engine/HalfbandDecimator.h"

#include <cmath>
#include <vector>

namespace
{
HalfbandDecimator designed()
{
    HalfbandDecimator d;
    designHalfbandTaps (d);
    return d;
}

// Magnitude of the kept coefficients at a frequency given as a fraction of
// the input rate (the filter is linear-phase, so its response is real about
// the centre).
double magnitudeAt (const HalfbandDecimator& d, double f)
{
    const double pi = 3.14159265358979323846;
    double sum = d.centreTap;
    for (size_t k = 0; k < d.taps.size(); ++k)
        sum += 2.0 * d.taps[k] * std::cos (2.0 * pi * f * (31 - d.tapOffsets[k]));
    return std::abs (sum);
}

double dB (double x) { return 20.0 * std::log10 (x); }

std::vector<float> decimate (HalfbandDecimator& d, const std::vector<float>& input)
{
    std::vector<float> out (input.size() / 2);
    d.process (input.data(), out.data(), (int) out.size());
    return out;
}
} // namespace

TEST (HalfbandDecimator, Coefficients)
{
    const auto d = designed();
    ASSERT_EQ (d.taps.size(), 16u);
    ASSERT_EQ (d.tapOffsets.size(), 16u);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (d.tapOffsets[(size_t) k], 2 * k);

    EXPECT_NEAR (d.centreTap, 0.4999989867f, 1e-9f);

    const struct { int position; float value; } table[] = {
        { 30, 0.3169068992f }, { 28, -0.1019614860f }, { 26, 0.0569713153f },
        { 24, -0.0365311764f }, { 16, -0.0073904716f }, { 0, -0.0000093893f },
    };
    for (const auto& row : table)
        EXPECT_NEAR (d.taps[(size_t) row.position / 2], row.value, 2e-9f) << row.position;

    double dc = d.centreTap;
    for (float t : d.taps)
        dc += 2.0 * t;
    EXPECT_NEAR (dc, 1.0, 1e-6);
}

TEST (HalfbandDecimator, FrequencyResponse)
{
    const auto d = designed();

    EXPECT_NEAR (magnitudeAt (d, 0.0), 1.0, 1e-6);
    EXPECT_NEAR (magnitudeAt (d, 0.2083), 0.9992, 0.0003);
    EXPECT_NEAR (dB (magnitudeAt (d, 0.25)), -6.02, 0.01);
    EXPECT_NEAR (dB (magnitudeAt (d, 0.275)), -26.4, 0.1);
    EXPECT_NEAR (dB (magnitudeAt (d, 0.2917)), -61.7, 0.3);
    EXPECT_NEAR (dB (magnitudeAt (d, 0.3)), -92.6, 0.5);

    // Passband flat to within 0.01 dB up to 20 kHz at 96 kHz.
    for (double f = 0.0; f <= 0.2083; f += 0.0005)
        EXPECT_LT (std::abs (dB (magnitudeAt (d, f))), 0.01) << f;

    // The designed taps reach about -99 dB in the stop band, worst near 0.359 fs.
    double worst = -1000.0, worstAt = 0.0;
    for (double f = 0.35; f <= 0.5; f += 0.00005)
    {
        const double level = dB (magnitudeAt (d, f));
        if (level > worst)
        {
            worst = level;
            worstAt = f;
        }
    }
    EXPECT_LT (worst, -99.0);
    EXPECT_GT (worst, -100.5);
    EXPECT_NEAR (worstAt, 0.359, 0.003);
}

TEST (HalfbandDecimator, ImpulseOnEitherInputOfAPair)
{
    // First input of a pair: only the centre tap, at output 15.
    {
        auto d = designed();
        std::vector<float> input (80, 0.0f);
        input[0] = 1.0f;
        const auto out = decimate (d, input);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ (out[i], i == 15 ? d.centreTap : 0.0f) << i;
    }

    // Second input: the 16 outer coefficients out and back, outputs 0 to 31.
    {
        auto d = designed();
        std::vector<float> input (80, 0.0f);
        input[1] = 1.0f;
        const auto out = decimate (d, input);
        for (size_t i = 0; i < out.size(); ++i)
        {
            const float expected = i < 16 ? d.taps[i] : (i < 32 ? d.taps[31 - i] : 0.0f);
            EXPECT_EQ (out[i], expected) << i;
        }
    }
}

TEST (HalfbandDecimator, ConstantInputAndResetAcrossCalls)
{
    auto d = designed();
    std::vector<float> input (200, 0.7f);

    // Two calls of different lengths give the same as one call.
    std::vector<float> out (100);
    d.process (input.data(), out.data(), 37);
    d.process (input.data() + 74, out.data() + 37, 63);
    for (size_t i = 31; i < out.size(); ++i)
        EXPECT_NEAR (out[i], 0.7f, 1e-6f) << i;

    // After a reset the history is silent again.
    d.reset();
    std::vector<float> zeros (64, 0.0f);
    const auto after = decimate (d, zeros);
    for (float v : after)
        EXPECT_EQ (v, 0.0f);
}
