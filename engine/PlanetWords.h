#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace juce { class MidiBuffer; }
struct OrbitState;

// One orbit planet in a 32-bit word: bit 31 active, bits 24..25 the rate index
// (its ring), bits 8..13 the phase in 64ths of a lap, bits 0..3 the note step.
using PlanetWord = std::atomic<uint32_t>;

constexpr int numPlanets = 16;

using PlanetWords = std::array<PlanetWord, numPlanets>;

constexpr uint32_t planetActiveBit = 0x80000000u;

// Packs a planet, clamping rate to 0..3, phase to 0..63 and step to 0..15.
constexpr uint32_t makePlanetWord (int rate, int phase, int step) noexcept
{
    const auto clampTo = [] (int v, int hi) { return (uint32_t) (v < 0 ? 0 : (v > hi ? hi : v)); };
    return planetActiveBit | (clampTo (rate, 3) << 24) | (clampTo (phase, 63) << 8) | clampTo (step, 15);
}

constexpr bool planetIsActive (uint32_t word) noexcept  { return (word & planetActiveBit) != 0; }
constexpr int planetRateIndex (uint32_t word) noexcept  { return (int) ((word >> 24) & 0x3u); }
constexpr int planetPhase (uint32_t word) noexcept      { return (int) ((word >> 8) & 0x3Fu); }
constexpr int planetNoteStep (uint32_t word) noexcept   { return (int) (word & 0xFu); }

// Built-in layouts for setDefaultPlanets.
enum PlanetLayout { pulsarLayout = 0, tripletsLayout = 1, spiralLayout = 2 };

// Message-thread operations on the planet words (atomic stores and loads).
void clearPlanets (PlanetWords& planets);

// "rate,phase,step" per active planet in slot order, joined by ";".
juce::String planetsToString (const PlanetWords& planets);

// Replaces all planets by those of the text: tokens split at ";", fields at ",";
// a token with exactly three fields becomes the next planet (at most 16), its
// numbers read like strtol and clamped. Other tokens are skipped.
void planetsFromString (PlanetWords& planets, const juce::String& text);

// 0 PULSAR, 1 TRIPLETS, any other value SPIRAL.
void setDefaultPlanets (PlanetWords& planets, int layout);

// Audio thread: a note-off at sample 0 for every key the ORBIT generator still
// sounds (one per key), then all sounding counts cleared and all pending
// events dropped.
void flushOrbitNotes (OrbitState& state, juce::MidiBuffer& midi);
