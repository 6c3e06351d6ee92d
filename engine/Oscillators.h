#pragma once

#include "engine/DspCommon.h"
#include "processor/ParameterTable.h"

#include <algorithm>
#include <cmath>

#include <cstdint>

namespace juce { class Random; }

// Oscillators of a voice: two morphing oscillators (sine, triangle, saw,
// square) whose jumps are corrected with band-limited steps, a SUPER stack of
// seven detuned saws per oscillator, and the per-sample wiring of the pair
// (FM in both directions, self-feedback, hard sync of B to A). Single
// precision; nothing here allocates.

struct ShapeWeights
{
    float sine = 0.0f, triangle = 0.0f, saw = 0.0f, square = 0.0f;
};

// Shape 0 is a sine, 1/3 a triangle, 2/3 a saw, 1 a square; values between
// blend the two neighbours.
ShapeWeights shapeWeights (float shape) noexcept;

// Two-sample polynomial step residual of a saw at phase p with increment dt;
// a band-limited saw is 2p - 1 - shortStepResidual (p, dt).
inline float shortStepResidual (float p, float dt) noexcept
{
    if (p < dt)
    {
        const float t = p / dt;
        return 2.0f * t - t * t - 1.0f;
    }

    if (p > 1.0f - dt)
    {
        const float t = (p - 1.0f) / dt;
        return t * t + 2.0f * t + 1.0f;
    }

    return 0.0f;
}

struct Oscillator
{
    float phase = 0.0f;          // running phase, cycles 0..1, without the offset
    float outputPhase = 0.0f;    // read phase of the last sample (phase + offset, wrapped)
    float lastValue = 0.0f;      // uncorrected value of the last sample (feeds FM and feedback)
    float sineWeight = 0.0f, triangleWeight = 0.0f, sawWeight = 0.0f, squareWeight = 0.0f;
    float pulseWidth = 0.5f;     // 0.03..0.97
    float corrections[8] {};     // correction ring; the output is 4 samples late
    uint32_t ringIndex = 0;
    bool wrapped = false;        // the running phase wrapped in the last sample
    float wrapFraction = 0.0f;   // samples from that wrap to the end of the sample, 1e-6..1

    void setShape (const ShapeWeights& w) noexcept
    {
        sineWeight = w.sine;
        triangleWeight = w.triangle;
        sawWeight = w.saw;
        squareWeight = w.square;
    }

    // A fresh start: ring, index and wrap state cleared, both phases at startPhase.
    void restart (float startPhase) noexcept;

    // One sample. phaseOffset in cycles (FM and feedback); syncFraction in
    // (0, 1] resets the phase that many samples before the end of this sample,
    // 0 or below (callers pass -1) means no sync. Returns the corrected value
    // of the sample four samples back.
    float process (float increment, float phaseOffset, float syncFraction) noexcept;

    // n calls of process (increment, 0, -1), the outputs written to out, with
    // the running values kept in locals. Returns the uncorrected value of the
    // sample before the last (lastValue holds the last one).
    float processRun (float increment, float* out, int n) noexcept;

    // Spreads a step of the given height, timeSince samples (0..1) before the
    // end of the current sample, over the eight ring slots.
    void addBlep (float height, float timeSince) noexcept;

    float naiveValue (float p) const noexcept;

private:
    void addCrossingSteps (float from, float advance, float end, float scale) noexcept;

    // The phase advance of a sample in which B is reset by A's wrap.
    void advanceSynced (float increment, float phaseOffset, float syncFraction) noexcept;
};

// Seven sounding saws (six side lanes, asymmetric about the centre, and the
// centre) in two banks of four lanes; the eighth lane runs silently.
struct SuperStack
{
    float phases[8] {};
    float increments[8] {};
    float reciprocals[8] {};
    float weights[8] {};
    float ratios[8] {};
    float cachedDetune = -1.0e30f;   // invalid until the first configure
    float cachedMix = -1.0e30f;
    float cachedIncrement = -1.0f;

