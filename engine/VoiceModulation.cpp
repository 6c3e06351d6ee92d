// Control-rate update of a voice: glide, drift, LFO 1, the modulation
// matrix, pitches, oscillator, SUB, NOISE and filter settings, envelopes,
// level and pan.
#include "engine/SynthEngine.h"

#include "engine/DspCommon.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.283185307179586f;
// Used to map a pan position in [-1, 1] onto an angle in [0, pi/2], so that cos and sin of that
// angle give equal-power left and right gains.
constexpr float quarterPi = 0.7853981633974483f;

// Modulation destinations, by their choice index.
enum Destination : int
{
    // Numbering starts at 1, so slot 0 of the per-block sum array is never written. The highest
    // value, destFeedback = 21, matches the upper bound of the destination check in
    // deriveVoiceControlSettings, and numDestinations comes out as 22.
    destPitch = 1, destAPitch, destBPitch, destAShape, destBShape, destPw, destFm, destBLevel,
    destDetune, destNoise, destCutoff, destReso, destDrive, destAmp, destPan, destLfo1Rate,
    destACutoff, destBCutoff, destTexPosition, destFmBtoA, destFeedback,
    numDestinations
};

// Indexed by the B ratio choice. Entry 0 never reaches log2 because ratio mode needs a choice from
// 1 to 10. For example, choice 5 gives 3.0, which is 12 * log2(3) ≈ 19.02 semitones above A.
constexpr double ratioTable[11] = { 0.0, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0 };
// Rates in cycles per second for the three slow drift walks. Index 0 is skipped by the loop, so
// walk 1 picks a new target about every 1 / 0.071 ≈ 14.1 s.
constexpr float driftRates[4] = { 0.0f, 0.071f, 0.113f, 0.167f };

