/*
 * Stereo reverb with six type presets. The input is summed to mono, optionally coloured by a
 * spring all-pass chain or an octave-up shimmer feedback, then pre-delayed and smeared by four
 * series all-pass diffusers. It then feeds eight modulated, damped delay lines mixed through an
 * 8-point Hadamard matrix. prepare sizes every buffer for the current rate and the largest size
 * scale, then clearState zeroes them; process returns early until prepare has run. A change of
 * type clears all state, and the output is added, scaled by the mix, onto whatever the output
 * buffers already hold.
 */
#include "engine/SpaceUnit.h"

#include <algorithm>
#include <cmath>

// Rows are indexed by the type value clamped to 0..5; process reads sizeBase, sizeSpan, diffusion,
// longestDecay, dampingScale and modulationDepth from a row.
const SpaceTypeRow SpaceTypeTable[6] = {
    { 0.4, 1.8, 0.65f, 6.0f, 1.0f, 30.0f },   // HALL
    { 0.22, 0.55, 0.6f, 2.0f, 1.15f, 2.5f },  // ROOM
    { 0.35, 0.75, 0.78f, 3.0f, 0.35f, 30.0f }, // PLATE
    { 0.18, 0.3, 0.55f, 1.0f, 0.6f, 6.0f },   // SPRING
    { 0.6, 1.55, 0.7f, 8.0f, 0.7f, 30.0f },   // SHIMMER
    { 0.8, 1.4, 0.8f, 28.0f, 0.9f, 30.0f }    // CLOUD
};

// Base delay of each feedback line in milliseconds, multiplied by the size scale to get the read
// distance.
const double SpaceDelayMs[8] = { 29.7, 37.1, 41.1, 43.7, 53.3, 59.1, 67.9, 73.1 };

namespace
{
    constexpr double twoPi = 6.283185307179586;
    // Upper bound on the size scale; the line buffers are sized for it, so process clamps the
    // scale to it too.
    constexpr double largestScale = 2.2;
    constexpr double diffuserMs[4] = { 4.77, 3.59, 12.73, 9.31 };

    float onePoleCoefficient (double hz, double rate) noexcept
    {
        // One-pole coefficient for a corner at hz, used as y += c * (x - y).
        return (float) (1.0 - std::exp (-twoPi * hz / rate));
    }

    void zero (std::vector<float>& v) noexcept
    {
        std::fill (v.begin(), v.end(), 0.0f);
    }

    // Both neighbours wrap through the buffer size; callers pass a non-negative position, which
    // they get by adding the length to a negative one.
    float readLinear (const std::vector<float>& buffer, double position) noexcept
    {
        const int size = (int) buffer.size();
        const int i = (int) position;
        const float f = (float) (position - (double) i);
        const float a = buffer[(size_t) (i % size)];
        const float b = buffer[(size_t) ((i + 1) % size)];
        return a + (b - a) * f;
    }
}

void SpaceUnit::prepare (double rate)
{
    sampleRate = usableRate (rate, 44100.0);

    // Room for the 250 ms pre-delay limit plus a margin: at 48000 Hz that is 12480 + 8 samples.
    preDelayLine.assign ((size_t) (0.26 * sampleRate) + 8, 0.0f);

    for (int k = 0; k < 4; ++k)
    {
        // At least one sample; for example 4.77 ms at 48000 Hz rounds 228.96 to 229.
        diffuserLength[k] = std::max (1, (int) std::lround (sampleRate * diffuserMs[k] / 1000.0));
        diffusers[k].assign ((size_t) diffuserLength[k], 0.0f);
    }

    for (int j = 0; j < numLines; ++j)
        lines[j].assign ((size_t) (SpaceDelayMs[j] * largestScale * sampleRate / 1000.0) + 64, 0.0f);

    // Must be longer than the shimmer window (0.045 s) plus 2 samples, the farthest shimmer read.
    shimmerBuffer.assign ((size_t) (0.1 * sampleRate) + 8, 0.0f);

    clearState();
}

void SpaceUnit::clearState() noexcept
{
    zero (preDelayLine);
    preDelayIndex = 0;

    for (int k = 0; k < 4; ++k)
    {
        zero (diffusers[k]);
        diffuserIndex[k] = 0;
    }

    for (int j = 0; j < numLines; ++j)
    {
        zero (lines[j]);
        lineIndex[j] = 0;
        lineLow[j] = 0.0f;
    }

    modPhase = 0.0;
    modPhaseFast = 0.0;

    for (auto& row : springState)
        for (auto& s : row)
            s = 0.0f;

    springLow = springBass = 0.0f;
    zero (shimmerBuffer);
    shimmerIndex = 0;
    shimmerPhase = 0.0;
    lastOut = 0.0f;
    shimmerLow = 0.0f;
}

