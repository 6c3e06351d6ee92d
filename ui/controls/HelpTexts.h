#pragma once

#include <juce_core/juce_core.h>

namespace veyra::kesta::ui
{
// The tooltip of a parameter control; empty for an index outside 0..193.
juce::String parameterHelpText (int index);

// Filter item 0..6 (FILTER, CUTOFF, RESO, DRIVE, KEY, ENV, VEL; items above 6
// read as 6). The suffix is empty for layer A and " B" for layer B.
juce::String filterHelpText (int item, const juce::String& suffix);

// Envelope stage 0..4 (ATTACK, DECAY, SUSTAIN, RELEASE, CURVE; stages above 4
// read as 4) of the amplitude or the filter envelope.
juce::String envelopeHelpText (int stage, bool amp, const juce::String& suffix);
} // namespace veyra::kesta::ui
