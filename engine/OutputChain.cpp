/*
 * Processes the stereo master output and the per-layer FX inserts. On the mix it applies CUT tone
 * shaping and MONO BASS, master inserts, dry attenuation, echo and reverb fed by send buses, SEND
 * returns, a cached EQ, a lookahead limiter, and a tail of glue compression, tape saturation,
 * tilt, smoothed volume and soft clip. prepare sizes the limiter buffers, clears filter state and
 * invalidates the cached CUT and EQ designs, so process redesigns them on its next call. Filter
 * designs are rebuilt only when their inputs change. writeScope appends a mono mix to a ring and
 * publishes its position through an atomic index.
 */
#include "engine/OutputChain.h"

#include "engine/DspCommon.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
    constexpr double pi = 3.141592653589793;
    constexpr double twoPi = 6.283185307179586;

    // Beats of the tempo divisions "1/32" to "4 BARS", by echo_div.
    constexpr double echoDivisionBeats[14] = { 0.125, 1.0 / 6.0, 0.25, 0.375, 1.0 / 3.0, 0.5, 0.75,
                                               2.0 / 3.0, 1.0, 1.5, 2.0, 4.0, 8.0, 16.0 };

    // Stored menu values are rounded half away from zero to an index.
    int choice (const ParameterSnapshot& params, int index) noexcept
    {
        return roundHalfAway (params[(size_t) index]);
    }

    bool isOn (const ParameterSnapshot& params, int index) noexcept
    {
        return params[(size_t) index] >= 0.5f;
    }

    float param (const ParameterSnapshot& params, int index) noexcept
    {
        return params[(size_t) index];
    }

    // alphaDivisor plays the role of 2Q, so 1.8 gives Q 0.9; the coefficients are normalised by
    // a0, and the same b1 serves as both middle terms.
    void setPeaking (Biquad& section, double hz, double dB, double alphaDivisor, double fs) noexcept
    {
        const double w = twoPi * hz / fs;
        const double alpha = std::sin (w) / alphaDivisor;
        // a is the square root of the linear gain; -3.5 dB gives about 0.668.
        const double a = std::pow (10.0, dB / 40.0);
        const double a0 = 1.0 + alpha / a;
        const double b1 = -2.0 * std::cos (w) / a0;
        section.setCoefficients ((1.0 + alpha * a) / a0, b1, (1.0 - alpha * a) / a0, b1, (1.0 - alpha / a) / a0);
    }

    void setHighPass (Biquad& section, double w, double q) noexcept
    {
        const double alpha = std::sin (w) / (2.0 * q);
        const double cw = std::cos (w);
        const double a0 = 1.0 + alpha;
        const double b0 = (1.0 + cw) / 2.0 / a0;
        section.setCoefficients (b0, -(1.0 + cw) / a0, b0, -2.0 * cw / a0, (1.0 - alpha) / a0);
    }

    void setShelf (Biquad& section, double w, double dB, bool high) noexcept
    {
        const double a = std::pow (10.0, dB / 40.0);
        // Shelves use a fixed Q of 0.71, read through float.
        const double alpha = std::sin (w) / (2.0 * (double) 0.71f);
        const double s = 2.0 * std::sqrt (a) * alpha;
        const double cw = std::cos (w);

        if (! high)
        {
            const double a0 = (a + 1.0) + (a - 1.0) * cw + s;
            section.setCoefficients (a * ((a + 1.0) - (a - 1.0) * cw + s) / a0,
                                     2.0 * a * ((a - 1.0) - (a + 1.0) * cw) / a0,
                                     a * ((a + 1.0) - (a - 1.0) * cw - s) / a0,
                                     -2.0 * ((a - 1.0) + (a + 1.0) * cw) / a0,
                                     ((a + 1.0) + (a - 1.0) * cw - s) / a0);
        }
        else
        {
            const double a0 = (a + 1.0) - (a - 1.0) * cw + s;
            section.setCoefficients (a * ((a + 1.0) + (a - 1.0) * cw + s) / a0,
                                     -2.0 * a * ((a - 1.0) + (a + 1.0) * cw) / a0,
                                     a * ((a + 1.0) + (a - 1.0) * cw - s) / a0,
                                     2.0 * ((a - 1.0) - (a + 1.0) * cw) / a0,
                                     ((a + 1.0) - (a - 1.0) * cw - s) / a0);
        }
    }
}

