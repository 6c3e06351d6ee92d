// Control-rate update of a voice: glide, drift, LFO 1, the modulation
// matrix, pitches, oscillator, SUB, NOISE and filter settings, envelopes,
// level and pan.
#include "engine/SynthEngine.h"

#include "engine/DspCommon.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.283185307179586f;
constexpr float quarterPi = 0.7853981633974483f;

// Modulation destinations, by their choice index.
enum Destination : int
{
    destPitch = 1, destAPitch, destBPitch, destAShape, destBShape, destPw, destFm, destBLevel,
    destDetune, destNoise, destCutoff, destReso, destDrive, destAmp, destPan, destLfo1Rate,
    destACutoff, destBCutoff, destTexPosition, destFmBtoA, destFeedback,
    numDestinations
};

constexpr double ratioTable[11] = { 0.0, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0 };
constexpr float driftRates[4] = { 0.0f, 0.071f, 0.113f, 0.167f };

inline float clamp01 (float x) noexcept { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

inline float increment (float pitch, double rate) noexcept
{
    const auto inc = (float) (440.0 * std::exp2 (((double) pitch - 69.0) / 12.0) / rate);
    return inc < 0.0f ? 0.0f : (inc > 0.45f ? 0.45f : inc);
}

inline float lfoWave (int wave, float p, float hold, float driftFrom, float driftTo) noexcept
{
    switch (wave)
    {
        case 0: return std::sin (twoPi * p);
        case 1: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case 2: return 1.0f - 2.0f * p;
        case 3: return p < 0.5f ? 1.0f : -1.0f;
        case 4: return hold;
        case 5: return driftFrom + (driftTo - driftFrom) * (0.5f - 0.5f * std::cos (3.14159265358979f * p));
        default: return 0.0f;
    }
}
} // namespace

