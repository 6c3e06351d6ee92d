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

    gestureSnapshot = veyra::kesta::ui::recordedParameterValues (processorRef);
    ++gestureCounter;

    const std::lock_guard<std::recursive_mutex> lock (processorRef.messageLock);
    processorRef.undoManager.beginNewTransaction();
}

void VeyraKestaEditor::mouseUp (const juce::MouseEvent&)
{
    nameGestureStep();

    juce::Timer::callAfterDelay (300, [safe = juce::Component::SafePointer<VeyraKestaEditor> (this), press = gestureCounter]
    {
        if (safe != nullptr && safe->gestureCounter == press)
            safe->nameGestureStep();
    });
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