//==============================================================================
void LookaheadLimiter::prepare (double hostRate)
{
    // Lookahead is 1.5 ms, with a minimum of one sample; at 48000 Hz that is 72 samples.
    lookahead = std::max (1, (int) std::lround (0.0015 * hostRate));
    delayLeft.assign ((size_t) lookahead + 1, 0.0f);
    delayRight.assign ((size_t) lookahead + 1, 0.0f);
    targets.assign ((size_t) lookahead + 1, 1.0f);
    // The average buffer and sum start at unity gain, so the first samples pass unattenuated.
    averages.assign ((size_t) lookahead, 1.0f);
    // A one-pole release with a 120 ms time constant.
    releaseCoefficient = 1.0f - std::exp (-1.0f / (0.12f * (float) hostRate));
    writeIndex = 0;
    gain = 1.0f;
    minimum = 1.0f;
    minimumAge = 0;
    averageIndex = 0;
    averageSum = (double) lookahead;
}

void LookaheadLimiter::process (float& left, float& right) noexcept
{
    const int window = lookahead + 1;
    const float peak = std::max (std::abs (left), std::abs (right));
    // A peak of twice the ceiling gives a target of 0.5.
    const float target = peak > ceiling ? ceiling / peak : 1.0f;
    targets[(size_t) writeIndex] = target;

    // The running minimum over the window: a new target at or below it takes over with age 0.
    if (minimum >= target)
    {
        minimum = target;
        minimumAge = 0;
    }
    else if (++minimumAge > lookahead)
    {
        // The minimum has left the window: search it again, newest first.
        minimum = 1.0f;

        // The full rescan happens only when the held minimum ages out.
        for (int age = 0; age < window; ++age)
        {
            const float t = targets[(size_t) wrapIndex (writeIndex - age, window)];
            if (t < minimum)
            {
                minimum = t;
                minimumAge = age;
            }
        }
    }

    // Gain drops at once to the minimum and recovers exponentially.
    if (gain > minimum)
        gain = minimum;
    else
        gain += (minimum - gain) * releaseCoefficient;

    // The minimum is held for lookahead + 1 samples, so the lookahead-long moving average ramps
    // down and covers only held gains when the delayed peak reaches the output.
    averageSum += (double) gain - (double) averages[(size_t) averageIndex];
    averages[(size_t) averageIndex] = gain;
    averageIndex = (averageIndex + 1) % lookahead;
    // The cap stops accumulated rounding in the double sum from lifting the gain above 1.
    const float applied = std::min ((float) (averageSum / lookahead), 1.0f);

    delayLeft[(size_t) writeIndex] = left;
    delayRight[(size_t) writeIndex] = right;
    // The read slot is the oldest write, exactly lookahead samples back.
    const int read = (writeIndex + 1) % window;
    left = delayLeft[(size_t) read] * applied;
    right = delayRight[(size_t) read] * applied;
    writeIndex = read;
}

bool EqDesignInputs::operator== (const EqDesignInputs& other) const noexcept
{
    // Exact float comparison, so any change at all triggers a redesign.
    return gains[0] == other.gains[0] && gains[1] == other.gains[1] && gains[2] == other.gains[2]
        && gains[3] == other.gains[3] && lowCutHz == other.lowCutHz && lowCutOn == other.lowCutOn;
}

//==============================================================================
void OutputChain::prepare (double hostRate)
{
    const double rate = usableRate (hostRate, 44100.0);

    for (auto& slot : fxSlots)
        slot.prepare (rate);

    echo.prepare (rate);
    space.prepare (rate);

    eqRate = masterRate = rate;
    // Marks the EQ design invalid so process calls designEq next time.
    eqDesignValid = false;
    for (auto& section : eqSections)
        section.clearState();

    glueEnvelope = 0.0f;
    tiltLow[0] = tiltLow[1] = 0.0f;
    volumeSmoothed = 1.0f;

    limiter.prepare (rate);

    // Second-order Butterworth high-pass at 120 Hz for the side signal.
    const double w = 753.9822368615503 / rate;
    // The divisor √2 gives Q 0.707; 753.98 is 2π × 120.
    const double alpha = std::sin (w) / 1.41421356;
    const double cw = std::cos (w);
    const double b0 = (1.0 + cw) / 2.0 / (1.0 + alpha);
    monoBassFilter.setCoefficients (b0, -(1.0 + cw) / (1.0 + alpha), b0, -2.0 * cw / (1.0 + alpha),
                                    (1.0 - alpha) / (1.0 + alpha));
    // -1 differs from any CUT amount of 0 or more by more than 0.0001, forcing designCut on the
    // next process.
    cutDesigned = -1.0f;

    cutPeakLow.clearState();
    cutPeakHigh.clearState();
    monoBassFilter.clearState();
    std::fill (std::begin (cutBandState), std::end (cutBandState), 0.0f);
}

