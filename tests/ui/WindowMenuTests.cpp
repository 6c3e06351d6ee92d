// In a real window, through the window's peer: the preset box, SAVE and the
// MIDI key open their menus and dialog; right-clicks learn MIDI for keys and
// controls; the HISTORY panel lists gestures and agrees with UNDO, REDO and
// the shortcuts.
#include "EditorFixture.h"

#include "processor/Material.h"
#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Section.h"

using namespace editortest;

namespace
{
juce::FileChooserDialogBox* openSaveDialog()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
            if (box->isVisible())
                return box;
    return nullptr;
}
} // namespace

struct WindowMenus : public WindowTest
{
    std::unique_ptr<veyra::kesta::ui::Section> section;
    veyra::kesta::ui::Knob* knob = nullptr;
    juce::Component* pill = nullptr;
    juce::Component* chip = nullptr;

    // A section with a knob, a pill and a chip on the PAD page.
    VeyraKestaEditor& openWithControls()
    {
        auto& e = openWindow();
        section = std::make_unique<veyra::kesta::ui::Section> ("TEST");
        knob = section->addKnob (*processor, ParamIndex::filterCutoff, "CUTOFF");
        section->addPill (*processor, ParamIndex::echoPingPong, "PING PONG");
        chip = section->addChip (*processor, ParamIndex::fx1Type);
        chip->setSize (124, 22);
        for (auto& item : section->header)
            if (item != nullptr && (int) item->getProperties()["midiTarget"] == ParamIndex::echoPingPong)
                pill = item.get();
        e.padPage.addAndMakeVisible (*section);
        section->setBounds (0, 0, 600, 170);
        settle();
        return e;
    }

    // Lets timers and delayed naming run out, and moves the event clock on
    // so that the next press never counts as part of a double-click.
    void settle()
    {
        pump (400);
        eventTime += 2000;
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pump (50);
        section.reset();
        WindowTest::TearDown();
    }
};

TEST_F (WindowMenus, HeaderKeysOpenTheirMenusAndTheSaveDialog)
{
    auto& e = openWindow();

    for (juce::Component* key : { (juce::Component*) &e.presetBox, (juce::Component*) &e.midiKey })
    {
        // JUCE closes a menu by itself when its process seems to lose the
        // focus for a moment (openMenuAndClickItem): a few tries.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && ! opened; ++attempt)
        {
            ASSERT_TRUE (waitUntilActive());
            click (*key);
            opened = waitFor ("the menu to show", [] { return shownMenu() != nullptr; })
                     && juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE (waitFor ("the menu to close", [] { return shownMenu() == nullptr; }));
            eventTime += 1000;
        }
        EXPECT_TRUE (opened) << key->getName() << ": its menu closed by itself three times";
    }

    click (e.saveKey);
    ASSERT_TRUE (waitFor ("the save dialog to show", [] { return openSaveDialog() != nullptr; }));
    ASSERT_NE (e.fileChooser, nullptr);
    EXPECT_TRUE (VeyraKestaProcessor::presetsFolder().isDirectory());

    // Closing the editor with the dialog open takes the dialog with it.
    editor.reset();
    EXPECT_TRUE (waitFor ("the save dialog to close with the editor", [] { return openSaveDialog() == nullptr; }));
}

