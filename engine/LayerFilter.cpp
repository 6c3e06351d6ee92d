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
    ladderFeedback = 3.98f * r * r * (3.0f - 2.0f * r);
    ladderInputGain = 1.0f + ladderFeedback;

    const float q = 0.707f * std::pow (14.144271f, r);
    svfDamping = 1.0f / std::max (q, 0.1f);

    hpDamping1 = 1.8477458f;
    hpDamping2 = 0.76534516f * (1.0f - 0.93f * r);
    dirty = true;
}

void LayerFilter::setWarpedCutoff (float g) noexcept
{
    if (g == lastWarp && ! dirty)
        return;

    lastWarp = g;
    dirty = false;

    ladderG = g / (1.0f + g);
    ladderBeta = 1.0f / (1.0f + g);

    const float k1 = mode == highPass24 ? hpDamping1 : svfDamping;
    svfA1 = 1.0f / (1.0f + g * (g + k1));
    svfA2 = g * svfA1;
    svfA3 = g * svfA2;

    const float k2 = hpDamping2;
    svf2A1 = 1.0f / (1.0f + g * (g + k2));
    svf2A2 = g * svf2A1;
    svf2A3 = g * svf2A2;
}

namespace
{
    // One trapezoidal state-variable step; returns band and low, updates ic1, ic2.
    inline void svfStep (float x, float a1, float a2, float a3, float* state,
                         float saturation, float& band, float& low) noexcept
    {
        const float ic1 = state[0];
        const float ic2 = state[1];
        const float e = x - ic2;
        band = a1 * ic1 + a2 * e;

        if (saturation > 0.0f)
            band = saturate (band * saturation) / saturation;

        low = ic2 + a2 * ic1 + a3 * e;
        state[0] = 2.0f * band - ic1;
        state[1] = 2.0f * low - ic2;
    }
}

float LayerFilter::process (float x) noexcept
{
    if (mode == lowPass24)
    {
        const float G = ladderG;
        const float k = ladderFeedback;
        float* s = ladderState;
        const float G2 = G * G;
        const float G3 = G2 * G;
        const float S = ladderBeta * (G3 * s[0] + G2 * s[1] + G * s[2] + s[3]);
        float y = (x * driveGain * ladderInputGain - k * S) / (1.0f + k * G3 * G);
        y = saturate (y);

        for (int i = 0; i < 4; ++i)
        {
            const float w = (y - s[i]) * G;
            y = s[i] + w;
            s[i] = y + w;
        }

        if (driveGain > 1.0f)
            y *= driveMakeup * 1.15f;

        return y;
    }

    if (driveGain > 1.0f)
        x = (saturate (x * driveGain + driveBias) - driveOffset) * driveMakeup;

    float band = 0.0f, low = 0.0f;

    if (mode == highPass24)
    {
        svfStep (x, svfA1, svfA2, svfA3, svfState, 0.0f, band, low);
        const float h = x - hpDamping1 * band - low;
        float band2 = 0.0f, low2 = 0.0f;
        svfStep (h, svf2A1, svf2A2, svf2A3, svf2State, bandSaturation, band2, low2);
        return h - hpDamping2 * band2 - low2;
    }

    svfStep (x, svfA1, svfA2, svfA3, svfState, bandSaturation, band, low);

    if (mode == lowPass12)
        return low;

    if (mode == bandPass12)
        return band;

    return x - svfDamping * band - low;
}

void LayerFilter::resetState() noexcept
{
    svfState[0] = svfState[1] = 0.0f;
    svf2State[0] = svf2State[1] = 0.0f;

    for (auto& s : ladderState)
        s = 0.0f;
}
