#pragma once

// The per-layer filter: a 4-pole zero-delay-feedback ladder ("LP 24"),
// trapezoidal state-variable sections ("LP 12", "BP 12", "HP 12") and two
// cascaded sections ("HP 24"), with a saturating drive stage. Settings come
// at control rate (configure), the warped cutoff every few samples
// (setWarpedCutoff); coefficients are remade only when one of them changed.
// Single precision, no allocation.

#include "engine/DspCommon.h"

struct LayerFilter
{
    enum Mode : int
    {
        lowPass24 = 0,
        lowPass12 = 1,
        bandPass12 = 2,
        highPass12 = 3,
        highPass24 = 4
    };

    int mode = lowPass24;
    float lastResonance = -1.0f, lastDrive = -1.0f;
    float lastWarp = -1.0f;
    bool dirty = true;
    float driveGain = 1.0f;
    float driveBias = 0.0f;
    float driveOffset = 0.0f;
    float driveMakeup = 1.0f;
    float bandSaturation = 0.0f;
    float ladderFeedback = 0.0f;
    float ladderInputGain = 1.0f;
    float svfDamping = 1.414f;
    float hpDamping1 = 1.0f;
    float hpDamping2 = 1.0f;
    float ladderG = 0.0f;
    float ladderBeta = 1.0f;
    // Powers of ladderG and the feedback loop's denominator, remade with
    // ladderG or ladderFeedback.
    float ladderG2 = 0.0f, ladderG3 = 0.0f;
    float ladderDenominator = 1.0f;
    float svfA1 = 0.0f, svfA2 = 0.0f, svfA3 = 0.0f;
    float svf2A1 = 0.0f, svf2A2 = 0.0f, svf2A3 = 0.0f;
    float svfState[2] {};
    float svf2State[2] {};
    float ladderState[4] {};

    // Type 0..4, resonance and drive 0..1 (the caller clamps them).
    void configure (int newMode, float resonance, float drive) noexcept;

    // g = tan (pi f / sampleRate) for the cutoff f.
    void setWarpedCutoff (float g) noexcept;

    float process (float x) noexcept;

    // n calls of process, in place; the ladder keeps its state in locals.
    void processRun (float* x, int n) noexcept;

    // Clears the eight state values (a voice starting from silence).
    void resetState() noexcept;

private:
    void updateLadderTerms() noexcept
    {
        ladderG2 = ladderG * ladderG;
        ladderG3 = ladderG2 * ladderG;
        ladderDenominator = 1.0f + ladderFeedback * ladderG3 * ladderG;
    }
};

inline void LayerFilter::setWarpedCutoff (float g) noexcept
{
    if (g == lastWarp && ! dirty)
        return;

    lastWarp = g;
    dirty = false;

    ladderG = g / (1.0f + g);
    ladderBeta = 1.0f / (1.0f + g);
    updateLadderTerms();

    const float k1 = mode == highPass24 ? hpDamping1 : svfDamping;
    svfA1 = 1.0f / (1.0f + g * (g + k1));
    svfA2 = g * svfA1;
    svfA3 = g * svfA2;

    const float k2 = hpDamping2;
    svf2A1 = 1.0f / (1.0f + g * (g + k2));
    svf2A2 = g * svf2A1;
    svf2A3 = g * svf2A2;
}

namespace layerFilterDetail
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

inline float LayerFilter::process (float x) noexcept
{
    if (mode == lowPass24)
    {
        const float G = ladderG;
        const float k = ladderFeedback;
        float* s = ladderState;
        const float G2 = ladderG2;
        const float G3 = ladderG3;
        const float S = ladderBeta * (G3 * s[0] + G2 * s[1] + G * s[2] + s[3]);
        float y = (x * driveGain * ladderInputGain - k * S) / ladderDenominator;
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
        layerFilterDetail::svfStep (x, svfA1, svfA2, svfA3, svfState, 0.0f, band, low);
        const float h = x - hpDamping1 * band - low;
        float band2 = 0.0f, low2 = 0.0f;
        layerFilterDetail::svfStep (h, svf2A1, svf2A2, svf2A3, svf2State, bandSaturation, band2, low2);
        return h - hpDamping2 * band2 - low2;
    }

    layerFilterDetail::svfStep (x, svfA1, svfA2, svfA3, svfState, bandSaturation, band, low);

    if (mode == lowPass12)
        return low;

    if (mode == bandPass12)
        return band;

    return x - svfDamping * band - low;
}