TEST_F (WindowMenus, RightClickLearnsForKeysAndControlsAndTheNextControllerIsTaken)
{
    auto& p = *processor;
    auto& e = openWithControls();
    ASSERT_NE (pill, nullptr);
    auto& map = *p.midiMap;
    p.prepareToPlay (48000.0, 256);

    struct Case
    {
        juce::Component* component;
        int target; // -1: no menu opens
    };
    const Case cases[] = {
        { &e.randomKey, midiActionBase + midiActionRandom },
        { &e.nextPresetKey, midiActionBase + midiActionNextPreset },
        { &e.prevPresetKey, midiActionBase + midiActionPreviousPreset },
        { &e.undoKey, -1 },
        { &e.historyKey, -1 },
        { &knob->slider, ParamIndex::filterCutoff },
        { pill, ParamIndex::echoPingPong },
        { chip, ParamIndex::fx1Type },
    };

    flushedUndo (p).clearUndoHistory();
    const auto values = p.currentParameterValues();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        const int presses = e.gestureCounter;
        const auto rightClick = [&] { click (*c.component, juce::ModifierKeys::rightButtonModifier); };
        if (c.target < 0)
        {
            rightClick();
            pump (300);
            EXPECT_EQ (shownMenu(), nullptr);
            continue;
        }

        openMenuAndClickItem (rightClick, 1); // below the header: MIDI LEARN
        EXPECT_EQ (map.learnTarget.load(), c.target);
        EXPECT_EQ (e.statusText, "MIDI LEARN  |  " + midiTargetName (c.target) + "  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
        EXPECT_EQ (e.gestureCounter, presses); // no undo transaction opened
        settle();
    }

    // No key ran its operation and no control moved.
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (e.randomDock, nullptr);
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_EQ (p.currentParameterValues(), values);
    EXPECT_EQ (flushedUndo (p).getNumActionsInCurrentTransaction(), 0);

    // The chip's learn, armed last, takes the next controller.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 40, 90), 7);
    p.processBlock (buffer, midi);
    EXPECT_EQ (map.learnTarget.load(), -1);
    EXPECT_EQ (map.links[(size_t) (2 * 128 + 40)].load(), ParamIndex::fx1Type + 1);
    // The processor's timer writes the map file and reports, as late as a
    // busy machine runs it.
    EXPECT_TRUE (waitFor ("the processor's timer to write the learned link to the map file and report it", [&]
    {
        return map.mapFile().loadFileAsString().contains ("channel=\"3\" cc=\"40\"")
               && e.statusText.startsWith ("MIDI  |  " + midiTargetName (ParamIndex::fx1Type));
    }));
    EXPECT_TRUE (map.mapFile().loadFileAsString().contains ("channel=\"3\" cc=\"40\""));
    EXPECT_TRUE (e.statusText.startsWith ("MIDI  |  " + midiTargetName (ParamIndex::fx1Type)));

    // Its right-click menu now offers to forget it.
    openMenuAndClickItem ([&] { click (*chip, juce::ModifierKeys::rightButtonModifier); }, 2);
    EXPECT_EQ (map.links[(size_t) (2 * 128 + 40)].load(), 0);
    EXPECT_EQ (e.statusText, "MIDI  |  " + midiTargetName (ParamIndex::fx1Type) + "  |  FORGOTTEN");
    EXPECT_FALSE (map.mapFile().loadFileAsString().contains ("cc=\"40\""));
    p.releaseResources();
}