    // Detune 0..1 and mix 0..1, once per control block while SUPER is on.
    void configure (float detune, float mix) noexcept;

    // One sample at the oscillator increment (no four-sample delay).
    float process (float increment) noexcept;
};

// The oscillator part of a voice. The values marked "per block" are set once
// per control block by updateOscillatorControls (and the increments by the
// voice's pitch update); the rest is running state.
struct OscillatorPair
{
    Oscillator oscA, oscB;
    SuperStack superStackA, superStackB;
    float incrementA = 0.0f, incrementB = 0.0f, incrementSub = 0.0f;   // per block, 0..0.45
    float levelA = 0.0f, levelB = 0.0f;                                 // per block
    float fmAtoB = 0.0f, fmBtoA = 0.0f;                                 // per block
    float feedbackA = 0.0f, feedbackB = 0.0f;                           // per block
    bool runA = false, runB = false;                                    // per block
    bool superA = false, superB = false;                                // per block
    bool syncOn = false;                                                // per block
    float lastA = 0.0f, prevA = 0.0f, lastB = 0.0f, prevB = 0.0f;       // naive history
};

// The modulation-matrix sums that the oscillator controls read.
struct OscillatorModulation
{
    float aShape = 0.0f;    // "A SHAPE"
    float bShape = 0.0f;    // "B SHAPE"
    float pulseWidth = 0.0f; // "PW"
    float fm = 0.0f;        // "FM" (A>B)
    float bLevel = 0.0f;    // "B LEVEL"
    float detune = 0.0f;    // "DETUNE"
    float fmBtoA = 0.0f;    // "FM B>A"
    float feedback = 0.0f;  // "FEEDBACK"
};

// Once per control block: shapes, pulse widths, FM and feedback amounts,
// levels, the SUPER, sync and run switches, and the SUPER stacks (configured
// only while their switch is on). evolve is the EVOLVE depth 0..1, drift the
// voice's 0.071 Hz drift value, superMixA/B the SUPER mixes after WIDTH.
void updateOscillatorControls (OscillatorPair& pair, const ParameterSnapshot& params,
                               const OscillatorModulation& mod, float evolve, float drift,
                               float superMixA, float superMixB) noexcept;

// A voice starting from silence: oscillator A, oscillator B, then the eight
// lanes of stack A and the eight of stack B get random phases from
// successive nextFloat draws of the voice's generator, in that order.
void startOscillatorsFresh (OscillatorPair& pair, juce::Random& random) noexcept;

struct OscillatorOutput
{
    float layerA = 0.0f, layerB = 0.0f;
};

// One sample of both oscillators: layer A and layer B contributions.
OscillatorOutput renderOscillatorPair (OscillatorPair& pair) noexcept;

//==============================================================================
// The per-sample functions, defined here so the voice loop can inline them.

namespace oscillatorDetail
{
    constexpr float twoPi = 6.2831853071795864f;

    inline float clampStepTime (float t) noexcept { return t < 1.0e-6f ? 1.0e-6f : (t > 1.0f ? 1.0f : t); }
}

inline float Oscillator::naiveValue (float p) const noexcept
{
    float v = 0.0f;

    if (sineWeight > 0.0f)
        v += sineWeight * std::sin (oscillatorDetail::twoPi * p);

    if (triangleWeight > 0.0f)
        v += triangleWeight * (p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p);

    if (sawWeight > 0.0f)
        v += sawWeight * (2.0f * p - 1.0f);

    if (squareWeight > 0.0f)
        v += squareWeight * (p < pulseWidth ? 1.0f : -1.0f);

    return v;
}

inline // Steps met while the read phase moves from `from` by `advance` (> 0); a
// crossing at c lies end - (c - from) / advance * scale samples before the
// end of the sample.
void Oscillator::addCrossingSteps (float from, float advance, float end, float scale) noexcept
{
    const float to = from + advance;

    if (to >= 1.0f)
        addBlep (2.0f * squareWeight - 2.0f * sawWeight,
                 oscillatorDetail::clampStepTime (end - (1.0f - from) / advance * scale));

    if (squareWeight > 0.0f)
    {
        float crossing;

        if (from < pulseWidth && to >= pulseWidth)
            crossing = pulseWidth;
        else if (to >= pulseWidth + 1.0f)
            crossing = pulseWidth + 1.0f;
        else
            return;

        addBlep (-2.0f * squareWeight, oscillatorDetail::clampStepTime (end - (crossing - from) / advance * scale));
    }
}

