// Mouse gestures as named undo steps, and the editor's shortcuts.
//
// Every press (but a right-click that opens a MIDI learn menu) opens a new
// undo transaction and remembers the parameter values the undo history holds
// at that moment; the release names the transaction after what moved, and a
// second naming 300 ms later catches changes that land after the release (a
// double-click resets a knob only after the button is up). The controls turn
// the press into parameter gestures before the editor hears of it, so the
// values are taken from what the history has recorded, not from the live
// parameters (see ui/controls/StepNames.h).
//
// Two gestures go on after their first step is named. The second click of a
// double-click on a slider returns it to its double-click value: with the
// first click (which may have moved the thumb) it is one gesture and one
// step. Wheel notches on one control make one step until the wheel rests
// for longer than the naming delay; each notch names the step again.
#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/StepNames.h"
#include "ui/editor/MidiLearnMenus.h"

#include <cctype>

namespace
{
// The nearest component from c upwards that carries a MIDI learn target.
const juce::var* learnTargetAbove (juce::Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
        if (const auto* target = c->getProperties().getVarPointer ("midiTarget"))
            return target;

    return nullptr;
}

// Names given at a release come again after this delay; wheel notches
// further apart than this make steps of their own.
constexpr int namingDelay = 300;

bool isLetter (const juce::KeyPress& key, char letter)
{
    const int code = key.getKeyCode();
    return code == letter || (code >= 0 && code <= 255 && std::tolower (code) == letter);
}
} // namespace

void VeyraKestaEditor::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (const auto* target = learnTargetAbove (e.originalComponent); target != nullptr && (int) *target >= 0)
        {
            veyra::kesta::ui::showMidiMenu (processorRef, (int) *target, e.originalComponent,
                                            [safe = juce::Component::SafePointer<VeyraKestaEditor> (this)] (const juce::String& text)
                                            {
                                                if (safe != nullptr)
                                                    safe->setStatus (text);
                                            });
            return;
        }
    }

    ++gestureCounter;

    // The second click of a double-click on a slider goes on with the step
    // of the first.
    auto* slider = dynamic_cast<juce::Slider*> (e.originalComponent);
    if (e.getNumberOfClicks() > 1 && slider != nullptr && slider->isDoubleClickReturnEnabled()
        && gestureControl == e.originalComponent && lastWheelNotch == 0)
    {
        gestureGoesOn = true;
        return;
    }

    const std::lock_guard<std::recursive_mutex> lock (processorRef.messageLock);
    openGestureStep (e.originalComponent, veyra::kesta::ui::recordedParameterValues (processorRef));
}

void VeyraKestaEditor::openGestureStep (juce::Component* control, const ParameterSnapshot& before)
{
    gestureSnapshot = before;
    gestureControl = control;
    gestureStepName.clear();
    gestureGoesOn = false;
    lastWheelNotch = 0;
    processorRef.undoManager.beginNewTransaction();
}

void VeyraKestaEditor::mouseUp (const juce::MouseEvent&)
{
    namePressStep();

    juce::Timer::callAfterDelay (namingDelay, [safe = juce::Component::SafePointer<VeyraKestaEditor> (this), press = gestureCounter]
    {
        if (safe != nullptr && safe->gestureCounter == press)
        {
            safe->namePressStep();
            safe->gestureGoesOn = false;
        }
    });
}

void VeyraKestaEditor::namePressStep()
{
    const auto name = veyra::kesta::ui::nameOwnStep (processorRef, gestureSnapshot, gestureGoesOn ? gestureStepName : juce::String());
    if (name.isNotEmpty())
        gestureStepName = name;
}

void VeyraKestaEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // This editor hears the wheel events of all its descendants after they
    // have handled them; a turn that a child passes up reaches it as its own.
    if (e.eventComponent == this)
    {
        juce::AudioProcessorEditor::mouseWheelMove (e, wheel);
        return;
    }

    // Like the sliders, turns made while a button is down (during a drag)
    // are left alone.
    const auto* target = learnTargetAbove (e.originalComponent);
    if (e.mods.isAnyMouseButtonDown() || target == nullptr || ! juce::isPositiveAndBelow ((int) *target, numParameters))
        return;

    // The control has moved its parameter already, but the history has not
    // recorded that yet: its recorded value is the one from before the notch,
    // and differs from the value the value-tree state will write.
    const std::lock_guard<std::recursive_mutex> lock (processorRef.messageLock);
    const auto index = (size_t) (int) *target;
    const auto recorded = veyra::kesta::ui::recordedParameterValues (processorRef);
    if (recorded[index] == processorRef.rawParameterValues[index]->load())
        return;

    const auto time = e.eventTime.toMilliseconds();
    const bool goesOn = lastWheelNotch != 0 && gestureControl == e.originalComponent
                        && juce::isPositiveAndNotGreaterThan (time - lastWheelNotch, (juce::int64) namingDelay);
    if (! goesOn)
    {
        ++gestureCounter;
        openGestureStep (e.originalComponent, recorded);
    }

    lastWheelNotch = time;
    gestureStepName = veyra::kesta::ui::nameOwnStep (processorRef, gestureSnapshot, gestureStepName);
}

void VeyraKestaEditor::nameGestureStep()
{
    veyra::kesta::ui::nameChangeStep (processorRef, gestureSnapshot);
}

bool VeyraKestaEditor::cancelLearnOnEscape (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    auto& learnTarget = processorRef.midiMap->learnTarget;
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown()
        || learnTarget.load() < 0)
        return false;

    learnTarget.store (-1);
    setStatus ("MIDI LEARN CANCELLED");
    return true;
}

bool VeyraKestaEditor::keyPressed (const juce::KeyPress& key)
{
    if (cancelLearnOnEscape (key))
        return true;

    const auto mods = key.getModifiers();
    const bool shift = mods.isShiftDown(), ctrl = mods.isCtrlDown(), alt = mods.isAltDown();

    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! shift && ! ctrl && ! alt)
    {
        if (randomDock != nullptr)
            toggleRandomDock();
        else if (resetDock != nullptr)
            toggleResetPanel();
        else if (historyPanel != nullptr)
            toggleHistory();
        else if (thanksPage.isVisible())
        {
            if (thanksPage.onClose)
                thanksPage.onClose();
            else
                thanksPage.setVisible (false);
        }
        else if (currentPage != 0)
            selectPage (0);

        return true;
    }

    if (! ctrl || alt)
        return false;

    const bool undo = ! shift && isLetter (key, 'z');
    const bool redo = (! shift && isLetter (key, 'y')) || (shift && isLetter (key, 'z'));
    if (! undo && ! redo)
        return false;

    stepHistory (redo);
    return true;
}

void VeyraKestaEditor::stepHistory (bool forward)
{
    // Changes the value-tree state has not written yet belong to the step
    // before this one; writing them first keeps them out of the redo.
    const std::lock_guard<std::recursive_mutex> lock (processorRef.messageLock);
    processorRef.valueTreeState.copyState();
    if (forward)
        processorRef.undoManager.redo();
    else
        processorRef.undoManager.undo();
}