TEST_F (WindowMenus, HistoryListsGesturesAndAgreesWithKeysAndShortcuts)
{
    auto& p = *processor;
    auto& e = openWithControls();
    auto& dial = knob->slider;
    const auto centre = dial.getLocalBounds().toFloat().getCentre();
    flushedUndo (p).clearUndoHistory();

    // Three gestures; the values after each.
    std::vector<ParameterSnapshot> states { p.currentParameterValues() };
    drag (dial, centre, centre + juce::Point<float> (0.0f, -30.0f));
    settle();
    states.push_back (p.currentParameterValues());
    click (*pill);
    settle();
    states.push_back (p.currentParameterValues());
    drag (dial, centre, centre + juce::Point<float> (0.0f, 50.0f));
    settle();
    states.push_back (p.currentParameterValues());
    ASSERT_NE (states[1], states[0]);
    ASSERT_NE (states[2], states[1]);
    ASSERT_NE (states[3], states[2]);

    click (e.historyKey);
    settle();
    ASSERT_NE (e.historyPanel, nullptr);
    auto& panel = *e.historyPanel;

    // Newest first, named after what each gesture moved, with the time.
    const auto names = flushedUndo (p).getUndoDescriptions();
    ASSERT_EQ (names.size(), 3);
    ASSERT_EQ (panel.getNumRows(), 4);
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_EQ (panel.rowAt (row).label, transactionLabel (names[row]));
        EXPECT_EQ (panel.rowAt (row).time.length(), 8);
    }
    const auto cutoffName = parameterTable()[(size_t) ParamIndex::filterCutoff].name;
    const auto pingPongName = parameterTable()[(size_t) ParamIndex::echoPingPong].name;
    EXPECT_TRUE (panel.rowAt (0).label.startsWith (cutoffName + "  "));
    EXPECT_TRUE (panel.rowAt (1).label.startsWith (pingPongName + "  "));
    EXPECT_TRUE (panel.rowAt (2).label.startsWith (cutoffName + "  "));
    EXPECT_TRUE (panel.rowAt (0).now);

    // Each way of moving through the history lands exactly on a step, and the
    // panel shows it as NOW.
    const auto rowHeight = 24.0f;
    struct Move
    {
        const char* what;
        std::function<void()> act;
        size_t state;
        const char* status; // the keys say nothing
    };
    const Move moves[] = {
        { "click the first step", [&] { click (panel.list, { 100.0f, 2 * rowHeight + 12.0f }); }, 1, "UNDO  |  BACK 2 STEPS" },
        { "Ctrl+Shift+Z", [&] { key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)); }, 2, "" },
        { "UNDO key", [&] { click (e.undoKey); }, 1, "" },
        { "Ctrl+Y", [&] { key (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0)); }, 2, "" },
        { "REDO key", [&] { click (e.redoKey); }, 3, "" },
        { "REDO key with nothing to redo", [&] { click (e.redoKey); }, 3, "" },
        { "Ctrl+Z", [&] { key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)); }, 2, "" },
        { "click OPENED", [&] { click (panel.list, { 100.0f, 3 * rowHeight + 12.0f }); }, 0, "UNDO  |  BACK 2 STEPS" },
        { "click the newest step", [&] { click (panel.list, { 100.0f, 12.0f }); }, 3, "REDO  |  FORWARD 3 STEPS" },
        { "click NOW", [&] { click (panel.list, { 100.0f, 12.0f }); }, 3, "" },
    };
    for (const auto& m : moves)
    {
        SCOPED_TRACE (m.what);
        e.setStatus ({});
        m.act();
        // Read at once: the status line clears itself 4 s after it was set,
        // which a busy machine may reach within the waits below.
        const auto said = e.statusText;
        settle();
        // The panel follows the history on its timer, which a busy machine
        // may run late; the next move clicks the rows it shows.
        EXPECT_TRUE (waitFor ("the panel to show step " + std::to_string (m.state) + " as NOW",
                              [&] { return panel.rowAt (3 - (int) m.state).now; }));
        EXPECT_EQ (said, m.status);
        if (juce::String (m.status).isEmpty())
        {
            EXPECT_TRUE (e.statusText.isEmpty()); // nor later
        }
        EXPECT_EQ (p.currentParameterValues(), states[m.state]);
        EXPECT_EQ (panel.getNumRows(), 4);
        EXPECT_TRUE (panel.rowAt (3 - (int) m.state).now);
        EXPECT_EQ (flushedUndo (p).getUndoDescriptions().size(), (int) m.state);
    }

    // ESC with the list focused closes the panel.
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::escapeKey)));
    settle();
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_FALSE (e.historyKey.getToggleState());
}

