/*
 * Computes the per-block oscillator controls and the out-of-line oscillator steps. These are the
 * shape crossfade weights, band-limited steps spread into an eight-slot correction ring, the
 * hard-sync phase split, the SUPER stack detune and level setup, and random start phases.
 * updateOscillatorControls reads the parameter snapshot plus modulation sums and writes amounts,
 * levels and run switches into an OscillatorPair, which the header's per-sample renderer then
 * consumes. Each SUPER stack is configured only while its switch is on, so a stack keeps its
 * previous design while off.
 */
#include "engine/Oscillators.h"

#include "engine/BlepTable.h"
#include "engine/DspCommon.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
    inline float clampUnit (float x) noexcept { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
}

ShapeWeights shapeWeights (float shape) noexcept
{
    // s spans 0..3 and n is capped at 2, so shape 1 gives n = 2, x = 1 and a pure square; shape
    // 0.5 gives s = 1.5, n = 1, x = 0.5, half triangle and half saw.
    const float s = 3.0f * clampUnit (shape);
    const int n = std::min ((int) s, 2);
    const float x = s - (float) n;
    ShapeWeights w;

    if (n == 0)
    {
        w.sine = 1.0f - x;
        w.triangle = x;
    }
    else if (n == 1)
    {
        w.triangle = 1.0f - x;
        w.saw = x;
    }
    else
    {
        w.saw = 1.0f - x;
        w.square = x;
    }

    return w;
}

//==============================================================================
void Oscillator::restart (float startPhase) noexcept
{
    phase = startPhase;
    outputPhase = startPhase;

    for (auto& c : corrections)
        c = 0.0f;

    ringIndex = 0;
    wrapped = false;
    wrapFraction = 0.0f;
}

void Oscillator::addBlep (float height, float timeSince) noexcept
{
    // A zero step skips the eight table lookups.
    if (height == 0.0f)
        return;

    const auto& table = blepTable();
    const uint32_t slot = ringIndex;

    // k runs -4..3 around the current slot; the unsigned wrap of negative k followed by the mask
    // keeps every index inside the eight slots.
    for (int k = -4; k < 4; ++k)
        corrections[(slot + (uint32_t) k) & 7u] += height * blepResidual (table, timeSince + (float) k);
}

void Oscillator::advanceSynced (float increment, float phaseOffset, float syncFraction) noexcept
{
    // after is the part of the sample following the reset, before the part preceding it; with
    // syncFraction 0.25 the phase first advances 0.75 of the increment, then jumps, then advances
    // the last 0.25.
    const float after = std::min (syncFraction, 1.0f);
    const float before = 1.0f - after;

    const float advance = increment * before;

    if (advance > 0.0f)
        addCrossingSteps (outputPhase, advance, 1.0f, before);

    // The sync discontinuity is the difference between the value reached just before the reset and
    // the value at the restart phase.
    const float justBefore = naiveValue (frac (outputPhase + advance));
    const float restart = frac (phaseOffset);
    const float justAfter = naiveValue (restart);
    addBlep (justAfter - justBefore, after);

    const float advanceAfter = increment * after;

    // Passing after as both end and scale times the crossings inside the final after samples.
    if (advanceAfter > 0.0f)
        addCrossingSteps (restart, advanceAfter, after, after);

    // The running phase restarts at 0 at the reset; a synced oscillator
    // never reports a wrap, so it can never act as a sync master.
    phase = advanceAfter;
}

//==============================================================================
void SuperStack::configure (float detune, float mix) noexcept
{
    // Identical inputs skip the work; the large negative cached defaults make the first call
    // always compute.
    if (detune == cachedDetune && mix == cachedMix)
        return;

    cachedDetune = detune;
    cachedMix = mix;

    const float x = std::max (detune, 0.0f);
    // d sets the outer lanes' spread in semitones through exp2 (spread * d / 12): detune 0.5 gives
    // 0.125 + 0.1125 + 0.02 = 0.2575, detune 1 gives 1.17.
    const float d = 0.25f * x + 0.9f * (x * x * x) + 0.02f;
    static constexpr float spread[8] { -1.0f, -0.62f, -0.31f, 0.0f, 0.29f, 0.6f, 1.0f, 0.0f };

    // The zero entries, centre lane 3 and silent lane 7, get a ratio of exactly 1.
    for (int i = 0; i < 8; ++i)
        ratios[i] = spread[i] == 0.0f ? 1.0f : std::exp2 (spread[i] * d / 12.0f);

    const float m = clampUnit (mix);
    const float side = 0.62f * m + 0.1f;
    const float centre = 1.0f - 0.55f * m;
    // norm makes the root of the summed squared weights of the centre and six side lanes equal
    // 1.3; at mix 0, side 0.1 and centre 1 give norm about 1.263.
    const float norm = 1.3f / std::sqrt (centre * centre + 6.0f * (side * side));

    for (int i = 0; i < 8; ++i)
        weights[i] = side * norm;

    weights[3] = centre * norm;
    // Lane 7 was given the side weight by the loop above and is silenced here.
    weights[7] = 0.0f;
    // -1 never matches a real increment, so the next SuperStack::process rebuilds increments with
    // the new ratios.
    cachedIncrement = -1.0f;
}

