// The RANDOM dock in the editor, headless: opening and closing, the saved
// selection, rolls, BACK/ORIGINAL and the timer's RANDOM steps.
#include "DockHelpers.h"

using namespace editortest;
using namespace docktest;

using RandomDockEditor = EditorTest;

TEST_F (RandomDockEditor, OpensWithItsDefaultsAndSavesTheSelectionOnClosing)
{
    // Opening shows the dock inside the editor's content at fixed bounds and lights the RANDOM
    // key; the selection is kept as "amount|group names".
    auto& e = openEditor();
    e.toggleRandomDock();
    ASSERT_NE (e.randomDock, nullptr);
    EXPECT_EQ (e.randomDock->getParentComponent(), &e.content);
    EXPECT_TRUE (e.randomDock->isVisible());
    EXPECT_EQ (e.randomDock->getBounds(), juce::Rectangle<int> (24, 440, 560, 176));
    EXPECT_TRUE (e.randomKey.getToggleState());
    EXPECT_EQ (e.randomDock->getSelection(), "60|OSC FILTER ENV FX");
    // There are ten chips, one per group, in the group table's order, so chips[5] is MOD.
    EXPECT_EQ (e.randomDock->chips.size(), 10u);
    EXPECT_EQ (e.randomDock->chips[5]->button.getTooltip(), "MOD MATRIX: sources, destinations, amounts");
    EXPECT_EQ (e.randomDock->quicks[3].button->getTooltip(), "Tick everything");
    // BACK/ORIGINAL stays hidden until a roll has left an original to return to.
    EXPECT_FALSE (e.randomDock->backKey.isVisible());
    EXPECT_EQ (e.randomDock->actionKey.getButtonText(), "ROLL");

    e.randomDock->setSelection ("35|PAD LFO");
    e.toggleRandomDock();
    EXPECT_EQ (e.randomDock, nullptr);
    EXPECT_FALSE (e.randomKey.getToggleState());
    // Closing saves the selection with the ticked names in table order, so the "35|PAD LFO" that
    // was set is stored as "35|LFO PAD".
    EXPECT_EQ (storedSetting ("random"), "35|LFO PAD");

    // A fresh editor reads the saved setting, so the dock reopens with what was closed rather than
    // the defaults.
    auto& again = openEditor();
    again.toggleRandomDock();
    EXPECT_EQ (again.randomDock->getSelection(), "35|LFO PAD");
}

TEST_F (RandomDockEditor, DamagedSelectionOpensWithTheDefaults)
{
    // Empty text, text with no bar and an amount that is not a number each fall back to the whole
    // default selection, with nothing partly parsed.
    for (const char* text : { "", "OSC FILTER", "sixty OSC" })
    {
        storeSetting ("random", text);
        auto& e = openEditor();
        e.toggleRandomDock();
        EXPECT_EQ (e.randomDock->getSelection(), "60|OSC FILTER ENV FX") << text;
    }
}

TEST_F (RandomDockEditor, TheTwoDocksNeverShowTogether)
{
    // Opening either dock closes the other, and the closing dock saves its selection on the way
    // out, in both directions.
    auto& e = openEditor();
    e.toggleRandomDock();
    e.randomDock->setSelection ("20|SUB");
    e.toggleResetPanel();
    EXPECT_EQ (e.randomDock, nullptr);
    EXPECT_FALSE (e.randomKey.getToggleState());
    ASSERT_NE (e.resetDock, nullptr);
    EXPECT_TRUE (e.resetKey.getToggleState());
    EXPECT_EQ (storedSetting ("random"), "20|SUB");

    e.resetDock->setSelection ("60|ORBIT");
    e.toggleRandomDock();
    EXPECT_EQ (e.resetDock, nullptr);
    EXPECT_FALSE (e.resetKey.getToggleState());
    EXPECT_EQ (storedSetting ("reset"), "60|ORBIT");
    // The RANDOM dock reopens with the "20|SUB" saved when the RESET panel pushed it closed.
    EXPECT_EQ (e.randomDock->getSelection(), "20|SUB");
}

