#pragma once

#include "engine/Biquad.h"
#include "engine/EchoUnit.h"
#include "engine/FxSlot.h"
#include "engine/SpaceUnit.h"
#include "processor/ParameterTable.h"

#include <array>
#include <atomic>
#include <vector>

// Look-ahead peak limiter with a 0.84 ceiling: the output is the input of
// `lookahead` samples ago, scaled by a gain that already knows those samples.
struct LookaheadLimiter
{
    static constexpr float ceiling = 0.84f;

    // round (0.0015 x rate) samples of look-ahead, at least 1.
    void prepare (double hostRate);
    void process (float& left, float& right) noexcept;

    int lookahead = 72;
    std::vector<float> delayLeft, delayRight; // lookahead + 1
    std::vector<float> targets;               // lookahead + 1
    std::vector<float> averages;              // lookahead
    int writeIndex = 0;
    float gain = 1.0f;
    float releaseCoefficient = 0.0f;
    float minimum = 1.0f;
    int minimumAge = 0;
    int averageIndex = 0;
    double averageSum = 0.0;
};

// The EQ settings a design was made for.
struct EqDesignInputs
{
    float gains[4] = { 0.0f, 0.0f, 0.0f, 0.0f }; // low, low mid, high mid, high, dB
    float lowCutHz = 0.0f;
    bool lowCutOn = false;

    bool operator== (const EqDesignInputs& other) const noexcept;
};

// The engine's macro-derived values that the chain reads, and the beat length.
struct OutputChainInputs
{
    float cutAmount = 0.0f;
    float tapeAmount = 0.0f;
    float echoMix = 0.0f;
    float spaceMix = 0.0f;
    float spaceSize = 0.0f;
    float spaceDecay = 0.2f; // seconds
    double samplesPerBeat = 24000.0;
};

// The effect slots, the master ECHO and SPACE and the master output section:
// CUT, MONO BASS, the master inserts, ECHO, SPACE, the send returns, EQ with
// its low cut, the look-ahead limiter, GLUE, TAPE, TILT, VOLUME, soft clip.
struct OutputChain
{
    static constexpr int scopeSize = 2048;
    static constexpr int scopeIndexWrap = 2097152; // a multiple of scopeSize

    OutputChain() = default;
    OutputChain (const OutputChain&) = delete;
    OutputChain& operator= (const OutputChain&) = delete;

    // Preparing to play, while the host is not processing: prepares and
    // resets the slots and units, the limiter, MONO BASS, EQ and the tail.
    void prepare (double hostRate);

    // The timer's unit work (message thread, or the host's preparing thread):
    // builds and publishes the ECHO or SPACE unit that each slot's type asks
    // for, FX 1, FX 2, SEND 1, SEND 2 in order. Serialised per slot against
    // itself and against prepare; the audio thread never waits for it. A slot
    // whose unit cannot be allocated stays without one and is tried again on
    // the next call.
    void prepareSlotUnits (const std::array<int, 4>& slotTypes);

    // The inserts that sit on a layer, in place on the four host-rate layer
    // channels (A left, A right, B left, B right).
    void processLayerInserts (float* const* layerChannels, int n, const ParameterSnapshot& params,
                              double samplesPerBeat) noexcept;

    // The master chain, in place on the main bus. sendBuses holds the eight
    // send channels: echo L/R, space L/R, SEND 1 L/R, SEND 2 L/R.
    void process (float* left, float* right, int n, float* const* sendBuses,
                  const ParameterSnapshot& params, const OutputChainInputs& inputs) noexcept;

    // Writes the mono sum of the final output into a ring of scopeSize
    // samples behind an atomic write index kept modulo scopeIndexWrap.
    static void writeScope (const float* left, const float* right, int n,
                            float* ring, std::atomic<int>& writeIndex) noexcept;

    Biquad cutPeakLow;
    Biquad cutPeakHigh;
    Biquad monoBassFilter;
    float cutBandState[4] = { 0.0f, 0.0f, 0.0f, 0.0f }; // s1, s2 left, then s1, s2 right
    float cutDesigned = -1.0f;
    LookaheadLimiter limiter;
    std::array<FxSlot, 4> fxSlots; // FX 1, FX 2, SEND 1, SEND 2
    EchoUnit echo;
    SpaceUnit space;
    std::array<Biquad, 12> eqSections;
    int eqSectionCount = 0;
    EqDesignInputs eqDesignInputs;
    bool eqBypass = true;
    bool eqDesignValid = false;
    double eqRate = 44100.0;
    double masterRate = 44100.0;
    float glueEnvelope = 0.0f;
    float tiltLow[2] = { 0.0f, 0.0f };
    float volumeSmoothed = 1.0f;

private:
    void designCut (float amount) noexcept;
    void processCutAndMonoBass (float* left, float* right, int n, float cutAmount, bool monoBass) noexcept;
    void designEq (const EqDesignInputs& inputs) noexcept;
    void processTail (float* left, float* right, int n, const ParameterSnapshot& params,
                      float tapeAmount) noexcept;
};
