// The RESET panel in the editor, headless: every group, the material steps,
// the result line and the saved selection.
#include "DockHelpers.h"

#include "processor/ResetGroups.h"
#include "TestSignals.h"

using namespace editortest;
using namespace docktest;

namespace
{
// Fixture for the RESET dock tests; SetUp writes a short sine file to the temp folder before each
// test, so `addMaterial` always has a sample it can load.
struct ResetPanelEditor : public EditorTest
{
    juce::File tone;

    void SetUp() override
    {
        EditorTest::SetUp();
        // The same file name is written again for every test, so each test loads a fresh file.
        tone = writeSineWav (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("reset-panel.wav"),
                             44100.0, 4000, 0.4f, 0.02f);
    }

    // Planets, a learned chord and a loaded sample.
    void addMaterial()
    {
        // Three planet entries, so the PLANETS group has something to clear; an empty string (as
        // further down) leaves none.
        planetsFromString (processor->orbitState.planets, "1,1,1;2,40,3;3,5,9");
        // Teaches a three-note chord and keeps the current preset name and program, so only the
        // chord part of the material changes.
        processor->applyMaterial ({ { 60, 64, 67 }, "", "", processor->presetName, processor->getCurrentProgram() });
        // A loaded sample gives SAMPLE something to unload, and its undo something to load again.
        ASSERT_TRUE (processor->loadTextureFile (tone));
    }

    // Ticks exactly `ticked` (anything ticked before is dropped), runs RESET and returns the line
    // the dock shows; the dock must already be open.
    juce::String resetWith (VeyraKestaEditor& e, const juce::StringArray& ticked)
    {
        e.resetDock->setTicked (ticked);
        e.resetDock->runAction();
        return e.resetDock->resultLine;
    }
};
} // namespace

TEST_F (ResetPanelEditor, OpensWithSoundOnlyTickedAndItsOwnWords)
{
    auto& e = openEditor();
    e.toggleResetPanel();
    ASSERT_NE (e.resetDock, nullptr);
    // The dock's place in editor units, under the pages.
    EXPECT_EQ (e.resetDock->getBounds(), juce::Rectangle<int> (24, 410, 560, 206));
    // The saved selection is the prefix "60|" and then the ticked names in table order; SOUND ONLY
    // leaves out VOICE, OUTPUT, ORBIT and the three material groups.
    EXPECT_EQ (e.resetDock->getSelection(), "60|OSC SUB FILTER ENV LFO MOD PAD TEXTURE FX ECHO SPACE");
    EXPECT_FALSE (e.resetDock->amount.isVisible());
    EXPECT_EQ (e.resetDock->actionKey.getButtonText(), "RESET");
    EXPECT_EQ (e.resetDock->closeKey.getButtonText(), "CANCEL");
    EXPECT_EQ (e.resetDock->chips[16]->button.getTooltip(), "SAMPLE: the TEXTURE sample is unloaded. UNDO loads it again");

    // The second quick key adds VOICE, OUTPUT and ORBIT to SOUND ONLY; its effect is posted, so
    // the queue must run before the selection is read.
    e.resetDock->quicks[1].button->triggerClick();
    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (e.resetDock->getSelection(),
               "60|OSC SUB FILTER ENV VOICE LFO MOD PAD TEXTURE FX ECHO SPACE OUTPUT ORBIT");
    EXPECT_EQ (e.resetDock->quicks[2].button->getTooltip(), "Tick everything");

    // A damaged saved text opens with SOUND ONLY.
    e.toggleResetPanel();
    // Written after the toggle above has closed the dock and saved its ticks, so this text, which
    // lacks the "60|" prefix, is what the next editor reads.
    storeSetting ("reset", "ORBIT PLANETS");
    auto& again = openEditor();
    again.toggleResetPanel();
    EXPECT_EQ (again.resetDock->getSelection(), "60|OSC SUB FILTER ENV LFO MOD PAD TEXTURE FX ECHO SPACE");
}

