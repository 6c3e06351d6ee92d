#pragma once

#include <cmath>

// ADSR envelope with two curve generators. SMOOTH (the default) and PUNCH
// differ in the shape of their exponential segments; only the generator that
// the curve setting selects runs, the other keeps its stage (and PUNCH its
// level) until it is selected again. Single precision, per sample, no
// allocation; coefficients are remade only when a setting changes.

enum EnvelopeStage : int
{
    envelopeIdle = 0,
    envelopeAttack = 1,
    envelopeDecay = 2,
    envelopeSustain = 3,
    envelopeRelease = 4
};

struct EnvelopeGenerator
{
    float lastAttack = -1.0f, lastDecay = -1.0f, lastSustain = -1.0f, lastRelease = -1.0f;
    double sampleRate = 44100.0;
    bool dirty = true;
    EnvelopeStage stage = envelopeIdle;
    float level = 0.0f;
    float sustainLevel = 0.0f;
    float attackCoef = 0.0f, decayCoef = 0.0f, releaseCoef = 0.0f;
};

struct Envelope
{
    EnvelopeGenerator punch;
    EnvelopeGenerator smooth;
    bool isPunch = false;

    // Sample rate for both generators; marks both for new coefficients.
    void prepare (double newSampleRate) noexcept;

    // Times in seconds, sustain 0..1; curve 1 selects PUNCH, anything else SMOOTH.
    void setParameters (float attack, float decay, float sustain, float release, int curve) noexcept;

    // Advances the running generator by one sample and returns the output.
    float tick() noexcept;

    bool isActive() const noexcept { return (isPunch ? punch.stage : smooth.stage) != envelopeIdle; }
    float output() const noexcept { return smooth.level; }

    // Enters the attack from the current level (no jump on a retrigger).
    void trigger() noexcept
    {
        smooth.stage = envelopeAttack;

        if (isPunch)
            punch.stage = envelopeAttack;
    }

    void release() noexcept
    {
        if (smooth.stage != envelopeIdle)
            smooth.stage = envelopeRelease;

        if (punch.stage != envelopeIdle)
            punch.stage = envelopeRelease;
    }

    void clear() noexcept
    {
        smooth.stage = envelopeIdle;
        smooth.level = 0.0f;
        punch.stage = envelopeIdle;
        punch.level = 0.0f;
    }
};

// The per-sample step, defined here so the voice loop can inline it.
namespace envelopeDetail
{
    struct CurveShape
    {
        float attackK, decayK, releaseK;
        float attackTarget;
        float endThreshold;
    };

    // The attack aims past 1 so that a segment starting at 0 reaches 1 exactly
    // after the attack time: target (1 - exp(-attackK)) = 1.
    constexpr CurveShape smoothShape { 1.6094379f, 6.9f, 6.9f, 1.25f, 1.0e-5f };
    constexpr CurveShape punchShape { 1.0986123f, 4.4f, 4.4f, 1.5f, 1.0e-4f };

    template <bool punchCurve>
    inline void advance (EnvelopeGenerator& g, const CurveShape& shape) noexcept
    {
        switch (g.stage)
        {
            case envelopeAttack:
                g.level = shape.attackTarget + (g.level - shape.attackTarget) * g.attackCoef;

                if (g.level >= 1.0f)
                {
                    g.level = 1.0f;
                    g.stage = envelopeDecay;
                }
                break;

            case envelopeDecay:
            {
                g.level = g.sustainLevel + (g.level - g.sustainLevel) * g.decayCoef;
                const float distance = g.level - g.sustainLevel;
                const bool settled = punchCurve ? distance < 1.0e-4f : std::abs (distance) < 1.0e-5f;

                if (settled)
                {
                    g.level = g.sustainLevel;
                    g.stage = envelopeSustain;
                }
                break;
            }

            case envelopeSustain:
                g.level = g.sustainLevel;
                break;

            case envelopeRelease:
                g.level *= g.releaseCoef;

                if (g.level < shape.endThreshold)
                {
                    g.level = 0.0f;
                    g.stage = envelopeIdle;
                }
                break;

            case envelopeIdle:
            default:
                break;
        }
    }
}

inline float Envelope::tick() noexcept
{
    if (isPunch)
    {
        envelopeDetail::advance<true> (punch, envelopeDetail::punchShape);
        smooth.level = punch.level;
    }
    else
    {
        envelopeDetail::advance<false> (smooth, envelopeDetail::smoothShape);
    }

    return smooth.level;
}

// The running generator of an envelope with its stage, level and
// coefficients in locals, for loops over many samples. Each step() is one
// tick(); finish() writes the state back.
struct EnvelopeRun
{
    explicit EnvelopeRun (Envelope& e) noexcept
        : envelope (e),
          generator (e.isPunch ? e.punch : e.smooth),
          punch (e.isPunch),
          stage (generator.stage),
          level (generator.level),
          sustainLevel (generator.sustainLevel),
          attackCoef (generator.attackCoef),
          decayCoef (generator.decayCoef),
          releaseCoef (generator.releaseCoef),
          attackTarget (punch ? envelopeDetail::punchShape.attackTarget : envelopeDetail::smoothShape.attackTarget),
          endThreshold (punch ? envelopeDetail::punchShape.endThreshold : envelopeDetail::smoothShape.endThreshold)
    {
    }

    bool isActive() const noexcept { return stage != envelopeIdle; }

    float step() noexcept
    {
        ++steps;

        switch (stage)
        {
            case envelopeAttack:
                level = attackTarget + (level - attackTarget) * attackCoef;

                if (level >= 1.0f)
                {
                    level = 1.0f;
                    stage = envelopeDecay;
                }
                break;

            case envelopeDecay:
            {
                level = sustainLevel + (level - sustainLevel) * decayCoef;
                const float distance = level - sustainLevel;
                const bool settled = punch ? distance < 1.0e-4f : std::abs (distance) < 1.0e-5f;

                if (settled)
                {
                    level = sustainLevel;
                    stage = envelopeSustain;
                }
                break;
            }

            case envelopeSustain:
                level = sustainLevel;
                break;

            case envelopeRelease:
                level *= releaseCoef;

                if (level < endThreshold)
                {
                    level = 0.0f;
                    stage = envelopeIdle;
                }
                break;

            case envelopeIdle:
            default:
                break;
        }

        return level;
    }

    void finish() noexcept
    {
        generator.stage = stage;
        generator.level = level;

        // PUNCH hands its level to the output on every tick.
        if (punch && steps > 0)
            envelope.smooth.level = level;
    }

private:
    Envelope& envelope;
    EnvelopeGenerator& generator;
    const bool punch;
    EnvelopeStage stage;
    float level;
    const float sustainLevel, attackCoef, decayCoef, releaseCoef;
    const float attackTarget, endThreshold;
    int steps = 0;
};