TEST_F (RandomDockEditor, PostedCloseRunsLaterAndOnlyWhileTheEditorLives)
{
    auto& e = openEditor();
    e.toggleRandomDock();
    // onClose only posts the close, so the dock is still there until the message loop runs it.
    e.randomDock->onClose();
    EXPECT_NE (e.randomDock, nullptr);
    EXPECT_TRUE (waitFor ("the posted close", [&] { return e.randomDock == nullptr; }));

    e.toggleRandomDock();
    e.randomDock->setSelection ("5|MOD");
    e.randomDock->onClose();
    // Destroying the editor before the posted close runs means that close saves nothing, so the
    // setting still holds the defaults written by the first close.
    editor.reset();
    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (storedSetting ("random"), "60|OSC FILTER ENV FX"); // the last close, not the lost one
}

TEST_F (RandomDockEditor, EachRollIsOneNamedStepThatUndoesExactly)
{
    // applyVariedPatch moves the patch away from the defaults first, so the roll and its undo have
    // something to change and restore.
    auto& e = openEditor();
    applyVariedPatch (*processor);
    const auto start = normalisedValues (*processor);
    const auto startPlain = processor->currentParameterValues();

    e.toggleRandomDock();
    e.randomDock->setSelection ("70|FILTER MOD");
    const auto labelsBefore = undoLabels (*processor);

    e.randomDock->runAction();
    // A roll adds exactly one undo step, named "RANDOM" plus two spaces plus the summary, with the
    // groups in table order joined by " + ".
    EXPECT_EQ (undoLabels (*processor).size(), labelsBefore.size() + 1);
    EXPECT_EQ (undoLabels (*processor)[0], "RANDOM  FILTER + MOD");
    EXPECT_EQ (e.randomDock->resultLine, "FILTER + MOD");
    EXPECT_TRUE (e.randomDock->backKey.isVisible());
    EXPECT_EQ (e.randomDock->backKey.getButtonText(), "ORIGINAL");
    // The roll records the values from before it as the original, which BACK/ORIGINAL later
    // returns to.
    EXPECT_TRUE (processor->hasOriginal);
    EXPECT_EQ (processor->originalValues, startPlain);

    // Only FILTER and the modulation slots moved.
    const auto rolled = processor->currentParameterValues();
    // The MOD group lists no parameters of its own, so the 24 values of the eight modulation slots
    // (source, destination, amount) are added to the allowed set by hand.
    std::set<int> allowed;
    for (const auto& group : veyra::kesta::ui::randomGroups())
        if (juce::String (group.name) == "FILTER")
            allowed.insert (group.params.begin(), group.params.end());
    for (int i = 0; i < 24; ++i)
        allowed.insert (ParamIndex::mod1Src + i);
    // Every parameter outside FILTER and the slots must keep exactly its pre-roll plain value.
    for (int i = 0; i < numParameters; ++i)
    {
        if (allowed.count (i) == 0)
        {
            EXPECT_EQ (rolled[(size_t) i], startPlain[(size_t) i]) << i;
        }
    }

    // Undo is checked against the normalised values taken before the roll, and redo against the
    // rolled plain values.
    flushedUndo (*processor).undo();
    EXPECT_EQ (normalisedValues (*processor), start);
    flushedUndo (*processor).redo();
    EXPECT_EQ (processor->currentParameterValues(), rolled);
}

