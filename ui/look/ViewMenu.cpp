/*
 * Builds the skin-and-size popup menu and turns the item ID it returns back into a requested
 * change. Both functions use the same ID constants and scales array, so size item IDs are
 * firstSizeItem plus the index into scales.
 */
#include "ui/look/ViewMenu.h"

#include "ui/look/Skins.h"

namespace veyra::kesta::viewMenu
{
juce::PopupMenu build (float currentSize)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("SKIN");
    menu.addItem (spaceItem, "SPACE", true, currentSkin == 1);
    menu.addItem (veyraItem, "VEYRA", true, currentSkin == 0);
    menu.addSectionHeader ("SIZE  (or drag the bottom-right corner)");

    for (int i = 0; i < (int) scales.size(); ++i)
    {
        const float s = scales[(size_t) i];
        // The label rounds the percentage, so 1.15 gives "115 %". A size is ticked when
        // currentSize lies within 0.02 of it; because the scales are at least 0.15 apart, no more
        // than one size is ticked.
        menu.addItem (firstSizeItem + i, juce::String (std::lround (100.0f * s)) + " %", true,
                      std::abs (currentSize - s) < 0.02f);
    }
    return menu;
}

Choice choiceFor (int result)
{
    if (result == spaceItem)
        return { 1, std::nullopt };
    if (result == veyraItem)
        return { 0, std::nullopt };
    if (result >= firstSizeItem && result < firstSizeItem + (int) scales.size())
    {
        const float s = scales[(size_t) (result - firstSizeItem)];
        // Clamps the size to 0.7 .. 1.75; every listed scale already lies in that range and passes
        // through unchanged.
        return { std::nullopt, s < 0.7f ? 0.7f : juce::jmin (s, 1.75f) };
    }
    // Any other result, including 0 when the menu is dismissed, leaves both fields empty.
    return {};
}
} // namespace veyra::kesta::viewMenu
