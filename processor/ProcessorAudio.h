#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/TransportInfo.h"
#include "processor/MidiMap.h"

// The host's tempo, position and playing flag, with 120 bpm, position 0 and
// stopped wherever the host gives nothing usable (no play head, no position,
// a missing or non-finite value).
TransportInfo readTransport (juce::AudioPlayHead* playHead);

// Answers MIDI learn and program changes for every event of the block: arms
// links, drives linked parameters and posts actions and programs for the
// processor timer. The events stay in the buffer.
void runMidiLearnPass (MidiMap& map, const juce::MidiBuffer& midi);
