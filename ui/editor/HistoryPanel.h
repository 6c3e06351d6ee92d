#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <mutex>

namespace veyra::kesta::ui
{
// The list of undo steps: the redoable ones at the top, the current state
// marked NOW, older steps below it and OPENED, the state before the oldest
// step, at the bottom. A click on a row undoes or redoes as many steps as it
// takes to get there.
//
// The history is shared with the host's threads (a restored state records
// into it), so the panel reads and steps it only under the processor's lock.
class HistoryPanel : public juce::Component,
                     public juce::ListBoxModel,
                     public juce::Timer
{
public:
    HistoryPanel (juce::UndoManager& undoManager, std::recursive_mutex& historyLock);
    ~HistoryPanel() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    void timerCallback() override;

    // Re-reads the step names; the list changes only when they did. A tick
    // that finds the history busy on another thread tries again at the next.
    void refresh();

    // What a row shows: the step's label (OPENED for the last row) and time,
    // and whether it is the NOW row or a redo row.
    struct Row
    {
        juce::String label, time;
        bool now = false, redo = false;
    };
    Row rowAt (int row) const;

    // The time of day of a transaction name ("%H:%M:%S", local), or empty
    // when its stamp is missing or not a positive number.
    static juce::String timeOfStep (const juce::String& transactionName);

    std::function<void()> onClose;
    std::function<void (const juce::String&)> onStatus;

    juce::UndoManager& undoManager;
    std::recursive_mutex& historyLock;
    juce::ListBox list;
    juce::TextButton closeKey { "CLOSE" };
    juce::StringArray undoNames;
    juce::StringArray redoNames;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryPanel)
};
} // namespace veyra::kesta::ui