// However long the history and wherever NOW lies in it, HISTORY opens with
// the NOW row whole in view, scrolled from the top only as far as that needs
// (so the redo rows above NOW show while they fit), and brings NOW back into
// view when the history moves while the list is scrolled away.
TEST_F (WindowMenus, HistoryOpensAndStaysWithTheNowRowInView)
{
    auto& p = *processor;
    auto& e = openWindow();
    const auto ctrlZ = juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0);

    // The NOW row lies inside the list's view and its bar is painted whole.
    auto nowInView = [] (veyra::kesta::ui::HistoryPanel& panel) -> ::testing::AssertionResult
    {
        auto& list = panel.list;
        const auto row = list.getRowPosition (panel.redoNames.size(), true);
        const auto view = list.getViewport()->getBounds();
        if (! view.contains (row))
            return ::testing::AssertionFailure() << "NOW row " << row.toString() << " in view " << view.toString();

        const auto image = list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
        const auto bar = veyra::kesta::currentPalette().accent.withAlpha ((juce::uint8) 0xff);
        for (const int y : { row.getY() + 6, row.getY() + 17 })
            if (image.getPixelAt (3, y) != bar)
                return ::testing::AssertionFailure() << "NOW bar not painted at y " << y;
        return ::testing::AssertionSuccess();
    };

    // The list's first row shown: the top while NOW fits below it, else the
    // row that puts NOW at the bottom of the view.
    auto scrolledOnlyAsFarAsNeeded = [] (veyra::kesta::ui::HistoryPanel& panel) -> ::testing::AssertionResult
    {
        auto& view = *panel.list.getViewport();
        const int nowBottom = (panel.redoNames.size() + 1) * panel.list.getRowHeight();
        const int expected = juce::jmax (0, nowBottom - view.getViewHeight());
        if (view.getViewPositionY() == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "scrolled to " << view.getViewPositionY() << ", expected " << expected;
    };

    auto addStep = [&p]
    {
        auto values = p.currentParameterValues();
        values[(size_t) ParamIndex::filterCutoff] += 100.0f;
        p.applyParameterSnapshot (values, makeTransactionName ("STEP"));
        flushedUndo (p);
    };
    auto makeSteps = [&p, &addStep] (int count)
    {
        setPlainValue (p, ParamIndex::filterCutoff, 500.0f);
        flushedUndo (p).clearUndoHistory();
        for (int i = 0; i < count; ++i)
            addStep();
    };
    // As a user makes them: clicks on PAD's HOLD.
    auto clickHold = [&] (int count)
    {
        flushedUndo (p).clearUndoHistory();
        for (int i = 0; i < count; ++i)
        {
            click (e.padPage.holdPill);
            settle();
        }
        ASSERT_EQ (flushedUndo (p).getUndoDescriptions().size(), count);
    };

    struct Case
    {
        int steps, undone;
        bool byHold = false;
        int clickedRow = -1; // a row clicked in the panel before it is opened again
    };
    for (const auto& c : { Case { 16, 3, true }, Case { 16, 0, false, 9 }, Case { 16, 0 }, Case { 40, 20 }, Case { 40, 40 },
                           Case { 40, 0, false, 12 } })
    {
        SCOPED_TRACE (juce::String (c.steps) + " steps, " + juce::String (c.undone) + " undone, row "
                      + juce::String (c.clickedRow) + " clicked");
        if (c.byHold)
            clickHold (c.steps);
        else
            makeSteps (c.steps);
        for (int i = 0; i < c.undone; ++i)
            key (ctrlZ);
        const int redo = c.undone + juce::jmax (0, c.clickedRow);

        for (int opening = 0; opening < 2; ++opening)
        {
            click (e.historyKey);
            settle();
            ASSERT_NE (e.historyPanel, nullptr);
            if (opening == 0 && c.clickedRow >= 0)
            {
                click (e.historyPanel->list, { 100.0f, (float) c.clickedRow * 24.0f + 12.0f });
                settle();
                click (e.historyKey);
                settle();
                click (e.historyKey);
                settle();
                ASSERT_NE (e.historyPanel, nullptr);
            }
            EXPECT_EQ (e.historyPanel->redoNames.size(), redo);
            EXPECT_TRUE (nowInView (*e.historyPanel)) << "opening " << opening;
            EXPECT_TRUE (scrolledOnlyAsFarAsNeeded (*e.historyPanel)) << "opening " << opening;
            click (e.historyKey);
            settle();
        }
    }

    // Open on a long history, scroll NOW out of view with the wheel, then
    // move the history: by UNDO, and by a new step.
    makeSteps (40);
    click (e.historyKey);
    settle();
    auto& panel = *e.historyPanel;
    for (const auto& move : std::vector<std::function<void()>> { [&] { key (ctrlZ); }, addStep })
    {
        for (int i = 0; i < 20; ++i)
            wheel (panel.list, { 100.0f, 150.0f }, -1);
        pump (50);
        ASSERT_FALSE (nowInView (panel));
        // The panel follows the history on its timer, which a busy machine
        // may run late.
        move();
        EXPECT_TRUE (waitFor ("the NOW row back in view", [&] { return (bool) nowInView (panel); }))
            << nowInView (panel).message();
    }
}
