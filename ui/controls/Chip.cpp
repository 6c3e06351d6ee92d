/*
 * Draws and drives two controls for choice parameters: Chip, a label that opens a popup menu of
 * the choices, and Segmented, a row of choices pressed directly. Each binds to its processor
 * parameter through a ParameterAttachment whose callback rounds the plain value to a choice index
 * in current and repaints. Clicks and host changes therefore reach the picture by the same path. A
 * Chip's menu answers asynchronously, and choose applies that answer as a separate undo step.
 */
#include "ui/controls/Chip.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/HelpTexts.h"
#include "ui/controls/StepNames.h"
#include "ui/look/Skins.h"

#include <cmath>

namespace veyra::kesta::ui
{
namespace
{
// Keeps a bad index inside the parameter arrays: -1 reads parameter 0, and numParameters reads the
// last one.
int clampedIndex (int paramIndex)
{
    return juce::jlimit (0, numParameters - 1, paramIndex);
}

void describeControl (juce::Component& control, juce::SettableTooltipClient& tooltip, int paramIndex)
{
    control.getProperties().set ("midiTarget", paramIndex);
    tooltip.setTooltip (parameterHelpText (paramIndex));
    control.getProperties().set ("veyraParam", paramIndex);
}
} // namespace

juce::PopupMenu choiceMenu (const juce::StringArray& choices, int current)
{
    // Item ids start at 1 because a PopupMenu result of 0 means the menu was dismissed; choose
    // subtracts the 1 again.
    juce::PopupMenu menu;
    for (int i = 0; i < choices.size(); ++i)
        menu.addItem (i + 1, choices[i], true, i == current);
    return menu;
}

//==============================================================================
Chip::Chip (VeyraKestaProcessor& p, int paramIndex)
    : processor (p),
      parameter (p.parameters[(size_t) clampedIndex (paramIndex)]),
      attachment (*parameter, [this] (float value) { current = (int) std::lround (value); repaint(); }, nullptr)
{
    current = 0;
    choices = parameterTable()[(size_t) clampedIndex (paramIndex)].choices;
    // Runs the callback once with the parameter's stored value, so the first paint shows the real
    // choice instead of the 0 set above.
    attachment.sendInitialUpdate();
    describeControl (*this, *this, paramIndex);
}

Chip::~Chip() = default;

void Chip::mouseEnter (const juce::MouseEvent&) { repaint(); }
void Chip::mouseExit (const juce::MouseEvent&) { repaint(); }

void Chip::mouseDown (const juce::MouseEvent& e)
{
    // Right-button presses open no menu.
    if (e.mods.isRightButtonDown())
        return;

    // The menu answers later, and by then the chip may be gone; the SafePointer turns such an
    // answer into nothing.
    choiceMenu (choices, current)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()),
                        [safe = juce::Component::SafePointer<Chip> (this)] (int result)
                        {
                            if (safe != nullptr)
                                safe->choose (result);
                        });
}

void Chip::choose (int result)
{
    // A result of 0 is a dismissed menu: nothing changes.
    if (result < 1)
        return;

    const float choice = (float) (result - 1);
    // Picking the choice that is already set writes no gesture at all.
    if (parameter->getValue() == parameter->convertTo0to1 (choice))
        return;

    // The menu answers long after the click that opened it, when the click's
    // own step has been closed: the choice is a step of its own.
    makeOwnStep (processor, [this, choice] { attachment.setValueAsCompleteGesture (choice); });
}