inline float clamp01 (float x) noexcept { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

// Converts a MIDI pitch in semitones to a phase increment per sample, then clamps it to [0, 0.45]
// so it stays below half a cycle per sample. For example, pitch 69 at a rate of 48000 gives 440 /
// 48000 ≈ 0.00917.
inline float increment (float pitch, double rate) noexcept
{
    const auto inc = (float) (440.0 * std::exp2 (((double) pitch - 69.0) / 12.0) / rate);
    return inc < 0.0f ? 0.0f : (inc > 0.45f ? 0.45f : inc);
}

// Expects p in [0, 1). Case 1 is a triangle that starts at -1, peaks at +1 at p = 0.5, and falls
// back. Case 2 falls from +1 to -1. Case 4 returns the held random value. Case 5 eases from
// driftFrom to driftTo over one cycle along a half-cosine. Any other choice gives 0.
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

// Reads the parameters once into controls, which updateVoiceControl then reads for every voice.
// The matrix slots are compacted, so numSlots counts only usable slots.
void SynthEngine::deriveVoiceControlSettings() noexcept
{
    using namespace ParamIndex;
    auto& c = controls;

    c.numSlots = 0;
    // Each slot spans three consecutive parameters starting at mod1Src: source, destination,
    // amount. A slot is dropped if its source is outside 1..9 or its destination outside 1..21,
    // which covers slots set to choice 0.
    for (int slot = 0; slot < 8; ++slot)
    {
        const int source = readChoice (mod1Src + 3 * slot);
        const int destination = readChoice (mod1Src + 3 * slot + 1);
        if (source < 1 || source > 9 || destination < 1 || destination > 21)
            continue;
        c.slots[c.numSlots++] = { source, destination, read (mod1Src + 3 * slot + 2) };
    }

    c.glide = read (glide);
    c.lfo1Sync = readSwitch (lfo1Sync);
    // Clamps the division choice to 0..13 before indexing SyncBeats.
    c.lfo1Beats = SyncBeats[juce::jlimit (0, 13, readChoice (lfo1Div))];
    c.lfo1Rate = read (lfo1Rate);
    c.lfo1Fade = read (lfo1Fade);
    c.lfo1Wave = readChoice (lfo1Wave);
    c.drift = read (drift);
    c.bendRange = (float) readChoice (bendRange);
    // Octave choices are stored as semitones, and fine tuning is stored in cents, which is why it
    // is divided by 100 to get semitones.
    c.octaveA = 12.0f * (float) readChoice (oscAOct);
    c.semiA = (float) readChoice (oscASemi);
    c.fineA = read (oscAFine) / 100.0f;
    c.octaveB = 12.0f * (float) readChoice (oscBOct);
    c.semiB = (float) readChoice (oscBSemi);
    c.fineB = read (oscBFine) / 100.0f;
    const int ratio = readChoice (oscBRatio);
    // Ratio mode turns on only for choices 1..10. Otherwise ratioSemitones stays 0 and B uses its
    // own octave and semitone settings.
    c.ratioB = ratio >= 1 && ratio <= 10;
    c.ratioSemitones = c.ratioB ? 12.0f * (float) std::log2 (ratioTable[ratio]) : 0.0f;
    // Choice 0 places SUB one octave (12 semitones) below the common pitch, and choice 1 places it
    // two octaves (24) below.
    c.subOctaves = 12.0f * (float) (readChoice (subOct) + 1);
    c.subLevel = read (subLevel);
    c.subSquare = readChoice (subShape) == 1;
    c.subToB = readChoice (subLayer) == 1;
    c.noiseLevel = read (noiseLevel);
    c.noiseColour = read (noiseColor);
    c.noiseToB = readChoice (noiseLayer) == 1;

    // The cutoff is floored at 20 Hz before log2, so log2Cutoff is at least about 4.32. The filter
    // type is clamped to 0..4.
    auto layer = [this] (int type, int cutoff, int reso, int key, int env, int vel, float drive)
    {
        VoiceControlSettings::Layer l;
        l.type = juce::jlimit (0, 4, readChoice (type));
        l.resonance = read (reso);
        l.log2Cutoff = std::log2 (std::max (read (cutoff), 20.0f));
        l.key = read (key);
        l.envelope = read (env);
        l.velocity = read (vel);
        l.drive = drive;
        return l;
    };
    c.layerA = layer (filterType, filterCutoff, filterReso, filterKey, filterEnv, filterVel, effective.driveA);
    // When the layers are linked, B is a plain copy of A, including A's drive.
    c.layerB = effective.layerBLinked
                   ? c.layerA
                   : layer (filterBType, filterBCutoff, filterBReso, filterBKey, filterBEnv, filterBVel, effective.driveB);

    // Attack and release times come from effective rather than straight from the parameters.
    // Decay, sustain and curve are read directly.
    c.ampAttackA = effective.ampAttackA;
    c.ampDecayA = read (env1Decay);
    c.ampSustainA = read (env1Sustain);
    c.ampReleaseA = effective.ampReleaseA;
    c.ampCurveA = readChoice (env1Curve);
    c.filterAttackA = effective.filterAttackA;
    c.filterDecayA = read (env2Decay);
    c.filterSustainA = read (env2Sustain);
    c.filterReleaseA = effective.filterReleaseA;
    c.filterCurveA = readChoice (env2Curve);
    c.ampAttackB = effective.ampAttackB;
    c.ampDecayB = read (env1BDecay);
    c.ampSustainB = read (env1BSustain);
    c.ampReleaseB = effective.ampReleaseB;
    c.ampCurveB = readChoice (env1BCurve);
    c.filterAttackB = effective.filterAttackB;
    c.filterDecayB = read (env2BDecay);
    c.filterSustainB = read (env2BSustain);
    c.filterReleaseB = effective.filterReleaseB;
    c.filterCurveB = readChoice (env2BCurve);

    c.ampLevel = read (ampLevel);
    c.ampVelocity = read (ampVel);
}

// Called once per voice for each control block, with samples set to that block's length. dt is the
// block's length in seconds; for example, 16 samples at 96000 gives about 0.000167 s.
void SynthEngine::updateVoiceControl (Voice& v, double samplesPerBeat, int samples)
{
    const auto& c = controls;
    const auto dt = (float) ((double) samples / internalRate);

    // 1. Glide.
    if (c.glide > 0.0f)
        v.pitch += (v.targetPitch - v.pitch) * (1.0f - std::exp (-3.0f * dt / c.glide));
    else
        v.pitch = v.targetPitch;

    // 2. Drift: a fast random walk and three slow ones.
    {
        // The fast walk picks a new target with a chance of about 1.3 * dt per block, which
        // averages roughly 1.3 new targets per second. Its value then eases toward the target with
        // a coefficient of 0.9 * dt, capped at 1.
        const float r = v.random.nextFloat();
        if (1.3f * dt > r)
            v.driftTargets[0] = 2.0f * v.random.nextFloat() - 1.0f;
        v.driftValues[0] += std::min (0.9f * dt, 1.0f) * (v.driftTargets[0] - v.driftValues[0]);

        // Each slow walk picks a new target whenever its phase wraps past 1, and eases toward it
        // three times faster than its own rate. Their values feed oscillator, cutoff and pan drift
        // further down.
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
        // internalRate / oversampling is the host rate, and renderVoices computes samplesPerBeat
        // in host samples, so this gives beats per second divided by lfo1Beats. For example, 120
        // bpm at 48000 gives samplesPerBeat = 24000, or 2 beats/s; with lfo1Beats = 4 the LFO runs
        // at 0.5 Hz.
        const double rate = c.lfo1Sync ? (internalRate / oversampling / samplesPerBeat) / c.lfo1Beats
                                       : (double) c.lfo1Rate;
        // lfo1RateMod is the matrix sum stored at the end of the previous block, so rate
        // modulation lags by one control block. Each unit scales the rate by 4 octaves: 0.5
        // multiplies it by 4.
        const float rateFactor = v.lfo1RateMod == 0.0f ? 1.0f : std::exp2 (4.0f * v.lfo1RateMod);
        v.lfo1Phase = (float) ((double) v.lfo1Phase + (double) rateFactor * rate * (double) dt);
        // On each wrap, the hold and drift targets are renewed, so sample-and-hold and drift
        // change once per cycle. frac keeps the phase in [0, 1) even after a step larger than 1.
        if (v.lfo1Phase >= 1.0f)
        {
            v.lfo1Phase = frac (v.lfo1Phase);
            v.lfo1DriftFrom = v.lfo1DriftTo;
            v.lfo1Hold = 2.0f * v.random.nextFloat() - 1.0f;
            v.lfo1DriftTo = 2.0f * v.random.nextFloat() - 1.0f;
        }

        v.lfo1FadeTime += dt;
        // The depth ramps linearly from 0 to 1 as lfo1FadeTime reaches lfo1Fade. A fade time of
        // zero means full depth at once.
        const float fade = c.lfo1Fade > 0.0f ? std::min (v.lfo1FadeTime / c.lfo1Fade, 1.0f) : 1.0f;
        // LFO 1 is only read by the matrix, so its wave is evaluated only when slots exist. Its
        // phase still advances either way.
        if (c.numSlots > 0)
            lfo1 = fade * lfoWave (c.lfo1Wave, v.lfo1Phase, v.lfo1Hold, v.lfo1DriftFrom, v.lfo1DriftTo);
    }

    // 4. Modulation matrix.
    float sum[numDestinations] {};
    for (int s = 0; s < c.numSlots; ++s)
    {
        const auto& slot = c.slots[s];
        float value = 0.0f;
        switch (slot.source)
        {
            case 1: value = lfo1; break;
            case 2: value = lfo2Value; break;
            case 3: value = v.filterEnvA.output(); break;
            case 4: value = v.velocity; break;
            // Key tracking is centred on note 60: note 108 gives +1 and note 12 gives -1.
            case 5: value = (float) (v.note - 60) / 48.0f; break;
            case 6: value = v.noteRandom; break;
            case 7: value = modWheel; break;
            case 8: value = pressure; break;
            // The default case handles source 9, the pitch bend, which is the only remaining value
            // deriveVoiceControlSettings admits.
            default: value = bend; break;
        }
        sum[slot.destination] += slot.amount * value;
    }
    v.lfo1RateMod = sum[destLfo1Rate];

    // 5. Pitches.
    const float driftCents = (8.0f * v.driftValues[0] + 3.0f * v.staticDrift) * c.drift + v.detuneCents;
    // In semitones. A matrix pitch amount of 1 shifts by one octave.
    const float common = v.pitch + c.bendRange * bend + driftCents / 100.0f + 12.0f * sum[destPitch];
    const float pitchA = common + c.octaveA + c.semiA + c.fineA + 12.0f * sum[destAPitch];
    // In ratio mode, B follows A's octave, semitone and fine settings, adds the ratio interval and
    // B's own fine tuning, and ignores B's octave and semitone.
    const float pitchB = c.ratioB ? common + c.octaveA + c.semiA + c.fineA + c.ratioSemitones + c.fineB + 12.0f * sum[destBPitch]
                                  : common + c.octaveB + c.semiB + c.fineB + 12.0f * sum[destBPitch];
    // SUB follows the common pitch only, so A's octave and semitone offsets do not move it.
    const float pitchSub = common - c.subOctaves;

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
    v.subLevel = c.subLevel;
    v.subSquare = c.subSquare;
    v.subToB = c.subToB;
    // The matrix moves only the noise level, which is clamped to [0, 1]. The SUB level is taken
    // unmodulated.
    v.noiseLevel = clamp01 (c.noiseLevel + sum[destNoise]);
    v.noiseColour = c.noiseColour;
    v.noiseToB = c.noiseToB;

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
    auto configureLayer = [&] (LayerFilter& filter, const VoiceControlSettings::Layer& layer, float modCutoff,
                               float& inputGain, float& outputGain, float& cutoffBase, float& envAmount)
    {
        // Resonance and drive modulation apply equally to both layers. Only the cutoff has a
        // per-layer destination.
        const float r = clamp01 (layer.resonance + sum[destReso]);
        const float d = clamp01 (layer.drive + sum[destDrive]);
        filter.configure (layer.type, r, d);

        // The gain pair keeps the product of input and output gain at 0.5. Drive 0 gives 0.125 in
        // and 4 out; drive 1 gives 0.5 in and 1 out.
        inputGain = (1.0f + 3.0f * d) / 8.0f;
        outputGain = 0.5f / inputGain;

        // The target cutoff is in octaves (log2 Hz). With key = 1, note 72 raises it one octave.
        // Full velocity leaves it unchanged, while velocity 0 with a velocity amount of 1 lowers
        // it 3 octaves. One unit of matrix cutoff equals 5 octaves.
        const float target = layer.log2Cutoff
                             + (float) (v.note - 60) * layer.key / 12.0f
                             + (v.velocity - 1.0f) * layer.velocity * 3.0f
                             + 5.0f * (sum[destCutoff] + modCutoff)
                             + effective.toneOctaves
                             + 1.2f * effective.evolve * v.driftValues[2];

        // The first update jumps straight to the target. After that, the cutoff moves by 200 * dt
        // of the gap per block, capped at 1; for example, dt = 0.000167 moves it about 3.3%.
        if (v.firstControlUpdate)
            cutoffBase = target;
        else
            cutoffBase += std::min (1.0f, 200.0f * dt) * (target - cutoffBase);

        // Envelope depth in octaves: an amount of 1 gives 7 octaves, added per refresh as env *
        // envAmount.
        envAmount = layer.envelope * 7.0f;
    };

    configureLayer (v.layerFilterA, c.layerA, sum[destACutoff], v.inputGainA, v.outputGainA, v.cutoffBaseA, v.cutoffEnvAmountA);

    // B's gains and cutoff are refreshed only when B has its own path and content. These are also
    // the only cases in which the renderers read them.
    if (effective.layerBOwnPath && v.layerBHasContent)
        configureLayer (v.layerFilterB, c.layerB, sum[destBCutoff], v.inputGainB, v.outputGainB, v.cutoffBaseB, v.cutoffEnvAmountB);

    // 11. Envelopes.
    v.ampEnvA.setParameters (c.ampAttackA, c.ampDecayA, c.ampSustainA, c.ampReleaseA, c.ampCurveA);
    v.filterEnvA.setParameters (c.filterAttackA, c.filterDecayA, c.filterSustainA, c.filterReleaseA, c.filterCurveA);
    // When linked, B's envelopes are cleared if active. startSteadyVoiceBlock takes its shortest
    // path only when ampEnvB is inactive.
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
        v.ampEnvB.setParameters (c.ampAttackB, c.ampDecayB, c.ampSustainB, c.ampReleaseB, c.ampCurveB);
        v.filterEnvB.setParameters (c.filterAttackB, c.filterDecayB, c.filterSustainB, c.filterReleaseB, c.filterCurveB);
    }

    // 12. Level and pan.
    const float level = (1.0f + sum[destAmp]) * c.ampLevel * (1.0f - (1.0f - v.velocity * v.velocity) * c.ampVelocity);
    // Clamping level to [0, 2] puts g in [0, 1].
    const float g = 0.5f * juce::jlimit (0.0f, 2.0f, level);
    const float position = v.spreadPosition * effective.unisonSpread + v.panOffset * effective.voiceSpread + sum[destPan]
                           + 0.35f * effective.evolve * v.driftValues[3];
    // Position -1 maps to angle 0 (left only), 0 maps to pi/4, and 1 maps to pi/2 (right only).
    const float angle = (juce::jlimit (-1.0f, 1.0f, position) + 1.0f) * quarterPi;

    // cos and sin are recomputed only when the angle changes.
    if (angle != v.lastPanAngle)
    {
        v.lastPanAngle = angle;
        v.lastPanCos = std::cos (angle);
        v.lastPanSin = std::sin (angle);
    }

    // The √2 factor makes centre pan give g on each side, since cos(pi/4) * √2 = 1.
    const float targetLeft = v.lastPanCos * g * 1.4142135f;
    const float targetRight = v.lastPanSin * g * 1.4142135f;

    // The first update sets the gains outright. Later updates ramp linearly from the gains the
    // renderers last reached, so each side reaches its target at the end of this block.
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
    // Cleared only after both the cutoff and pan steps have used it.
    v.firstControlUpdate = false;
}
