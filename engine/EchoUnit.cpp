/*
 * A stereo delay whose character follows type: tape and bucket wobble the read point, digital
 * glides fast and may clip hard, and reverse plays crossfaded grains backwards. Each sample reads
 * both rings at the smoothed delay and filters that read into feedback. It then writes input plus
 * feedback, or crossed feedback for ping-pong, and adds the read times mix to the outputs. An
 * unprepared unit does nothing.
 */
#include "engine/EchoUnit.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double twoPi = 6.283185307179586;

    float onePoleCoefficient (double hz, double rate) noexcept
    {
        return (float) (1.0 - std::exp (-twoPi * hz / rate));
    }
}

void EchoUnit::prepare (double rate)
{
    sampleRate = usableRate (rate, 44100.0);
    // Four seconds plus guard samples, e.g. 176416 at 44100 Hz.
    const auto length = (size_t) (4.0 * sampleRate) + 16;
    lineLeft.assign (length, 0.0f);
    lineRight.assign (length, 0.0f);
    clearState();
}

void EchoUnit::clearState() noexcept
{
    std::fill (lineLeft.begin(), lineLeft.end(), 0.0f);
    std::fill (lineRight.begin(), lineRight.end(), 0.0f);
    writeIndex = 0;
    smoothedDelay = 0.0;
    wowPhase = 0.0;
    flutterPhase = 0.0;
    for (int c = 0; c < 2; ++c)
        toneLow[c] = lowCut[c] = bucketLow[c] = 0.0f;
    reversePhase = 0.0;
}

void EchoUnit::process (const float* inLeft, const float* inRight,
                        float* outLeft, float* outRight, int count,
                        const EchoParams& params) noexcept
{
    if (lineLeft.empty())
        return;

    const int type = std::clamp (params.type, 0, 3);
    // Switching type clears the lines, so one character's feedback never carries into another.
    if (type != currentType)
    {
        currentType = type;
        clearState();
    }

    const int n = (int) lineLeft.size();
    const double rate = sampleRate;
    // Reverse reads up to twice the window plus one behind the writer, so its delay is capped at
    // half the line.
    const double longest = type == echoReverse ? n * 0.5 - 8.0 : n - 8.0;
    const double target = params.delaySamples < 1.0 ? 1.0 : std::min (params.delaySamples, longest);

    // After a clear, the delay starts at the target instead of gliding up from zero.
    if (smoothedDelay <= 0.0)
        smoothedDelay = target;

    const double glideSeconds = type == echoDigital ? 0.01 : 0.12;
    // One-pole glide per sample, with a time constant of about 10 ms for digital and 120 ms
    // otherwise.
    const double glide = 1.0 - std::exp (-1.0 / (glideSeconds * rate));

    float tone = params.toneHz;
    if (type == echoBucket)
        tone = std::min (tone, 3000.0f);
    tone = std::clamp (tone, 200.0f, 16000.0f);
    const float toneCoef = onePoleCoefficient (tone, rate);

    // Cutoffs of a one-pole low-pass that is subtracted below, which makes a high-pass in the
    // feedback path.
    const double lowCutHz = type == echoDigital ? 30.0 : (type == echoBucket ? 140.0 : 90.0);
    const float lowCutCoef = onePoleCoefficient (lowCutHz, rate);

    const float wow = std::clamp (params.wow, 0.0f, 1.0f);
    const double depth = type == echoTape ? wow : (type == echoBucket ? 0.35 * wow : 0.0);
    const double wowRate = type == echoBucket ? 0.9 : 0.55;
    const double flutterRate = 6.3;

    const float feedback = std::clamp (params.feedback, 0.0f, 1.05f);
    const bool hardClamp = type == echoDigital && feedback <= 1.0f;
    const float drive = type == echoBucket ? 1.8f : 1.1f;

    // saturate has slope 1 at zero, so quiet feedback passes nearly unchanged while loud feedback
    // is held within plus or minus 1/drive, e.g. 0.91 for drive 1.1.
    auto limitFeedback = [hardClamp, drive] (float v) noexcept
    {
        if (hardClamp)
            return std::clamp (v, -2.0f, 2.0f);
        return saturate (v * drive) / drive;
    };

    if (count < 1)
        return;

    const double maxRead = n - 8.0;

    for (int i = 0; i < count; ++i)
    {
        smoothedDelay += glide * (target - smoothedDelay);

        const double sw = std::sin (twoPi * wowPhase);
        const double sf = std::sin (twoPi * flutterPhase);
        wowPhase = frac (wowPhase + wowRate / rate);
        flutterPhase = frac (flutterPhase + flutterRate / rate);

        float v[2];

        if (type != echoReverse)
        {
            // Wow swings the delay by up to 3.5 ms and flutter by up to 0.6 ms, both times depth;
            // at 48000 Hz and depth 1 that is 168 and 28.8 samples.
            double d = smoothedDelay + (rate * 0.0035 * sw + rate * 0.0006 * sf) * depth;
            d = std::clamp (d, 1.0, maxRead);
            double p = writeIndex - d;
            while (p < 0.0)
                p += n;
            v[0] = readCubic (lineLeft, p);
            v[1] = readCubic (lineRight, p);
        }
        else
        {
            const double window = std::max (smoothedDelay, 64.0);
            v[0] = v[1] = 0.0f;

            // Two taps half a cycle apart. Each tap's delay grows from 1 to 2 × window + 1 while
            // the writer advances, so it reads backward at normal speed. Their triangle weights
            // sum to 1 at every phase.
            for (int k = 0; k < 2; ++k)
            {
                const double phase = frac (reversePhase + 0.5 * k);
                const double d = std::clamp (phase * 2.0 * window + 1.0, 1.0, maxRead);
                double p = writeIndex - d;
                while (p < 0.0)
                    p += n;
                const float weight = (float) (1.0 - std::abs (2.0 * phase - 1.0));
                v[0] += weight * readCubic (lineLeft, p);
                v[1] += weight * readCubic (lineRight, p);
            }

            reversePhase = frac (reversePhase + 1.0 / window);
        }

        float fb[2];

        for (int c = 0; c < 2; ++c)
        {
            float y = v[c];
            toneLow[c] += toneCoef * (y - toneLow[c]);
            y = toneLow[c];

            if (type == echoBucket)
            {
                bucketLow[c] += toneCoef * (y - bucketLow[c]);
                y = bucketLow[c];
            }

            lowCut[c] += lowCutCoef * (y - lowCut[c]);
            y -= lowCut[c];
            fb[c] = limitFeedback (feedback * y);

            // Bucket outputs the filtered echo; the other types output the raw read.
            if (type == echoBucket)
                v[c] = y;
        }

        const float xL = inLeft != nullptr ? inLeft[i] : 0.0f;
        const float xR = inRight != nullptr ? inRight[i] : 0.0f;
        const int w = writeIndex;

        // The mono input goes into the left line only and the feedback crosses sides, so
        // successive echoes alternate between channels.
        if (params.pingPong)
        {
            lineLeft[(size_t) w] = (xL + xR) * 0.5f + fb[1];
            lineRight[(size_t) w] = fb[0];
        }
        else
        {
            lineLeft[(size_t) w] = xL + fb[0];
            lineRight[(size_t) w] = xR + fb[1];
        }

        writeIndex = (w + 1) % n;

        outLeft[i] += v[0] * params.mix;
        outRight[i] += v[1] * params.mix;
    }
}