void OutputChain::prepareSlotUnits (const std::array<int, 4>& slotTypes)
{
    for (size_t i = 0; i < fxSlots.size(); ++i)
    {
        // Each slot is tried separately, so an allocation failure in one still lets later slots
        // get their units.
        try
        {
            fxSlots[i].ensureUnit (slotTypes[i]);
        }
        catch (const std::bad_alloc&)
        {
            // Nothing was published; the next call tries again.
        }
    }
}

void OutputChain::processLayerInserts (float* const* layerChannels, int n, const ParameterSnapshot& params,
                                       double samplesPerBeat) noexcept
{
    // Target 1 routes a slot to layer channels 0/1, target 2 to channels 2/3, and target 0 to the
    // master in process; type 0 means off.
    const int t1 = choice (params, ParamIndex::fx1Type);
    const int t2 = choice (params, ParamIndex::fx2Type);
    const int target1 = choice (params, ParamIndex::fx1Target);
    const int target2 = choice (params, ParamIndex::fx2Target);

    auto run = [&] (FxSlot& slot, int type, int a, int b, int mix, int firstChannel)
    {
        float* left = layerChannels[firstChannel];
        float* right = layerChannels[firstChannel + 1];
        const float knobA = param (params, a), knobB = param (params, b), amount = param (params, mix);

        for (int i = 0; i < n; ++i)
            slot.process (left[i], right[i], type, knobA, knobB, amount, samplesPerBeat);
    };

    using namespace ParamIndex;

    // When both slots target the same layer, FX 1 runs over the whole block before FX 2.
    if (target1 == 1 && t1 > 0)
        run (fxSlots[0], t1, fx1A, fx1B, fx1Mix, 0);
    if (target2 == 1 && t2 > 0)
        run (fxSlots[1], t2, fx2A, fx2B, fx2Mix, 0);
    if (target1 == 2 && t1 > 0)
        run (fxSlots[0], t1, fx1A, fx1B, fx1Mix, 2);
    if (target2 == 2 && t2 > 0)
        run (fxSlots[1], t2, fx2A, fx2B, fx2Mix, 2);
}

void OutputChain::designCut (float amount) noexcept
{
    const double c = amount;
    const double fs = masterRate;
    // At amount 1 this gives a 3.5 dB dip at 300 Hz and a 3 dB lift at 3200 Hz.
    setPeaking (cutPeakLow, 300.0, -3.5 * c, 1.8, fs);
    setPeaking (cutPeakHigh, 3200.0, 3.0 * c, 1.6, fs);
    cutDesigned = amount;
}

void OutputChain::processCutAndMonoBass (float* left, float* right, int n, float cutAmount, bool monoBass) noexcept
{
    const bool cutOn = cutAmount > 0.001f;
    const double fs = masterRate;
    // A state-variable band-pass with g = tan (π fc / fs), fc at 4000 Hz capped to 0.4 fs, and
    // damping k = 1/0.7.
    const float g = (float) std::tan (pi * std::min (0.4 * fs, 4000.0) / fs);
    const float k = 1.0f / 0.7f;
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;

    for (int i = 0; i < n; ++i)
    {
        if (cutOn)
        {
            float* samples[2] = { left + i, right + i };

            for (int ch = 0; ch < 2; ++ch)
            {
                float p = (float) cutPeakLow.process (*samples[ch], ch);
                p = (float) cutPeakHigh.process (p, ch);
                // Each channel keeps two integrator states in cutBandState.
                float& s1 = cutBandState[ch * 2];
                float& s2 = cutBandState[ch * 2 + 1];
                const float d = p - s2;
                const float bp = a1 * s1 + a2 * d;
                const float lp = s2 + a2 * s1 + a3 * d;
                s1 = 2.0f * bp - s1;
                s2 = 2.0f * lp - s2;
                *samples[ch] = p + saturate (3.0f * bp) * 0.3f * cutAmount;
            }
        }

        // High-passing only the side at 120 Hz removes stereo difference below that frequency
        // while the mid passes unchanged.
        if (monoBass)
        {
            const float mid = (left[i] + right[i]) * 0.5f;
            const float side = (left[i] - right[i]) * 0.5f;
            const float h = (float) monoBassFilter.process (side, 0);
            left[i] = mid + h;
            right[i] = mid - h;
        }
    }
}

