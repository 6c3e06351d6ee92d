#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veyra::kesta::ui
{
// The list of undo steps, newest first.
class HistoryPanel : public juce::Component
{
public:
    HistoryPanel() = default;
    ~HistoryPanel() override = default;
};
} // namespace veyra::kesta::ui
