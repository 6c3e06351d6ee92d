// Voice rendering at the internal rate, in control blocks of at most 16
// samples: LFO 2, then each active voice's steal fade, envelopes, filter
// refresh, oscillators, SUB, NOISE, filters, amplitude and pan.
#include "engine/SynthEngine.h"

#include "engine/DspCommon.h"

#include <cmath>

namespace
{
// Sets the length of each control block, the size of the per-voice steady buffers, and the most
// samples one updateVoiceControl covers.
constexpr int controlBlockSize = 16;
constexpr float twoPi = 6.283185307179586f;
constexpr double pi = 3.14159265358979323846;

// g = tan (pi f / rate) in double for a cutoff of 2^log2Cutoff Hz (a float),
// kept within 8 Hz and 0.45 of the rate.
inline float warpedCutoff (float log2Cutoff, double rate) noexcept
{
    const double f = std::min (0.45 * rate, std::max (8.0, (double) std::exp2 (log2Cutoff)));
    return (float) std::tan (pi * f / rate);
}
} // namespace

// Advances the single LFO 2 shared by all voices once per control block. Its lfo2Value is read by
// every voice's matrix in that block.
void SynthEngine::lfo2Step (int offset, int samples, double samplesPerBeat, const TransportInfo& transport)
{
    using namespace ParamIndex;

    const double beats = SyncBeats[juce::jlimit (0, 13, readChoice (lfo2Div))];
    const bool sync = readSwitch (lfo2Sync);

    double p;
    // While the transport plays, the phase is taken from the song position. The offset is
    // converted from internal to host samples so it matches samplesPerBeat. For example, ppq 3.0,
    // offset 0 and beats 2 give phase 0.5.
    if (sync && transport.isPlaying)
        p = frac (((double) (offset / oversampling) / samplesPerBeat + transport.ppqPosition) / beats);
    else if (sync)
        p = lfo2Phase + ((double) samples / internalRate) * (transport.bpm / 60.0) / beats;
    else
        p = lfo2Phase + ((double) samples / internalRate) * (double) read (lfo2Rate);

    // Detects a new cycle either when a free-running phase passes 1 or when the transport-derived
    // phase wraps or jumps back. Either case renews the hold and drift values.
    if (p >= 1.0 || p < lfo2Phase)
    {
        lfo2DriftFrom = lfo2DriftTo;
        lfo2Hold = 2.0f * random.nextFloat() - 1.0f;
        lfo2DriftTo = 2.0f * random.nextFloat() - 1.0f;
    }

    lfo2Phase = p - std::floor (p);
    const auto q = (float) lfo2Phase;

    switch (readChoice (lfo2Wave))
    {
        case 0: lfo2Value = std::sin (twoPi * q); break;
        case 1: lfo2Value = q < 0.5f ? 4.0f * q - 1.0f : 3.0f - 4.0f * q; break;
        case 2: lfo2Value = 1.0f - 2.0f * q; break;
        case 3: lfo2Value = q < 0.5f ? 1.0f : -1.0f; break;
        case 4: lfo2Value = lfo2Hold; break;
        case 5: lfo2Value = lfo2DriftFrom + (0.5f - 0.5f * std::cos (3.14159265358979f * q)) * (lfo2DriftTo - lfo2DriftFrom); break;
        default: lfo2Value = 0.0f; break;
    }
}

