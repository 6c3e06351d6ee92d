/*
 * Shows the undo manager's history as a clickable list and holds the editor's toggle that opens
 * and closes it. A 200 ms timer copies the undo and redo names out of the manager under the shared
 * lock. Rows are drawn and mapped from those copies: redo names reversed at the top, the NOW row
 * at index redoNames.size(), older steps below it and OPENED last. A click undoes or redoes under
 * the same lock and refreshes at once. The panel reports back only through onClose and onStatus,
 * which toggleHistory wires to the editor.
 */
#include "ui/editor/HistoryPanel.h"

#include "processor/Material.h"
#include "processor/PluginProcessor.h"
#include "ui/controls/Learnable.h"
#include "ui/editor/PluginEditor.h"
#include "ui/look/Skins.h"

namespace veyra::kesta::ui
{
HistoryPanel::HistoryPanel (juce::UndoManager& manager, std::recursive_mutex& lock)
    : undoManager (manager), historyLock (lock)
{
    // Keyboard focus lets plain Escape reach keyPressed and close the panel.
    setWantsKeyboardFocus (true);

    list.setModel (this);
    list.setRowHeight (24);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour());
    list.setColour (juce::ListBox::outlineColourId, juce::Colour());
    addAndMakeVisible (list);

    closeKey.getProperties().set ("style", "pill");
    closeKey.setTooltip ("Close HISTORY (ESC)");
    closeKey.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeKey);
    leaveKeyboardFocusToOwners (*this);

    // Fills the names before the first paint; scrolling waits for resized, when the list has a
    // height.
    refresh();
    startTimer (200);
}

HistoryPanel::~HistoryPanel()
{
    // The list keeps a pointer to this panel as its model; clearing it first stops the list
    // calling back into a panel whose members are being destroyed.
    list.setModel (nullptr);
}

void HistoryPanel::refresh()
{
    const std::unique_lock<std::recursive_mutex> lock (historyLock, std::try_to_lock);
    if (! lock.owns_lock())
        return;

    auto undo = undoManager.getUndoDescriptions();
    auto redo = undoManager.getRedoDescriptions();
    if (undo == undoNames && redo == redoNames)
        return;

    undoNames = std::move (undo);
    redoNames = std::move (redo);
    list.updateContent();
    // A list without a height yet (the constructor's refresh) would scroll
    // as if no row fitted; it is brought into view once it has its size.
    if (list.getHeight() > 0)
        list.scrollToEnsureRowIsOnscreen (redoNames.size());
    list.repaint();
}

void HistoryPanel::timerCallback()
{
    refresh();
}

int HistoryPanel::getNumRows()
{
    return redoNames.size() + undoNames.size() + 1;
}

juce::String HistoryPanel::timeOfStep (const juce::String& transactionName)
{
    // Character 31 divides a transaction name from its millisecond stamp; a stamp that does not
    // parse reads as 0 and gives no time.
    const int separator = transactionName.indexOfChar ((juce::juce_wchar) 31);
    if (separator < 0)
        return {};

    const auto millis = transactionName.substring (separator + 1).getLargeIntValue();
    return millis > 0 ? juce::Time (millis).formatted ("%H:%M:%S") : juce::String();
}

HistoryPanel::Row HistoryPanel::rowAt (int row) const
{
    const int r = redoNames.size(), u = undoNames.size();
    Row shown;
    // Valid rows run from 0 to r + u; anything else gives an empty Row.
    if (row < 0 || row > r + u)
        return shown;

    shown.now = row == r;
    shown.redo = row < r;
    // With nothing to undo, u is 0, so row r is both NOW and OPENED.
    if (row == r + u)
    {
        shown.label = "OPENED";
        return shown;
    }

    // Redo names run in reverse, so the step a single redo reaches sits just above NOW: with r =
    // 3, row 2 reads redoNames[0] and row 0 reads redoNames[2]. Row r reads undoNames[0], so NOW
    // carries the latest step's label.
    const auto& name = shown.redo ? redoNames[r - 1 - row] : undoNames[row - r];
    shown.label = transactionLabel (name);
    shown.time = timeOfStep (name);
    return shown;
}

void HistoryPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    const auto& p = currentPalette();
    const auto shown = rowAt (row);
    const bool isNow = shown.now, isRedo = shown.redo;

    // The row is inset 2 px at each side and 1 px at top and bottom.
    const int w = juce::jmax (0, width - 4), h = juce::jmax (0, height - 2);

    if (isNow)
    {
        g.setColour (p.accent.withAlpha ((juce::uint8) (p.glow ? 0x29 : 0x38)));
        g.fillRoundedRectangle (juce::Rectangle<int> (2, 1, w, h).toFloat(), 3.0f);
        g.setColour (p.accent.withAlpha ((juce::uint8) 0xff));
        g.fillRect (2, 5, 2, h - 8);
    }

    g.setFont (uiFont (13.5f));
    g.setColour (isNow ? p.text : isRedo ? p.textDim.withAlpha ((juce::uint8) 0xb2) : p.text.withAlpha ((juce::uint8) 0xcc));
    // The label box ends 64 px short of the time's area, so a long label is cut with an ellipsis
    // instead of running into the time.
    g.drawText (isNow ? "NOW   " + shown.label : shown.label, juce::Rectangle<int> (12, 1, juce::jmax (0, juce::jmax (0, w - 20) - 64), h),
                juce::Justification::centredLeft, true);

    g.setFont (uiFont (12.0f));
    g.setColour (p.textDim.withAlpha ((juce::uint8) (isRedo ? 0x99 : 0xff)));
    g.drawText (shown.time, juce::Rectangle<int> (10, 1, juce::jmax (0, w - 16), h), juce::Justification::centredRight, true);
}

void HistoryPanel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    const int r = redoNames.size();
    if (row < 0 || row >= getNumRows())
        return;

    juce::String text;

    {
        const std::lock_guard<std::recursive_mutex> lock (historyLock);

        if (row < r)
        {
            // Row r - k redoes k steps; with r = 3, a click on row 0 redoes all three.
            const int steps = r - row;
            for (int i = 0; i < steps; ++i)
                undoManager.redo();
            text = "REDO  |  FORWARD " + juce::String (steps) + (steps == 1 ? " STEP" : " STEPS");
        }
        else
        {
            // A click on NOW gives 0 steps, so nothing moves and no status is sent.
            const int steps = row - r;
            for (int i = 0; i < steps; ++i)
                undoManager.undo();
            if (steps > 0)
                text = "UNDO  |  BACK " + juce::String (steps) + (steps == 1 ? " STEP" : " STEPS");
        }

        // The mutex is recursive, so refresh's try_to_lock succeeds on this thread and the list
        // shows the new position at once.
        refresh();
    }

    // The status is sent only after the lock is released.
    if (text.isNotEmpty() && onStatus)
        onStatus (text);
}

bool HistoryPanel::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}

void HistoryPanel::paint (juce::Graphics& g)
{
    const auto& p = currentPalette();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (p.background.withAlpha ((juce::uint8) 0xf5));
    g.fillRoundedRectangle (bounds, 3.0f);
    paintPanel (g, bounds, 3.0f, "HISTORY");

    g.setColour (p.textDim);
    g.setFont (uiFont (12.0f));
    g.drawText ("CLICK A STEP TO GO THERE", juce::Rectangle<int> (16, getHeight() - 36, getWidth() - 120, 24),
                juce::Justification::centredLeft, true);
}

void HistoryPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The list sits between the 40 px title band and the 44 px bottom strip that holds the hint
    // and the close key.
    list.setBounds (12, 40, juce::jmax (0, w - 24), juce::jmax (0, h - 84));
    closeKey.setBounds (w - 92, h - 36, 76, 24);

    // From the top, the list scrolls only as far as the NOW row needs: the
    // redo rows above it stay in view while they fit.
    list.scrollToEnsureRowIsOnscreen (redoNames.size());
}
} // namespace veyra::kesta::ui

void VeyraKestaEditor::toggleHistory()
{
    if (historyPanel != nullptr)
    {
        historyPanel.reset();
        // dontSendNotification sets the key's state without calling its listeners, so its click
        // handler does not run again.
        historyKey.setToggleState (false, juce::dontSendNotification);
        return;
    }

    // The panel steps the processor's own undo manager under the processor's message lock, the
    // lock the editor's gesture and shortcut code also takes.
    historyPanel = std::make_unique<veyra::kesta::ui::HistoryPanel> (processorRef.undoManager, processorRef.messageLock);

    // The panel is never deleted inside its own handlers: its close is
    // posted, and does nothing once this panel has gone another way.
    juce::Component::SafePointer<VeyraKestaEditor> safe (this);
    juce::Component::SafePointer<veyra::kesta::ui::HistoryPanel> panel (historyPanel.get());
    historyPanel->onClose = [safe, panel]
    {
        juce::MessageManager::callAsync ([safe, panel]
        {
            if (safe != nullptr && panel != nullptr && safe->historyPanel.get() == panel.getComponent())
                safe->toggleHistory();
        });
    };
    // Capturing this directly is enough here: the editor owns the panel through historyPanel, so
    // the panel cannot outlive it.
    historyPanel->onStatus = [this] (const juce::String& text) { setStatus (text); };
    historyPanel->addKeyListener (&learnEscape);

    content.addAndMakeVisible (*historyPanel);
    historyKey.setToggleState (true, juce::dontSendNotification);
    layoutContent();
}
