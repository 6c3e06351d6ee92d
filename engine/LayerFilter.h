#pragma once

// The per-layer filter: a 4-pole zero-delay-feedback ladder ("LP 24"),
// trapezoidal state-variable sections ("LP 12", "BP 12", "HP 12") and two
// cascaded sections ("HP 24"), with a saturating drive stage. Settings come
// at control rate (configure), the warped cutoff every few samples
// (setWarpedCutoff); coefficients are remade only when one of them changed.
// Single precision, no allocation.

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

    // Clears the eight state values (a voice starting from silence).
    void resetState() noexcept;
};
