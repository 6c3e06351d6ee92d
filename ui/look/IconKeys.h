#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veyra::kesta::ui
{
// A small square header key drawn as an icon. Its text is its name and its
// tooltip; it shows its lit state through the toggle state its owner sets.
class IconKey : public juce::Button
{
public:
    enum Kind { random = 0, undo = 1, redo = 2, history = 3, reset = 4, midi = 5 };

    IconKey (const juce::String& text, int kind);
    ~IconKey() override = default;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    int kind;
};
} // namespace veyra::kesta::ui

// The header key that opens the view menu (skin and size).
class SkinButton : public juce::Button
{
public:
    SkinButton() : juce::Button ("skin") {}

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
