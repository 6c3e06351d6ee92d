#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

// Targets beyond the parameters: 100000 + action.
enum MidiLearnAction : int
{
    midiActionRandom = 0,
    midiActionNextPreset = 1,
    midiActionPreviousPreset = 2
};

constexpr int midiActionBase = 100000;
constexpr int midiMapSlots = 16 * 128;

// The global MIDI learn map: 16 channels by 128 controllers, each slot empty
// (0) or holding target + 1, and the learn state shared with the audio thread.
struct MidiMap
{
    MidiMap (std::vector<juce::RangedAudioParameter*> params, juce::String product)
        : parameters (std::move (params)), productName (std::move (product)) {}

    std::vector<juce::RangedAudioParameter*> parameters;
    juce::String productName;
    std::array<std::atomic<int>, midiMapSlots> links {};
    std::array<uint8_t, midiMapSlots> lastValue {};
    std::atomic<int> learnTarget { -1 };
    std::atomic<int> lastLearned { 0 };
    std::atomic<int> pendingAction { -1 };
    std::atomic<int> pendingProgram { -1 };
};
