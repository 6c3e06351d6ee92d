// The audio side of the processor: preparing to play and the block entry.
#include "processor/PluginProcessor.h"
#include "processor/ProcessorAudio.h"

#include "processor/OrbitGenerator.h"

#include <cmath>

namespace
{
constexpr int engineMidiReserve = 8192;
constexpr int deferredMidiReserve = 8192;

inline bool isNoteOn (const juce::uint8* d, int numBytes) noexcept
{
    return numBytes >= 3 && (d[0] & 0xF0) == 0x90 && d[2] > 0;
}

inline bool isNoteOff (const juce::uint8* d, int numBytes) noexcept
{
    return numBytes >= 3 && ((d[0] & 0xF0) == 0x80 || ((d[0] & 0xF0) == 0x90 && d[2] == 0));
}
} // namespace

TransportInfo readTransport (juce::AudioPlayHead* playHead)
{
    TransportInfo info;

    if (playHead == nullptr)
        return info;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return info;

    if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm))
        info.bpm = *bpm;
    if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
        info.ppqPosition = *ppq;
    info.isPlaying = position->getIsPlaying();

    return info;
}

void runMidiLearnPass (MidiMap& map, const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
    {
        const auto* d = event.data;
        if (event.numBytes < 2)
            continue;

        const int status = d[0];

        if (status >= 0xC0 && status <= 0xCF)
        {
            map.pendingProgram.store (d[1] & 0x7F);
            continue;
        }

        if (status < 0xB0 || status > 0xBF || event.numBytes < 3)
            continue;

        const int slot = (status & 0x0F) * 128 + (d[1] & 0x7F);
        const int value = d[2] & 0x7F;
        const int previous = map.lastValue[(size_t) slot];
        map.lastValue[(size_t) slot] = (uint8_t) value;

        // An armed learn takes this controller and nothing else happens.
        if (int target = -1; map.claimLearn (target))
        {
            map.completeLearn (slot, target);
            continue;
        }

        const int t = map.links[(size_t) slot].load() - 1;
        if (t < 0)
            continue;

        const bool rise = previous <= 63 && value >= 64;

        if (t >= midiActionBase)
        {
            if (rise)
                map.pendingAction.store (t - midiActionBase);
            continue;
        }

        if (t >= (int) map.parameters.size())
            continue;

        auto* parameter = map.parameters[(size_t) t];
        if (parameter == nullptr)
            continue;

        if (! parameter->isBoolean() && parameter->getNumSteps() != 2)
            parameter->setValueNotifyingHost ((float) value / 127.0f);
        else if (rise)
            parameter->setValueNotifyingHost (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
    }
}

//==============================================================================
void VeyraKestaProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    timerCallback();

    subBlockSize = juce::jmax (32, maximumExpectedSamplesPerBlock);

    engine.prepare (sampleRate, subBlockSize);

    resetOrbitGenerator (orbitState, engine.hostRate);

    engineMidi.ensureSize (engineMidiReserve);
    pieceMidi.ensureSize (engineMidiReserve);
    deferredMidi.ensureSize (deferredMidiReserve);
    deferredMidi.clear();

    const int lookahead = juce::jmax (1, (int) std::lround (0.0015 * engine.hostRate));
    setLatencySamples (engine.oversampling == 2 ? 15 + lookahead : lookahead);

    keyboardState.reset();
}

void VeyraKestaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();

    // Parameter snapshot, once per block.
    for (size_t i = 0; i < (size_t) numParameters; ++i)
        parameterSnapshot[i] = rawParameterValues[i]->load();
    engine.params = parameterSnapshot;

    runMidiLearnPass (*midiMap, midiMessages);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clear (buffer.getWritePointer (ch), numSamples);

    // A block without samples (hosts send them to pass parameter changes)
    // keeps its events for the next real block and leaves the on-screen
    // keyboard's queue and ORBIT alone, so no note-on or note-off is lost.
    if (numSamples <= 0)
    {
        for (const auto event : midiMessages)
            deferredMidi.addEvent (event.data, event.numBytes, 0);
        midiMessages.clear();
        return;
    }

    // Events kept from 0-sample blocks come first, at the block's start.
    juce::MidiBuffer* input = &midiMessages;
    if (! deferredMidi.isEmpty())
    {
        for (const auto event : midiMessages)
            deferredMidi.addEvent (event.data, event.numBytes, event.samplePosition);
        input = &deferredMidi;
    }

    // On-screen keyboard: the block's notes update it, its own notes join the block.
    keyboardState.processNextMidiBuffer (*input, 0, numSamples, true);

    TransportInfo transport = readTransport (getPlayHead());

    const bool orbitRun = parameterSnapshot[ParamIndex::orbitRun] >= 0.5f;
    const bool orbitFromKeys = (int) parameterSnapshot[ParamIndex::orbitSource] == 0;
    const bool orbitLatch = parameterSnapshot[ParamIndex::orbitLatch] >= 0.5f;
    const bool keysFeedOrbitOnly = orbitRun && orbitFromKeys;

    // Note routing: held keys for ORBIT, and what the engine hears.
    engineMidi.clear();
    releaseKeysTakenByOrbit (orbitState, keysFeedOrbitOnly, engineMidi);
    auto route = [this, keysFeedOrbitOnly] (const juce::MidiMessageMetadata& event)
    {
        const auto* d = event.data;
        const bool on = isNoteOn (d, event.numBytes);
        const bool off = ! on && isNoteOff (d, event.numBytes);

        if (on || off)
        {
            orbitState.inputKeys[(size_t) (d[1] & 0x7F)] = on ? 1 : 0;
            if (keysFeedOrbitOnly)
                return;
        }

        engineMidi.addEvent (d, event.numBytes, event.samplePosition);
    };

    for (const auto event : *input)
        route (event);
    deferredMidi.clear();

    // Held keys for ORBIT, then ORBIT adds its notes (or ends them once it stops).
    updateOrbitHeldList (orbitState, orbitLatch);
    runOrbitGenerator (orbitState, parameterSnapshot, transport, numSamples, engineMidi);

    // Rendering in pieces of at most subBlockSize samples.
    if (buffer.getNumChannels() >= 2)
    {
        const double samplesPerQuarter = 60.0 / juce::jmax (transport.bpm, 20.0) * engine.hostRate;

        for (int start = 0; start < numSamples; start += subBlockSize)
        {
            const int count = juce::jmin (numSamples - start, subBlockSize);
            float* channels[2] = { buffer.getWritePointer (0, start), buffer.getWritePointer (1, start) };
            juce::AudioBuffer<float> piece (channels, 2, count);

            if (start == 0 && count == numSamples)
            {
                engine.render (piece, engineMidi, transport);
                break;
            }

            // Events outside the block go to its first or last piece rather than being lost.
            pieceMidi.clear();
            for (const auto event : engineMidi)
            {
                const int p = juce::jlimit (0, numSamples - 1, event.samplePosition);
                if (p >= start + count)
                    break;
                if (p >= start)
                    pieceMidi.addEvent (event.data, event.numBytes, p - start);
            }

            engine.render (piece, pieceMidi, transport);
            transport.ppqPosition += count / samplesPerQuarter;
        }
    }

    engineMidi.clear();
    midiMessages.clear();
}
