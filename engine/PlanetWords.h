#pragma once

#include <atomic>
#include <cstdint>

// One orbit planet in a 32-bit word: bit 31 active, bits 24..25 the rate index
// (its ring), bits 8..13 the phase in 64ths of a lap, bits 0..3 the note step.
using PlanetWord = std::atomic<uint32_t>;

constexpr int numPlanets = 16;
