/*
 * Designs the half-band coefficients and runs the decimator. designHalfbandTaps fills a
 * HalfbandDecimator's taps before any process call; process then pushes two inputs per output into
 * the doubled history and convolves the symmetric window.
 */
#include "engine/HalfbandDecimator.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int windowLength = 63;
constexpr int halfLength = 31;
constexpr double pi = 3.14159265358979323846;

// Modified Bessel function of the first kind, order 0, as a 40-term series.
double besselI0 (double x)
{
    // Summing each term squared gives the series sum of ((x/2)^k / k!)^2.
    double sum = 0.0;
    double term = 1.0; // (x/2)^k / k!
    for (int k = 0; k < 40; ++k)
    {
        if (k > 0)
            term *= (x * 0.5) / (double) k;
        sum += term * term;
    }
    return sum;
}
} // namespace

void designHalfbandTaps (HalfbandDecimator& d)
{
    constexpr double beta = 9.0;
    const double i0Beta = besselI0 (beta);

    double g[windowLength];
    double total = 0.0;

    for (int j = -halfLength; j <= halfLength; ++j)
    {
        // The ideal response is zero at every even j except 0; because halfLength is odd, these
        // zeros fall at odd g indices, which is why only the even indices and the centre are kept.
        const double ideal = j == 0 ? 0.5 : std::sin (pi * j / 2.0) / (pi * j);
        const double r = (double) j / (double) halfLength;
        const double window = besselI0 (beta * std::sqrt (1.0 - r * r)) / i0Beta;
        g[j + halfLength] = ideal * window;
        total += g[j + halfLength];
    }

    for (auto& v : g)
        v /= total;

    d.taps.clear();
    d.tapOffsets.clear();
    for (int m = 0; m < halfLength; m += 2)
    {
        d.tapOffsets.push_back (m);
        d.taps.push_back ((float) g[m]);
    }
    d.centreTap = (float) g[halfLength];
}

void HalfbandDecimator::reset() noexcept
{
    std::fill (history.begin(), history.end(), 0.0f);
    writeIndex = 0;
}

void HalfbandDecimator::process (const float* in, float* out, int count) noexcept
{
    float* h = history.data();
    const float* tapValues = taps.data();
    const int* offsets = tapOffsets.data();
    const int numTaps = (int) taps.size();

    for (int i = 0; i < count; ++i)
    {
        for (int k = 0; k < 2; ++k)
        {
            const float x = in[2 * i + k];
            h[writeIndex] = x;
            h[writeIndex + windowLength] = x;
            writeIndex = writeIndex + 1 == windowLength ? 0 : writeIndex + 1;
        }

        // For example, writeIndex 5 reads h[5..62] and then h[63..67], which are the copies of the
        // newest inputs h[0..4].
        const float* window = h + writeIndex; // oldest first
        float y = centreTap * window[halfLength];
        for (int t = 0; t < numTaps; ++t)
            y += tapValues[t] * (window[offsets[t]] + window[windowLength - 1 - offsets[t]]);

        out[i] = y;
    }
}
