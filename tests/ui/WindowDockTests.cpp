// The RANDOM dock and the RESET panel in a real window, driven by mouse and
// key events through the window's peer; each roll, flip or reset is one undo
// step, also when it meets a gesture that is still open.
#include "DockHelpers.h"

#include "TestSignals.h"

using namespace editortest;
using namespace docktest;

namespace
{
struct WindowDocks : public WindowTest
{
    // Focus reaches a component only once the window manager has made the
    // window active: ask until it has.
    ::testing::AssertionResult focus (juce::Component& c)
    {
        return waitFor ("the keyboard focus on the " + c.getName().toStdString() + " dock", [&]
        {
            if (c.hasKeyboardFocus (false))
                return true;
            editor->toFront (true);
            c.grabKeyboardFocus();
            return false;
        });
    }

    juce::Point<float> centreOf (juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); }

    juce::TextButton& chip (veyra::kesta::ui::RandomDock& dock, const juce::String& name)
    {
        for (auto& key : dock.chips)
            if (key->name == name)
                return key->button;
        ADD_FAILURE() << "no chip " << name;
        return dock.chips.front()->button;
    }

    juce::TextButton& quick (veyra::kesta::ui::RandomDock& dock, const juce::String& label)
    {
        for (auto& key : dock.quicks)
            if (key.button->getName() == label)
                return *key.button;
        ADD_FAILURE() << "no quick pick " << label;
        return *dock.quicks.front().button;
    }

    // A knob-like control on the content, bound to a parameter as the pages
    // bind theirs, so that a drag is a gesture as a user makes it.
    std::unique_ptr<juce::Slider> knob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachment;

    juce::Slider& addKnob (VeyraKestaEditor& e, int index)
    {
        knob = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        knob->setSliderSnapsToMousePosition (false); // changes only while dragged
        knobAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            processor->valueTreeState, parameterTable()[(size_t) index].id, *knob);
        e.content.addAndMakeVisible (*knob);
        knob->setBounds (640, 120, 300, 30);
        return *knob;
    }

    void TearDown() override
    {
        knobAttachment.reset();
        knob.reset();
        WindowTest::TearDown();
    }
};
} // namespace

TEST_F (WindowDocks, RandomDockByMouseAndKeys)
{
    auto& e = openWindow();
    applyVariedPatch (*processor);
    const auto start = normalisedValues (*processor);
    const auto startPlain = processor->currentParameterValues();

    click (e.randomKey);
    ASSERT_NE (e.randomDock, nullptr);
    auto& dock = *e.randomDock;
    EXPECT_TRUE (e.randomKey.getToggleState());

    click (chip (dock, "FILTER"));
    click (chip (dock, "SUB"));
    EXPECT_EQ (dock.getSelection(), "60|OSC SUB ENV FX");
    click (quick (dock, "MOTION"));
    EXPECT_EQ (dock.getSelection(), "60|LFO MOD");
    click (quick (dock, "SOUND"));
    drag (dock.amount, centreOf (dock.amount), { (float) dock.amount.getWidth() + 20.0f, 12.0f });
    EXPECT_EQ (dock.getSelection(), "100|OSC SUB FILTER ENV PAD");

    const int steps = undoLabels (*processor).size();
    click (dock.actionKey);
    EXPECT_EQ (undoLabels (*processor).size(), steps + 1);
    EXPECT_EQ (undoLabels (*processor)[0], "RANDOM  OSC + SUB + FILTER + ENV + PAD");
    EXPECT_EQ (dock.resultLine, "OSC + SUB + FILTER + ENV + PAD");
    const auto rolled = normalisedValues (*processor);
    const auto rolledPlain = processor->currentParameterValues();
    EXPECT_NE (rolled, start);

    // The header's UNDO and REDO keys take the roll back and bring it again.
    click (e.undoKey);
    EXPECT_EQ (normalisedValues (*processor), start);
    click (e.redoKey);
    EXPECT_EQ (normalisedValues (*processor), rolled);

    ASSERT_TRUE (dock.backKey.isVisible());
    click (dock.backKey);
    EXPECT_TRUE (sameSound (processor->currentParameterValues(), startPlain));
    EXPECT_EQ (undoLabels (*processor)[0], "ORIGINAL");
    EXPECT_EQ (dock.backKey.getButtonText(), "BACK TO RANDOM");
    click (dock.backKey);
    EXPECT_TRUE (sameSound (processor->currentParameterValues(), rolledPlain));
    EXPECT_EQ (undoLabels (*processor)[0], "BACK TO RANDOM");
    EXPECT_EQ (undoLabels (*processor).size(), steps + 3);

    // RETURN rolls again, also right after a chip was clicked: the keys of
    // the dock leave the keyboard focus with the dock.
    ASSERT_TRUE (focus (dock));
    click (chip (dock, "FX"));
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (dock.getSelection(), "100|OSC SUB FILTER ENV PAD FX");
    EXPECT_EQ (undoLabels (*processor).size(), steps + 4);
    EXPECT_EQ (undoLabels (*processor)[0], "RANDOM  OSC + SUB + FILTER + ENV + PAD + FX");

    click (dock.closeKey);
    EXPECT_TRUE (waitFor ("the RANDOM dock to close", [&] { return e.randomDock == nullptr; }));
    EXPECT_FALSE (e.randomKey.getToggleState());
    EXPECT_EQ (storedSetting ("random"), "100|OSC SUB FILTER ENV PAD FX");

    // Reopened by the RANDOM key, closed by ESC in the dock.
    click (e.randomKey);
    ASSERT_NE (e.randomDock, nullptr);
    EXPECT_EQ (e.randomDock->getSelection(), "100|OSC SUB FILTER ENV PAD FX");
    ASSERT_TRUE (focus (*e.randomDock));
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (waitFor ("the RANDOM dock to close on ESC", [&] { return e.randomDock == nullptr; }));
}

