#pragma once

#include "engine/DspCommon.h"

#include <vector>

// Reverb characters, the choices of space_type.
enum SpaceType : int
{
    spaceHall = 0,
    spaceRoom = 1,
    spacePlate = 2,
    spaceSpring = 3,
    spaceShimmer = 4,
    spaceCloud = 5
};

// What a caller asks of the reverb for one call.
struct SpaceParams
{
    float size = 0.5f;       // 0..1
    float decay = 2.0f;      // seconds to -60 dB, 0.2..the type's longest
    float damp = 0.4f;       // 0..1
    float preDelayMs = 0.0f; // 0..250
    bool freeze = false;     // hold the tail without loss
    float mix = 0.0f;        // gain of the reverb added to the outputs
    int type = spaceHall;
};

struct SpaceTypeRow
{
    double sizeBase;
    double sizeSpan;
    float diffusion;
    float modulationDepth; // samples
    float dampingScale;
    float longestDecay;    // seconds
};

extern const SpaceTypeRow SpaceTypeTable[6];
extern const double SpaceDelayMs[8];

// Mono-in, stereo-out reverb: pre-delay, four diffusers and an eight-line
// feedback delay network. Adds its output into the caller's outputs.
struct SpaceUnit
{
    static constexpr int numLines = 8;

    // Message thread, never while the unit is being processed. Keeps
    // smoothedSize and currentType.
    void prepare (double rate);

    // Clears every buffer, index, filter state and phase; keeps the sizes,
    // smoothedSize and currentType.
    void clearState() noexcept;

    // Audio thread. Null inputs read as silence; the outputs are added to.
    void process (const float* inLeft, const float* inRight,
                  float* outLeft, float* outRight, int count,
                  const SpaceParams& params) noexcept;

    // The two modulation signals at the current phases. The second runs on
    // its own phase, 1.53 times as fast, so neither ever jumps.
    void modulationValues (float& m1, float& m2) const noexcept;

    // Offset in samples that the modulation adds to line j's delay.
    static double modulationOffset (int line, int type, float m1, float m2) noexcept;

    double sampleRate = 44100.0;
    std::vector<float> preDelayLine;
    int preDelayIndex = 0;
    std::vector<float> diffusers[4];
    int diffuserIndex[4] = { 0, 0, 0, 0 };
    int diffuserLength[4] = { 0, 0, 0, 0 };
    std::vector<float> lines[numLines];
    int lineIndex[numLines] = {};
    float lineLow[numLines] = {};
    // Each line's last loss exponent and its gain: an unmodulated line of a
    // settled size repeats the same power of ten every sample.
    double lastLossArgument[numLines] = { 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 };
    float lastLossGain[numLines] = { 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f };
    double modPhase = 0.0;
    double modPhaseFast = 0.0;
    float smoothedSize = 0.5f;
    float springState[2][12] = {};
    float springLow = 0.0f;
    float springBass = 0.0f;
    std::vector<float> shimmerBuffer;
    int shimmerIndex = 0;
    double shimmerPhase = 0.0;
    float lastOut = 0.0f;
    float shimmerLow = 0.0f;
    int currentType = spaceHall;
};