inline void LayerFilter::processRun (float* x, int n) noexcept
{
    if (mode != lowPass24)
    {
        for (int i = 0; i < n; ++i)
            x[i] = process (x[i]);

        return;
    }

    const float G = ladderG, G2 = ladderG2, G3 = ladderG3;
    const float k = ladderFeedback;
    const float beta = ladderBeta;
    const float denominator = ladderDenominator;
    const float gain = driveGain, inputGain = ladderInputGain;
    const bool makeUp = driveGain > 1.0f;
    const float makeUpGain = driveMakeup;
    float s0 = ladderState[0], s1 = ladderState[1], s2 = ladderState[2], s3 = ladderState[3];

    for (int i = 0; i < n; ++i)
    {
        const float S = beta * (G3 * s0 + G2 * s1 + G * s2 + s3);
        float y = (x[i] * gain * inputGain - k * S) / denominator;
        y = saturate (y);

        float w = (y - s0) * G;
        y = s0 + w;
        s0 = y + w;
        w = (y - s1) * G;
        y = s1 + w;
        s1 = y + w;
        w = (y - s2) * G;
        y = s2 + w;
        s2 = y + w;
        w = (y - s3) * G;
        y = s3 + w;
        s3 = y + w;

        if (makeUp)
            y *= makeUpGain * 1.15f;

        x[i] = y;
    }

    ladderState[0] = s0;
    ladderState[1] = s1;
    ladderState[2] = s2;
    ladderState[3] = s3;
}

// n samples (at most 16) of up to four "LP 24" filters side by side: for
// each filter the same steps as processRun, interleaved so that their
// feedback chains overlap. Lanes past `lanes` compute copies and are dropped.
inline void processLadderGroup (LayerFilter* const* filters, float* const* x, int lanes, int n) noexcept
{
    constexpr int width = 4;
    float G[width], G2[width], G3[width], k[width], beta[width], denominator[width];
    float gain[width], inputGain[width], makeUpGain[width];
    bool makeUp[width];
    float s0[width], s1[width], s2[width], s3[width];
    float in[width][16];

    for (int j = 0; j < width; ++j)
    {
        const LayerFilter& f = *filters[j < lanes ? j : 0];
        G[j] = f.ladderG;
        G2[j] = f.ladderG2;
        G3[j] = f.ladderG3;
        k[j] = f.ladderFeedback;
        beta[j] = f.ladderBeta;
        denominator[j] = f.ladderDenominator;
        gain[j] = f.driveGain;
        inputGain[j] = f.ladderInputGain;
        makeUp[j] = f.driveGain > 1.0f;
        makeUpGain[j] = f.driveMakeup * 1.15f;
        s0[j] = f.ladderState[0];
        s1[j] = f.ladderState[1];
        s2[j] = f.ladderState[2];
        s3[j] = f.ladderState[3];

        for (int i = 0; i < n; ++i)
            in[j][i] = j < lanes ? x[j][i] : 0.0f;
    }

    for (int i = 0; i < n; ++i)
    {
        float y[width];

        for (int j = 0; j < width; ++j)
        {
            const float S = beta[j] * (G3[j] * s0[j] + G2[j] * s1[j] + G[j] * s2[j] + s3[j]);
            y[j] = (in[j][i] * gain[j] * inputGain[j] - k[j] * S) / denominator[j];
        }

        for (int j = 0; j < width; ++j)
            y[j] = saturate (y[j]);

        for (int j = 0; j < width; ++j)
        {
            float w = (y[j] - s0[j]) * G[j];
            float v = s0[j] + w;
            s0[j] = v + w;
            w = (v - s1[j]) * G[j];
            v = s1[j] + w;
            s1[j] = v + w;
            w = (v - s2[j]) * G[j];
            v = s2[j] + w;
            s2[j] = v + w;
            w = (v - s3[j]) * G[j];
            v = s3[j] + w;
            s3[j] = v + w;
            y[j] = makeUp[j] ? v * makeUpGain[j] : v;
        }

        for (int j = 0; j < width; ++j)
            in[j][i] = y[j];
    }

    for (int j = 0; j < lanes; ++j)
    {
        LayerFilter& f = *filters[j];
        f.ladderState[0] = s0[j];
        f.ladderState[1] = s1[j];
        f.ladderState[2] = s2[j];
        f.ladderState[3] = s3[j];

        for (int i = 0; i < n; ++i)
            x[j][i] = in[j][i];
    }
}
