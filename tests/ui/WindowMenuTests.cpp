// The preset box, SAVE, the MIDI key and the HISTORY panel in a real window,
// clicked through the window's peer.
#include "EditorFixture.h"

#include "processor/Material.h"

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

using WindowMenus = WindowTest;

TEST_F (WindowMenus, HeaderKeysOpenTheirMenusAndTheSaveDialog)
{
    auto& e = openWindow();

    for (juce::Component* key : { (juce::Component*) &e.presetBox, (juce::Component*) &e.midiKey })
    {
        click (*key);
        pump (200);
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << key->getName();
        pump (100);
    }

    click (e.saveKey);
    pump (300);
    ASSERT_NE (e.fileChooser, nullptr);
    EXPECT_NE (openSaveDialog(), nullptr);
    EXPECT_TRUE (VeyraKestaProcessor::presetsFolder().isDirectory());

    // Closing the editor with the dialog open takes the dialog with it.
    editor.reset();
    pump (100);
    EXPECT_EQ (openSaveDialog(), nullptr);
}

TEST_F (WindowMenus, HistoryPanelFollowsTheUndoKeysAndGoesWhereItIsClicked)
{
    auto& p = *processor;
    auto& e = openWindow();
    flushedUndo (p).clearUndoHistory();

    const auto start = plainValue (p, ParamIndex::filterCutoff);
    for (const float value : { 1000.0f, 2000.0f, 3000.0f })
    {
        auto values = p.currentParameterValues();
        values[(size_t) ParamIndex::filterCutoff] = value;
        p.applyParameterSnapshot (values, makeTransactionName ("CUTOFF " + juce::String (value, 0)));
    }

    click (e.historyKey);
    pump (100);
    ASSERT_NE (e.historyPanel, nullptr);
    auto& panel = *e.historyPanel;
    EXPECT_TRUE (e.historyKey.getToggleState());
    EXPECT_EQ (panel.getNumRows(), 4);

    click (e.undoKey);
    pump (300);
    EXPECT_NEAR (plainValue (p, ParamIndex::filterCutoff), 2000.0f, 0.01f);
    EXPECT_TRUE (panel.rowAt (1).now);
    EXPECT_EQ (panel.rowAt (1).label, "CUTOFF 2000");

    // Rows are 24 units high: the last one, OPENED, is row 3.
    click (panel.list, { 100.0f, 3 * 24 + 12.0f });
    pump (50);
    EXPECT_NEAR (plainValue (p, ParamIndex::filterCutoff), start, 0.01f);
    EXPECT_EQ (e.statusText, "UNDO  |  BACK 2 STEPS");

    click (panel.list, { 100.0f, 12.0f });
    pump (50);
    EXPECT_NEAR (plainValue (p, ParamIndex::filterCutoff), 3000.0f, 0.01f);
    EXPECT_EQ (e.statusText, "REDO  |  FORWARD 3 STEPS");

    click (e.redoKey); // nothing left to redo
    click (panel.closeKey);
    pump (100);
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_FALSE (e.historyKey.getToggleState());
    EXPECT_NEAR (plainValue (p, ParamIndex::filterCutoff), 3000.0f, 0.01f);
}
