#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace veyra::kesta::ui
{
// The tick-and-act panel of the RANDOM and RESET docks.
class RandomDock : public juce::Component
{
public:
    RandomDock() = default;
    ~RandomDock() override = default;

    std::vector<std::unique_ptr<juce::TextButton>> chips;
};
} // namespace veyra::kesta::ui