void OutputChain::designEq (const EqDesignInputs& inputs) noexcept
{
    // Building into scratch means a half-made design never lives in eqSections; the order is low
    // cut, 100 Hz shelf, 400 and 2500 Hz peaks, 8000 Hz shelf.
    std::array<Biquad, 12> scratch;
    int count = 0;
    const double fs = eqRate;

    // Centre frequencies are capped at 0.45 fs.
    auto omega = [fs] (double hz) { return twoPi * std::min (hz, 0.45 * fs) / fs; };

    if (inputs.lowCutOn)
    {
        // Q 0.5412 and 1.3066 are the section Qs of a fourth-order Butterworth, giving a 24 dB per
        // octave low cut.
        setHighPass (scratch[(size_t) count++], omega (inputs.lowCutHz), 0.5412);
        setHighPass (scratch[(size_t) count++], omega (inputs.lowCutHz), 1.3066);
    }

    // Bands within 0.01 dB of flat are left out.
    if (std::abs (inputs.gains[0]) >= 0.01f)
        setShelf (scratch[(size_t) count++], omega (100.0), inputs.gains[0], false);

    const double peakDivisor = 2.0 * (double) 0.9f;

    if (std::abs (inputs.gains[1]) >= 0.01f)
        setPeaking (scratch[(size_t) count++], std::min (400.0, 0.45 * fs), inputs.gains[1], peakDivisor, fs);

    if (std::abs (inputs.gains[2]) >= 0.01f)
        setPeaking (scratch[(size_t) count++], std::min (2500.0, 0.45 * fs), inputs.gains[2], peakDivisor, fs);

    if (std::abs (inputs.gains[3]) >= 0.01f)
        setShelf (scratch[(size_t) count++], omega (8000.0), inputs.gains[3], true);

    // Filter history carries over only when the section count is unchanged, so moving a gain keeps
    // each section's state; a different count starts with scratch's state.
    if (count == eqSectionCount && count > 0 && eqDesignValid)
    {
        for (int s = 0; s < count; ++s)
            for (int ch = 0; ch < 2; ++ch)
            {
                scratch[(size_t) s].z1[ch] = eqSections[(size_t) s].z1[ch];
                scratch[(size_t) s].z2[ch] = eqSections[(size_t) s].z2[ch];
            }
    }

    eqSections = scratch;
    eqSectionCount = count;
    eqDesignInputs = inputs;
    eqDesignValid = true;
    eqBypass = count == 0;
}