//==============================================================================
void updateOscillatorControls (OscillatorPair& pair, const ParameterSnapshot& params,
                               const OscillatorModulation& mod, float evolve, float drift,
                               float superMixA, float superMixB) noexcept
{
    auto param = [&params] (int index) { return params[(size_t) index]; };
    const float evolveDrift = evolve * drift;
    const float pulseDrift = 0.15f * evolve * drift;

    // The evolve and drift product pushes A's and B's shapes in opposite directions.
    pair.oscA.setShape (shapeWeights (param (ParamIndex::oscAShape) + mod.aShape + 0.25f * evolveDrift));
    pair.oscB.setShape (shapeWeights (param (ParamIndex::oscBShape) + mod.bShape - 0.25f * evolveDrift));

    pair.oscA.pulseWidth = juce::jlimit (0.03f, 0.97f, param (ParamIndex::oscAPw) + 0.45f * mod.pulseWidth + pulseDrift);
    pair.oscB.pulseWidth = juce::jlimit (0.03f, 0.97f, param (ParamIndex::oscBPw) + 0.45f * mod.pulseWidth - pulseDrift);

    const float fmA = clampUnit (param (ParamIndex::oscBFm) + mod.fm);
    const float fmB = clampUnit (param (ParamIndex::fmBA) + mod.fmBtoA);
    // FM amounts follow a squared curve, reaching 1.5 at full setting.
    pair.fmAtoB = 1.5f * (fmA * fmA);
    pair.fmBtoA = 1.5f * (fmB * fmB);
    pair.feedbackA = 0.35f * clampUnit (param (ParamIndex::fmFeedbackA) + mod.feedback);
    pair.feedbackB = 0.35f * clampUnit (param (ParamIndex::fmFeedbackB) + mod.feedback);

    pair.levelA = param (ParamIndex::oscAOn) >= 0.5f ? param (ParamIndex::oscALevel) : 0.0f;

    if (param (ParamIndex::oscBOn) >= 0.5f)
    {
        const float x = param (ParamIndex::oscBLevel) + mod.bLevel;
        // Only B's level takes modulation, clamped to 0..1 afterwards.
        pair.levelB = x < 0.0f ? 0.0f : std::min (x, 1.0f);
    }
    else
    {
        pair.levelB = 0.0f;
    }

    pair.superA = param (ParamIndex::oscASuper) >= 0.5f;
    pair.superB = param (ParamIndex::oscBSuper) >= 0.5f;
    pair.syncOn = param (ParamIndex::oscBSync) >= 0.5f;
    // B runs when it is heard as a plain oscillator or modulates A; A also runs when a running B
    // needs it for sync or FM, or for A's own feedback.
    pair.runB = (pair.levelB > 0.0f && ! pair.superB) || pair.fmBtoA > 0.0f;
    pair.runA = (pair.levelA > 0.0f && ! pair.superA)
             || (pair.runB && (pair.syncOn || pair.fmAtoB > 0.0f))
             || pair.feedbackA > 0.0f;

    if (pair.superA)
        pair.superStackA.configure (clampUnit (param (ParamIndex::oscADetune) + mod.detune), superMixA);

    if (pair.superB)
        pair.superStackB.configure (clampUnit (param (ParamIndex::oscBDetune) + mod.detune), superMixB);
}

void startOscillatorsFresh (OscillatorPair& pair, juce::Random& random) noexcept
{
    // The draw order is fixed, so the same generator state always yields the same phases.
    pair.oscA.restart (random.nextFloat());
    pair.oscB.restart (random.nextFloat());

    for (auto& p : pair.superStackA.phases)
        p = random.nextFloat();

    for (auto& p : pair.superStackB.phases)
        p = random.nextFloat();
}