inline float Oscillator::process (float increment, float phaseOffset, float syncFraction) noexcept
{
    wrapped = false;

    if (syncFraction <= 0.0f)
    {
        phase += increment;

        if (phase >= 1.0f)
        {
            phase -= 1.0f;
            wrapped = true;
            wrapFraction = increment > 0.0f ? oscillatorDetail::clampStepTime (phase / increment) : 1.0f;
        }

        // The running phase lies in [0, 1): without an offset it is its own
        // fractional part.
        const float target = phaseOffset == 0.0f && phase > 0.0f && phase < 1.0f ? phase : frac (phase + phaseOffset);
        float delta = target - outputPhase;

        if (delta < -0.5f)
            delta += 1.0f;
        else if (delta > 0.5f)
            delta -= 1.0f;

        // A read phase that stands still or moves backwards adds no correction.
        if (delta > 1.0e-7f)
            addCrossingSteps (outputPhase, delta, 1.0f, 1.0f);

        outputPhase = target;
    }
    else
    {
        advanceSynced (increment, phaseOffset, syncFraction);
        outputPhase = frac (phase + phaseOffset);
    }

    lastValue = naiveValue (outputPhase);
    const uint32_t slot = ringIndex & 7u;
    corrections[slot] += lastValue;
    const float out = corrections[slot ^ 4u];
    corrections[slot ^ 4u] = 0.0f;
    ++ringIndex;
    return out;
}

inline float SuperStack::process (float increment) noexcept
{
    if (increment != cachedIncrement)
    {
        cachedIncrement = increment;

        for (int i = 0; i < 8; ++i)
        {
            increments[i] = std::min (ratios[i] * increment, 0.45f);
            reciprocals[i] = 1.0f / std::max (increments[i], 1.0e-9f);
        }
    }

    float sum = 0.0f;

    for (int i = 0; i < 8; ++i)
    {
        float p = phases[i] + increments[i];

        if (p >= 1.0f)
            p -= 1.0f;

        phases[i] = p;
        const float dt = increments[i];
        float saw = 2.0f * p - 1.0f;

        if (p < dt)
        {
            const float t = p * reciprocals[i];
            saw -= 2.0f * t - t * t - 1.0f;
        }
        else if (p > 1.0f - dt)
        {
            const float t = (p - 1.0f) * reciprocals[i];
            saw -= t * t + 2.0f * t + 1.0f;
        }

        sum += weights[i] * saw;
    }

    return sum;
}