void SpaceUnit::modulationValues (float& m1, float& m2) const noexcept
{
    m1 = (float) std::sin (twoPi * modPhase);
    m2 = (float) std::sin (twoPi * modPhaseFast + 1.1);
}

double SpaceUnit::modulationOffset (int line, int type, float m1, float m2) noexcept
{
    const float depth = SpaceTypeTable[type].modulationDepth;

    if (type == spaceCloud)
        return (0.6f + 0.08f * (float) line) * depth * ((line & 1) != 0 ? m1 : m2);

    if (line == 0)
        return depth * m1;

    if (line == 5)
        return depth * m2;

    return 0.0;
}

void SpaceUnit::process (const float* inLeft, const float* inRight,
                         float* outLeft, float* outRight, int count,
                         const SpaceParams& params) noexcept
{
    // Not prepared yet, so nothing is added to the outputs.
    if (lines[0].empty())
        return;

    const int type = std::clamp (params.type, 0, 5);
    if (type != currentType)
    {
        currentType = type;
        // Switching type wipes the tails and filter states of the previous type.
        clearState();
    }

    const SpaceTypeRow& row = SpaceTypeTable[type];
    const double rate = sampleRate;

    // A 2 Hz one-pole glide, so size changes, which move every line's read distance, do not jump.
    const float sizeGlide = (float) (1.0 - std::exp (-2.0 * twoPi / rate));
    const float sizeTarget = std::clamp (params.size, 0.0f, 1.0f);
    // Decay in seconds is held between 0.2 and the type's longest decay.
    const float decay = params.decay < 0.2f ? 0.2f : std::min (params.decay, row.longestDecay);
    const bool freeze = params.freeze;

    float damping = 1.0f;
    // Freeze leaves damping at 1, so each line's low-pass passes its read unchanged.
    if (! freeze)
    {
        const float x = std::clamp (params.damp, 0.0f, 1.0f) * row.dampingScale;
        // Example: damp 0.5 with a scale of 1 gives 1 - 0.85 * 0.5 = 0.575; the min caps the
        // product at 1, so damping never drops below 0.15.
        damping = 1.0f - 0.85f * std::min (x, 1.0f);
    }

    const float g = row.diffusion;
    const float c4200 = onePoleCoefficient (4200.0, rate);
    const float c180 = onePoleCoefficient (180.0, rate);
    const float c300 = onePoleCoefficient (300.0, rate);

    const int preLength = (int) preDelayLine.size();
    const int preDelay = std::min ((int) (std::clamp (params.preDelayMs, 0.0f, 250.0f) * rate / 1000.0),
                                   preLength - 2);

    const double shimmerWindow = 0.045 * rate;
    const double modRate = type == spaceCloud ? 0.17 : 0.31;
    // Per-sample exponent for a fall of 60 dB (factor 10^-3) over decay seconds; multiplied by a
    // delay of d samples, it gives that line's per-pass loss as a power of ten.
    const double lossExponent = -3.0 / (rate * (double) decay);

    if (count < 1)
        return;

    const int shimmerLength = (int) shimmerBuffer.size();

    for (int i = 0; i < count; ++i)
    {
        smoothedSize += sizeGlide * (sizeTarget - smoothedSize);
        const double scale = std::min ((double) smoothedSize * row.sizeSpan + row.sizeBase, largestScale);

        const float inL = inLeft != nullptr ? inLeft[i] : 0.0f;
        const float inR = inRight != nullptr ? inRight[i] : 0.0f;
        // Freeze cuts the input, so the lines only recirculate what they already hold.
        float x = freeze ? 0.0f : (inL + inR) * 0.5f;

        if (type == spaceSpring && ! freeze)
        {
            // Twelve first-order all-pass sections with coefficient 0.62 smear the input in time
            // without changing its magnitude spectrum.
            for (int k = 0; k < 12; ++k)
            {
                const float y = 0.62f * springState[1][k] - 0.62f * x + springState[0][k];
                springState[0][k] = x;
                springState[1][k] = y;
                x = y;
            }
        }

        if (type == spaceShimmer && ! freeze)
        {
            // Records the previous sample's mono output, which is the shimmer's feedback source.
            shimmerBuffer[(size_t) shimmerIndex] = lastOut;
            float shifted = 0.0f;

            for (int k = 0; k < 2; ++k)
            {
                const double phase = frac (shimmerPhase + 0.5 * k);
                // Each tap's distance falls by one sample per sample, from the window plus 2 down
                // to 2. The read point therefore moves two samples per output sample, an octave
                // up. The two taps run half a cycle apart.
                const double distance = (1.0 - phase) * shimmerWindow + 2.0;
                double p = shimmerIndex - distance;
                while (p < 0.0)
                    p += shimmerLength;
                // Triangular weights that sum to 1 crossfade the taps, so each tap is silent at
                // the moment its distance jumps back.
                const float weight = (float) (1.0 - std::abs (2.0 * phase - 1.0));
                shifted += weight * readLinear (shimmerBuffer, p);
            }

            shimmerIndex = (shimmerIndex + 1) % shimmerLength;
            shimmerPhase = frac (shimmerPhase + 1.0 / shimmerWindow);
            shimmerLow += c300 * (shifted - shimmerLow);
            // The shifted signal, with lows below about 300 Hz removed, is saturated and added to
            // the reverb input, so each trip through the tail rises another octave.
            x += saturate (0.55f * (shifted - shimmerLow));
        }

        preDelayLine[(size_t) preDelayIndex] = x;
        float r = preDelayLine[(size_t) ((preDelayIndex - preDelay + preLength) % preLength)];
        preDelayIndex = (preDelayIndex + 1) % preLength;

        for (int k = 0; k < 4; ++k)
        {
            auto& buffer = diffusers[k];
            int& index = diffuserIndex[k];
            // Schroeder all-pass whose gain g comes from the type row.
            const float y = buffer[(size_t) index] - g * r;
            buffer[(size_t) index] = r + g * y;
            index = (index + 1) % diffuserLength[k];
            r = y;
        }

        const float diffused = r;

        float m1, m2;
        modulationValues (m1, m2);
        modPhase = frac (modPhase + modRate / rate);
        modPhaseFast = frac (modPhaseFast + 1.53 * modRate / rate);

        float a[numLines];

        for (int j = 0; j < numLines; ++j)
        {
            const auto& line = lines[j];
            const int length = (int) line.size();
            double d = SpaceDelayMs[j] * scale * rate / 1000.0 + modulationOffset (j, type, m1, m2);
            // Held between 2 samples and 4 short of the buffer, so the interpolated read stays
            // inside the buffer.
            d = d < 2.0 ? 2.0 : std::min (d, (double) (length - 4));

            double p = lineIndex[j] - d;
            while (p < 0.0)
                p += length;

            const float o = readLinear (line, p);
            lineLow[j] += damping * (o - lineLow[j]);
            if (freeze)
            {
                a[j] = lineLow[j];
            }
            else
            {
                const double lossArgument = lossExponent * d;
                // pow is recomputed only when the argument changes; with a constant size and no
                // modulation on a line, it runs once for that line.
                if (lossArgument != lastLossArgument[j])
                {
                    lastLossArgument[j] = lossArgument;
                    lastLossGain[j] = (float) std::pow (10.0, lossArgument);
                }
                a[j] = lastLossGain[j] * lineLow[j];
            }
        }

        // Hadamard mix in natural order: butterflies give sign (-1)^popcount(j & k).
        float h[numLines];
        std::copy (a, a + numLines, h);

        for (int span = 1; span < numLines; span <<= 1)
            for (int start = 0; start < numLines; start += span << 1)
                for (int k = start; k < start + span; ++k)
                {
                    const float u = h[k], v = h[k + span];
                    h[k] = u + v;
                    h[k + span] = u - v;
                }

        for (int j = 0; j < numLines; ++j)
        {
            auto& line = lines[j];
            const float input = (j & 1) == 0 ? 0.35f * diffused : -0.35f * diffused;
            // 0.35355338 is 1/sqrt(8), which makes the mix orthonormal, so loop gain comes only
            // from damping and the loss gains. The input enters with a sign that alternates by
            // line.
            line[(size_t) lineIndex[j]] = 0.35355338f * h[j] + input;
            lineIndex[j] = (lineIndex[j] + 1) % (int) line.size();
        }

        // Even lines form the left output and odd lines the right.
        float left = 0.3f * (a[0] + a[2] + a[4] + a[6]);
        float right = 0.3f * (a[1] + a[3] + a[5] + a[7]);

        if (type == spaceSpring)
        {
            const float mid = (left + right) * 0.5f;
            const float side = (left - right) * 0.5f;
            springLow += c4200 * (mid - springLow);
            springBass += c180 * (springLow - springBass);
            // The band between the 180 Hz and 4200 Hz one-poles, boosted by 1.4, replaces the mid,
            // and the side is halved.
            const float band = 1.4f * (springLow - springBass);
            left = band + side * 0.5f;
            right = band - side * 0.5f;
        }

        // Kept as the shimmer's feedback source for the next sample.
        lastOut = (left + right) * 0.5f;
        outLeft[i] += params.mix * left;
        outRight[i] += params.mix * right;
    }
}
