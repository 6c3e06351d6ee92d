#pragma once

#include <juce_core/juce_core.h>

#include "processor/ParameterTable.h"

#include <functional>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// Names of the undo steps that parameter changes make.
//
// JUCE's value-tree state writes parameter changes into the undo manager
// later, from its own timer, as changes of the "value" properties of its
// PARAM children. Those properties are therefore the values the undo history
// already holds: a change that is not yet written counts for the transaction
// that is open when it is written, whatever happened before. Steps are named
// by comparing these recorded values, never the live parameters, so a control
// that changes its parameter before the editor sees the mouse press (a
// segmented switch, a knob's Alt+click) still lands in the press's step.

// The plain values of the 194 parameters as the undo history holds them; a
// parameter the tree does not hold yet gives its current value.
ParameterSnapshot recordedParameterValues (VeyraKestaProcessor& processor);

// The label of a step that moved the parameters from one snapshot to the
// other: "CHANGE" when none moved by more than 1e-6; for one parameter its
// display name, two blanks, its old and new value texts joined by " > "; for
// n of them the name of the lowest index, " + ", n - 1 and " MORE".
juce::String changeLabel (VeyraKestaProcessor& processor, const ParameterSnapshot& before,
                          const ParameterSnapshot& after);

// Writes the pending parameter changes into the undo manager, then names
// the current transaction after what moved since the snapshot, only when it
// holds an action and has no name yet. True when it named it.
bool nameChangeStep (VeyraKestaProcessor& processor, const ParameterSnapshot& before);

// The same for a gesture that goes on after it has named its step (a run of
// wheel notches, the second click of a double-click): the step is also named
// again while it still carries ownName, the name the gesture gave it last.
// Returns the name given, or an empty text when it named nothing.
juce::String nameOwnStep (VeyraKestaProcessor& processor, const ParameterSnapshot& before, const juce::String& ownName);

// Makes a change that no mouse press frames (a menu's answer, a click from
// the keyboard) an undo step of its own: opens the step, runs change, and
// names the step after what it moved.
//
// The controls' parameter attachments have no undo manager: they would open
// transactions without the processor's lock, which a host's restore on its
// own thread holds while it clears the history. The steps the controls'
// changes land in are opened here or by the editor's gesture handlers, under
// that lock; the change itself runs outside it.
void makeOwnStep (VeyraKestaProcessor& processor, const std::function<void()>& change);
} // namespace veyra::kesta::ui
