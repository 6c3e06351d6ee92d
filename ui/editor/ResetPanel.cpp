/*
 * Builds and runs the editor's RESET dock. It reuses RandomDock with reset wording, and its chips
 * and quick selections come from resetGroups(). The ticked groups are applied through the
 * processor under its message lock and named as one undo transaction. An open random dock is
 * toggled before the reset dock opens.
 */
#include "ui/editor/PluginEditor.h"

#include "processor/Material.h"
#include "processor/PluginProcessor.h"
#include "processor/ResetGroups.h"

using veyra::kesta::ui::RandomDock;

// Title, action and close keys with their tips, the hint; no amount.
RandomDock::Words VeyraKestaEditor::resetWords()
{
    return { "RESET", "RESET", "CANCEL",
             "RESET (RETURN): what is ticked goes back to the start, as one undo step",
             "CANCEL (ESC): nothing changes. The RESET key opens it again",
             "EVERYTHING ELSE STAYS. UNDO TAKES IT BACK.", false };
}

void VeyraKestaEditor::toggleResetPanel()
{
    // A second press closes the open dock.
    if (resetDock != nullptr)
    {
        closeDock (resetDock, resetKey, "reset");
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
        // Groups marked as material are left out of the ALL BUT NOTES + SAMPLE selection.
        if (! group.material)
            notMaterial.add (group.name);
    }

    // Serves both as the SOUND ONLY quick and as the initial selection; entries are matched
    // against the chips' group names.
    const juce::StringArray soundOnly { "OSC", "SUB", "FILTER", "ENV", "LFO", "MOD", "PAD", "TEXTURE", "FX", "ECHO", "SPACE" };
    std::vector<RandomDock::Quick> quicks {
        { "SOUND ONLY", soundOnly },
        { "ALL BUT NOTES + SAMPLE", notMaterial },
        { "EVERYTHING", all },
    };

    resetDock = std::make_unique<RandomDock> (std::move (chips), std::move (quicks), soundOnly, resetWords());

    // The amount argument is ignored: a reset has no amount.
    resetDock->onAction = [this] (const juce::StringArray& ticked, float) { resetFromDock (ticked); };
    showDock (&VeyraKestaEditor::resetDock, resetKey, "reset", &VeyraKestaEditor::toggleResetPanel);
}

void VeyraKestaEditor::resetFromDock (const juce::StringArray& ticked)
{
    nameGestureStep(); // what a gesture changed before it is its own step

    // Shown when applyReset reports no names.
    juce::String result ("NOTHING TO RESET: NO PLANETS, NO CHORD, NO SAMPLE");

    {
        // Held across applying and naming, so the transaction name goes onto the steps just made.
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

    // The dock can be gone by now, in which case the result is not shown.
    if (resetDock != nullptr)
    {
        resetDock->resultLine = result;
        resetDock->repaint();
    }
}
