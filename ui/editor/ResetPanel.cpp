#include "ui/editor/PluginEditor.h"

#include "processor/Material.h"
#include "processor/PluginProcessor.h"
#include "processor/ResetGroups.h"

using veyra::kesta::ui::RandomDock;

RandomDock::Words VeyraKestaEditor::resetWords()
{
    RandomDock::Words words;
    words.title = "RESET";
    words.actionWord = "RESET";
    words.closeWord = "CANCEL";
    words.actionTip = "RESET (RETURN): what is ticked goes back to the start, as one undo step";
    words.closeTip = "CANCEL (ESC): nothing changes. The RESET key opens it again";
    words.hint = "EVERYTHING ELSE STAYS. UNDO TAKES IT BACK.";
    words.showAmount = false;
    return words;
}

void VeyraKestaEditor::toggleResetPanel()
{
    if (resetDock != nullptr)
    {
        if (settingsFile != nullptr)
        {
            settingsFile->setValue ("reset", resetDock->getSelection());
            settingsFile->saveIfNeeded();
        }

        resetDock.reset();
        resetKey.setToggleState (false, juce::dontSendNotification);
        return;
    }

    if (randomDock != nullptr)
        toggleRandomDock();

    std::vector<RandomDock::Chip> chips;
    juce::StringArray all, notMaterial;
    for (const auto& group : resetGroups())
    {
        chips.push_back ({ group.name, group.description });
        all.add (group.name);
        if (! group.material)
            notMaterial.add (group.name);
    }

    const juce::StringArray soundOnly { "OSC", "SUB", "FILTER", "ENV", "LFO", "MOD", "PAD", "TEXTURE", "FX", "ECHO", "SPACE" };
    std::vector<RandomDock::Quick> quicks {
        { "SOUND ONLY", soundOnly },
        { "ALL BUT NOTES + SAMPLE", notMaterial },
        { "EVERYTHING", all },
    };

    resetDock = std::make_unique<RandomDock> (std::move (chips), std::move (quicks), soundOnly, resetWords());

    if (settingsFile != nullptr)
        resetDock->setSelection (settingsFile->getValue ("reset"));

    resetDock->onAction = [this] (const juce::StringArray& ticked, float) { resetFromDock (ticked); };

    // The dock asks to close from inside its own key handlers: the close runs
    // later, and only if this editor and its dock are still there.
    resetDock->onClose = [this]
    {
        juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<VeyraKestaEditor> (this)]
        {
            if (editor != nullptr && editor->resetDock != nullptr)
                editor->toggleResetPanel();
        });
    };

    content.addAndMakeVisible (*resetDock);
    resetKey.setToggleState (true, juce::dontSendNotification);
    layoutContent();
    resetDock->grabKeyboardFocus();
}

void VeyraKestaEditor::resetFromDock (const juce::StringArray& ticked)
{
    closeGestureStep();

    juce::String result ("NOTHING TO RESET: NO PLANETS, NO CHORD, NO SAMPLE");

    {
        const std::lock_guard<std::recursive_mutex> lock (processorRef.messageLock);
        const auto names = processorRef.applyReset (ticked);

        if (! names.isEmpty())
        {
            // Parameters and material steps form one transaction; it takes
            // its name with the time stamp here.
            const auto label = "RESET  " + names.joinIntoString (" ");
            processorRef.undoManager.setCurrentTransactionName (makeTransactionName (label));
            openStepAfterAction();
            result = label + "  (UNDO takes it back)";
        }
    }

    if (resetDock != nullptr)
    {
        resetDock->resultLine = result;
        resetDock->repaint();
    }
}