// Each group alone on a sound where everything differs from the defaults:
// its own parameters (or its material) go back, nothing else moves, and one
// undo step named after it brings everything back.
TEST_F (ResetPanelEditor, EveryGroupResetsItselfOnlyAsOneStep)
{
    auto& e = openEditor();
    e.toggleResetPanel();
    // Read once, because every group is compared against the same defaults.
    const auto defaults = parameterDefaults();

    for (const auto& group : resetGroups())
    {
        const juce::String name (group.name);
        SCOPED_TRACE (name);
        // Each group starts from the varied patch and full material again, so what an earlier
        // group reset cannot look like a default here.
        applyVariedPatch (*processor);
        addMaterial();
        const auto before = processor->currentParameterValues();
        const auto beforeNormalised = normalisedValues (*processor);
        const auto material = processor->captureMaterial();
        // The undo depth before RESET, so the check below proves that exactly one step was added.
        const int steps = undoLabels (*processor).size();

        EXPECT_EQ (resetWith (e, { name }), "RESET  " + name + "  (UNDO takes it back)");
        EXPECT_EQ (undoLabels (*processor).size(), steps + 1);
        EXPECT_EQ (undoLabels (*processor)[0], "RESET  " + name);

        const std::set<int> own (group.params.begin(), group.params.end());
        const auto after = processor->currentParameterValues();
        // The tolerance grows with the value: for a value of 1000 it is 1e-5 × 1001, about 0.01,
        // and for 0 it is 1e-5.
        for (int i = 0; i < numParameters; ++i)
            EXPECT_NEAR (after[(size_t) i], own.count (i) ? defaults[(size_t) i] : before[(size_t) i],
                         1e-5f * (1.0f + std::abs (before[(size_t) i]))) << i;

        const auto now = processor->captureMaterial();
        // Exactly one of these four is true for a material group and none for a parameter group,
        // so a group that clears another group's material fails here.
        EXPECT_EQ (now.orbit.isEmpty(), name == "PLANETS");
        EXPECT_EQ (now.chord.empty(), name == "CHORD");
        EXPECT_EQ (processor->engine.textureSample.load() == nullptr, name == "SAMPLE");
        EXPECT_EQ (now.texture.isEmpty(), name == "SAMPLE");

        // The undo step must bring back parameters and material together, including the sample
        // data itself, not only its path.
        flushedUndo (*processor).undo();
        EXPECT_EQ (normalisedValues (*processor), beforeNormalised);
        const auto restored = processor->captureMaterial();
        EXPECT_EQ (restored.orbit, material.orbit);
        EXPECT_EQ (restored.chord, material.chord);
        EXPECT_EQ (restored.texture, material.texture);
        EXPECT_NE (processor->engine.textureSample.load(), nullptr);

        // Redo must land on exactly the values RESET gave, not just close to them.
        flushedUndo (*processor).redo();
        EXPECT_EQ (processor->currentParameterValues(), after);
        EXPECT_EQ (processor->captureMaterial().texture, now.texture);
    }
}

TEST_F (ResetPanelEditor, EverythingIsOneStepWithAllNamesInTableOrder)
{
    auto& e = openEditor();
    e.toggleResetPanel();
    applyVariedPatch (*processor);
    addMaterial();
    const auto before = normalisedValues (*processor);
    const auto material = processor->captureMaterial();
    ASSERT_NE (processor->engine.textureSample.load(), nullptr);
    const auto samplesBefore = processor->engine.textureSample.load()->samples;

    // The third quick key ticks everything; the ticked names are then reversed and OSC is added a
    // second time.
    e.resetDock->quicks[2].button->triggerClick();
    ASSERT_TRUE (runPostedMessages());
    juce::StringArray reversed (e.resetDock->tickedNames());
    std::reverse (reversed.begin(), reversed.end());
    reversed.add ("OSC");
    // Neither the order of the ticked names nor a duplicate reaches the result: each group is
    // named once, in table order.
    const auto result = resetWith (e, reversed);

    const juce::String all ("OSC SUB FILTER ENV VOICE LFO MOD PAD TEXTURE FX ECHO SPACE OUTPUT ORBIT PLANETS CHORD SAMPLE");
    EXPECT_EQ (result, "RESET  " + all + "  (UNDO takes it back)");
    EXPECT_EQ (undoLabels (*processor)[0], "RESET  " + all);
    // The whole reset sits in one step directly above the fixture's SETUP step.
    EXPECT_EQ (undoLabels (*processor)[1], "SETUP");

    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (plainValue (*processor, i), parameterDefaults()[(size_t) i], 1e-6f * (1.0f + std::abs (parameterDefaults()[(size_t) i]))) << i;
    // After CHORD is reset, no chord notes are left.
    EXPECT_EQ (processor->engine.chordMemory.count.load(), 0);

    flushedUndo (*processor).undo();
    EXPECT_EQ (normalisedValues (*processor), before);
    EXPECT_EQ (processor->captureMaterial().orbit, material.orbit);
    EXPECT_EQ (processor->captureMaterial().chord, material.chord);
    EXPECT_EQ (processor->texturePath, tone.getFullPathName());
    ASSERT_NE (processor->engine.textureSample.load(), nullptr);
    // The undo restores the very same sample data, not only the path.
    EXPECT_EQ (processor->engine.textureSample.load()->samples, samplesBefore);
}