TEST_F (WindowDocks, ResetPanelByMouseClearsAndUndoBringsBack)
{
    auto& e = openWindow();
    const auto tone = writeSineWav (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("window-reset.wav"),
                                    44100.0, 4000, 0.4f, 0.02f);
    applyVariedPatch (*processor);
    planetsFromString (processor->orbitState.planets, "0,8,1;3,60,15");
    processor->applyMaterial ({ { 48, 55, 62 }, "", "", processor->presetName, processor->getCurrentProgram() });
    ASSERT_TRUE (processor->loadTextureFile (tone));
    const auto start = normalisedValues (*processor);
    const auto material = processor->captureMaterial();

    click (e.resetKey);
    ASSERT_NE (e.resetDock, nullptr);
    auto& dock = *e.resetDock;
    EXPECT_EQ (dock.getBounds(), juce::Rectangle<int> (24, 410, 560, 206));
    click (quick (dock, "EVERYTHING"));

    const int steps = undoLabels (*processor).size();
    click (dock.actionKey);
    const juce::String all ("OSC SUB FILTER ENV VOICE LFO MOD PAD TEXTURE FX ECHO SPACE OUTPUT ORBIT PLANETS CHORD SAMPLE");
    EXPECT_EQ (undoLabels (*processor).size(), steps + 1);
    EXPECT_EQ (undoLabels (*processor)[0], "RESET  " + all);
    EXPECT_EQ (dock.resultLine, "RESET  " + all + "  (UNDO takes it back)");
    EXPECT_EQ (processor->captureMaterial().orbit, "");
    EXPECT_EQ (processor->engine.chordMemory.count.load(), 0);
    EXPECT_EQ (processor->engine.textureSample.load(), nullptr);
    const auto reset = normalisedValues (*processor);

    click (e.undoKey);
    EXPECT_EQ (normalisedValues (*processor), start);
    EXPECT_EQ (processor->captureMaterial().orbit, material.orbit);
    EXPECT_EQ (processor->captureMaterial().chord, material.chord);
    EXPECT_EQ (processor->texturePath, tone.getFullPathName());
    EXPECT_NE (processor->engine.textureSample.load(), nullptr);

    click (e.redoKey);
    EXPECT_EQ (normalisedValues (*processor), reset);
    EXPECT_EQ (processor->engine.textureSample.load(), nullptr);

    // A second RESET with nothing left to clear makes no step.
    click (dock.actionKey);
    EXPECT_EQ (undoLabels (*processor).size(), steps + 1);

    click (dock.closeKey);
    EXPECT_TRUE (waitFor ("the RESET panel to close", [&] { return e.resetDock == nullptr; }));
    EXPECT_EQ (storedSetting ("reset"), "60|" + all);
}

// A change the value-tree state has not yet written into the undo history
// when ROLL is pressed stays out of the roll's step.
TEST_F (WindowDocks, RollAfterAPendingChangeKeepsItOutOfTheRoll)
{
    auto& e = openWindow();
    click (e.randomKey);
    auto& dock = *e.randomDock;

    setPlainValue (*processor, ParamIndex::oscBShape, 0.123f); // OSC: the roll moves it too
    click (dock.actionKey);
    EXPECT_EQ (undoLabels (*processor)[0], "RANDOM  OSC + FILTER + ENV + FX");

    click (e.undoKey);
    EXPECT_NEAR (plainValue (*processor, ParamIndex::oscBShape), 0.123f, 1e-6f);
}

