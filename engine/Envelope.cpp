#include "engine/Envelope.h"

#include <cmath>

namespace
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

    float segmentCoefficient (float k, float seconds, double sampleRate) noexcept
    {
        if (seconds <= 0.0005f)
            return 0.0f;

        return (float) std::exp (-(double) k / ((double) seconds * sampleRate));
    }

    void configure (EnvelopeGenerator& g, const CurveShape& shape,
                    float attack, float decay, float sustain, float release) noexcept
    {
        if (! g.dirty && attack == g.lastAttack && decay == g.lastDecay
            && sustain == g.lastSustain && release == g.lastRelease)
            return;

        g.lastAttack = attack;
        g.lastDecay = decay;
        g.lastSustain = sustain;
        g.lastRelease = release;
        g.dirty = false;
        g.sustainLevel = sustain < 0.0f ? 0.0f : (sustain > 1.0f ? 1.0f : sustain);
        g.attackCoef = segmentCoefficient (shape.attackK, attack, g.sampleRate);
        g.decayCoef = segmentCoefficient (shape.decayK, decay, g.sampleRate);
        g.releaseCoef = segmentCoefficient (shape.releaseK, release, g.sampleRate);
    }

    template <bool punchCurve>
    void advance (EnvelopeGenerator& g, const CurveShape& shape) noexcept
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

void Envelope::prepare (double newSampleRate) noexcept
{
    smooth.sampleRate = newSampleRate;
    smooth.dirty = true;
    punch.sampleRate = newSampleRate;
    punch.dirty = true;
}

void Envelope::setParameters (float attack, float decay, float sustain, float release, int curve) noexcept
{
    isPunch = (curve == 1);

    if (isPunch)
        configure (punch, punchShape, attack, decay, sustain, release);
    else
        configure (smooth, smoothShape, attack, decay, sustain, release);
}

float Envelope::tick() noexcept
{
    if (isPunch)
    {
        advance<true> (punch, punchShape);
        smooth.level = punch.level;
    }
    else
    {
        advance<false> (smooth, smoothShape);
    }

    return smooth.level;
}
