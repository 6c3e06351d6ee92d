// The HISTORY panel: its rows over the undo history, clicks that go back or
// forward to a step, its painting, opening and closing. With gestures, the
// UNDO and REDO keys and the shortcuts: tests/ui/WindowMenuTests.cpp.
#include "EditorFixture.h"

#include "processor/Material.h"

using namespace editortest;
using veyra::kesta::ui::HistoryPanel;

namespace
{
// A named step that sets the filter cutoff, as a preset or a gesture makes one.
void step (VeyraKestaProcessor& p, const juce::String& label, float cutoff)
{
    auto values = p.currentParameterValues();
    values[(size_t) ParamIndex::filterCutoff] = cutoff;
    p.applyParameterSnapshot (values, makeTransactionName (label));
}

float cutoff (VeyraKestaProcessor& p)
{
    return plainValue (p, ParamIndex::filterCutoff);
}

struct NoAction : public juce::UndoableAction
{
    bool perform() override { return true; }
    bool undo() override { return true; }
};

juce::MouseEvent clickOn (juce::Component& c)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {}, now, 1, false };
}

// The rows as "label" lines, the NOW row marked with "> " and redo rows with "+ ".
juce::String rowsOf (const HistoryPanel& panel)
{
    juce::StringArray lines;
    for (int row = 0; row < const_cast<HistoryPanel&> (panel).getNumRows(); ++row)
    {
        const auto shown = panel.rowAt (row);
        lines.add ((shown.now ? "> " : shown.redo ? "+ " : "  ") + shown.label);
    }
    return lines.joinIntoString ("\n");
}
} // namespace

struct History : public EditorTest
{
    juce::String status;

    std::unique_ptr<HistoryPanel> makePanel()
    {
        auto panel = std::make_unique<HistoryPanel> (processor->undoManager, processor->messageLock);
        panel->onStatus = [this] (const juce::String& text) { status = text; };
        panel->setBounds (0, 0, 320, 400);
        return panel;
    }

    void clickRow (HistoryPanel& panel, int row)
    {
        status.clear();
        panel.listBoxItemClicked (row, clickOn (panel));
    }

    void SetUp() override
    {
        EditorTest::SetUp();
        flushedUndo (*processor).clearUndoHistory();
    }
};

TEST_F (History, RowsFollowTheUndoHistoryAndClicksReachTheirStep)
{
    auto& p = *processor;
    const float start = cutoff (p);

    // No history: one NOW row that is OPENED; clicking it does nothing.
    auto panel = makePanel();
    EXPECT_EQ (rowsOf (*panel), "> OPENED");
    EXPECT_EQ (panel->rowAt (0).time, "");
    clickRow (*panel, 0);
    EXPECT_EQ (status, "");

    // Three steps, two undone: the furthest redo at the top.
    step (p, "FIRST", 1000.0f);
    step (p, "SECOND", 2000.0f);
    step (p, "THIRD", 3000.0f);
    flushedUndo (p).undo();
    p.undoManager.undo();
    panel->refresh();
    EXPECT_EQ (rowsOf (*panel), "+ THIRD\n+ SECOND\n> FIRST\n  OPENED");
    const auto firstName = p.undoManager.getUndoDescription();
    EXPECT_EQ (panel->rowAt (2).time, juce::Time (firstName.fromFirstOccurrenceOf ("\x1f", false, false).getLargeIntValue())
                                          .formatted ("%H:%M:%S"));
    EXPECT_EQ (panel->rowAt (2).time.length(), 8);

    struct Click
    {
        int row;
        float cutoff;
        const char* status;
        const char* rows;
    };
    const Click clicks[] = {
        { 2, 1000.0f, "", "+ THIRD\n+ SECOND\n> FIRST\n  OPENED" },
        { 0, 3000.0f, "REDO  |  FORWARD 2 STEPS", "> THIRD\n  SECOND\n  FIRST\n  OPENED" },
        { 3, start, "UNDO  |  BACK 3 STEPS", "+ THIRD\n+ SECOND\n+ FIRST\n> OPENED" },
        { 2, 1000.0f, "REDO  |  FORWARD 1 STEP", "+ THIRD\n+ SECOND\n> FIRST\n  OPENED" },
        { 1, 2000.0f, "REDO  |  FORWARD 1 STEP", "+ THIRD\n> SECOND\n  FIRST\n  OPENED" },
        { 3, start, "UNDO  |  BACK 2 STEPS", "+ THIRD\n+ SECOND\n+ FIRST\n> OPENED" },
        { 0, 3000.0f, "REDO  |  FORWARD 3 STEPS", "> THIRD\n  SECOND\n  FIRST\n  OPENED" },
        { 1, 2000.0f, "UNDO  |  BACK 1 STEP", "+ THIRD\n> SECOND\n  FIRST\n  OPENED" },
    };
    for (const auto& c : clicks)
    {
        clickRow (*panel, c.row);
        EXPECT_NEAR (cutoff (p), c.cutoff, 0.01f) << c.status;
        EXPECT_EQ (status, c.status);
        EXPECT_EQ (rowsOf (*panel), c.rows) << c.status; // at once, not at the next tick
    }

    // A new step drops the redo rows at the timer's next tick.
    step (p, "FOURTH", 4000.0f);
    flushedUndo (p);
    EXPECT_TRUE (waitFor ("the rows without the redo steps",
                          [&] { return rowsOf (*panel) == "> FOURTH\n  SECOND\n  FIRST\n  OPENED"; }));
}

