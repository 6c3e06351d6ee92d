/*
 * Builds the shared 513-point window and runs the two TEXTURE stages: updateTextureControls turns
 * a block's parameters and voice inputs into rate, length, spacing, level and read position in
 * GrainState, and renderGrains uses those fields per sample to start grains in free slots and sum
 * their windowed reads. The window is a function-local static created during static
 * initialisation, so later calls only read it.
 */
#include "engine/Grains.h"

#include "engine/DspCommon.h"

#include <algorithm>
#include <cmath>

namespace
{
    GrainWindow makeGrainWindow() noexcept
    {
        GrainWindow w;
        constexpr float twoPi = 6.2831853071795864f;

        // The period is 512 over 513 points, so values[512] repeats values[0] and renderGrains can
        // interpolate to j + 1 for any j up to 511.
        for (int j = 0; j < GrainWindow::size; ++j)
            w.values[j] = 0.5f - 0.5f * std::cos (twoPi * (float) j / 512.0f);

        return w;
    }

    constexpr int minimumFrames = 64;
}

const GrainWindow& grainWindow() noexcept
{
    static const GrainWindow window = makeGrainWindow();
    return window;
}

void buildGrainWindow()
{
    (void) grainWindow();
}

namespace
{
    // Forces the window's construction while the library loads rather than on the first
    // audio-thread call.
    const bool grainWindowBuiltAtLoad = (buildGrainWindow(), true);
}

void updateTextureControls (GrainState& state, const TextureSample* texture,
                            const ParameterSnapshot& params, const TextureControlInputs& in,
                            int samples, double internalRate) noexcept
{
    auto param = [&params] (int index) { return params[(size_t) index]; };
    const float level = param (ParamIndex::texLevel);

    state.textureOn = texture != nullptr && (int) texture->samples.size() > minimumFrames && level > 0.0f;

    if (! state.textureOn)
        return;

    // Each block the scan moves by dt * texScan * sampleRate / frames: a 2 s sample at 48 kHz with
    // texScan 1 makes one full pass every 2 s.
    const double frames = (double) texture->samples.size();
    const double dt = (double) samples / internalRate;

    const float keyOffset = param (ParamIndex::texKeytrack) >= 0.5f ? in.pitch - 60.0f : 0.0f;
    const float semitones = keyOffset + param (ParamIndex::texPitch)
                          + in.bend * (float) roundHalfAway (param (ParamIndex::bendRange))
                          + in.driftCents / 100.0f + 12.0f * in.modPitch;
    // Example: keytrack on at pitch 72 adds 12 semitones, a factor of 2; a 48 kHz sample at a 96
    // kHz internal rate then reads 1 frame per output sample.
    state.grainRate = (double) std::exp2 (semitones / 12.0f) * texture->sampleRate / internalRate;

    // Density 1..8 is the number of grain starts per grain length, that is, the overlap; dividing
    // the level by sqrt(density) offsets the louder overlapped sum.
    const float density = 7.0f * param (ParamIndex::texDensity) + 1.0f;
    state.grainLength = std::max ((float) (internalRate * (double) param (ParamIndex::texSize) * 0.001), 16.0f);
    state.grainInterval = state.grainLength / density;
    state.textureLevel = level / std::sqrt (density) * 1.6f;
    state.grainSpray = param (ParamIndex::texSpray);

    // Floor-based wrap: a backwards scan or a negative offset stays inside 0..1.
    state.scanPhase = frac (state.scanPhase + dt * (double) param (ParamIndex::texScan) * texture->sampleRate / frames);
    const float offset = param (ParamIndex::texPosition) + 0.5f * in.modTexturePosition + 0.15f * in.evolve * in.slowDrift;
    state.texturePosition = frac ((double) offset + state.scanPhase);
    state.textureToB = roundHalfAway (param (ParamIndex::texLayer)) == 1;
}

float renderGrains (GrainState& state, const TextureSample* texture,
                    juce::Random& random, GrainPositionRing& ring) noexcept
{
    if (texture == nullptr || (int) texture->samples.size() <= minimumFrames)
        return 0.0f;

    const float* data = texture->samples.data();
    const int frames = (int) texture->samples.size();

    // Adding the next interval instead of resetting carries the overshoot forward, so the mean
    // spacing stays grainInterval.
    state.grainCountdown -= 1.0f;

    if (state.grainCountdown <= 0.0f)
    {
        // Only the first free slot starts a grain; with all eight busy this start is skipped, but
        // the countdown is still renewed.
        for (auto& g : state.grains)
        {
            if (g.active)
                continue;

            const double r1 = random.nextDouble();
            const double r2 = random.nextDouble();
            // The jitter is up to ±spray/4 of the sample plus about ±5 ms worth of frames around
            // texturePosition.
            const double start = frac ((r1 - 0.5) * (double) state.grainSpray * 0.5 + state.texturePosition
                                       + (r2 - 0.5) * 0.01 * texture->sampleRate / (double) frames);
            // Scaling by frames - 4 keeps the start below end (frames - 3), where data[i + 1] is
            // still valid.
            g.position = (double) (frames - 4) * start;
            g.rate = state.grainRate;
            g.length = state.grainLength;
            g.age = 0.0f;
            g.active = true;
            ring.push ((float) start);
            break;
        }

        const float r3 = random.nextFloat();
        state.grainCountdown += state.grainInterval * (1.0f + (r3 - 0.5f) * state.grainSpray * 0.3f);
    }

    const float* window = grainWindow().values;
    const double end = (double) (frames - 3);
    float sum = 0.0f;

    for (auto& g : state.grains)
    {
        if (! g.active)
            continue;

        // A grain left beyond the end of a shorter replacement sample ends here.
        if (! (g.position >= 0.0 && g.position < end))
        {
            g.active = false;
            continue;
        }

        const float x = g.age / g.length * 512.0f;
        const int j = std::min ((int) x, 511);
        const float w = window[j] + (window[j + 1] - window[j]) * (x - (float) j);

        const int i = (int) g.position;
        const float f = (float) (g.position - (double) i);
        // This is a four-point Catmull-Rom cubic between s1 and s2, with the outer points clamped
        // to the data.
        const float s0 = data[std::max (i - 1, 0)];
        const float s1 = data[i];
        const float s2 = data[i + 1];
        const float s3 = data[std::min (i + 2, frames - 1)];
        const float c1 = 0.5f * (s2 - s0);
        const float c2 = s0 - 2.5f * s1 + 2.0f * s2 - 0.5f * s3;
        const float c3 = 0.5f * (s3 - s0) + 1.5f * (s1 - s2);
        const float value = s1 + f * (c1 + f * (c2 + f * c3));
        sum += value * w;

        g.position += g.rate;
        g.age += 1.0f;

        if (g.age >= g.length || g.position >= end)
            g.active = false;
    }

    return sum;
}
