/*
 * Declares the filter and defines its per-sample paths inline, plus a grouped ladder path for up
 * to four filters. configure stores the drive and resonance terms and sets dirty. setWarpedCutoff
 * turns g into the integrator coefficients, recomputing when g changes or dirty is set, so a mode
 * or resonance change takes effect at the next cutoff call even if the cutoff is unchanged.
 * process and processRun read those coefficients and update the eight state values.
 * processLadderGroup does the processRun work for several filters and writes each filter's ladder
 * state back.
 */
#pragma once

// The per-layer filter: a 4-pole zero-delay-feedback ladder ("LP 24"),
// trapezoidal state-variable sections ("LP 12", "BP 12", "HP 12") and two
// cascaded sections ("HP 24"), with a saturating drive stage. Settings come
// at control rate (configure), the warped cutoff every few samples
// (setWarpedCutoff); coefficients are remade only when one of them changed.
// Single precision, no allocation.

#include "engine/DspCommon.h"

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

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
    // The value -1 lies outside the 0..1 inputs and the non-negative g, so the first configure and
    // the first setWarpedCutoff always compute.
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
    // ladderG = g / (1 + g) is each trapezoidal one-pole's gain from its input, and ladderBeta = 1
    // - ladderG is its gain from the stored state.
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
    // ladderDenominator = 1 + k G^4 comes from solving the feedback loop u = in - k (G^4 u + S)
    // for u; for example, k 3.98 and G 0.5 give 1.249.
    void updateLadderTerms() noexcept
    {
        ladderG2 = ladderG * ladderG;
        ladderG3 = ladderG2 * ladderG;
        ladderDenominator = 1.0f + ladderFeedback * (ladderG3 * ladderG);
    }
};

inline void LayerFilter::setWarpedCutoff (float g) noexcept
{
    // With the same g and no configure change since the last call, the coefficients are already
    // current.
    if (g == lastWarp && ! dirty)
        return;

    lastWarp = g;
    dirty = false;

    ladderG = g / (1.0f + g);
    ladderBeta = 1.0f / (1.0f + g);
    updateLadderTerms();

    // HP 24 runs the first section at hpDamping1; the second section's coefficients are made in
    // every mode, but only HP 24 reads them.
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
        // ic1 and ic2 are the two trapezoidal integrator states; each is refreshed as 2 * output -
        // old state.
        const float ic1 = state[0];
        const float ic2 = state[1];
        const float e = x - ic2;
        band = a1 * ic1 + a2 * e;

        // Saturating band * saturation and dividing back sets how far band can swing before it
        // bends; a saturation of 0 leaves band linear.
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
        // S is the ladder's output due to the stored states alone, since each pole gives G * input
        // + beta * state; the full output is G^4 * u + S.
        const float S = ladderBeta * (G3 * s[0] + G2 * s[1] + G * s[2] + s[3]);
        // Solving for the loop input u in one step avoids a unit delay in the resonance feedback.
        float y = (x * driveGain * ladderInputGain - k * S) / ladderDenominator;
        y = saturate (y);

        // These are four trapezoidal one-poles: w = (y - s) G, the output is s + w, and the new
        // state is output + w.
        for (int i = 0; i < 4; ++i)
        {
            const float w = (y - s[i]) * G;
            y = s[i] + w;
            s[i] = y + w;
        }

        // driveGain is above 1 exactly when drive is above 0, so the makeup applies only when
        // drive is on.
        if (driveGain > 1.0f)
            y *= driveMakeup * 1.15f;

        return y;
    }

    // Subtracting driveOffset, the saturated bias, keeps zero input at zero output; for example,
    // drive 1 gives gain 16, bias 0.18 and makeup 16^-0.42, about 0.31.
    if (driveGain > 1.0f)
        x = (saturate (x * driveGain + driveBias) - driveOffset) * driveMakeup;

    float band = 0.0f, low = 0.0f;

    if (mode == highPass24)
    {
        layerFilterDetail::svfStep (x, svfA1, svfA2, svfA3, svfState, 0.0f, band, low);
        // x - k band - low is the state-variable high-pass output of the first section, and it
        // feeds the second section.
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

    // HP 12 uses the same high-pass identity.
    return x - svfDamping * band - low;
}

