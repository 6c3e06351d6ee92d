/*
 * Computes the control-rate part of LayerFilter; configure marks the cutoff coefficients dirty so
 * the next setWarpedCutoff remakes them.
 */
#include "engine/LayerFilter.h"

#include "engine/DspCommon.h"

#include <algorithm>
#include <cmath>

void LayerFilter::configure (int newMode, float resonance, float drive) noexcept
{
    if (newMode != mode)
    {
        mode = newMode;
        dirty = true;
    }

    // Unchanged resonance and drive skip the coefficient work; a mode change alone still sets
    // dirty.
    if (resonance == lastResonance && drive == lastDrive)
        return;

    lastResonance = resonance;
    lastDrive = drive;

    driveGain = 1.0f;
    driveBias = 0.0f;
    driveOffset = 0.0f;
    driveMakeup = 1.0f;
    bandSaturation = 0.0f;

    if (drive > 0.0f)
    {
        driveGain = std::exp2 (4.0f * drive);
        driveBias = 0.18f * drive;
        driveOffset = saturate (std::min (3.0f, driveBias));
        driveMakeup = std::pow (driveGain, -0.42f);
        bandSaturation = 1.4f * drive + 0.35f;
    }

    const float r = resonance;
    // This is a smoothstep on resonance: 0.5 gives 3.98 * 0.25 * 2 = 1.99, and 1 gives 3.98.
    ladderFeedback = 3.98f * (r * r) * (3.0f - 2.0f * r);
    ladderInputGain = 1.0f + ladderFeedback;
    updateLadderTerms();

    // Q runs from 0.707 at resonance 0 to about 10 at resonance 1.
    const float q = 0.707f * std::pow (14.144271f, r);
    svfDamping = 1.0f / std::max (q, 0.1f);

    hpDamping1 = 1.8477458f;
    hpDamping2 = 0.76534516f * (1.0f - 0.93f * r);
    dirty = true;
}

void LayerFilter::resetState() noexcept
{
    svfState[0] = svfState[1] = 0.0f;
    svf2State[0] = svf2State[1] = 0.0f;

    for (auto& s : ladderState)
        s = 0.0f;
}
