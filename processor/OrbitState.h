#pragma once

#include "engine/PlanetWords.h"

#include <array>
#include <atomic>
#include <cstdint>

// One scheduled note-on or note-off; offset counts samples from the start of
// the current block and is never negative.
struct OrbitEvent
{
    int offset = 0;
    int note = 0;
    float velocity = 0.0f;
    uint8_t isNoteOn = 0;
    uint8_t used = 0;
};

// The planets and the state of the ORBIT note generator.
struct OrbitState
{
    PlanetWords planets {};
    std::array<std::atomic<int>, numPlanets> hitCounts {};
    std::atomic<double> displayPosition { 0.0 }; // read by the orrery's timer
    double sampleRate = 48000.0;
    double ownPosition = 0.0;
    double lastEndPosition = -1.0;
    bool running = false;
    uint64_t randomState = 0xB17;
    std::array<uint8_t, 128> inputKeys {};
    std::array<int, 16> heldList {};
    int heldCount = 0;
    std::array<OrbitEvent, 128> pendingEvents {};
    std::array<int, 128> soundingCount {};
    bool keysFeedOrbitOnly = false; // the previous block's held keys fed ORBIT alone
};