// start and count are in host samples and are scaled by oversampling to internal samples.
void SynthEngine::renderVoices (int start, int count, const TransportInfo& transport)
{
    // Flooring the tempo at 20 bpm bounds samplesPerBeat.
    const double samplesPerBeat = 60.0 / std::max (transport.bpm, 20.0) * hostRate;
    int remaining = count * oversampling;
    int offset = start * oversampling;

    if (remaining <= 0)
        return;

    const auto rate = (float) internalRate;
    const float noiseCoefficient = 1.0f - std::exp (-5654.8667f / rate);
    // 3 ms of internal samples, for example 144 at 48000. It is held at least 1 so the steal
    // fade's division stays defined.
    int fadeLength = (int) (0.003 * internalRate);
    if (fadeLength < 2)
        fadeLength = 1;

    while (remaining > 0)
    {
        const int n = std::min (remaining, controlBlockSize);
        lfo2Step (offset, n, samplesPerBeat, transport);

        // Voices that are fading from a steal, or all voices when sample-by-sample mode is on,
        // render directly. Others are queued as steady blocks. Flushing the queue before a direct
        // render keeps layer buffer additions in voice order.
        for (auto& v : voices)
        {
            if (! v.needsRendering())
                continue;

            updateVoiceControl (v, samplesPerBeat, n);

            if (v.stealCountdown <= 0 && ! renderVoicesSampleBySample)
            {
                startSteadyVoiceBlock (v, n, noiseCoefficient);
            }
            else
            {
                finishSteadyVoiceBlocks (offset);
                renderVoiceBlock (v, offset, n, noiseCoefficient, fadeLength);
            }
        }

        // Writes the queued voices before the offset moves on and the steady blocks are reused.
        finishSteadyVoiceBlocks (offset);

        offset += n;
        remaining -= n;
    }
}

namespace
{
// SUB, NOISE and TEXTURE of one sample, added to the layer sums.
inline void addVoiceSources (Voice& v, float noiseCoefficient, const TextureSample* texture,
                             GrainPositionRing& positions, float& sumA, float& sumB) noexcept
{
    if (v.subLevel > 0.0f)
    {
        // A single subtraction is enough because the increment is at most 0.45.
        v.subPhase += v.osc.incrementSub;
        if (v.subPhase >= 1.0f)
            v.subPhase -= 1.0f;

        float value;
        // The two residual terms correct the jumps at phase 0 and phase 0.5, with opposite signs
        // for the rising and falling edges.
        if (v.subSquare)
            value = (v.subPhase < 0.5f ? 1.0f : -1.0f)
                    + shortStepResidual (v.subPhase, v.osc.incrementSub)
                    - shortStepResidual (frac (v.subPhase + 0.5f), v.osc.incrementSub);
        else
            value = std::sin (twoPi * v.subPhase);

        (v.subToB ? sumB : sumA) += v.subLevel * value;
    }

    if (v.noiseLevel > 0.0f)
    {
        const float w = 2.0f * v.random.nextFloat() - 1.0f;
        // Colour 0 gives 2.5 times the lowpassed noise, 0.5 gives plain white noise, and 1 gives
        // white minus the lowpass.
        v.noiseLowpass += (w - v.noiseLowpass) * noiseCoefficient;
        const float lp = v.noiseLowpass;
        const float c = v.noiseColour;
        const float out = c < 0.5f ? (w - 2.5f * lp) * 2.0f * c + 2.5f * lp
                                   : w - lp * (2.0f * c - 1.0f);
        (v.noiseToB ? sumB : sumA) += v.noiseLevel * out;
    }

    if (v.texture.textureOn)
        (v.texture.textureToB ? sumB : sumA) += renderGrains (v.texture, texture, v.random, positions)
                                                * v.texture.textureLevel;
}

// The cutoff refresh of every fourth sample.
inline void refreshCutoff (LayerFilter& filter, float env, float envAmount, float base,
                           float& lastLog2Cutoff, float& lastWarp, double rate) noexcept
{
    // log2 Hz. The tan is recomputed only when the cutoff changes, but the filter is given the
    // warp every time.
    const float cutoff = env * envAmount + base;
    if (cutoff != lastLog2Cutoff)
    {
        lastLog2Cutoff = cutoff;
        lastWarp = warpedCutoff (cutoff, rate);
    }
    filter.setWarpedCutoff (lastWarp);
}
} // namespace

