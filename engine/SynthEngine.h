#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/ChordMemory.h"
#include "engine/HalfbandDecimator.h"
#include "engine/TextureSample.h"
#include "engine/TransportInfo.h"
#include "engine/Voice.h"
#include "processor/ParameterTable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// Values derived from the parameters and the PAD macros once per rendered piece.
struct EffectiveValues
{
    float ampAttackA = 0.0f, ampReleaseA = 0.0f, filterAttackA = 0.0f, filterReleaseA = 0.0f;
    float ampAttackB = 0.0f, ampReleaseB = 0.0f, filterAttackB = 0.0f, filterReleaseB = 0.0f;
    float driveB = 0.0f;
    bool layerBLinked = true;
    bool layerBOwnPath = false;
    float driveA = 0.0f;
    float voiceSpread = 0.0f;
    float unisonSpread = 0.0f;
    float unisonDetune = 0.0f;
    float superMixA = 0.0f, superMixB = 0.0f;
    float toneOctaves = 0.0f;
    float evolve = 0.0f;
    float cutAmount = 0.0f;
    float tapeAmount = 0.0f;
    float echoMix = 0.0f;
    float spaceMix = 0.0f;
    float spaceSize = 0.0f;
    float spaceDecay = 0.0f;
    bool holdOn = false;
};

// Computes every field of EffectiveValues except holdOn.
void deriveEffectiveValues (const ParameterSnapshot& params, EffectiveValues& effective) noexcept;

// One flag per key, published for the PAD page's chord learning.
using KeyDownFlags = std::array<std::atomic<bool>, 128>;

// The most recent output samples for the oscilloscope; the write index runs
// modulo 2^21, a multiple of the ring length.
struct ScopeRing
{
    static constexpr int size = 2048;
    static constexpr int indexModulo = 2097152;
    std::array<float, size> samples {};
    std::atomic<int> writeIndex { 0 };
};

// Beats per cycle of the 14 tempo divisions "1/32" to "4 BARS".
extern const double SyncBeats[14];

// The sound engine, held by value inside the processor.
struct SynthEngine
{
    static constexpr int numVoices = 32;

    SynthEngine();

    // Sets the rates and the piece size, sizes the work buffers and returns
    // everything to silence. Message or host preparation thread, never
    // during a block.
    void prepare (double sampleRate, int maximumPieceSize);

    // Renders one piece (out.getNumSamples() <= blockSize) with its MIDI,
    // whose sample positions are relative to the piece. Audio thread.
    void render (juce::AudioBuffer<float>& out, const juce::MidiBuffer& midi, const TransportInfo& transport);

    // Renders the voices for count host-rate samples into layerBuffer from
    // host-rate sample start on.
    void renderVoices (int start, int count, const TransportInfo& transport);

    // Applies one MIDI event to the note and controller state and the voices.
    void handleMidiEvent (const juce::uint8* data, int numBytes);

    // Note handling.
    void noteOn (int key, float velocity);
    void allocatePolyNote (int note, int key, float velocity);
    void startVoice (Voice& voice, int note, int key, float velocity, float detune, float spread, bool legato);
    void monoNoteOn (int note, int key, float velocity, bool legato);
    void noteOff (int key);
    void releaseKey (int key);
    void allNotesOff (bool hard);
    void sustainPedal (int value);
    void releaseVoice (Voice& voice) noexcept;
    // Ends a steal fade; false when the waiting note was cancelled and the voice fell silent.
    bool finishSteal (Voice& voice);

    // Control-rate refresh of one voice for a control block of the given length.
    void updateVoiceControl (Voice& voice, double samplesPerBeat, int samples);

    int readChoice (int index) const noexcept { return roundHalfAway (params[(size_t) index]); }
    bool readSwitch (int index) const noexcept { return params[(size_t) index] >= 0.5f; }
    float read (int index) const noexcept { return params[(size_t) index]; }

    //==========================================================================
    EffectiveValues effective;
    ParameterSnapshot params = parameterDefaults();

    double hostRate = 48000.0;
    double internalRate = 96000.0;
    int oversampling = 2;
    int blockSize = 512;

    std::array<Voice, numVoices> voices;

    // Note and controller state.
    uint64_t voiceCounter = 0;
    int panCounter = 0;
    float lastNote = -1.0f;
    juce::Random random;
    std::array<uint8_t, 128> heldKeys {};
    std::vector<int> noteStack;
    bool sustainOn = false;
    float modWheel = 0.0f;
    float pressure = 0.0f;
    float bend = 0.0f;
    int heldKeyCount = 0;

    ChordMemory chordMemory;
    KeyDownFlags keyDownFlags {};

    // LFO 2.
    double lfo2Phase = 0.0;
    float lfo2Value = 0.0f;
    float lfo2Hold = 0.0f;
    float lfo2DriftFrom = 0.0f;
    float lfo2DriftTo = 0.0f;

    // Work buffers, sized by prepare and nowhere else.
    juce::AudioBuffer<float> layerBuffer; // 0/1 layer A L/R, 2/3 layer B L/R, internal rate
    juce::AudioBuffer<float> layerOut;    // the same at the host rate
    juce::AudioBuffer<float> sendBuses;   // echo L/R, space L/R, SEND 1 L/R, SEND 2 L/R

    std::array<HalfbandDecimator, 4> decimators;

    std::atomic<TextureSample*> textureSample { nullptr };
    const TextureSample* blockTexture = nullptr;

    GrainPositionRing grainPositions;
    ScopeRing scope;
    std::atomic<int> activeVoiceCount { 0 };

private:
    // Hooks of the effect slots and the master output chain.
    void prepareEffects();
    void applyLayerInserts (int numSamples, double samplesPerBeat);
    void renderOutputChain (juce::AudioBuffer<float>& out, int numSamples, double samplesPerBeat);

    void releaseHeldAfterHoldOff();
    void lfo2Step (int offset, int samples, double samplesPerBeat, const TransportInfo& transport);
    void renderVoiceBlock (Voice& voice, int offset, int samples, float noiseCoefficient, int fadeLength);
    void writeScope (const juce::AudioBuffer<float>& out, int numSamples) noexcept;
    int countActiveVoices() const noexcept;

    JUCE_DECLARE_NON_COPYABLE (SynthEngine)
};
