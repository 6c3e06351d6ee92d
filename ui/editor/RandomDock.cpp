#include "ui/editor/PluginEditor.h"

#include "processor/Material.h"
#include "processor/PluginProcessor.h"
#include "ui/controls/StepNames.h"
#include "ui/editor/Randomiser.h"

#include <utility>

using veyra::kesta::ui::RandomDock;

namespace
{
const juce::StringArray defaultRandomTicks { "OSC", "FILTER", "ENV", "FX" };
constexpr float defaultRandomAmount = 0.6f;
}

// Title, action and close keys with their tips, the hint, the amount shown.
RandomDock::Words VeyraKestaEditor::randomWords()
{
    return { "RANDOM", "ROLL", "CLOSE",
             "ROLL (RETURN): roll again. Every roll is one undo step",
             "Close RANDOM (ESC; the RANDOM key opens it again)",
             "TICK WHAT CHANGES, THEN ROLL", true };
}

void VeyraKestaEditor::toggleRandomDock()
{
    if (randomDock != nullptr)
    {
        closeDock (randomDock, randomKey, "random");
        return;
    }

    if (resetDock != nullptr)
        toggleResetPanel();

    std::vector<RandomDock::Chip> chips;
    juce::StringArray all;
    for (const auto& group : veyra::kesta::ui::randomGroups())
    {
        chips.push_back ({ group.name, group.description });
        all.add (group.name);
    }

    std::vector<RandomDock::Quick> quicks {
        { "SOUND", { "OSC", "SUB", "FILTER", "ENV", "PAD" } },
        { "MOTION", { "LFO", "MOD" } },
        { "FX", { "FX", "ECHO", "SPACE" } },
        { "ALL", all },
    };

    randomDock = std::make_unique<RandomDock> (std::move (chips), std::move (quicks), defaultRandomTicks, randomWords());

    randomDock->onAction = [this] (const juce::StringArray& ticked, float amount) { rollFromDock (ticked, amount); };
    randomDock->onBack = [this] { flipOriginal(); };
    {
        const std::lock_guard<std::recursive_mutex> lock (processorRef.messageLock);
        randomDock->setBackState (processorRef.hasOriginal, processorRef.atOriginal);
    }

    showDock (&VeyraKestaEditor::randomDock, randomKey, "random", &VeyraKestaEditor::toggleRandomDock);
}

// What the RANDOM and RESET docks share: the saved selection, the posted
// close, the lit header key and the keyboard focus.
void VeyraKestaEditor::showDock (DockMember member, juce::Button& key, const char* settingKey,
                                 void (VeyraKestaEditor::*toggle)())
{
    auto& dock = *(this->*member);

    if (settingsFile != nullptr)
        dock.setSelection (settingsFile->getValue (settingKey));

    // The dock asks to close from inside its own key handlers: the close runs
    // later, and only if this editor and its dock are still there.
    dock.onClose = [this, member, toggle]
    {
        juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<VeyraKestaEditor> (this), member, toggle]
        {
            if (editor != nullptr && (editor.getComponent()->*member) != nullptr)
                (editor.getComponent()->*toggle)();
        });
    };

    dock.addKeyListener (&learnEscape);
    content.addAndMakeVisible (dock);
    key.setToggleState (true, juce::dontSendNotification);
    layoutContent();
    dock.grabKeyboardFocus();
}

void VeyraKestaEditor::closeDock (std::unique_ptr<RandomDock>& dock, juce::Button& key, const char* settingKey)
{
    if (settingsFile != nullptr)
    {
        settingsFile->setValue (settingKey, dock->getSelection());
        settingsFile->saveIfNeeded();
    }

    dock.reset();
    key.setToggleState (false, juce::dontSendNotification);
}

//==============================================================================
// Rolls, flips and resets are whole steps of their own. Before one, the
// gesture that may still be open (a knob held while a MIDI-learned RANDOM
// arrives) is named with what it has changed so far (nameGestureStep writes
// the value-tree state's pending changes first). After it, a new transaction
// opens: what the gesture changes from then on is a step of its own, named at
// release after what moved from the rolled or reset values.
void VeyraKestaEditor::openStepAfterAction()
{
    const std::lock_guard<std::recursive_mutex> lock (processorRef.messageLock);
    processorRef.undoManager.beginNewTransaction();
    gestureSnapshot = veyra::kesta::ui::recordedParameterValues (processorRef);
}

juce::String VeyraKestaEditor::rollAndApply (const juce::StringArray& ticked, float amount)
{
    nameGestureStep(); // what a gesture changed before it is its own step

    juce::String summary;
    const auto rolled = veyra::kesta::ui::rollRandom (processorRef.currentParameterValues(), ticked, amount,
                                                      randomGenerator, summary);
    processorRef.applyRandomRoll (rolled, summary);

    openStepAfterAction();
    return summary;
}

void VeyraKestaEditor::rollFromDock (const juce::StringArray& ticked, float amount)
{
    const auto summary = rollAndApply (ticked, amount);

    if (randomDock != nullptr)
    {
        randomDock->resultLine = summary;
        randomDock->repaint();
        randomDock->setBackState (true, false);
    }
}

void VeyraKestaEditor::flipOriginal()
{
    auto& p = processorRef;
    const std::lock_guard<std::recursive_mutex> lock (p.messageLock);

    if (p.hasOriginal)
    {
        nameGestureStep(); // what a gesture changed before it is its own step

        if (p.atOriginal)
        {
            p.applyParameterSnapshot (p.lastRoll, makeTransactionName ("BACK TO RANDOM"));
        }
        else
        {
            // Changes made since the roll belong to the roll to come back to.
            p.lastRoll = p.currentParameterValues();
            p.applyParameterSnapshot (p.originalValues, makeTransactionName ("ORIGINAL"));
        }

        p.atOriginal = ! p.atOriginal;
        openStepAfterAction();
    }

    if (randomDock != nullptr)
    {
        randomDock->setBackState (p.hasOriginal, p.atOriginal);
        randomDock->resultLine = p.atOriginal ? "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED" : "BACK TO THE ROLL";
        randomDock->repaint();
    }
}

// The editor timer's RANDOM steps: keeps the BACK/ORIGINAL key in step with
// the processor, and turns a MIDI-learned RANDOM request into a roll.
void VeyraKestaEditor::pollRandomDock()
{
    if (randomDock != nullptr)
    {
        // A state restored on a host thread clears the flags under the
        // processor's lock; a tick that would have to wait leaves the key.
        std::unique_lock<std::recursive_mutex> lock (processorRef.messageLock, std::try_to_lock);
        if (lock.owns_lock())
            randomDock->setBackState (processorRef.hasOriginal, processorRef.atOriginal);
    }

    if (! std::exchange (processorRef.randomRequested, false))
        return;

    if (randomDock != nullptr)
    {
        randomDock->runAction();
        return;
    }

    auto ticked = defaultRandomTicks;
    float amount = defaultRandomAmount;

    if (settingsFile != nullptr)
    {
        if (const auto selection = veyra::kesta::ui::DockSelection::parse (settingsFile->getValue ("random")))
        {
            amount = (float) selection->amount / 100.0f;
            ticked = selection->names;
            ticked.removeEmptyStrings();
        }
    }

    setStatus ("RANDOM (MIDI)  |  " + rollAndApply (ticked, amount));
}