void Chip::paint (juce::Graphics& g)
{
    const auto& p = currentPalette();
    const int w = getWidth(), h = getHeight();

    paintChipBackground (g, { 0.5f, 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1) }, isMouseOver (false));

    g.setColour (p.text);
    g.setFont (uiFont (13.0f));
    // Text gets x 10 to w - 20, leaving the right 20 pixels for the triangle; StringArray gives an
    // empty string when current lies outside choices.
    g.drawText (choices[current], 10, 0, juce::jmax (0, w - 30), h, juce::Justification::centred, true);

    // The downward triangle is centred 13 pixels from the right edge, on the frame's vertical
    // centre: at 100 by 24, c is 87 and m is 12, so it spans y 10.5 to 14.5.
    const float c = (float) juce::jmax (0, w - 20) + 7.0f;
    const float m = 0.5f + (float) juce::jmax (0, h - 1) / 2.0f;
    juce::Path triangle;
    triangle.addTriangle (c - 3.5f, m - 1.5f, c + 3.5f, m - 1.5f, c, m + 2.5f);
    g.setColour (p.textDim);
    g.fillPath (triangle);
}

//==============================================================================
Segmented::Segmented (VeyraKestaProcessor& p, int paramIndex)
    : parameter (p.parameters[(size_t) clampedIndex (paramIndex)]),
      attachment (*parameter, [this] (float value) { current = (int) std::lround (value); repaint(); }, nullptr)
{
    choices = parameterTable()[(size_t) clampedIndex (paramIndex)].choices;
    current = 0;
    attachment.sendInitialUpdate();
    describeControl (*this, *this, paramIndex);
}

Segmented::~Segmented() = default;

int Segmented::segmentAt (int x, int width, int count)
{
    // Splits the width into count equal parts: x 50 in a 120-wide switch of 3 gives 150 / 120 = 1.
    // An x at or past the width, or a negative x, is clamped to the last or first segment. Widths
    // below 2 give 1, which becomes 0 for a single choice.
    const int index = width < 2 ? 1 : count * x / width;
    return juce::jlimit (0, juce::jmax (0, count - 1), index);
}

void Segmented::mouseDown (const juce::MouseEvent& e)
{
    // An empty choice list has no segment to select.
    if (e.mods.isRightButtonDown() || choices.isEmpty())
        return;

    // The editor hears of the press next and opens the undo step this
    // change is written into.
    attachment.setValueAsCompleteGesture ((float) segmentAt (e.getPosition().x, getWidth(), choices.size()));
}

void Segmented::paint (juce::Graphics& g)
{
    const auto& p = currentPalette();
    const int n = choices.size();
    const float w = (float) juce::jmax (0, getWidth() - 1), h = (float) juce::jmax (0, getHeight() - 1);
    // Each segment's width; fewer than two choices fill the whole width. At 181 wide with 3
    // choices, s is 60, so choice 1 spans x 60.5 to 120.5.
    const float s = n >= 2 ? w / (float) n : w;
    const juce::Rectangle<float> selected ((float) current * s + 0.5f, 0.5f, s, h);

    // The glow skin marks the choice with a translucent accent fill and an accent outline; the
    // other skin draws an accent pill on a control-coloured pill.
    if (p.glow)
    {
        paintChipBackground (g, { 0.5f, 0.5f, w, h }, false);
        g.setColour (p.accent.withAlpha ((juce::uint8) 0x2e));
        g.fillRoundedRectangle (selected, 3.0f);
        g.setColour (p.accent);
        g.drawRoundedRectangle (selected, 3.0f, 1.2f);
    }
    else
    {
        g.setColour (p.control);
        g.fillRoundedRectangle ({ 0.5f, 0.5f, w, h }, h / 2.0f);
        g.setColour (p.accent);
        g.fillRoundedRectangle (selected, h / 2.0f);
    }

    g.setFont (uiFont (12.5f));
    for (int i = 0; i < n; ++i)
    {
        // The selected text is accent in the glow skin and inset in the other skin, where it sits
        // on the accent fill.
        g.setColour (i != current ? p.textDim : p.glow ? p.accent : p.inset);
        g.drawText (choices[i], juce::Rectangle<float> ((float) i * s + 0.5f, 0.5f, s, h), juce::Justification::centred, true);
    }
}
} // namespace veyra::kesta::ui