// The per-sample path, which handles the steal fade and voices whose sounding state may end
// mid-block.
void SynthEngine::renderVoiceBlock (Voice& v, int offset, int samples, float noiseCoefficient, int fadeLength)
{
    const bool linked = effective.layerBLinked;
    const bool bOwnPath = effective.layerBOwnPath;
    const bool ownB = bOwnPath && v.layerBHasContent;

    float* outAL = layerBuffer.getWritePointer (0, offset);
    float* outAR = layerBuffer.getWritePointer (1, offset);
    float* outBL = layerBuffer.getWritePointer (2, offset);
    float* outBR = layerBuffer.getWritePointer (3, offset);

    for (int i = 0; i < samples; ++i)
    {
        // Steal fade.
        float fade = 1.0f;
        // The fade falls linearly. For example, with fadeLength 144, a countdown of 144 gives 1.0
        // and the next sample gives 143/144. Reaching zero calls finishSteal, and a false result
        // ends this voice's block.
        if (v.stealCountdown > 0)
        {
            const int before = v.stealCountdown--;
            if (v.stealCountdown == 0)
            {
                if (! finishSteal (v))
                    return;
            }
            else
            {
                fade = (float) before / (float) fadeLength;
            }
        }

        // A voice waiting for its steal to end keeps looping in silence while the countdown runs.
        if (! v.isSounding())
        {
            // A voice waiting for its steal to end keeps counting in silence,
            // so the waiting note starts on time.
            if (v.pendingStart && v.stealCountdown > 0)
                continue;
            return;
        }

        // Filter envelopes and the cutoff refresh every fourth sample.
        const float envA = v.filterEnvA.tick();
        const float envB = linked ? envA : v.filterEnvB.tick();

        // Refreshes the cutoff at samples 0, 4, 8 and 12 using that sample's envelope. This
        // matches the 4-sample runs in finishSteadyVoiceBlocks.
        if ((i & 3) == 0)
        {
            refreshCutoff (v.layerFilterA, envA, v.cutoffEnvAmountA, v.cutoffBaseA, v.lastLog2CutoffA, v.lastWarpA, internalRate);

            if (ownB)
                refreshCutoff (v.layerFilterB, envB, v.cutoffEnvAmountB, v.cutoffBaseB, v.lastLog2CutoffB, v.lastWarpB, internalRate);
        }

        // Sources.
        const auto osc = renderOscillatorPair (v.osc);
        float sumA = osc.layerA;
        float sumB = osc.layerB;
        addVoiceSources (v, noiseCoefficient, blockTexture, grainPositions, sumA, sumB);

        // Filters, amplitude and pan.
        const float ampA = v.ampEnvA.tick() * fade;

        if (ownB)
        {
            // When linked, B reuses amp A's current output instead of ticking again.
            const float ampB = (linked ? v.ampEnvA.output() : v.ampEnvB.tick()) * fade;
            const float a = v.layerFilterA.process (sumA * v.inputGainA) * v.outputGainA * ampA;
            outAL[i] += v.panLeft * a;
            outAR[i] += v.panRight * a;
            const float b = v.layerFilterB.process (sumB * v.inputGainB) * v.outputGainB * ampB;
            outBL[i] += v.panLeft * b;
            outBR[i] += v.panRight * b;
        }
        else
        {
            // B's amp envelope still ticks when B is not rendered, so it stays in step with A.
            if (! linked)
                v.ampEnvB.tick();
            // With its own path but no content, B's sum is dropped. On a shared path, it goes
            // through A's filter.
            const float input = bOwnPath ? sumA : sumA + sumB;
            const float a = v.layerFilterA.process (input * v.inputGainA) * v.outputGainA * ampA;
            outAL[i] += v.panLeft * a;
            outAR[i] += v.panRight * a;
        }

        // Advances the pan ramp set by updateVoiceControl.
        v.panLeft += v.panStepLeft;
        v.panRight += v.panStepRight;
    }
}