inline float Oscillator::processRun (float increment, float* out, int n) noexcept
{
    const float sine = sineWeight, triangle = triangleWeight, saw = sawWeight, square = squareWeight;
    const float width = pulseWidth;
    float p = phase, readPhase = outputPhase, last = lastValue, beforeLast = lastValue;
    bool didWrap = wrapped;
    float fraction = wrapFraction;

    for (int i = 0; i < n; ++i)
    {
        didWrap = false;
        p += increment;

        if (p >= 1.0f)
        {
            p -= 1.0f;
            didWrap = true;
            fraction = increment > 0.0f ? oscillatorDetail::clampStepTime (p / increment) : 1.0f;
        }

        // The offset is zero: inside (0, 1) the running phase is its own
        // fractional part.
        const float target = p > 0.0f && p < 1.0f ? p : frac (p + 0.0f);
        float delta = target - readPhase;

        if (delta < -0.5f)
            delta += 1.0f;
        else if (delta > 0.5f)
            delta -= 1.0f;

        if (delta > 1.0e-7f)
        {
            // The steps of addCrossingSteps (readPhase, delta, 1, 1).
            const float to = readPhase + delta;

            if (to >= 1.0f)
                addBlep (2.0f * square - 2.0f * saw,
                         oscillatorDetail::clampStepTime (1.0f - (1.0f - readPhase) / delta * 1.0f));

            if (square > 0.0f)
            {
                float crossing = -1.0f;

                if (readPhase < width && to >= width)
                    crossing = width;
                else if (to >= width + 1.0f)
                    crossing = width + 1.0f;

                if (crossing >= 0.0f)
                    addBlep (-2.0f * square, oscillatorDetail::clampStepTime (1.0f - (crossing - readPhase) / delta * 1.0f));
            }
        }

        readPhase = target;

        float value = 0.0f;

        if (sine > 0.0f)
            value += sine * std::sin (oscillatorDetail::twoPi * readPhase);

        if (triangle > 0.0f)
            value += triangle * (readPhase < 0.5f ? 4.0f * readPhase - 1.0f : 3.0f - 4.0f * readPhase);

        if (saw > 0.0f)
            value += saw * (2.0f * readPhase - 1.0f);

        if (square > 0.0f)
            value += square * (readPhase < width ? 1.0f : -1.0f);

        beforeLast = last;
        last = value;
        const uint32_t slot = ringIndex & 7u;
        corrections[slot] += value;
        out[i] = corrections[slot ^ 4u];
        corrections[slot ^ 4u] = 0.0f;
        ++ringIndex;
    }

    phase = p;
    outputPhase = readPhase;
    lastValue = last;
    wrapped = didWrap;
    wrapFraction = fraction;
    return beforeLast;
}

// n samples of a pair in which only oscillator A runs, without FM, feedback
// or SUPER, and layer B is silent: the layer A outputs go to outA.
inline void renderPlainOscillatorRun (OscillatorPair& v, float* outA, int n) noexcept
{
    if (n <= 0)
        return;

    const float beforeLast = v.oscA.processRun (v.incrementA, outA, n);
    v.prevA = n >= 2 ? beforeLast : v.lastA;
    v.lastA = v.oscA.lastValue;

    const float level = v.levelA;

    for (int i = 0; i < n; ++i)
        outA[i] = level > 0.0f ? level * outA[i] : 0.0f;
}

// Whether renderPlainOscillatorRun gives the same samples as renderOscillatorPair.
inline bool isPlainOscillatorPair (const OscillatorPair& v) noexcept
{
    // With finite history values the zero FM and feedback amounts give a
    // phase offset of exactly zero.
    return v.runA && ! v.runB && ! v.superA && ! (v.levelB > 0.0f)
        && v.fmBtoA == 0.0f && v.feedbackA == 0.0f
        && std::abs (v.lastB) < 1.0e30f && std::abs (v.lastA) < 1.0e30f && std::abs (v.prevA) < 1.0e30f;
}

inline OscillatorOutput renderOscillatorPair (OscillatorPair& v) noexcept
{
    float outA = 0.0f, eA = 0.0f, syncFraction = -1.0f;

    if (v.runA)
    {
        outA = v.oscA.process (v.incrementA, v.fmBtoA * v.lastB + v.feedbackA * 0.5f * (v.lastA + v.prevA), -1.0f);
        eA = v.oscA.lastValue;

        if (v.syncOn && v.oscA.wrapped)
            syncFraction = v.oscA.wrapFraction;
    }

    float outB = 0.0f;

    if (v.runB)
    {
        outB = v.oscB.process (v.incrementB, v.fmAtoB * eA + v.feedbackB * 0.5f * (v.lastB + v.prevB), syncFraction);
        v.prevB = v.lastB;
        v.lastB = v.oscB.lastValue;
    }

    v.prevA = v.lastA;
    v.lastA = eA;

    OscillatorOutput out;

    if (v.levelA > 0.0f)
        out.layerA = v.levelA * (v.superA ? v.superStackA.process (v.incrementA) : outA);

    if (v.levelB > 0.0f)
        out.layerB = v.levelB * (v.superB ? v.superStackB.process (v.incrementB) : outB);

    return out;
}
