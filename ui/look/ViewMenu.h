#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace veyra::kesta
{
// The view menu of the skin button: the two skins and seven sizes.
namespace viewMenu
{
constexpr std::array<float, 7> scales { 0.7f, 0.85f, 1.0f, 1.15f, 1.3f, 1.5f, 1.75f };
constexpr int spaceItem = 1;
constexpr int veyraItem = 2;
constexpr int firstSizeItem = 10;

// The menu for the current skin and a window of the given size (its width
// / 1000).
juce::PopupMenu build (float currentSize);

// What a chosen item asks for: a skin (0 or 1) or a size (0.7 .. 1.75).
struct Choice
{
    std::optional<int> skin;
    std::optional<float> scale;
};

Choice choiceFor (int result);
} // namespace viewMenu
} // namespace veyra::kesta