TEST_F (History, StepTimesAndLabels)
{
    const auto stamp = juce::String (juce::Time (2026, 2, 14, 21, 7, 9).toMilliseconds());
    struct Case
    {
        juce::String name, label, time;
    };
    const Case cases[] = {
        { "RANDOM  OSC\x1f" + stamp, "RANDOM  OSC", "21:07:09" },
        { "\x1f" + stamp, "CHANGE", "21:07:09" },
        { "NO STAMP", "NO STAMP", "" },
        { "ZERO\x1f" "0", "ZERO", "" },
        { "NEGATIVE\x1f-5", "NEGATIVE", "" },
        { "WORDS\x1fsoon", "WORDS", "" },
        { "", "CHANGE", "" },
    };
    auto& um = processor->undoManager;
    for (const auto& c : cases)
    {
        um.beginNewTransaction (c.name);
        um.perform (new NoAction());
    }

    auto panel = makePanel();
    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        const auto& c = cases[std::size (cases) - 1 - (size_t) i]; // newest first
        EXPECT_EQ (panel->rowAt (i).label, c.label) << i;
        EXPECT_EQ (panel->rowAt (i).time, c.time) << i;
    }
}

TEST_F (History, NowRowIsHighlightedFainterInTheGlowSkin)
{
    auto panel = makePanel();
    step (*processor, "ONE", 1000.0f);
    flushedUndo (*processor).undo();
    panel->refresh(); // row 0 redo, row 1 NOW (OPENED)

    const auto rowImage = [&panel] (int row)
    {
        juce::Image image (juce::Image::ARGB, 296, 24, true);
        juce::Graphics g (image);
        panel->paintListBoxItem (row, g, 296, 24, false);
        return image;
    };

    for (const int skin : { 0, 1 })
    {
        veyra::kesta::currentSkin = skin;
        const auto& palette = veyra::kesta::currentPalette();
        const auto now = rowImage (1);
        EXPECT_EQ (now.getPixelAt (150, 3).getAlpha(), skin == 1 ? 0x29 : 0x38) << skin;
        EXPECT_EQ (now.getPixelAt (3, 12), palette.accent.withAlpha ((juce::uint8) 255)) << skin; // the bar
        EXPECT_EQ (rowImage (0).getPixelAt (150, 3).getAlpha(), 0) << skin;                      // no highlight
    }
}

TEST_F (History, KeyOpensThePanelAndCloseEscAndTheKeyCloseIt)
{
    auto& e = openEditor();
    step (*processor, "ONE", 1000.0f);

    e.historyKey.onClick();
    ASSERT_NE (e.historyPanel, nullptr);
    auto& panel = *e.historyPanel;
    EXPECT_TRUE (e.historyKey.getToggleState());
    EXPECT_EQ (panel.getParentComponent(), &e.content);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (656, 64, 320, 400));
    EXPECT_EQ (panel.list.getBounds(), juce::Rectangle<int> (12, 40, 296, 316));
    EXPECT_EQ (panel.closeKey.getBounds(), juce::Rectangle<int> (228, 364, 76, 24));
    EXPECT_EQ (panel.closeKey.getButtonText(), "CLOSE");
    EXPECT_EQ (panel.closeKey.getTooltip(), "Close HISTORY (ESC)");
    EXPECT_EQ (rowsOf (panel), "> ONE\n  OPENED");

    // Its clicks report on the editor's status line.
    panel.listBoxItemClicked (1, clickOn (panel));
    EXPECT_EQ (e.statusText, "UNDO  |  BACK 1 STEP");

    // ESC and CLOSE post the close; other keys are left to the editor.
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_NE (e.historyPanel, nullptr);
    EXPECT_TRUE (waitFor ("the posted close", [&] { return e.historyPanel == nullptr; }));
    EXPECT_FALSE (e.historyKey.getToggleState());

    e.toggleHistory();
    e.historyPanel->closeKey.onClick();
    EXPECT_TRUE (waitFor ("the close posted by CLOSE", [&] { return e.historyPanel == nullptr; }));

    // A posted close that arrives after the panel was closed another way (and
    // a new one opened) does nothing.
    e.toggleHistory();
    e.historyPanel->onClose();
    e.historyKey.onClick();
    e.historyKey.onClick();
    auto* reopened = e.historyPanel.get();
    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (e.historyPanel.get(), reopened);
    EXPECT_NE (reopened, nullptr);

    // The editor going away before a posted close runs is fine too.
    e.historyPanel->onClose();
    editor.reset();
    ASSERT_TRUE (runPostedMessages());
}
