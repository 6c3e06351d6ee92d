/*
 * Turns attack, decay, sustain and release settings into per-sample multipliers for the generator
 * that the curve setting selects, skipping the work when nothing changed since the last call.
 */
#include "engine/Envelope.h"

#include <cmath>

namespace
{
    using namespace envelopeDetail;

    // Each sample shrinks the distance to the target by this factor, so after seconds × rate
    // samples it has shrunk by exp(-k); 0.5 ms or less gives 0, which ends the segment in one
    // sample.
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
}

void Envelope::prepare (double newSampleRate) noexcept
{
    smooth.sampleRate = newSampleRate;
    // prepare only marks; the coefficients follow on the next setParameters.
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
