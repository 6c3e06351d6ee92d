#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/ChordMemory.h"
#include "engine/HalfbandDecimator.h"
#include "engine/OutputChain.h"
#include "engine/TextureSample.h"
#include "engine/TransportInfo.h"
#include "engine/Voice.h"
#include "processor/ParameterTable.h"

#include <array>
#include <atomic>
#include <cmath>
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

// The parameters of the voice control update, read from the snapshot once
// per piece so the update (every 16 samples per voice) does not re-read them.
struct VoiceControlSettings
{
    struct ModSlot
    {
        int source = 0, destination = 0;
        float amount = 0.0f;
    };
    ModSlot slots[8];
    int numSlots = 0;              // active slots, in slot order

    float glide = 0.0f;
    bool lfo1Sync = false;
    double lfo1Beats = 1.0;
    float lfo1Rate = 0.0f;
    float lfo1Fade = 0.0f;
    int lfo1Wave = 0;
    float drift = 0.0f;
    float bendRange = 0.0f;
    // Tuning terms in semitones, kept apart: the pitch adds them one by one.
    float octaveA = 0.0f, semiA = 0.0f, fineA = 0.0f;   // 12 x octave, semitones, fine / 100
    float octaveB = 0.0f, semiB = 0.0f, fineB = 0.0f;
    bool ratioB = false;           // oscillator B follows A by a ratio
    float ratioSemitones = 0.0f;   // 12 x log2 (ratio)
    float subOctaves = 12.0f;      // 12 x (sub_oct + 1)
    float subLevel = 0.0f;
    bool subSquare = false, subToB = false;
    float noiseLevel = 0.0f, noiseColour = 0.5f;
    bool noiseToB = false;

    struct Layer
    {
        int type = 0;
        float resonance = 0.0f, log2Cutoff = 0.0f, key = 0.0f, envelope = 0.0f, velocity = 0.0f, drive = 0.0f;
    };
    Layer layerA, layerB;          // layerB already holds layer A's settings when linked

    float ampAttackA = 0.0f, ampDecayA = 0.0f, ampSustainA = 0.0f, ampReleaseA = 0.0f;
    float filterAttackA = 0.0f, filterDecayA = 0.0f, filterSustainA = 0.0f, filterReleaseA = 0.0f;
    float ampAttackB = 0.0f, ampDecayB = 0.0f, ampSustainB = 0.0f, ampReleaseB = 0.0f;
    float filterAttackB = 0.0f, filterDecayB = 0.0f, filterSustainB = 0.0f, filterReleaseB = 0.0f;
    int ampCurveA = 0, filterCurveA = 0, ampCurveB = 0, filterCurveB = 0;

    float ampLevel = 0.0f, ampVelocity = 0.0f;
};

// One flag per key, published for the PAD page's chord learning.
using KeyDownFlags = std::array<std::atomic<bool>, 128>;

// The most recent output samples for the oscilloscope; the write index runs
// modulo 2^21, a multiple of the ring length.
struct ScopeRing
{
    static constexpr int size = OutputChain::scopeSize;
    static constexpr int indexModulo = OutputChain::scopeIndexWrap;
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

    // Renders every voice one sample at a time, as a voice in a steal fade
    // is; the block-wise path must give exactly the same samples (tests
    // compare the two).
    bool renderVoicesSampleBySample = false;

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

    // Fills controls from params and effective; once per piece.
    void deriveVoiceControlSettings() noexcept;

    // Control-rate refresh of one voice for a control block of the given length.
    void updateVoiceControl (Voice& voice, double samplesPerBeat, int samples);

    // Choice and integer parameters: the nearest integer, halves away from zero.
    int readChoice (int index) const noexcept
    {
        const float x = params[(size_t) index];
        if (! (std::abs (x) < 8388608.0f))
            return roundHalfAway (x);
        int i = (int) x;
        const float rest = x - (float) i; // exact below 2^23
        if (rest >= 0.5f)
            ++i;
        else if (rest <= -0.5f)
            --i;
        return i;
    }
    bool readSwitch (int index) const noexcept { return params[(size_t) index] >= 0.5f; }
    float read (int index) const noexcept { return params[(size_t) index]; }

    //==========================================================================
    EffectiveValues effective;
    VoiceControlSettings controls;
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

    // Effect slots, ECHO, SPACE and the master output section.
    OutputChain outputChain;

    std::atomic<TextureSample*> textureSample { nullptr };
    const TextureSample* blockTexture = nullptr;

    GrainPositionRing grainPositions;
    ScopeRing scope;
    std::atomic<int> activeVoiceCount { 0 };

private:
    void renderOutputChain (juce::AudioBuffer<float>& out, int numSamples, double samplesPerBeat);

    void releaseHeldAfterHoldOff();
    void lfo2Step (int offset, int samples, double samplesPerBeat, const TransportInfo& transport);
    void renderVoiceBlock (Voice& voice, int offset, int samples, float noiseCoefficient, int fadeLength);

    // A voice without a steal fade renders a control block in two passes:
    // envelopes and sources (in voice order, with the control update), then
    // the filters of all such voices side by side, whose outputs are added
    // in voice order. A voice in a steal fade first finishes the waiting ones.
    struct SteadyVoiceBlock
    {
        Voice* voice = nullptr;
        int count = 0;
        bool ownB = false;
        float envA[16], envB[16], ampA[16], ampB[16], layerA[16], layerB[16];
    };
    std::array<SteadyVoiceBlock, numVoices> steadyBlocks;
    int numSteadyBlocks = 0;
    void startSteadyVoiceBlock (Voice& voice, int samples, float noiseCoefficient);
    void finishSteadyVoiceBlocks (int offset);
    int countActiveVoices() const noexcept;

    JUCE_DECLARE_NON_COPYABLE (SynthEngine)
};