TEST_F (RandomDockEditor, RollsAndFlipsMakeOneStepEach)
{
    auto& e = openEditor();
    applyVariedPatch (*processor);
    // These are the values before the first of the three rolls, and they stay the original through
    // all three.
    const auto beforeRolls = processor->currentParameterValues();
    e.toggleRandomDock();
    e.randomDock->setSelection ("100|OSC FILTER ENV FX");

    e.randomDock->runAction();
    e.randomDock->runAction();
    e.randomDock->runAction();
    const auto thirdRoll = processor->currentParameterValues();

    // A change after the roll belongs to the roll that BACK TO RANDOM returns to.
    processor->applyParameterSnapshot ([&] { auto v = thirdRoll; v[ParamIndex::drift] = 0.123f; return v; }(),
                                       makeTransactionName ("TWEAK"));
    const auto tweaked = processor->currentParameterValues();

    // The flip is posted, so the messages must run before the values can be checked; it returns to
    // the values from before the first roll, not the second.
    e.randomDock->backKey.triggerClick();
    ASSERT_TRUE (runPostedMessages());
    EXPECT_TRUE (sameSound (processor->currentParameterValues(), beforeRolls));
    EXPECT_TRUE (processor->atOriginal);
    EXPECT_EQ (e.randomDock->backKey.getButtonText(), "BACK TO RANDOM");
    EXPECT_EQ (e.randomDock->resultLine, "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED");

    // BACK TO RANDOM returns to the tweaked roll, so a change made after a roll is kept with it.
    e.randomDock->backKey.triggerClick();
    ASSERT_TRUE (runPostedMessages());
    EXPECT_TRUE (sameSound (processor->currentParameterValues(), tweaked));
    EXPECT_FALSE (processor->atOriginal);
    EXPECT_EQ (e.randomDock->resultLine, "BACK TO THE ROLL");

    // Labels run newest first: each flip is a step of its own, after the tweak and the three
    // identical roll steps, down to the setup step.
    const auto labels = undoLabels (*processor);
    const juce::StringArray expected { "BACK TO RANDOM", "ORIGINAL", "TWEAK", "RANDOM  OSC + FILTER + ENV + FX",
                                       "RANDOM  OSC + FILTER + ENV + FX", "RANDOM  OSC + FILTER + ENV + FX", "SETUP" };
    ASSERT_GE (labels.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (labels[i], expected[i]) << i;

    // Rolling from ORIGINAL takes what shows as the new original.
    e.randomDock->backKey.triggerClick();
    ASSERT_TRUE (runPostedMessages());
    e.randomDock->runAction();
    EXPECT_TRUE (sameSound (processor->originalValues, beforeRolls));

    // A preset load forgets the rolls: the flip changes nothing and the
    // key goes away.
    processor->loadFactoryPreset (3);
    const auto preset = processor->currentParameterValues();
    const int steps = undoLabels (*processor).size();
    e.randomDock->backKey.triggerClick();
    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (processor->currentParameterValues(), preset);
    EXPECT_EQ (undoLabels (*processor).size(), steps);
    EXPECT_FALSE (e.randomDock->backKey.isVisible());
    EXPECT_EQ (e.randomDock->resultLine, "BACK TO THE ROLL");
}

TEST_F (RandomDockEditor, TimerKeepsTheBackKeyInStep)
{
    // timerCallback is what keeps the key in step with the processor, so a roll made outside the
    // dock or a preset load shows only on the next tick.
    auto& e = openEditor();
    e.toggleRandomDock();
    e.timerCallback();
    EXPECT_FALSE (e.randomDock->backKey.isVisible());

    processor->applyRandomRoll (processor->currentParameterValues(), "OSC");
    e.timerCallback();
    EXPECT_TRUE (e.randomDock->backKey.isVisible());
    EXPECT_EQ (e.randomDock->backKey.getButtonText(), "ORIGINAL");

    processor->loadFactoryPreset (1);
    e.timerCallback();
    EXPECT_FALSE (e.randomDock->backKey.isVisible());
}

// A MIDI-learned RANDOM request: through the dock when it is open, else with
// the saved selection (or the defaults) without opening it.
TEST_F (RandomDockEditor, MidiRequestRollsOnTheNextTick)
{
    struct Case
    {
        const char* saved; // nullptr: no setting
        const char* summary;
    };
    // The cases cover no setting and a setting with no bar (both give the defaults), an amount
    // over 100, unknown names and a double space (dropped, with the summary in table order), and
    // an empty name list.
    const Case cases[] = {
        { nullptr, "OSC + FILTER + ENV + FX" },
        { "no bar here", "OSC + FILTER + ENV + FX" },
        { "150|PAD", "PAD" },
        { "40|SPACE  NOPE LFO", "LFO + SPACE" },
        { "30|", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.saved == nullptr ? "none" : c.saved);
        // The settings file is deleted so that the nullptr case really has no saved selection left
        // over from the case before.
        VeyraKestaEditor::settingsFileLocation().deleteFile();
        if (c.saved != nullptr)
            storeSetting ("random", c.saved);

        auto& e = openEditor();
        const int steps = undoLabels (*processor).size();
        // The request is a flag that the next timer tick takes and clears, even when no group is
        // ticked.
        processor->randomRequested = true;
        e.timerCallback();

        EXPECT_FALSE (processor->randomRequested);
        EXPECT_EQ (e.randomDock, nullptr);
        EXPECT_EQ (e.statusText, juce::String ("RANDOM (MIDI)  |  ") + c.summary);
        // Even a roll of no group records an original.
        EXPECT_TRUE (processor->hasOriginal);
        // A roll of no group changes nothing here, so it leaves no step.
        const bool changes = juce::String (c.summary).isNotEmpty();
        EXPECT_EQ (undoLabels (*processor).size(), steps + (changes ? 1 : 0));
        if (changes)
        {
            EXPECT_EQ (undoLabels (*processor)[0], juce::String ("RANDOM  ") + c.summary);
        }
        // A MIDI roll never rewrites the setting: it stays as stored, or absent.
        EXPECT_EQ (storedSetting ("random"), c.saved == nullptr ? "<absent>" : c.saved);
    }

    // Saved at 150 % means the whole way: PAD takes the target patch.
    storeSetting ("random", "150|PAD");
    auto& e = openEditor();
    // With the generator seeded, the same seed handed to rollRandom at amount 1.0 from the
    // recorded original must give the same value, so an amount of 150 acts as 100.
    e.randomGenerator.setSeed (8);
    processor->randomRequested = true;
    e.timerCallback();
    juce::Random same (8);
    juce::String summary;
    const auto full = veyra::kesta::ui::rollRandom (processor->originalValues, { "PAD" }, 1.0f, same, summary);
    EXPECT_EQ (plainValue (*processor, ParamIndex::macroBloom), full[ParamIndex::macroBloom]);
}

TEST_F (RandomDockEditor, MidiRequestWithTheDockOpenUsesItsTicks)
{
    auto& e = openEditor();
    e.toggleRandomDock();
    e.randomDock->setSelection ("50|SUB");
    e.statusText.clear();

    processor->randomRequested = true;
    // With the dock open, its ticks and amount are used, the summary goes to the dock's result
    // line, and the status line stays empty.
    e.timerCallback();
    EXPECT_EQ (undoLabels (*processor)[0], "RANDOM  SUB");
    EXPECT_EQ (e.randomDock->resultLine, "SUB");
    EXPECT_TRUE (e.statusText.isEmpty());

    // Nothing ticked: nothing happens and nothing is said.
    e.randomDock->setTicked ({});
    const int steps = undoLabels (*processor).size();
    processor->randomRequested = true;
    e.timerCallback();
    EXPECT_FALSE (processor->randomRequested);
    EXPECT_EQ (undoLabels (*processor).size(), steps);
    EXPECT_TRUE (e.statusText.isEmpty());
}

// Pictures to look at (run like Snapshots.*): both docks in both skins, the
// RANDOM dock after a roll with its BACK/ORIGINAL key.
TEST_F (RandomDockEditor, DISABLED_SnapshotsOfBothDocks)
{
    auto& e = openEditor();
    // Skin 1 is named "space" and skin 0 "veyra" in the file names.
    for (const int skin : { 1, 0 })
    {
        e.setSkin (skin);
        e.toggleRandomDock();
        e.randomDock->runAction();
        pump (30);
        keepSnapshot (paintEditor(), juce::String ("random-dock-") + (skin == 0 ? "veyra" : "space"));
        // Opening the RESET panel closes the RANDOM dock, and closing it again at the end leaves
        // no dock open, so the next skin starts the same way.
        e.toggleResetPanel();
        e.resetDock->runAction();
        pump (30);
        keepSnapshot (paintEditor(), juce::String ("reset-dock-") + (skin == 0 ? "veyra" : "space"));
        e.toggleResetPanel();
    }
}
