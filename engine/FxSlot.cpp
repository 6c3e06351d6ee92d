/*
 * Applies one stereo effect per sample: process takes a left/right pair by reference, runs the
 * effect chosen by type with two 0..1 controls a and b, and blends the result back by mix. The
 * delay-based effects share shortBuffer (50 ms) and longBuffer (0.75 s), sized by prepare. Echo
 * and space run in heap units that ensureUnit creates under unitLock and publishes to the audio
 * thread through atomic pointers. Several effects pass through a loudness match that steers the
 * wet level toward the dry level.
 */
#include "engine/FxSlot.h"

#include "engine/DspCommon.h"

#include <algorithm>
#include <cmath>

// Stutter lengths in beats, picked by lround(4a).
const double StutterBeats[5] = { 1.0 / 16.0, 1.0 / 8.0, 1.0 / 4.0, 1.0 / 2.0, 1.0 };
// Echo delays in beats, picked by lround(8a); e.g. a = 0.6 gives index 5, one beat.
const double SlotEchoBeats[9] = { 1.0 / 4.0, 1.0 / 3.0, 1.0 / 2.0, 2.0 / 3.0, 3.0 / 4.0, 1.0, 1.5, 2.0, 4.0 };

namespace
{
    constexpr double pi = 3.141592653589793;
    constexpr double twoPi = 6.283185307179586;

    // Chain one reads through shifterHistory[1] with the first set, chain two through
    // shifterHistory[0] with the second.
    constexpr float shifterCoefficientsOne[4] = { 0.1617585f, 0.7330289f, 0.94534963f, 0.99059916f };
    constexpr float shifterCoefficientsTwo[4] = { 0.4794009f, 0.8762185f, 0.97659755f, 0.9974992f };

    void zero (std::vector<float>& v) noexcept
    {
        std::fill (v.begin(), v.end(), 0.0f);
    }

    // Linear read of a ring at delay samples behind writeIndex.
    float readBehind (const std::vector<float>& buffer, int writeIndex, float delay) noexcept
    {
        const int n = (int) buffer.size();
        double p = (double) writeIndex - (double) delay;
        while (p < 0.0)
            p += n;
        // p already lies in [0, n); the fractional part blends toward the next newer sample.
        const int i0 = ((int) p) % n;
        const int i1 = (i0 + 1) % n;
        const float f = (float) (p - std::floor (p));
        return buffer[(size_t) i0] + (buffer[(size_t) i1] - buffer[(size_t) i0]) * f;
    }

    // One chain of four second-order all-pass sections,
    // y[k] = c (x[k] + y[k-2]) - x[k-2].
    float allpassChain (float x, float (&history)[4][4], const float (&coefficients)[4]) noexcept
    {
        // History per section: h[0] and h[1] are the last two inputs, h[2] and h[3] the last two
        // outputs, shifted after each output is formed.
        for (int s = 0; s < 4; ++s)
        {
            float* h = history[s];
            const float y = coefficients[s] * (x + h[3]) - h[1];
            h[1] = h[0];
            h[0] = x;
            h[3] = h[2];
            h[2] = y;
            x = y;
        }

        return x;
    }

    bool usesLoudnessMatch (int type) noexcept
    {
        return type == fxDrive || type == fxFold || type == fxPhaser || type == fxFlanger
            || type == fxResonator || type == fxFreqShift;
    }
}

void FxSlot::prepare (double rate)
{
    // Holding unitLock keeps ensureUnit from creating a unit while the rate and the buffers
    // change.
    const std::lock_guard<std::mutex> lock (unitLock);

    sampleRate = usableRate (rate, 44100.0);
    // Loudness-match smoothing with a 0.3 s time constant.
    matchCoef = (float) (1.0 - std::exp (-1.0 / (0.3 * sampleRate)));

    if (echoUnit != nullptr)
        echoUnit->prepare (sampleRate);

    if (spaceUnit != nullptr)
        spaceUnit->prepare (sampleRate);

    // Guard samples past the longest reads, e.g. 2408 and 36008 samples at 48000 Hz.
    const auto shortLength = (size_t) std::ceil (0.05 * sampleRate) + 8;
    const auto longLength = (size_t) std::ceil (0.75 * sampleRate) + 8;

    for (int c = 0; c < 2; ++c)
    {
        shortBuffer[c].assign (shortLength, 0.0f);
        longBuffer[c].assign (longLength, 0.0f);
    }

    clearAllState();
}

