#pragma once

#include "engine/TransportInfo.h"
#include "processor/OrbitState.h"
#include "processor/ParameterTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Laps per four-beat bar of the four rings, by rate index.
constexpr double planetRates[4] { 2.0, 1.5, 1.0, 0.5 };

// The global speed choices "1/4x" to "4x".
constexpr double orbitRateFactors[5] { 0.25, 0.5, 1.0, 2.0, 4.0 };

// Octave shift of each ring, by rate index.
constexpr int planetOctaves[4] { 1, 0, 0, -1 };

// Velocity factor of the first beam of a group and of the others.
constexpr float beamAccents[2] { 1.0f, 0.85f };

struct OrbitScale
{
    const char* name;
    int offsets[12];
    int count;
};

constexpr OrbitScale orbitScales[12] {
    { "MAJOR", { 0, 2, 4, 5, 7, 9, 11 }, 7 },
    { "MINOR", { 0, 2, 3, 5, 7, 8, 10 }, 7 },
    { "DORIAN", { 0, 2, 3, 5, 7, 9, 10 }, 7 },
    { "PHRYGIAN", { 0, 1, 3, 5, 7, 8, 10 }, 7 },
    { "LYDIAN", { 0, 2, 4, 6, 7, 9, 11 }, 7 },
    { "MIXOLYDIAN", { 0, 2, 4, 5, 7, 9, 10 }, 7 },
    { "HARMONIC MINOR", { 0, 2, 3, 5, 7, 8, 11 }, 7 },
    { "MINOR PENTA", { 0, 3, 5, 7, 10 }, 5 },
    { "MAJOR PENTA", { 0, 2, 4, 7, 9 }, 5 },
    { "BLUES", { 0, 3, 5, 6, 7, 10 }, 6 },
    { "WHOLE TONE", { 0, 2, 4, 6, 8, 10 }, 6 },
    { "CHROMATIC", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, 12 },
};

// Runs the ORBIT generator for one host block of numSamples samples. Call it
// once per block, whether orbit_run is on or off, after the block's notes were
// routed into engineMidi and the held list was updated. With orbit_run on it
// schedules the planets' notes and adds the ones due in this block to
// engineMidi (channel 1); with it off it ends every ORBIT note at sample 0 the
// first time. A block of 0 samples is rendered by nobody, so it produces
// nothing here: the notes, flushes and note-offs it would carry wait for the
// next block that has samples.
// Audio thread: no allocation as long as engineMidi has storage reserved for
// the events (3-byte messages), no locks.
void runOrbitGenerator (OrbitState& state, const ParameterSnapshot& params, const TransportInfo& transport,
                        int numSamples, juce::MidiBuffer& engineMidi);

// Rebuilds the held list from inputKeys: the held notes in ascending order, at
// most the lowest 16. With no key held the list stays as it is when latch is
// on and empties when it is off. Call it every block after the note routing.
void updateOrbitHeldList (OrbitState& state, bool latch);

// Call it once per block before the note routing, with whether this block's
// note-ons and note-offs feed ORBIT alone (orbit_run on, source KEYS). When that
// begins, the engine has heard the held keys' note-ons but will not hear their
// note-offs: they are ended here at sample 0 so no key is left sounding.
void releaseKeysTakenByOrbit (OrbitState& state, bool keysFeedOrbitOnly, juce::MidiBuffer& engineMidi);

// Back to silence for a new host rate: pending events dropped, sounding counts,
// held keys, clocks and the running flag cleared. Planets, hit counts and the
// random state are kept. Sends no note-offs.
void resetOrbitGenerator (OrbitState& state, double hostSampleRate);
