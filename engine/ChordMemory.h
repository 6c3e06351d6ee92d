#pragma once

#include <array>
#include <atomic>

// The learned PAD chord: up to eight MIDI notes and their count. Written off
// the audio thread (material, presets, state, RESET, the PAD page) and read by
// note handling on the audio thread. Writers zero the count first and set it
// last, so a reader that sees a count also sees its notes.
struct ChordMemory
{
    static constexpr int maxNotes = 8;

    std::array<std::atomic<int>, maxNotes> notes {};
    std::atomic<int> count { 0 };
};