void SynthEngine::updateVoiceControl (Voice& v, double samplesPerBeat, int samples)
{
    using namespace ParamIndex;

    const auto dt = (float) ((double) samples / internalRate);

    // 1. Glide.
    const float glideTime = read (glide);
    if (glideTime > 0.0f)
        v.pitch += (v.targetPitch - v.pitch) * (1.0f - std::exp (-3.0f * dt / glideTime));
    else
        v.pitch = v.targetPitch;

    // 2. Drift: a fast random walk and three slow ones.
    {
        const float r = v.random.nextFloat();
        if (1.3f * dt > r)
            v.driftTargets[0] = 2.0f * v.random.nextFloat() - 1.0f;
        v.driftValues[0] += std::min (0.9f * dt, 1.0f) * (v.driftTargets[0] - v.driftValues[0]);

        for (int k = 1; k < 4; ++k)
        {
            const float f = driftRates[k];
            v.driftPhases[k - 1] += f * dt;
            if (v.driftPhases[k - 1] >= 1.0f)
            {
                v.driftPhases[k - 1] -= 1.0f;
                v.driftTargets[k] = 2.0f * v.random.nextFloat() - 1.0f;
            }
            v.driftValues[k] += std::min (3.0f * f * dt, 1.0f) * (v.driftTargets[k] - v.driftValues[k]);
        }
    }

    // 3. LFO 1.
    float lfo1 = 0.0f;
    {
        double rate;
        if (readSwitch (lfo1Sync))
            rate = (internalRate / oversampling / samplesPerBeat) / SyncBeats[juce::jlimit (0, 13, readChoice (lfo1Div))];
        else
            rate = read (lfo1Rate);

        const double advance = (double) std::exp2 (4.0f * v.lfo1RateMod) * rate * (double) dt;
        v.lfo1Phase = (float) ((double) v.lfo1Phase + advance);
        if (v.lfo1Phase >= 1.0f)
        {
            v.lfo1Phase = frac (v.lfo1Phase);
            v.lfo1DriftFrom = v.lfo1DriftTo;
            v.lfo1Hold = 2.0f * v.random.nextFloat() - 1.0f;
            v.lfo1DriftTo = 2.0f * v.random.nextFloat() - 1.0f;
        }

        v.lfo1FadeTime += dt;
        const float fadeTime = read (lfo1Fade);
        const float fade = fadeTime > 0.0f ? std::min (v.lfo1FadeTime / fadeTime, 1.0f) : 1.0f;
        lfo1 = fade * lfoWave (readChoice (lfo1Wave), v.lfo1Phase, v.lfo1Hold, v.lfo1DriftFrom, v.lfo1DriftTo);
    }

    // 4. Modulation matrix.
    float sum[numDestinations] {};
    for (int slot = 0; slot < 8; ++slot)
    {
        const int source = readChoice (mod1Src + 3 * slot);
        const int destination = readChoice (mod1Src + 3 * slot + 1);
        if (source < 1 || source > 9 || destination < 1 || destination > 21)
            continue;

        float value = 0.0f;
        switch (source)
        {
            case 1: value = lfo1; break;
            case 2: value = lfo2Value; break;
            case 3: value = v.filterEnvA.output(); break;
            case 4: value = v.velocity; break;
            case 5: value = (float) (v.note - 60) / 48.0f; break;
            case 6: value = v.noteRandom; break;
            case 7: value = modWheel; break;
            case 8: value = pressure; break;
            default: value = bend; break;
        }
        sum[destination] += read (mod1Src + 3 * slot + 2) * value;
    }
    v.lfo1RateMod = sum[destLfo1Rate];

    // 5. Pitches.
    const float driftCents = (8.0f * v.driftValues[0] + 3.0f * v.staticDrift) * read (drift) + v.detuneCents;
    const float common = v.pitch + (float) readChoice (bendRange) * bend + driftCents / 100.0f + 12.0f * sum[destPitch];
    const float aTuning = 12.0f * (float) readChoice (oscAOct) + (float) readChoice (oscASemi) + read (oscAFine) / 100.0f;
    const float pitchA = common + aTuning + 12.0f * sum[destAPitch];

    float pitchB;
    const int ratio = readChoice (oscBRatio);
    if (ratio >= 1 && ratio <= 10)
        pitchB = common + aTuning + 12.0f * (float) std::log2 (ratioTable[ratio]) + read (oscBFine) / 100.0f + 12.0f * sum[destBPitch];
    else
        pitchB = common + 12.0f * (float) readChoice (oscBOct) + (float) readChoice (oscBSemi) + read (oscBFine) / 100.0f
                 + 12.0f * sum[destBPitch];

    const float pitchSub = common - 12.0f * (float) (readChoice (subOct) + 1);

    v.osc.incrementA = increment (pitchA, internalRate);
    v.osc.incrementB = increment (pitchB, internalRate);
    v.osc.incrementSub = increment (pitchSub, internalRate);

    // 6. Oscillator controls.
    {
        OscillatorModulation mod;
        mod.aShape = sum[destAShape];
        mod.bShape = sum[destBShape];
        mod.pulseWidth = sum[destPw];
        mod.fm = sum[destFm];
        mod.bLevel = sum[destBLevel];
        mod.detune = sum[destDetune];
        mod.fmBtoA = sum[destFmBtoA];
        mod.feedback = sum[destFeedback];
        updateOscillatorControls (v.osc, params, mod, effective.evolve, v.driftValues[1],
                                  effective.superMixA, effective.superMixB);
    }

    // 7. SUB and NOISE.
    v.subLevel = read (subLevel);
    v.subSquare = readChoice (subShape) == 1;
    v.subToB = readChoice (subLayer) == 1;
    v.noiseLevel = clamp01 (read (noiseLevel) + sum[destNoise]);
    v.noiseColour = read (noiseColor);
    v.noiseToB = readChoice (noiseLayer) == 1;

    // 8. TEXTURE controls.
    {
        TextureControlInputs in;
        in.pitch = v.pitch;
        in.bend = bend;
        in.driftCents = driftCents;
        in.modPitch = sum[destPitch];
        in.modTexturePosition = sum[destTexPosition];
        in.evolve = effective.evolve;
        in.slowDrift = v.driftValues[1];
        updateTextureControls (v.texture, blockTexture, params, in, samples, internalRate);
    }

    // 9. Whether layer B has anything to play.
    v.layerBHasContent = v.osc.levelB > 0.0f || (v.subToB && v.subLevel > 0.0f)
                         || (v.noiseToB && v.noiseLevel > 0.0f) || (v.texture.textureOn && v.texture.textureToB);

    // 10. Layer filters.
    auto configureLayer = [&] (LayerFilter& filter, bool layerB, int typeIndex, int cutoffIndex, int resoIndex,
                               int keyIndex, int envIndex, int velIndex, float drive,
                               float& inputGain, float& outputGain, float& cutoffBase, float& envAmount)
    {
        const float r = clamp01 (read (resoIndex) + sum[destReso]);
        const float d = clamp01 (drive + sum[destDrive]);
        filter.configure (juce::jlimit (0, 4, readChoice (typeIndex)), r, d);

        inputGain = (1.0f + 3.0f * d) / 8.0f;
        outputGain = 0.5f / inputGain;

        const float target = std::log2 (std::max (read (cutoffIndex), 20.0f))
                             + (float) (v.note - 60) * read (keyIndex) / 12.0f
                             + (v.velocity - 1.0f) * read (velIndex) * 3.0f
                             + 5.0f * (sum[destCutoff] + sum[layerB ? destBCutoff : destACutoff])
                             + effective.toneOctaves
                             + 1.2f * effective.evolve * v.driftValues[2];

        if (v.firstControlUpdate)
            cutoffBase = target;
        else
            cutoffBase += std::min (1.0f, 200.0f * dt) * (target - cutoffBase);

        envAmount = read (envIndex) * 7.0f;
    };

    configureLayer (v.layerFilterA, false, filterType, filterCutoff, filterReso, filterKey, filterEnv, filterVel,
                    effective.driveA, v.inputGainA, v.outputGainA, v.cutoffBaseA, v.cutoffEnvAmountA);

    if (effective.layerBOwnPath && v.layerBHasContent)
    {
        if (effective.layerBLinked)
            configureLayer (v.layerFilterB, true, filterType, filterCutoff, filterReso, filterKey, filterEnv, filterVel,
                            effective.driveA, v.inputGainB, v.outputGainB, v.cutoffBaseB, v.cutoffEnvAmountB);
        else
            configureLayer (v.layerFilterB, true, filterBType, filterBCutoff, filterBReso, filterBKey, filterBEnv, filterBVel,
                            effective.driveB, v.inputGainB, v.outputGainB, v.cutoffBaseB, v.cutoffEnvAmountB);
    }

    // 11. Envelopes.
    v.ampEnvA.setParameters (effective.ampAttackA, read (env1Decay), read (env1Sustain), effective.ampReleaseA, readChoice (env1Curve));
    v.filterEnvA.setParameters (effective.filterAttackA, read (env2Decay), read (env2Sustain), effective.filterReleaseA, readChoice (env2Curve));
    if (effective.layerBLinked)
    {
        if (v.ampEnvB.isActive())
        {
            v.ampEnvB.clear();
            v.filterEnvB.clear();
        }
    }
    else
    {
        v.ampEnvB.setParameters (effective.ampAttackB, read (env1BDecay), read (env1BSustain), effective.ampReleaseB, readChoice (env1BCurve));
        v.filterEnvB.setParameters (effective.filterAttackB, read (env2BDecay), read (env2BSustain), effective.filterReleaseB, readChoice (env2BCurve));
    }

    // 12. Level and pan.
    const float level = (1.0f + sum[destAmp]) * read (ampLevel) * (1.0f - (1.0f - v.velocity * v.velocity) * read (ampVel));
    const float g = 0.5f * juce::jlimit (0.0f, 2.0f, level);
    const float position = v.spreadPosition * effective.unisonSpread + v.panOffset * effective.voiceSpread + sum[destPan]
                           + 0.35f * effective.evolve * v.driftValues[3];
    const float angle = (juce::jlimit (-1.0f, 1.0f, position) + 1.0f) * quarterPi;
    const float targetLeft = std::cos (angle) * g * 1.4142135f;
    const float targetRight = std::sin (angle) * g * 1.4142135f;

    if (v.firstControlUpdate)
    {
        v.panLeft = targetLeft;
        v.panRight = targetRight;
        v.panStepLeft = v.panStepRight = 0.0f;
    }
    else
    {
        v.panStepLeft = (targetLeft - v.panLeft) / (float) samples;
        v.panStepRight = (targetRight - v.panRight) / (float) samples;
    }
    v.firstControlUpdate = false;
}