TEST_F (ResetPanelEditor, NothingToResetLeavesNoStep)
{
    auto& e = openEditor();
    e.toggleResetPanel();
    // This clears the planets; the fixture has not added a chord or a sample, so all three
    // material groups are empty.
    planetsFromString (processor->orbitState.planets, "");
    const int steps = undoLabels (*processor).size();

    // Only material groups, with nothing to clear.
    EXPECT_EQ (resetWith (e, { "PLANETS", "CHORD", "SAMPLE" }), "NOTHING TO RESET: NO PLANETS, NO CHORD, NO SAMPLE");
    EXPECT_EQ (undoLabels (*processor).size(), steps);

    // Groups already at their defaults: named, but no step.
    EXPECT_EQ (resetWith (e, { "OSC", "SAMPLE", "PAD" }), "RESET  OSC PAD  (UNDO takes it back)");
    EXPECT_EQ (undoLabels (*processor).size(), steps);

    // The next change is a step of its own, not filed under that RESET.
    setPlainValue (*processor, ParamIndex::drift, 0.9f);
    EXPECT_EQ (undoLabels (*processor).size(), steps + 1);
    EXPECT_EQ (undoLabels (*processor)[0], "CHANGE");

    // Only CHORD forgets the chord; PAD only switches CHORD off.
    processor->applyMaterial ({ { 50, 53 }, "", "", "INIT", 0 });
    setPlainValue (*processor, ParamIndex::padChord, 1.0f);
    resetWith (e, { "PAD" });
    EXPECT_EQ (plainValue (*processor, ParamIndex::padChord), 0.0f);
    EXPECT_EQ (processor->engine.chordMemory.count.load(), 2);

    // A sample that failed to load is still cleared, and its undo tries again.
    processor->missingTexturePath = tone.getFullPathName();
    EXPECT_EQ (resetWith (e, { "SAMPLE" }), "RESET  SAMPLE  (UNDO takes it back)");
    EXPECT_TRUE (processor->missingTexturePath.isEmpty());
    flushedUndo (*processor).undo();
    EXPECT_EQ (processor->texturePath, tone.getFullPathName());
}

TEST_F (ResetPanelEditor, EveryWayOfClosingSavesTheTicks)
{
    auto& e = openEditor();
    // Picks the names for this round and counts the three ways of closing.
    int round = 0;
    for (auto close : std::initializer_list<std::function<void()>> {
             [&] { e.resetDock->closeKey.triggerClick(); },
             [&] { e.resetDock->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); },
             [&] { e.resetKey.triggerClick(); } })
    {
        e.toggleResetPanel();
        // The second entry lists CHORD first; it is saved as "PLANETS CHORD", in table order.
        const juce::String names[] = { "ORBIT", "CHORD PLANETS", "SUB" };
        e.resetDock->setSelection ("60|" + names[round]);
        close();
        // The dock need not go away at once when it is closed, so the test waits for it.
        EXPECT_TRUE (waitFor ("the dock closed", [&] { return e.resetDock == nullptr; })) << round;
        // The RESET key in the editor must turn off along with the dock.
        EXPECT_FALSE (e.resetKey.getToggleState());
        EXPECT_EQ (storedSetting ("reset"), "60|" + juce::String (round == 1 ? "PLANETS CHORD" : names[round]));
        ++round;
    }
}