// The first pass of a voice without a steal fade: envelopes up to the sample
// at which the voice falls silent, then the sources. Envelopes, sources and
// filters share no state, so running them in turn over the block gives the
// same result as running them sample by sample.
void SynthEngine::startSteadyVoiceBlock (Voice& v, int samples, float noiseCoefficient)
{
    const bool linked = effective.layerBLinked;
    const bool bOwnPath = effective.layerBOwnPath;
    const bool ownB = bOwnPath && v.layerBHasContent;

    // In JUCE, getWritePointer marks each of the four channels as no longer clear.
    for (int ch = 0; ch < 4; ++ch)
        (void) layerBuffer.getWritePointer (ch);

    // Appends the next entry of steadyBlocks. finishSteadyVoiceBlocks consumes it and resets the
    // count.
    auto& b = steadyBlocks[(size_t) numSteadyBlocks];
    float* const envA = b.envA;
    float* const envB = b.envB;
    float* const ampA = b.ampA;
    float* const ampB = b.ampB;
    float sumA[controlBlockSize], sumB[controlBlockSize];
    samples = std::min (samples, controlBlockSize);

    int count = 0;

    // count stops at the first sample where amp envelope A is no longer active. That count is the
    // part of the block that gets sources and filtering.
    if (linked && ! v.ampEnvB.isActive())
    {
        // Only amp envelope A decides whether the voice sounds.
        EnvelopeRun amp (v.ampEnvA), filter (v.filterEnvA);

        for (; count < samples && amp.isActive(); ++count)
        {
            envA[count] = filter.step();
            ampA[count] = amp.step();
        }

        amp.finish();
        filter.finish();

        if (ownB)
            for (int i = 0; i < count; ++i)
            {
                envB[i] = envA[i];
                ampB[i] = ampA[i];
            }
    }
    else if (! linked)
    {
        // The run continues while either amp envelope is active. When B has no own path, B's amp
        // output goes to spare so the envelope still advances.
        EnvelopeRun ampRunA (v.ampEnvA), filterRunA (v.filterEnvA), ampRunB (v.ampEnvB), filterRunB (v.filterEnvB);
        float spare[controlBlockSize];
        float* const outB = ownB ? ampB : spare;

        for (; count < samples && (ampRunA.isActive() || ampRunB.isActive()); ++count)
        {
            envA[count] = filterRunA.step();
            envB[count] = filterRunB.step();
            ampA[count] = ampRunA.step();
            outB[count] = ampRunB.step();
        }

        ampRunA.finish();
        filterRunA.finish();
        ampRunB.finish();
        filterRunB.finish();
    }
    else
    {
        // Linked while ampEnvB is still active: the envelopes are ticked directly, and the run
        // stops once the voice no longer sounds.
        for (; count < samples; ++count)
        {
            if (! v.isSounding())
                break;

            envA[count] = v.filterEnvA.tick();
            envB[count] = envA[count];
            ampA[count] = v.ampEnvA.tick();

            if (ownB)
                ampB[count] = v.ampEnvA.output();
        }
    }

    // Nothing sounded, so nothing is queued.
    if (count == 0)
        return;

    // Sources.
    if (isPlainOscillatorPair (v.osc))
    {
        renderPlainOscillatorRun (v.osc, sumA, count);

        for (int i = 0; i < count; ++i)
            sumB[i] = 0.0f;
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            const auto osc = renderOscillatorPair (v.osc);
            sumA[i] = osc.layerA;
            sumB[i] = osc.layerB;
        }
    }

    // Skipped entirely when SUB, NOISE and TEXTURE are all off.
    if (v.subLevel > 0.0f || v.noiseLevel > 0.0f || v.texture.textureOn)
        for (int i = 0; i < count; ++i)
            addVoiceSources (v, noiseCoefficient, blockTexture, grainPositions, sumA[i], sumB[i]);

    // Filter inputs.
    const float inputGainA = v.inputGainA, inputGainB = v.inputGainB;

    // Inputs are stored already scaled by input gain. The second pass filters these buffers in
    // place, and output gain is applied later.
    if (ownB)
    {
        for (int i = 0; i < count; ++i)
        {
            b.layerA[i] = sumA[i] * inputGainA;
            b.layerB[i] = sumB[i] * inputGainB;
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
            b.layerA[i] = (bOwnPath ? sumA[i] : sumA[i] + sumB[i]) * inputGainA;
    }

    b.voice = &v;
    b.count = count;
    b.ownB = ownB;
    ++numSteadyBlocks;
}

namespace
{
// Runs the filters of a list of layers, grouping "LP 24" ladders of the same
// run length four at a time.
struct FilterRunList
{
    LayerFilter* filters[SynthEngine::numVoices];
    float* data[SynthEngine::numVoices];
    int lengths[SynthEngine::numVoices];
    int size = 0;

