#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VeyraKestaProcessor;
struct MidiMap;

namespace veyra::kesta::ui
{
using StatusFunction = std::function<void (const juce::String&)>;

// The right-click MIDI learn menu of a control with a learn target (a
// parameter index or 100000 + action), shown at the anchor. The status
// function, when callable, receives the texts of the choice.
void showMidiMenu (VeyraKestaProcessor& processor, int target, juce::Component* anchor,
                   std::function<void (const juce::String&)> status);

// What the right-click menu holds and what its choices do.
namespace midiMenu
{
constexpr int learnItem = 1;
constexpr int forgetItem = 2;
constexpr int cancelItem = 3;

// The target's name, LEARN, FORGET with the controller of the lowest slot
// linked to the target (when there is one), and CANCEL while any learn is
// pending.
juce::PopupMenu build (const MidiMap& map, int target);

// LEARN arms the target, FORGET unlinks every controller of the target and
// writes the map file, CANCEL ends a pending learn; 0 does nothing.
void choose (MidiMap& map, int target, int result, const StatusFunction& status);
} // namespace midiMenu

// The MIDI key's menu of learned links.
namespace midiLinksMenu
{
constexpr int forgetAllItem = 1;
constexpr int cancelItem = 2;
constexpr int listedLinks = 48;

// The links in slot order (the first 48, then how many more), the note on
// program changes, CANCEL while a learn is pending and FORGET ALL (enabled
// when there is a link).
juce::PopupMenu build (const MidiMap& map);

// FORGET ALL clears every link and writes the map file; CANCEL ends a pending
// learn; anything else does nothing.
void choose (MidiMap& map, int result, const StatusFunction& status);
} // namespace midiLinksMenu
} // namespace veyra::kesta::ui
