#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The right-click MIDI learn menu of a control with a learn target (a
// parameter index or 100000 + action), shown at the anchor.
void showMidiMenu (VeyraKestaProcessor& processor, int target, juce::Component* anchor,
                   std::function<void (const juce::String&)> status);
} // namespace veyra::kesta::ui