    void add (LayerFilter& f, float* x, int length) noexcept
    {
        filters[size] = &f;
        data[size] = x;
        lengths[size] = length;
        ++size;
    }

    void run() noexcept
    {
        int k = 0;

        while (k < size)
        {
            int lanes = 1;

            // Only consecutive "LP 24" entries with the same length are grouped, up to four. For
            // example, LP24 lengths 4, 4, 4, 2 give a group of three, followed by one run alone.
            if (filters[k]->mode == LayerFilter::lowPass24)
                while (lanes < 4 && k + lanes < size && lengths[k + lanes] == lengths[k]
                       && filters[k + lanes]->mode == LayerFilter::lowPass24)
                    ++lanes;

            if (lanes > 1)
                processLadderGroup (filters + k, data + k, lanes, lengths[k]);
            else
                filters[k]->processRun (data[k], lengths[k]);

            k += lanes;
        }

        // Empties the list so it can collect the next batch.
        size = 0;
    }
};
} // namespace

// The second pass: the filters of the waiting voices in runs of four samples,
// each run after its cutoff refresh, then amplitude and pan added to the
// layer buffer in voice order.
void SynthEngine::finishSteadyVoiceBlocks (int offset)
{
    if (numSteadyBlocks == 0)
        return;

    FilterRunList runs;

    // Run starts are 0, 4, 8 and 12. Each refresh uses the envelope at the run's first sample,
    // matching renderVoiceBlock.
    for (int start = 0; start < controlBlockSize; start += 4)
    {
        for (int k = 0; k < numSteadyBlocks; ++k)
        {
            auto& b = steadyBlocks[(size_t) k];
            // Blocks cut short because the voice fell silent drop out of later runs.
            if (b.count <= start)
                continue;

            Voice& v = *b.voice;
            const int length = std::min (4, b.count - start);
            refreshCutoff (v.layerFilterA, b.envA[start], v.cutoffEnvAmountA, v.cutoffBaseA, v.lastLog2CutoffA, v.lastWarpA, internalRate);
            runs.add (v.layerFilterA, b.layerA + start, length);

            // B's cutoff is refreshed here, but B's filters run in a separate batch after all A
            // filters.
            if (b.ownB)
                refreshCutoff (v.layerFilterB, b.envB[start], v.cutoffEnvAmountB, v.cutoffBaseB, v.lastLog2CutoffB, v.lastWarpB, internalRate);
        }

        runs.run();

        for (int k = 0; k < numSteadyBlocks; ++k)
        {
            auto& b = steadyBlocks[(size_t) k];
            if (b.ownB && b.count > start)
                runs.add (b.voice->layerFilterB, b.layerB + start, std::min (4, b.count - start));
        }

        runs.run();
    }

    // Mixes with the pan ramp. The reached gains are written back so the next control update ramps
    // from them.
    float* outAL = layerBuffer.getWritePointer (0, offset);
    float* outAR = layerBuffer.getWritePointer (1, offset);
    float* outBL = layerBuffer.getWritePointer (2, offset);
    float* outBR = layerBuffer.getWritePointer (3, offset);

    for (int k = 0; k < numSteadyBlocks; ++k)
    {
        auto& b = steadyBlocks[(size_t) k];
        Voice& v = *b.voice;
        float panLeft = v.panLeft, panRight = v.panRight;
        const float panStepLeft = v.panStepLeft, panStepRight = v.panStepRight;
        const float outputGainA = v.outputGainA, outputGainB = v.outputGainB;

        for (int i = 0; i < b.count; ++i)
        {
            const float a = b.layerA[i] * outputGainA * b.ampA[i];
            outAL[i] += panLeft * a;
            outAR[i] += panRight * a;

            if (b.ownB)
            {
                const float s = b.layerB[i] * outputGainB * b.ampB[i];
                outBL[i] += panLeft * s;
                outBR[i] += panRight * s;
            }

            panLeft += panStepLeft;
            panRight += panStepRight;
        }

        v.panLeft = panLeft;
        v.panRight = panRight;
    }

    // Empties the queue for the next control block.
    numSteadyBlocks = 0;
}