void FxSlot::reset()
{
    const std::lock_guard<std::mutex> lock (unitLock);
    clearAllState();
}

void FxSlot::clearAllState() noexcept
{
    dryMeanSquare = wetMeanSquare = 0.0f;
    matchGain = 1.0f;
    lfoPhase = ringPhase = shifterPhase = 0.0;

    for (int c = 0; c < 2; ++c)
    {
        driveLow[c] = foldLast[c] = foldDc[c] = lofiHeld[c] = 0.0f;
        flangerLast[c] = phaserLast[c] = resonatorLow[c] = 0.0f;
        shifterDelayed[c] = shifterLast[c] = 0.0f;
        filterState[0][c] = filterState[1][c] = 0.0f;

        for (auto& s : phaserStage[c])
            s = 0.0f;

        zero (shortBuffer[c]);
        zero (longBuffer[c]);
    }

    for (auto& chain : shifterHistory)
        for (auto& channel : chain)
            for (auto& section : channel)
                for (auto& v : section)
                    v = 0.0f;

    lofiCountdown = 0;
    shortIndex = 0;
    stutterCount = stutterLength = stutterTotal = 0;
    tapeWrite = 0;
    tapeRead = 0.0;
    tapeSpeed = 1.0;
    // A negative cutoffLog marks the filter smoother unset, so the next filterCore starts at its
    // target instead of sweeping.
    cutoffLog = -1.0f;
    resonanceSmooth = 0.0f;

    // The units are reached through the published pointers, so a unit not yet created is skipped.
    if (auto* echo = echoForAudio.load())
        echo->clearState();

    if (auto* space = spaceForAudio.load())
        space->clearState();
}

void FxSlot::ensureUnit (int type)
{
    const std::lock_guard<std::mutex> lock (unitLock);

    // A unit is made once and fully prepared before its pointer is published; later calls for the
    // same type change nothing.
    if (type == fxSpace && spaceUnit == nullptr)
    {
        auto unit = std::make_unique<SpaceUnit>();
        unit->prepare (sampleRate);
        spaceUnit = std::move (unit);
        spaceForAudio.exchange (spaceUnit.get());
    }
    else if (type == fxEcho && echoUnit == nullptr)
    {
        auto unit = std::make_unique<EchoUnit>();
        unit->prepare (sampleRate);
        echoUnit = std::move (unit);
        echoForAudio.exchange (echoUnit.get());
    }
}

void FxSlot::filterCore (float& left, float& right, float cutoffHz, float damping, float drive,
                         bool highPass, bool outputStage) noexcept
{
    // Filters the pair in place with one state-variable filter per channel; filterState holds the
    // two integrator states per channel.
    const double sr = sampleRate;
    const float highest = (float) (0.45 * sr);
    // Cutoff limited to 20 Hz .. 0.45 × rate, so tan() below stays finite.
    const float f = cutoffHz < 20.0f ? 20.0f : std::min (cutoffHz, highest);
    const float logF = std::log (f);

    if (cutoffLog < 0.0f)
        cutoffLog = logF;

    // The cutoff glides in the log domain with an 8 ms time constant, so sweeps move evenly in
    // pitch. Damping glides by a fixed 0.002 per sample.
    cutoffLog += (float) (1.0 - std::exp (-1.0 / (0.008 * sr))) * (logF - cutoffLog);
    resonanceSmooth += 0.002f * (damping - resonanceSmooth);

    const float g = (float) std::tan (pi * std::exp ((double) cutoffLog) / sr);
    // A floor on damping keeps the resonance finite.
    const float r = std::max (resonanceSmooth, 0.02f);
    const float a1 = 1.0f / (1.0f + g * (g + r));
    const float a2 = g * a1;
    const float a3 = g * a2;

    float* samples[2] = { &left, &right };

    for (int c = 0; c < 2; ++c)
    {
        float x = *samples[c];
        // Drive saturates the input and adds 1.15 make-up; a drive of 1 or less skips it.
        if (drive > 1.0f)
            x = saturate (x * drive) / drive * 1.15f;

        float& s1 = filterState[0][c];
        float& s2 = filterState[1][c];
        const float e = x - s2;
        const float band = a1 * s1 + a2 * e;
        const float low = s2 + a2 * s1 + a3 * e;
        float y = highPass ? x - r * band - low : low;
        s1 = 2.0f * band - s1;
        s2 = 2.0f * low - s2;

        // Near unity for small signals, and never beyond plus or minus 1.25.
        if (outputStage)
            y = saturate (0.8f * y) * 1.25f;

        *samples[c] = y;
    }
}