// A MIDI-learned roll, a flip and a reset while a knob is held: the knob's
// changes before and after each come out as steps of their own, named after
// the knob, around the one named step of the action.
TEST_F (WindowDocks, ActionsMeetingAnOpenGestureStayOneStepEach)
{
    auto& e = openWindow();
    applyVariedPatch (*processor);
    processor->applyParameterSnapshot ([this] { auto v = processor->currentParameterValues(); v[ParamIndex::drift] = 0.5f; return v; }(),
                                       makeTransactionName ("SETUP"));
    auto& slider = addKnob (e, ParamIndex::drift); // SUB: outside the rolled groups
    pump (50);

    struct Action
    {
        const char* name;
        std::function<void()> run;
        juce::String label;
    };
    const Action actions[] = {
        { "MIDI roll",
          [&]
          {
              processor->randomRequested = true;
              EXPECT_TRUE (waitFor ("the editor's timer to take the MIDI roll", [&] { return ! processor->randomRequested; }));
          },
          "RANDOM  OSC + FILTER + ENV + FX" },
        { "flip", [&] { e.flipOriginal(); }, "ORIGINAL" },
        { "reset", [&] { e.toggleResetPanel(); e.resetDock->setTicked ({ "FILTER" }); e.resetDock->runAction(); e.toggleResetPanel(); },
          "RESET  FILTER" },
    };

    for (const auto& action : actions)
    {
        SCOPED_TRACE (action.name);
        const float y = 15.0f, x0 = 30.0f;
        press (slider, { x0, y });

        const int steps = undoLabels (*processor).size();
        const auto atPress = normalisedValues (*processor);
        for (float x = x0; x <= 75.0f; x += 15.0f)
            mouseEvent (slider, { x, y }, juce::ModifierKeys::leftButtonModifier);
        pump (30);
        const auto beforeAction = normalisedValues (*processor);

        action.run();
        const auto afterAction = normalisedValues (*processor);

        for (float x = 75.0f; x >= -15.0f; x -= 15.0f)
            mouseEvent (slider, { x, y }, juce::ModifierKeys::leftButtonModifier);
        release (slider, { -15.0f, y });
        // The release names its step again after the naming delay, on a
        // timer a busy machine may run late: past the delay the test waits
        // for the three steps, not for a time.
        pump (400);
        EXPECT_TRUE (waitFor ("the knob's steps around the action's, named", [&]
        {
            const auto named = undoLabels (*processor);
            return named.size() == steps + 3 && named[0].startsWith ("Drift  ") && named[1] == action.label
                   && named[2].startsWith ("Drift  ");
        }));

        const auto labels = undoLabels (*processor);
        ASSERT_EQ (labels.size(), steps + 3);
        EXPECT_TRUE (labels[0].startsWith ("Drift  ")) << labels[0];
        EXPECT_EQ (labels[1], action.label);
        EXPECT_TRUE (labels[2].startsWith ("Drift  ")) << labels[2];

        flushedUndo (*processor).undo();
        EXPECT_EQ (normalisedValues (*processor), afterAction);
        flushedUndo (*processor).undo();
        EXPECT_EQ (normalisedValues (*processor), beforeAction);
        flushedUndo (*processor).undo();
        EXPECT_EQ (normalisedValues (*processor), atPress);
        for (int i = 0; i < 3; ++i)
            flushedUndo (*processor).redo();
    }
}

// ROLL pressed right after a knob's release, before the value-tree state has
// written the knob's changes and before the release's delayed naming: the
// knob still gets its own step under its own name.
TEST_F (WindowDocks, RollRightAfterAGestureKeepsBothSteps)
{
    auto& e = openWindow();
    auto& slider = addKnob (e, ParamIndex::drift);
    click (e.randomKey);
    auto& dock = *e.randomDock;
    pump (50);

    press (slider, { 30.0f, 15.0f });
    // Plain values: from the default patch the value-tree state's undo gives
    // back the plain values exactly, while a skewed default's normalised value
    // may come back one float step away.
    const auto atPress = processor->currentParameterValues();
    for (float x = 30.0f; x <= 90.0f; x += 15.0f)
        mouseEvent (slider, { x, 15.0f }, juce::ModifierKeys::leftButtonModifier);
    release (slider, { 90.0f, 15.0f });
    const auto afterKnob = processor->currentParameterValues();
    const int steps = (int) processor->undoManager.getUndoDescriptions().size();

    click (dock.actionKey);
    pump (400); // past the release's delayed naming, which may come late:
    EXPECT_TRUE (waitFor ("the roll's step over the knob's, named", [&]
    {
        const auto named = undoLabels (*processor);
        return named.size() >= steps + 1 && named[0] == "RANDOM  OSC + FILTER + ENV + FX" && named[1].startsWith ("Drift  ");
    }));

    const auto labels = undoLabels (*processor);
    ASSERT_GE (labels.size(), steps + 1);
    EXPECT_EQ (labels[0], "RANDOM  OSC + FILTER + ENV + FX");
    EXPECT_TRUE (labels[1].startsWith ("Drift  ")) << labels[1];

    flushedUndo (*processor).undo();
    EXPECT_EQ (processor->currentParameterValues(), afterKnob);
    flushedUndo (*processor).undo();
    EXPECT_EQ (processor->currentParameterValues(), atPress);
}
