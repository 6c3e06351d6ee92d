#pragma once

#include "engine/TextureSample.h"
#include "processor/ParameterTable.h"

#include <atomic>

// The TEXTURE source of a voice: up to eight grains read from the loaded
// sample with a Hann window and a four-point cubic read. The controls are
// derived once per control block (updateTextureControls), the grains run per
// sample (renderGrains). Nothing here allocates.

// Hann window of 513 points, built while the library loads.
struct GrainWindow
{
    static constexpr int size = 513;
    float values[size];
};

const GrainWindow& grainWindow() noexcept;

// Builds the window if it does not exist yet (any thread, any number of times).
void buildGrainWindow();

struct Grain
{
    double position = 0.0;   // read position in frames
    double rate = 0.0;       // frames per output sample
    float age = 0.0f;        // output samples played
    float length = 0.0f;     // grain length in output samples
    bool active = false;
};

// Start positions (0..1) of the most recent grains for the texture display;
// -1 marks an empty entry. Written by the audio thread only.
struct GrainPositionRing
{
    static constexpr int size = 48;
    std::atomic<float> positions[size];
    int index = 0;

    GrainPositionRing() noexcept
    {
        for (auto& p : positions)
            p.store (-1.0f, std::memory_order_relaxed);
    }

    void push (float start) noexcept
    {
        positions[index].store (start, std::memory_order_relaxed);
        index = (index + 1) % size;
    }
};

// The grain state of a voice.
struct GrainState
{
    Grain grains[8];
    float grainCountdown = 0.0f;   // samples until the next grain
    float grainInterval = 0.0f;    // per block
    float grainLength = 0.0f;      // per block
    float textureLevel = 0.0f;     // per block
    float grainSpray = 0.0f;       // per block
    double grainRate = 0.0;        // per block
    double texturePosition = 0.0;  // per block, 0..1
    double scanPhase = 0.0;        // 0..1
    bool textureOn = false;        // per block
    bool textureToB = false;       // per block

    // A voice starting from silence: no grains, and the first sample starts one.
    void startFresh() noexcept
    {
        for (auto& g : grains)
            g.active = false;

        grainCountdown = 0.0f;
        scanPhase = 0.0;
    }
};

// What the texture controls read from the voice and the engine.
struct TextureControlInputs
{
    float pitch = 60.0f;           // the voice's current pitch (MIDI note number)
    float bend = 0.0f;             // the engine's pitch bend, -1..1
    float driftCents = 0.0f;       // (8 x fast drift + 3 x static drift) x drift + unison detune
    float modPitch = 0.0f;         // matrix sum "PITCH"
    float modTexturePosition = 0.0f; // matrix sum "TEX POSITION"
    float evolve = 0.0f;           // EVOLVE depth 0..1
    float slowDrift = 0.0f;        // the voice's 0.071 Hz drift value, -1..1
};

// Once per control block of `samples` samples at `internalRate`. Reads the
// texture parameters and bend_range from the block's snapshot. When the block
// has no usable sample (none, 64 frames or fewer) or tex_level is 0,
// textureOn becomes false and nothing else changes.
void updateTextureControls (GrainState& state, const TextureSample* blockTexture,
                            const ParameterSnapshot& params, const TextureControlInputs& in,
                            int samples, double internalRate) noexcept;

// One sample of a voice whose textureOn is set: may start a grain (drawing
// nextDouble, nextDouble, then nextFloat from the voice's generator; only the
// nextFloat when all eight grains are busy), then sums the active grains. The
// caller scales the result by textureLevel. A grain whose position lies past
// the end of the current sample (a shorter sample replaced a longer one) ends
// without reading.
float renderGrains (GrainState& state, const TextureSample* blockTexture,
                    juce::Random& random, GrainPositionRing& ring) noexcept;