void FxSlot::process (float& left, float& right, int type, float a, float b, float mix,
                      double samplesPerBeat) noexcept
{
    // Type below 1 or no mix leaves the pair and all state untouched.
    if (type < 1 || mix <= 0.0f)
        return;

    // Before prepare the buffers are empty and nothing runs.
    if (shortBuffer[0].empty())
        return;

    const float dL = left, dR = right;
    a = std::clamp (a, 0.0f, 1.0f);
    b = std::clamp (b, 0.0f, 1.0f);
    mix = std::min (mix, 1.0f);

    // Type 16 returns before any state moves, including shortIndex and the loudness match.
    if (type == 16)
        return;

    const double sr = sampleRate;
    // Beats shorter than one sample are treated as one.
    const double beat = samplesPerBeat > 1.0 ? samplesPerBeat : 1.0;
    const float dry[2] = { dL, dR };
    float wet[2] = { dL, dR };

    // Rate in Hz; chorus, phaser and flanger share lfoPhase.
    auto advanceLfo = [this, sr] (double rate) noexcept
    {
        if (rate > 0.0)
            lfoPhase = frac (lfoPhase + rate / sr);
    };

    switch (type)
    {
        case fxDrive:
        {
            // Gain runs 1..41 with a level trim of 1/sqrt(g); e.g. a = 0.5 gives g = 11 and a trim
            // of about 0.30.
            const float g = 1.0f + 40.0f * a * a;
            const float c = (float) (1.0 - std::exp (-twoPi * 1200.0 / sr));
            const float norm = 1.0f / std::sqrt (g);

            for (int ch = 0; ch < 2; ++ch)
            {
                const float y = saturate (g * dry[ch]) * norm * 1.4f;
                driveLow[ch] += c * (y - driveLow[ch]);
                // b crossfades from the part below a 1200 Hz one-pole to the part above it, each
                // doubled, so b = 0.5 returns y itself.
                wet[ch] = 2.0f * (1.0f - b) * driveLow[ch] + 2.0f * b * (y - driveLow[ch]);
            }
            break;
        }

        case fxFold:
        {
            const float gain = 7.0f * a + 1.0f;
            const float bias = (b - 0.5f) * 0.8f;

            for (int ch = 0; ch < 2; ++ch)
            {
                // The sine folds the scaled input back inside plus or minus 1; bias, up to plus or
                // minus 0.4, shifts the fold points.
                const float y = std::sin ((dry[ch] * gain + bias) * (float) (pi * 0.5));
                // A DC blocker removes the offset that the bias adds.
                foldDc[ch] = 0.995f * foldDc[ch] + (y - foldLast[ch]);
                foldLast[ch] = y;
                wet[ch] = 0.8f * foldDc[ch];
            }
            break;
        }

        case fxLofi:
        {
            // Quantiser levels per unit, from 32768 at a = 0 down to 4 at a = 1.
            const float steps = std::exp2 (15.0f - 13.0f * a);

            if (lofiCountdown <= 0)
            {
                for (int ch = 0; ch < 2; ++ch)
                    lofiHeld[ch] = std::round (dry[ch] * steps) / steps;

                // The held value then stays for (int)(48 b²) more samples, e.g. b = 1 takes a new
                // sample every 49 and b = 0.5 every 13.
                lofiCountdown = (int) (48.0f * (b * b));
            }
            else
            {
                --lofiCountdown;
            }

            wet[0] = lofiHeld[0];
            wet[1] = lofiHeld[1];
            break;
        }

        case fxChorus:
        {
            // Rate 0.05..5 Hz and depth 0.3..7.3 ms around 14 ms; the right channel runs 90
            // degrees ahead.
            const double rate = 0.05 * std::pow (100.0, (double) a);
            const float depth = 7.0f * b + 0.3f;
            const double theta = twoPi * lfoPhase;
            const float delayMs[2] = { 14.0f + depth * (float) std::sin (theta),
                                       14.0f + depth * (float) std::sin (theta + pi * 0.5) };

            for (int ch = 0; ch < 2; ++ch)
            {
                // The current sample is written before the read, so the delay counts back from it.
                shortBuffer[ch][(size_t) shortIndex] = dry[ch];
                const float delay = (float) sr * delayMs[ch] / 1000.0f;
                wet[ch] = readBehind (shortBuffer[ch], shortIndex, delay);
            }

            advanceLfo (rate);
            break;
        }

        case fxPhaser:
        {
            // Rate 0.03..3 Hz. Six first-order all-pass stages sweep their corner over 200..4000
            // Hz, capped at 0.45 × rate. Feedback goes up to 0.8 of the last output.
            const double rate = 0.03 * std::pow (100.0, (double) a);
            const float fb = 0.8f * b;
            const double theta = twoPi * lfoPhase;
            const float lfo[2] = { (float) std::sin (theta), (float) std::sin (theta + 0.7) };

            for (int ch = 0; ch < 2; ++ch)
            {
                const float f = std::min (200.0f * std::pow (20.0f, 0.5f * lfo[ch] + 0.5f), (float) (0.45 * sr));
                const double t = std::tan (pi * f / sr);
                const float c = (float) ((t - 1.0) / (t + 1.0));
                float u = dry[ch] + fb * phaserLast[ch];

                for (int k = 0; k < 6; ++k)
                {
                    const float y = c * u + phaserStage[ch][k];
                    phaserStage[ch][k] = u - c * y;
                    u = y;
                }

                phaserLast[ch] = u;
                // Summing with the dry signal turns the all-pass phase shifts into moving notches.
                wet[ch] = (dry[ch] + u) * 0.7f;
            }

            advanceLfo (rate);
            break;
        }

        case fxFlanger:
        {
            // Rate 0.02..1 Hz, delay 0.6..7.6 ms and feedback up to 0.88; the right channel runs
            // 0.5 rad ahead.
            const double rate = 0.02 * std::pow (50.0, (double) a);
            const float fb = 0.88f * b;
            const double theta = twoPi * lfoPhase;
            const float sines[2] = { (float) std::sin (theta), (float) std::sin (theta + 0.5) };

            for (int ch = 0; ch < 2; ++ch)
            {
                shortBuffer[ch][(size_t) shortIndex] = dry[ch] + fb * flangerLast[ch];
                const float delayMs = (sines[ch] + 1.0f) * 3.5f + 0.6f;
                const float r = readBehind (shortBuffer[ch], shortIndex, (float) sr * delayMs / 1000.0f);
                flangerLast[ch] = r;
                wet[ch] = (dry[ch] + r) * 0.7f;
            }

            advanceLfo (rate);
            break;
        }

        case fxRing:
        {
            // The carrier runs from 20 to 2000 Hz; b morphs it from a sine to a square of plus or
            // minus 1.
            const double frequency = 20.0 * std::pow (100.0, (double) a);
            const float s = (float) std::sin (twoPi * ringPhase);
            const float carrier = (1.0f - b) * s + (s >= 0.0f ? b : -b);
            ringPhase = frac (ringPhase + frequency / sr);
            wet[0] = dL * carrier;
            wet[1] = dR * carrier;
            break;
        }

        case fxStutter:
        {
            const int longLength = (int) longBuffer[0].size();

            // A new cycle starts only when none is running or the last one finished, so a and b
            // are read only then.
            if (stutterTotal <= 0 || stutterCount >= stutterTotal)
            {
                const int k = std::clamp ((int) std::lround (4.0f * a), 0, 4);
                int e = (int) std::round (beat * StutterBeats[k]);
                e = e < 32 ? 32 : std::min (e, longLength - 4);
                stutterLength = e;
                // Length clamped to 32 .. longLength - 4. For example, beat = 24000 and a = 0.5
                // pick 1/4 beat, e = 6000. With b = 0 the cycle is 12000 samples: one capture
                // pass, then one repeat.
                stutterTotal = e * ((int) std::lround (7.0f * b) + 2);
                stutterCount = 0;
            }

            const int e = stutterLength;
            const int fade = std::min (e / 4, 64);

            // During capture the wet signal stays dry; each repeat then fades in and out over up
            // to 64 samples to avoid clicks.
            if (stutterCount < e)
            {
                longBuffer[0][(size_t) stutterCount] = dL;
                longBuffer[1][(size_t) stutterCount] = dR;
            }
            else
            {
                const int i = (stutterCount - e) % e;
                float gain = 1.0f;
                if (i < fade)
                    gain = (float) i / (float) fade;
                else if (i > e - fade)
                    gain = (float) (e - i) / (float) fade;

                wet[0] = gain * longBuffer[0][(size_t) i];
                wet[1] = gain * longBuffer[1][(size_t) i];
            }

            ++stutterCount;
            break;
        }

        case fxResonator:
        {
            // Notes 24..96 on the MIDI scale; e.g. a = 0.5 gives note 60, 261.6 Hz, a 183.5-sample
            // period at 48000 Hz. The right channel sits 0.12 semitone higher.
            const float note = 24.0f + 72.0f * a;
            const float fb = 0.5f + 0.49f * b;
            const float frequency[2] = { 440.0f * std::exp2 ((note - 69.0f) / 12.0f),
                                         440.0f * std::exp2 ((note + 0.12f - 69.0f) / 12.0f) };

            for (int ch = 0; ch < 2; ++ch)
            {
                auto& buffer = shortBuffer[ch];
                const float period = (float) sr / frequency[ch];
                // A comb whose delay is one period, kept between 2 samples and the buffer less
                // guard samples.
                const float delay = period < 2.0f ? 2.0f : std::min (period, (float) buffer.size() - 4.0f);
                const float r = readBehind (buffer, shortIndex, delay);
                // A one-pole low-pass in the loop darkens each pass; saturating the stored value
                // bounds the ring at high feedback.
                resonatorLow[ch] += 0.55f * (r - resonatorLow[ch]);
                const float v = fb * resonatorLow[ch] + dry[ch];
                buffer[(size_t) shortIndex] = saturate (v);
                wet[ch] = 0.6f * v;
            }
            break;
        }

        case fxTapeStop:
        {
            const double target = 1.0 - b;
            // Speed slews toward 1 - b by at most this much per sample, so a full stop or restart
            // takes 0.05..2 s as a rises.
            const double maxStep = 1.0 / ((1.95 * a + 0.05) * sr);
            tapeSpeed += std::clamp (target - tapeSpeed, -maxStep, maxStep);

            const int n = (int) longBuffer[0].size();
            const int w = tapeWrite;
            longBuffer[0][(size_t) w] = dL;
            longBuffer[1][(size_t) w] = dR;

            // Lag: how far the reader is behind the writer, wrapped into [0, n).
            double lag = w - tapeRead;
            if (lag < 0.0)
                lag += n;

            double speed = tapeSpeed;
            // Once the tape is back at full speed, the reader runs up to 1.5 times as fast to
            // catch up, in proportion to the lag.
            if (target >= 0.999 && tapeSpeed >= 0.999)
                speed = 1.0 + std::min (lag / (0.15 * sr), 0.5);

            // With the lag nearly gone, the reader snaps to the writer and the dry signal passes.
            if (target >= 0.999 && lag < 2.0)
            {
                tapeRead = w;
            }
            else if (lag > n - 8)
            {
                // If the lag nears the whole buffer, the writer is about to overrun the reader, so
                // the output is silent.
                wet[0] = wet[1] = 0.0f;
            }
            else
            {
                double p = w - std::max (lag, 1.0);
                if (p < 0.0)
                    p += n;
                // Level falls linearly below a quarter speed, reaching silence when the tape
                // stops.
                const float fade = (float) std::min (4.0 * std::abs (speed), 1.0);
                wet[0] = readCubic (longBuffer[0], p) * fade;
                wet[1] = readCubic (longBuffer[1], p) * fade;
                tapeRead += speed;
                if (tapeRead >= n)
                    tapeRead -= n;
            }

            tapeWrite = (w + 1) % n;
            break;
        }

        case fxFreqShift:
        {
            // Feedback up to 0.75 of the last shifted output.
            const float fb = 0.75f * b;
            const double theta = twoPi * shifterPhase;
            const float cosine = (float) std::cos (theta);
            const float sine = (float) std::sin (theta);

            for (int ch = 0; ch < 2; ++ch)
            {
                const float u = dry[ch] + fb * shifterLast[ch];
                const float y1 = allpassChain (u, shifterHistory[1][ch], shifterCoefficientsOne);
                const float y2 = allpassChain (u, shifterHistory[0][ch], shifterCoefficientsTwo);
                // Chain two heard one sample late and chain one form the
                // quadrature pair (90 degrees apart across the band); adding
                // the sine term moves the spectrum up for a rising phase.
                const float out = cosine * shifterDelayed[ch] + sine * y1;
                shifterDelayed[ch] = y2;
                shifterLast[ch] = out;
                wet[ch] = out;
            }

            // Shift of (a - 0.5) × 2000 Hz: a = 0.5 leaves pitch alone and a = 0.75 moves it up
            // 500 Hz.
            shifterPhase = frac (shifterPhase + (a - 0.5) * 2.0 * 1000.0 / sr);
            break;
        }

        case fxEcho:
        {
            // A unit not created yet returns with the sample untouched and shortIndex not
            // advanced.
            auto* unit = echoForAudio.load();
            if (unit == nullptr)
                return;

            EchoParams params;
            // The unit runs one sample per call as a ping-pong tape echo. The wet signal keeps the
            // dry, so mix only sets how much echo is added.
            params.delaySamples = beat * SlotEchoBeats[std::clamp ((int) std::lround (8.0f * a), 0, 8)];
            params.feedback = b;
            params.toneHz = 6000.0f;
            params.wow = 0.15f;
            params.pingPong = true;
            params.mix = 1.0f;
            params.type = echoTape;

            float outL = 0.0f, outR = 0.0f;
            unit->process (&dL, &dR, &outL, &outR, 1, params);
            wet[0] = dL + outL;
            wet[1] = dR + outR;
            break;
        }

        case fxSpace:
        {
            auto* unit = spaceForAudio.load();
            if (unit == nullptr)
                return;

            SpaceParams params;
            params.size = a;
            // Decay runs 0.3..20 as b rises. The echo level drops with it, e.g. decay 20 gives mix
            // 1/sqrt(6), about 0.41.
            params.decay = 0.3f * std::pow (66.7f, b);
            params.damp = 0.4f;
            params.preDelayMs = std::clamp (spacePreDelayMs, 0.0f, 250.0f);
            params.freeze = false;
            params.mix = 1.0f / std::sqrt (1.0f + 0.25f * params.decay);
            params.type = spaceHall;

            float outL = 0.0f, outR = 0.0f;
            unit->process (&dL, &dR, &outL, &outR, 1, params);
            wet[0] = dL + outL;
            wet[1] = dR + outR;
            break;
        }

        case fxFilter:
            // Low-pass from 40 Hz (a = 0) to 18 kHz (a = 1), capped at 0.45 × rate. b raises both
            // the resonance and the drive, from 1 to 3.5.
            filterCore (wet[0], wet[1], 40.0f * std::pow (450.0f, a), 2.0f - 1.97f * b, 1.0f + 2.5f * b,
                        false, true);
            break;

        case fxDjFilter:
        {
            // Below 0.47, a low-pass opens from 60 Hz up to 18 kHz; above 0.53, a high-pass rises
            // from 20 Hz to 8 kHz; in between, the dry signal passes.
            const float damping = 2.0f - 1.6f * b;
            if (a < 0.47f)
                filterCore (wet[0], wet[1], 60.0f * std::pow (300.0f, a / 0.47f), damping, 1.0f, false, false);
            else if (a > 0.53f)
                filterCore (wet[0], wet[1], 20.0f * std::pow (400.0f, (a - 0.53f) / 0.47f), damping, 1.0f,
                            true, false);
            break;
        }

        default:
            break;
    }

    // The ring index advances for every type that gets here, so the rings stay in step for
    // whichever effect uses them next.
    shortIndex = (shortIndex + 1) % (int) shortBuffer[0].size();

    if (usesLoudnessMatch (type))
    {
        dryMeanSquare += matchCoef * ((dL * dL + dR * dR) * 0.5f - dryMeanSquare);
        wetMeanSquare += matchCoef * ((wet[0] * wet[0] + wet[1] * wet[1]) * 0.5f - wetMeanSquare);

        // Gain is steered only while both signals are above their floors, so silence does not drag
        // it around. The ratio is clamped to 1/8..4.
        if (dryMeanSquare > 1.0e-7f && wetMeanSquare > 1.0e-9f)
        {
            const float ratio = std::clamp (std::sqrt (dryMeanSquare / wetMeanSquare), 0.125f, 4.0f);
            matchGain += matchCoef * (ratio - matchGain);
        }

        wet[0] *= matchGain;
        wet[1] *= matchGain;
    }
    else
    {
        // Other types hold the gain at 1, so switching to a matched type starts at unity.
        matchGain = 1.0f;
    }

    // Linear crossfade from dry (mix 0) to wet (mix 1).
    left = dL + mix * (wet[0] - dL);
    right = dR + mix * (wet[1] - dR);
}