void OutputChain::processTail (float* left, float* right, int n, const ParameterSnapshot& params,
                               float tapeAmount) noexcept
{
    const float glue = std::clamp (param (params, ParamIndex::masterGlue), 0.0f, 1.0f);
    const float tape = tapeAmount;
    const float tilt = std::clamp (param (params, ParamIndex::masterTilt), 0.0f, 1.0f);
    const float volume = std::clamp (param (params, ParamIndex::masterVolume), 0.0f, 2.0f);
    const double rate = masterRate;

    // The threshold runs from -6 dB at glue 0 to -30 dB at 1, with makeup up to 9 dB; the 0.75
    // exponent gives 4:1 above threshold, so an envelope 6 dB over is cut by 4.5 dB.
    const float threshold = (float) std::pow (10.0, (-24.0 * glue - 6.0) / 20.0);
    const float makeup = (float) std::pow (10.0, 9.0 * glue / 20.0);
    // Attack and release time constants are 10 ms and 150 ms.
    const float attack = (float) std::exp (-100.0 / rate);
    const float release = (float) std::exp (-(1.0 / 0.15) / rate);
    // Drive runs 1..4; dividing by its square root offsets part of the level rise.
    const float drive = 1.0f + 3.0f * tape;
    const float tapeNorm = std::sqrt (drive);
    // Tilt 0.5 is flat, 0 doubles the lows and halves the highs, and 1 does the opposite; the
    // split is a one-pole low-pass at 800 Hz.
    const float lowGain = (float) std::exp2 (1.0 - 2.0 * tilt);
    const float highGain = (float) std::exp2 (2.0 * tilt - 1.0);
    const float tiltStep = (float) (1.0 - std::exp (-twoPi * 800.0 / rate));
    // Volume glides through a one-pole smoother at 20 Hz.
    const float volumeStep = (float) (1.0 - std::exp (-twoPi * 20.0 / rate));
    const bool tiltOn = std::abs (tilt - 0.5f) > 0.001f;

    for (int i = 0; i < n; ++i)
    {
        float l = left[i], r = right[i];

        if (glue > 0.0f)
        {
            const float peak = std::max (std::abs (l), std::abs (r));
            const float c = peak > glueEnvelope ? attack : release;
            glueEnvelope += (1.0f - c) * (peak - glueEnvelope);
            const float gain = glueEnvelope > threshold ? makeup * std::pow (threshold / glueEnvelope, 0.75f)
                                                        : makeup;
            l *= gain;
            r *= gain;
        }

        if (tape > 0.0f)
        {
            l = saturate (l * drive) / tapeNorm * 1.2f;
            r = saturate (r * drive) / tapeNorm * 1.2f;
        }

        if (tiltOn)
        {
            tiltLow[0] += tiltStep * (l - tiltLow[0]);
            l = (l - tiltLow[0]) * highGain + tiltLow[0] * lowGain;
            tiltLow[1] += tiltStep * (r - tiltLow[1]);
            r = (r - tiltLow[1]) * highGain + tiltLow[1] * lowGain;
        }

        volumeSmoothed += (volume - volumeSmoothed) * volumeStep;
        l *= volumeSmoothed;
        r *= volumeSmoothed;

        // Values are linear up to 0.89 and compressed above while staying under 1 in magnitude; an
        // input of 1 gives h = 1 and 0.945.
        auto softClip = [] (float x) noexcept
        {
            const float magnitude = std::abs (x);
            if (magnitude <= 0.89f)
                return x;
            const float h = (magnitude - 0.89f) / 0.11f;
            return std::copysign (0.89f + 0.11f * h / (h + 1.0f), x);
        };

        left[i] = softClip (l);
        right[i] = softClip (r);
    }
}

