/*
 * Turns the parameter snapshot and incoming MIDI into one rendered piece of stereo output. render
 * first derives the effective values and the voice control settings. It then renders the voices
 * into the four-channel, internal-rate layerBuffer in stretches between MIDI events, so each event
 * takes effect at its sample position. The decimators, or a plain copy when not oversampling,
 * bring the layers to the host rate in layerOut, where the layer inserts run. The layers are then
 * summed into the main output and weighted into the send buses before renderOutputChain runs the
 * output chain. prepare must run before render, because it sets the rates and sizes every work
 * buffer that render writes into.
 */
#include "engine/SynthEngine.h"

#include "engine/BlepTable.h"
#include "engine/DspCommon.h"

#include <algorithm>
#include <cmath>

namespace
{
inline float clamp01 (float x) noexcept { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

inline void clearSamples (juce::AudioBuffer<float>& buffer, int channel, int start, int count) noexcept
{
    // Through getWritePointer: AudioBuffer::clear does nothing while the
    // buffer believes it is already clear.
    if (count > 0)
        juce::FloatVectorOperations::clear (buffer.getWritePointer (channel, start), count);
}
} // namespace

// Each macro is clamped to 0..1 before use, then added to or multiplied into its parameters. Most
// results are clamped again, so no macro can push a value past its full range.
void deriveEffectiveValues (const ParameterSnapshot& p, EffectiveValues& e) noexcept
{
    using namespace ParamIndex;
    auto at = [&p] (int index) { return p[(size_t) index]; };

    const float b = clamp01 (at (macroBloom));
    const float w = clamp01 (at (macroWidth));
    const float g = clamp01 (at (macroGrit));
    const float a = clamp01 (at (macroAir));
    // Bloom acts on the envelope times through its square. At bloom 0.5, b2 is 0.25, so each amp
    // attack grows by 1.0 (4 x 0.25) and each amp release by 1.5.
    const float b2 = b * b;

    e.ampAttackA = at (env1Attack) + 4.0f * b2;
    e.ampReleaseA = at (env1Release) + 6.0f * b2;
    e.filterAttackA = at (env2Attack) + 3.0f * b2;
    e.filterReleaseA = at (env2Release) + 4.0f * b2;
    e.ampAttackB = at (env1BAttack) + 4.0f * b2;
    e.ampReleaseB = at (env1BRelease) + 6.0f * b2;
    e.filterAttackB = at (env2BAttack) + 3.0f * b2;
    e.filterReleaseB = at (env2BRelease) + 4.0f * b2;

    // Grit adds up to 0.7 to the drive: a drive of 0.5 with grit 1 gives 1.2, which is held at 1.
    e.driveA = clamp01 (at (filterDrive) + 0.7f * g);
    e.driveB = clamp01 (at (filterBDrive) + 0.7f * g);

    // Layer B needs its own path whenever it is unlinked. When linked, it still needs one if
    // either effect slot's target rounds to something other than 0, or if its echo or space send
    // differs from layer A's by more than 0.0001.
    e.layerBLinked = at (layerBLink) >= 0.5f;
    if (! e.layerBLinked)
        e.layerBOwnPath = true;
    else
        e.layerBOwnPath = roundHalfAway (at (fx1Target)) != 0
                          || roundHalfAway (at (fx2Target)) != 0
                          || std::abs (at (echoSendA) - at (echoSendB)) > 0.0001f
                          || std::abs (at (spaceSendA) - at (spaceSendB)) > 0.0001f;

    e.voiceSpread = clamp01 (at (voiceSpread) + w);
    e.unisonSpread = clamp01 (at (unisonSpread) + w);
    // Width scales the detune instead of adding to it: width 1 raises it by half, so a detune of
    // 20 becomes 30.
    e.unisonDetune = at (unisonDetune) * (1.0f + 0.5f * w);
    e.superMixA = clamp01 (at (oscASuperMix) + 0.3f * w);
    e.superMixB = clamp01 (at (oscBSuperMix) + 0.3f * w);
    // Tone 0.5 is neutral; tone 0 and tone 1 give -3 and +3 octaves.
    e.toneOctaves = (at (macroTone) - 0.5f) * 6.0f;
    e.evolve = clamp01 (at (macroEvolve));
    e.cutAmount = clamp01 (at (cutAmount) + 0.4f * g);
    e.tapeAmount = clamp01 (at (masterTape) + 0.4f * g);
    e.echoMix = clamp01 (at (echoMix) + 0.35f * a);
    // Bloom and air both feed the reverb mix: a mix of 0.2 with bloom 0.5 and air 0.4 gives 0.2 +
    // 0.175 + 0.2 = 0.575.
    e.spaceMix = clamp01 (at (spaceMix) + 0.35f * b + 0.5f * a);
    e.spaceSize = clamp01 (at (spaceSize) + 0.3f * a);
    // Air multiplies the decay by up to 3 before the 0.2..30 limit is applied: a decay of 12 with
    // air 1 gives 36, which is held at 30.
    e.spaceDecay = juce::jlimit (0.2f, 30.0f, at (spaceDecay) * (1.0f + 2.0f * a));
}

//==============================================================================
const double SyncBeats[14] = { 0.125, 1.0 / 6.0, 0.25, 0.375, 1.0 / 3.0, 0.5, 0.75,
                               2.0 / 3.0, 1.0, 1.5, 2.0, 4.0, 8.0, 16.0 };

SynthEngine::SynthEngine()
{
    // The BLEP table is built in the constructor, before prepare or render can be called.
    buildBlepTable();

    // Every engine starts with the same per-voice random sequences.
    for (int i = 0; i < numVoices; ++i)
        voices[(size_t) i].random.setSeed (32220 + 7919 * (juce::int64) i);

    // Room for every key, so holding keys never allocates.
    noteStack.reserve (128);

    // The per-key flags read for chord learning start cleared.
    for (auto& flag : keyDownFlags)
        flag.store (false);

    // The halfband taps are designed once here; prepare only resets the decimators' state.
    for (auto& d : decimators)
        designHalfbandTaps (d);
}

void SynthEngine::prepare (double sampleRate, int maximumPieceSize)
{
    hostRate = usableRate (sampleRate, 48000.0);
    // Host rates below 88.2 kHz run the voices at twice the host rate, so 44.1 kHz and 48 kHz
    // render internally at 88.2 kHz and 96 kHz. Higher host rates render at the host rate.
    oversampling = hostRate < 88200.0 ? 2 : 1;
    internalRate = oversampling * hostRate;
    // At least 32 samples, so a host that reports a tiny or zero maximum still gets usable
    // buffers.
    blockSize = std::max (32, maximumPieceSize);

    // The internal-rate buffer holds oversampling times the piece length. The setSize flags drop
    // the old content, clear any extra space and reuse the existing allocation when the size
    // shrinks.
    layerBuffer.setSize (4, blockSize * oversampling, false, true, true);
    layerOut.setSize (4, blockSize, false, true, true);
    sendBuses.setSize (8, blockSize, false, true, true);

    // Falls back to 44100 if internalRate is not positive, so the envelopes always receive a
    // usable rate.
    const double envelopeRate = internalRate > 0.0 ? internalRate : 44100.0;
    for (auto& v : voices)
        for (auto* env : { &v.ampEnvA, &v.filterEnvA, &v.ampEnvB, &v.filterEnvB })
            env->prepare (envelopeRate);

    outputChain.prepare (hostRate);

    for (auto& v : voices)
    {
        v.note = -1;
        v.key = -1;
        v.gate = v.sustained = v.held = false;
        v.pendingStart = false;
        v.stealCountdown = 0;
        v.layerFilterA.resetState();
        v.layerFilterB.resetState();
        v.lastLog2CutoffA = v.lastLog2CutoffB = -1.0e30f; // the rate may have changed
        for (auto* env : { &v.ampEnvA, &v.filterEnvA, &v.ampEnvB, &v.filterEnvB })
            env->clear();
    }

    for (auto& d : decimators)
        d.reset();

    // Key, stack, pedal and glide state are reset together, so no key left over from before can
    // count toward heldKeyCount. A lastNote of -1 means there is no previous note, so the first
    // glide starts at its own pitch.
    heldKeys.fill (0);
    for (auto& flag : keyDownFlags)
        flag.store (false);
    noteStack.clear();
    heldKeyCount = 0;
    sustainOn = false;
    lastNote = -1.0f;
}

//==============================================================================
void SynthEngine::renderOutputChain (juce::AudioBuffer<float>& out, int numSamples, double samplesPerBeat)
{
    // Only the macro-adjusted values are passed in here; the output chain reads everything else
    // from params.
    OutputChainInputs inputs;
    inputs.cutAmount = effective.cutAmount;
    inputs.tapeAmount = effective.tapeAmount;
    inputs.echoMix = effective.echoMix;
    inputs.spaceMix = effective.spaceMix;
    inputs.spaceSize = effective.spaceSize;
    inputs.spaceDecay = effective.spaceDecay;
    inputs.samplesPerBeat = samplesPerBeat;

    outputChain.process (out.getWritePointer (0), out.getWritePointer (1), numSamples,
                         sendBuses.getArrayOfWritePointers(), params, inputs);
}

//==============================================================================
void SynthEngine::render (juce::AudioBuffer<float>& out, const juce::MidiBuffer& midi, const TransportInfo& transport)
{
    using namespace ParamIndex;

    // Clamped to blockSize, the length every work buffer was sized for.
    const int n = std::min (out.getNumSamples(), blockSize);

    deriveEffectiveValues (params, effective);
    deriveVoiceControlSettings();
    blockTexture = textureSample.load();

    // When HOLD goes from on to off, voices kept by the pedal or by HOLD whose key is up are
    // released. effective.holdOn carries the switch state over from the previous piece.
    const bool holdNow = readSwitch (padHold);
    if (effective.holdOn && ! holdNow)
        releaseHeldAfterHoldOff();
    effective.holdOn = holdNow;

    // Only the internal-rate span this piece uses is cleared before the voices render into it.
    for (int ch = 0; ch < 4; ++ch)
        clearSamples (layerBuffer, ch, 0, oversampling * n);

    // Voices between the events; each event applies at its sample position.
    int cursor = 0;
    for (const auto event : midi)
    {
        // Positions are clamped into 0..n, so an event placed past the piece takes effect after
        // the voices have rendered up to n. Two events at the same position render nothing between
        // them.
        const int p = juce::jlimit (0, n, event.samplePosition);
        if (p > cursor)
        {
            renderVoices (cursor, p - cursor, transport);
            cursor = p;
        }
        handleMidiEvent (event.data, event.numBytes);
    }
    // Renders what remains after the last event, or the whole piece when there are no events.
    if (cursor < n)
        renderVoices (cursor, n - cursor, transport);

    // Back to the host rate.
    for (int ch = 0; ch < 4; ++ch)
    {
        if (n <= 0)
            break;
        // With 2x oversampling, each decimator turns 2n internal samples into n host samples; at
        // 1x the layer is copied as it is.
        if (oversampling == 2)
            decimators[(size_t) ch].process (layerBuffer.getReadPointer (ch), layerOut.getWritePointer (ch), n);
        else
            juce::FloatVectorOperations::copy (layerOut.getWritePointer (ch), layerBuffer.getReadPointer (ch), n);
    }

    // Tempos below 20 bpm count as 20. At 120 bpm and 48 kHz, a beat is 0.5 x 48000 = 24000
    // samples.
    const double samplesPerBeat = 60.0 / std::max (transport.bpm, 20.0) * hostRate;

    // The inserts run on layerOut before the sends are taken, so every bus carries the processed
    // layers.
    if (n > 0)
        outputChain.processLayerInserts (layerOut.getArrayOfWritePointers(), n, params, samplesPerBeat);

    // Buses.
    if (n > 0)
    {
        const float* al = layerOut.getReadPointer (0);
        const float* ar = layerOut.getReadPointer (1);
        const float* bl = layerOut.getReadPointer (2);
        const float* br = layerOut.getReadPointer (3);

        const float echoA = read (echoSendA), echoB = read (echoSendB);
        const float spaceA = read (spaceSendA), spaceB = read (spaceSendB);

        float* echoL = sendBuses.getWritePointer (0);
        float* echoR = sendBuses.getWritePointer (1);
        float* spaceL = sendBuses.getWritePointer (2);
        float* spaceR = sendBuses.getWritePointer (3);
        float* mainL = out.getWritePointer (0);
        float* mainR = out.getWritePointer (1);

        // Each layer's send level weights both of its channels. The main bus overwrites out with
        // the plain sum of the two layers.
        for (int i = 0; i < n; ++i)
        {
            echoL[i] = al[i] * echoA + bl[i] * echoB;
            echoR[i] = ar[i] * echoA + br[i] * echoB;
            spaceL[i] = al[i] * spaceA + bl[i] * spaceB;
            spaceR[i] = ar[i] * spaceA + br[i] * spaceB;
            mainL[i] = al[i] + bl[i];
            mainR[i] = ar[i] + br[i];
        }

        // Buses 4 to 7 are written only when at least one of the two sends has a type above 0.
        if (readChoice (send1Type) > 0 || readChoice (send2Type) > 0)
        {
            const float s1A = read (send1SendA), s1B = read (send1SendB);
            const float s2A = read (send2SendA), s2B = read (send2SendB);
            float* s1L = sendBuses.getWritePointer (4);
            float* s1R = sendBuses.getWritePointer (5);
            float* s2L = sendBuses.getWritePointer (6);
            float* s2R = sendBuses.getWritePointer (7);

            for (int i = 0; i < n; ++i)
            {
                s1L[i] = al[i] * s1A + bl[i] * s1B;
                s1R[i] = ar[i] * s1A + br[i] * s1B;
                s2L[i] = al[i] * s2A + bl[i] * s2B;
                s2R[i] = ar[i] * s2A + br[i] * s2B;
            }
        }
    }

    // Runs after every bus is filled, because the output chain reads them together with out.
    renderOutputChain (out, n, samplesPerBeat);

    // The scope receives the final output, after the output chain has processed it.
    OutputChain::writeScope (out.getReadPointer (0), out.getReadPointer (1), n, scope.samples.data(), scope.writeIndex);
    activeVoiceCount.store (countActiveVoices());
}

// Counts the voices that are sounding or waiting to start after a steal fade.
int SynthEngine::countActiveVoices() const noexcept
{
    int count = 0;
    for (const auto& v : voices)
        if (v.needsRendering())
            ++count;
    return count;
}