inline void LayerFilter::processRun (float* x, int n) noexcept
{
    // Only the ladder has an unrolled path; the other modes step through process once per sample.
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

#if defined (__SSE2__)
// The four lanes of processLadderGroup in SSE registers. Every packed
// operation rounds each lane as the scalar operation would.
inline void processLadderGroupSse (LayerFilter* const* filters, float* const* x, int lanes, int n) noexcept
{
    // filters[0] is always dereferenced, so lanes must be at least 1; unused lanes reuse its
    // coefficients and receive zero input.
    const LayerFilter& f0 = *filters[0];
    const LayerFilter& f1 = *filters[lanes > 1 ? 1 : 0];
    const LayerFilter& f2 = *filters[lanes > 2 ? 2 : 0];
    const LayerFilter& f3 = *filters[lanes > 3 ? 3 : 0];

    // lanesOf builds a register from one member of each of the four filters, with lane 0 first.
    const auto lanesOf = [&] (auto member) { return _mm_setr_ps (f0.*member, f1.*member, f2.*member, f3.*member); };
    const __m128 G = lanesOf (&LayerFilter::ladderG);
    const __m128 G2 = lanesOf (&LayerFilter::ladderG2);
    const __m128 G3 = lanesOf (&LayerFilter::ladderG3);
    const __m128 k = lanesOf (&LayerFilter::ladderFeedback);
    const __m128 beta = lanesOf (&LayerFilter::ladderBeta);
    const __m128 denominator = lanesOf (&LayerFilter::ladderDenominator);
    const __m128 gain = lanesOf (&LayerFilter::driveGain);
    const __m128 inputGain = lanesOf (&LayerFilter::ladderInputGain);
    // This is an all-ones mask in the lanes whose drive gain exceeds 1, so select applies the
    // makeup only there.
    const __m128 makeUp = _mm_cmpgt_ps (gain, _mm_set1_ps (1.0f));
    const __m128 makeUpGain = _mm_mul_ps (lanesOf (&LayerFilter::driveMakeup), _mm_set1_ps (1.15f));
    __m128 s0 = _mm_setr_ps (f0.ladderState[0], f1.ladderState[0], f2.ladderState[0], f3.ladderState[0]);
    __m128 s1 = _mm_setr_ps (f0.ladderState[1], f1.ladderState[1], f2.ladderState[1], f3.ladderState[1]);
    __m128 s2 = _mm_setr_ps (f0.ladderState[2], f1.ladderState[2], f2.ladderState[2], f3.ladderState[2]);
    __m128 s3 = _mm_setr_ps (f0.ladderState[3], f1.ladderState[3], f2.ladderState[3], f3.ladderState[3]);

    const __m128 limit = _mm_set1_ps (3.0f);
    const __m128 negativeLimit = _mm_set1_ps (-3.0f);
    const __m128 c27 = _mm_set1_ps (27.0f);
    const __m128 c9 = _mm_set1_ps (9.0f);
    // This is a bitwise blend: a where the mask bits are set, b elsewhere.
    const auto select = [] (__m128 mask, __m128 a, __m128 b) { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); };
    const auto input = [&] (int lane, int i) { return lane < lanes ? x[lane][i] : 0.0f; };

    for (int i = 0; i < n; ++i)
    {
        const __m128 in = _mm_setr_ps (input (0, i), input (1, i), input (2, i), input (3, i));
        const __m128 S = _mm_mul_ps (beta, _mm_add_ps (_mm_add_ps (_mm_add_ps (_mm_mul_ps (G3, s0), _mm_mul_ps (G2, s1)),
                                                                   _mm_mul_ps (G, s2)), s3));
        // A true division, not a reciprocal estimate, keeps each lane equal to the scalar result.
        __m128 y = _mm_div_ps (_mm_sub_ps (_mm_mul_ps (_mm_mul_ps (in, gain), inputGain), _mm_mul_ps (k, S)), denominator);

        // saturate
        y = select (_mm_cmplt_ps (y, negativeLimit), negativeLimit, select (_mm_cmpgt_ps (y, limit), limit, y));
        // After clamping to ±3, this computes y(27 + y²)/(27 + 9y²), which reaches ±1 at ±3.
        const __m128 y2 = _mm_mul_ps (y, y);
        y = _mm_div_ps (_mm_mul_ps (y, _mm_add_ps (c27, y2)), _mm_add_ps (c27, _mm_mul_ps (c9, y2)));

        __m128 w = _mm_mul_ps (_mm_sub_ps (y, s0), G);
        y = _mm_add_ps (s0, w);
        s0 = _mm_add_ps (y, w);
        w = _mm_mul_ps (_mm_sub_ps (y, s1), G);
        y = _mm_add_ps (s1, w);
        s1 = _mm_add_ps (y, w);
        w = _mm_mul_ps (_mm_sub_ps (y, s2), G);
        y = _mm_add_ps (s2, w);
        s2 = _mm_add_ps (y, w);
        w = _mm_mul_ps (_mm_sub_ps (y, s3), G);
        y = _mm_add_ps (s3, w);
        s3 = _mm_add_ps (y, w);
        y = select (makeUp, _mm_mul_ps (y, makeUpGain), y);

        // _mm_store_ps needs 16-byte alignment.
        alignas (16) float out[4];
        _mm_store_ps (out, y);

        for (int j = 0; j < lanes; ++j)
            x[j][i] = out[j];
    }

    // Transposes the registers back, so state[m][j] is stage m of lane j.
    alignas (16) float state[4][4];
    _mm_store_ps (state[0], s0);
    _mm_store_ps (state[1], s1);
    _mm_store_ps (state[2], s2);
    _mm_store_ps (state[3], s3);

    for (int j = 0; j < lanes; ++j)
        for (int m = 0; m < 4; ++m)
            filters[j]->ladderState[m] = state[m][j];
}
#endif

// n samples (at most 16) of up to four "LP 24" filters side by side: for
// each filter the same steps as processRun, interleaved so that their
// feedback chains overlap. Lanes past `lanes` compute copies and are dropped.
inline void processLadderGroup (LayerFilter* const* filters, float* const* x, int lanes, int n) noexcept
{
#if defined (__SSE2__)
    processLadderGroupSse (filters, x, lanes, n);
#else
    // Without SSE2 the same steps run on arrays of four; in holds at most 16 samples per lane,
    // which sets the n limit, and it is reused for the outputs.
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

        // Each stage loops over the four lanes before the next stage begins, so the lanes'
        // independent chains can overlap.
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

    // Only the real lanes are written back.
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
#endif
}