void OutputChain::process (float* left, float* right, int n, float* const* sendBuses,
                           const ParameterSnapshot& params, const OutputChainInputs& inputs) noexcept
{
    using namespace ParamIndex;

    // CUT and MONO BASS.
    if (std::abs (inputs.cutAmount - cutDesigned) > 0.0001f)
        designCut (inputs.cutAmount);

    const bool monoBass = isOn (params, cutMonoBass);
    // With CUT near zero and MONO BASS off the pass is skipped, so those filter states stay
    // frozen.
    if (inputs.cutAmount > 0.001f || monoBass)
        processCutAndMonoBass (left, right, n, inputs.cutAmount, monoBass);

    // Master inserts.
    const int t1 = choice (params, fx1Type);
    const int t2 = choice (params, fx2Type);
    const bool fx1OnMaster = choice (params, fx1Target) == 0 && t1 > 0;
    const bool fx2OnMaster = choice (params, fx2Target) == 0 && t2 > 0;

    if (n > 0 && (fx1OnMaster || fx2OnMaster))
    {
        const float a1 = param (params, fx1A), b1 = param (params, fx1B), mix1 = param (params, fx1Mix);
        const float a2 = param (params, fx2A), b2 = param (params, fx2B), mix2 = param (params, fx2Mix);

        // Per sample, FX 1 then FX 2 in series.
        for (int i = 0; i < n; ++i)
        {
            if (fx1OnMaster)
                fxSlots[0].process (left[i], right[i], t1, a1, b1, mix1, inputs.samplesPerBeat);
            if (fx2OnMaster)
                fxSlots[1].process (left[i], right[i], t2, a2, b2, mix2, inputs.samplesPerBeat);
        }
    }

    // Dry attenuation under the echo and the reverb.
    const float dry = (1.0f - 0.3f * inputs.echoMix) * (1.0f - 0.4f * inputs.spaceMix);
    // Full echo and reverb mix leave 0.7 × 0.6 = 0.42 of the dry signal; a factor near 1 skips the
    // loop.
    if (dry < 0.9999f)
        for (int i = 0; i < n; ++i)
        {
            left[i] *= dry;
            right[i] *= dry;
        }

    if (inputs.echoMix > 0.0f)
    {
        EchoParams p;
        // The division index is clamped to the table; index 8 gives one beat of delay.
        p.delaySamples = echoDivisionBeats[std::clamp (choice (params, echoDiv), 0, 13)] * inputs.samplesPerBeat;
        p.feedback = param (params, echoFeedback);
        // Tone runs from 500 Hz at 0 to 12 kHz at 1.
        p.toneHz = 500.0f * std::pow (24.0f, param (params, echoTone));
        p.wow = param (params, echoWow);
        p.pingPong = isOn (params, echoPingPong);
        p.mix = inputs.echoMix;
        p.type = choice (params, echoType);
        echo.process (sendBuses[0], sendBuses[1], left, right, n, p);
    }

    const bool freeze = isOn (params, padFreeze);
    // Freeze keeps the reverb running even at zero mix.
    if (inputs.spaceMix > 0.0f || freeze)
    {
        SpaceParams p;
        p.size = inputs.spaceSize;
        p.decay = inputs.spaceDecay;
        p.damp = param (params, spaceDamp);
        p.preDelayMs = param (params, spacePre);
        p.freeze = freeze;
        p.mix = inputs.spaceMix;
        p.type = choice (params, spaceType);
        space.process (sendBuses[2], sendBuses[3], left, right, n, p);
    }

    // SEND 1 and SEND 2 returns.
    auto sendReturn = [&] (FxSlot& slot, int typeIndex, int a, int b, int returnIndex, int firstBus)
    {
        // Each send bus is processed in place fully wet and added scaled by its return; SEND 1
        // uses buses 4/5 and SEND 2 uses 6/7, after echo on 0/1 and reverb on 2/3.
        const int type = choice (params, typeIndex);
        const float amount = param (params, returnIndex);
        if (n <= 0 || type <= 0 || amount <= 0.0f)
            return;

        float* busLeft = sendBuses[firstBus];
        float* busRight = sendBuses[firstBus + 1];
        const float knobA = param (params, a), knobB = param (params, b);

        for (int i = 0; i < n; ++i)
        {
            slot.process (busLeft[i], busRight[i], type, knobA, knobB, 1.0f, inputs.samplesPerBeat);
            left[i] += busLeft[i] * amount;
            right[i] += busRight[i] * amount;
        }
    };

    sendReturn (fxSlots[2], send1Type, send1A, send1B, send1Return, 4);
    sendReturn (fxSlots[3], send2Type, send2A, send2B, send2Return, 6);

    // EQ with its low cut.
    EqDesignInputs eq;
    eq.gains[0] = param (params, eqLow);
    eq.gains[1] = param (params, eqLowMid);
    eq.gains[2] = param (params, eqHighMid);
    eq.gains[3] = param (params, eqHigh);
    eq.lowCutHz = param (params, eqLowCut);
    // The low cut counts as on only above 21 Hz.
    eq.lowCutOn = eq.lowCutHz > 21.0f;

    if (! eqDesignValid || ! (eq == eqDesignInputs))
        designEq (eq);

    // Sections run in series per sample, with channel 0 state for left and 1 for right.
    if (n > 0 && ! eqBypass)
        for (int i = 0; i < n; ++i)
            for (int s = 0; s < eqSectionCount; ++s)
            {
                auto& section = eqSections[(size_t) s];
                left[i] = (float) section.process (left[i], 0);
                right[i] = (float) section.process (right[i], 1);
            }

    // The tail comes after the limiter, so makeup and volume up to 2 can exceed the ceiling; the
    // soft clip keeps the final output under 1.
    for (int i = 0; i < n; ++i)
        limiter.process (left[i], right[i]);

    if (n > 0)
        processTail (left, right, n, params, inputs.tapeAmount);
}

void OutputChain::writeScope (const float* left, const float* right, int n,
                              float* ring, std::atomic<int>& writeIndex) noexcept
{
    // One load and one store per call; ring positions wrap at scopeSize while the published index
    // wraps at scopeIndexWrap.
    const int w = writeIndex.load();

    for (int i = 0; i < n; ++i)
        ring[(w + i) % scopeSize] = (left[i] + right[i]) * 0.5f;

    writeIndex.store ((w + n) % scopeIndexWrap);
}
