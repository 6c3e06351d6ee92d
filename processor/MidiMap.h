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
constexpr int midiActionCount = 3;
constexpr int midiMapSlots = 16 * 128;

// The global MIDI learn map: 16 channels by 128 controllers, each slot empty
// (0) or holding target + 1, and the learn state shared with the audio thread.
//
// Threads: the audio thread applies links, claims armed learns (claimLearn,
// completeLearn) and posts actions and program changes; the processor timer
// consumes lastLearned, pendingAction and pendingProgram with exchanges; the
// editor arms and cancels learns through learnTarget and forgets links by
// storing 0. readTree and save run on the message thread or on the host's
// thread restoring a state.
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

    // "MIDI Map.xml" in the user's music folder under "Tessary Labs" and the
    // product name. The user preset folder "Presets" lies beside it.
    juce::File mapFile() const;

    // The links as a "MIDI_MAP" tree with one "LINK" child per used slot, in
    // slot order.
    juce::ValueTree toTree() const;

    // Writes toTree to mapFile, creating its folder. False when the folder
    // cannot be created or the file cannot be written (the old file stays).
    bool save() const;

    // Replaces every link by those of a "MIDI_MAP" tree; any other tree
    // changes nothing. With saveAfter on, writes the file afterwards.
    void readTree (const juce::ValueTree& tree, bool saveAfter);

    // Reads mapFile (size-capped, never following external entities) and, when
    // it parses, fills the links from it without saving. A missing or broken
    // file leaves the map as it is.
    void readFile();

    // Audio thread: takes an armed learn. True, with its target, only for the
    // caller whose compare-exchange moved learnTarget from that target to -1,
    // so an arm or cancel from the editor between the read and the write is
    // never lost or overwritten.
    bool claimLearn (int& target) noexcept;

    // Audio thread: binds a claimed target to a slot. The target's other
    // slots are emptied, so a learned target keeps one controller, and the
    // slot is reported through lastLearned.
    void completeLearn (int slot, int target) noexcept;
};

// The name of a learn target for texts and menus: a parameter's display name,
// "RANDOM", "NEXT PRESET" or "PREVIOUS PRESET"; empty for anything else.
juce::String midiTargetName (int target);
