#pragma once

#include <juce_core/juce_core.h>

#include "engine/Envelope.h"
#include "engine/Grains.h"
#include "engine/LayerFilter.h"
#include "engine/Oscillators.h"

#include <cstdint>

// One of the engine's 32 voices: note state, the four envelopes, the two
// layer filters, the oscillators, SUB, NOISE and the control values that
// the control update refreshes once per control block.
struct Voice
{
    Voice() noexcept : random (1) {}

    bool isSounding() const noexcept { return ampEnvA.isActive() || ampEnvB.isActive(); }
    float loudness() const noexcept { return std::max (ampEnvA.output(), ampEnvB.output()); }
    bool needsRendering() const noexcept { return isSounding() || pendingStart; }

    // Note handling.
    int note = -1;
    int key = -1;
    bool gate = false;
    bool sustained = false;
    bool held = false;
    uint64_t startStamp = 0;
    uint64_t releaseStamp = 0;
    float velocity = 1.0f;
    float noteRandom = 0.0f;
    float pitch = 60.0f;
    float targetPitch = 60.0f;
    float detuneCents = 0.0f;
    float spreadPosition = 0.0f;
    float panOffset = 0.0f;
    float staticDrift = 0.0f;
    int stealCountdown = 0;
    bool pendingStart = false;
    int pendingNote = -1;
    int pendingKey = -1;
    float pendingVelocity = 1.0f;
    float pendingDetune = 0.0f;
    float pendingSpread = 0.0f;
    juce::Random random;
    bool firstControlUpdate = true;

    // Envelopes and layer filters.
    Envelope ampEnvA, filterEnvA, ampEnvB, filterEnvB;
    LayerFilter layerFilterA, layerFilterB;

    // LFO 1 and drift.
    float lfo1Phase = 0.0f;
    float lfo1Hold = 0.0f;
    float lfo1DriftFrom = 0.0f;
    float lfo1DriftTo = 0.0f;
    float lfo1FadeTime = 0.0f;
    float lfo1RateMod = 0.0f;
    float driftValues[4] {};
    float driftTargets[4] {};
    float driftPhases[3] {};

    // Oscillators A and B with their SUPER stacks.
    OscillatorPair osc;

    // Filter settings, once per control block.
    float cutoffBaseA = 0.0f, cutoffBaseB = 0.0f;
    float cutoffEnvAmountA = 0.0f, cutoffEnvAmountB = 0.0f;
    float inputGainA = 0.125f, inputGainB = 0.125f;
    float outputGainA = 4.0f, outputGainB = 4.0f;
    // The last log2 cutoff handed to each filter and its warped value, so a
    // cutoff that did not move costs no exp2 and tan.
    float lastLog2CutoffA = -1.0e30f, lastLog2CutoffB = -1.0e30f;
    float lastWarpA = 0.0f, lastWarpB = 0.0f;

    // SUB and NOISE.
    float subPhase = 0.0f;
    float subLevel = 0.0f;
    bool subSquare = false;
    bool subToB = false;
    float noiseLowpass = 0.0f;
    float noiseLevel = 0.0f;
    float noiseColour = 0.5f;
    bool noiseToB = false;

    // TEXTURE grains.
    GrainState texture;

    // Pan gains and their per-sample steps.
    float panLeft = 0.0f, panRight = 0.0f;
    float panStepLeft = 0.0f, panStepRight = 0.0f;
    // The last pan angle and its cosine and sine, so a pan that did not move
    // costs no trigonometry.
    float lastPanAngle = -1.0f, lastPanCos = 1.0f, lastPanSin = 0.0f;

    bool layerBHasContent = false;
};
