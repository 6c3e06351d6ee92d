/*
 * Skins JUCE's MIDI keyboard component. The colours the base class paints itself are copied from
 * the current palette at construction and again at each look-and-feel change. The white and black
 * keys are drawn by the two overrides, which read the palette anew at every paint, so they follow
 * a skin switch even before the colours are reset. Playing, mouse handling and layout stay with
 * the base class.
 */
#include "ui/controls/OnScreenKeyboard.h"

#include "ui/look/Skins.h"

namespace veyra::kesta::ui
{
Keyboard::Keyboard (juce::MidiKeyboardState& keyboardState)
    : juce::MidiKeyboardComponent (keyboardState, juce::KeyboardComponentBase::horizontalKeyboard)
{
    // The colours are set in the constructor, so the first paint already uses the skin.
    takeSkinColours();
    setScrollButtonsVisible (false);
    setBlackNoteLengthProportion (0.6f);
    // Without focus the keyboard never takes key presses away from other components.
    setWantsKeyboardFocus (false);
}

void Keyboard::lookAndFeelChanged()
{
    // The base handler runs first, and the skin colours are then set over it.
    juce::MidiKeyboardComponent::lookAndFeelChanged();
    takeSkinColours();
}

void Keyboard::takeSkinColours()
{
    const auto& p = currentPalette();
    setColour (whiteNoteColourId, p.control);
    setColour (blackNoteColourId, p.inset);
    setColour (keySeparatorLineColourId, p.background);
    setColour (keyDownOverlayColourId, p.accent);
    setColour (mouseOverKeyOverlayColourId, p.text.withAlpha ((juce::uint8) 0x14));
    // The default Colour is transparent, so no shadow shows.
    setColour (shadowColourId, juce::Colour());
    setColour (upDownButtonBackgroundColourId, p.surface);
    setColour (upDownButtonArrowColourId, p.textDim);
    setColour (textLabelColourId, p.textDim);
}

void Keyboard::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                              juce::Colour, juce::Colour)
{
    const auto& p = currentPalette();
    const float h = juce::jmax (0.0f, area.getHeight());

    // Glow palettes lift the key fill a little more.
    juce::Colour fill = p.control.brighter (p.glow ? 0.16f : 0.12f);
    if (isDown)
        fill = p.accent;
    else if (isOver)
        fill = p.controlEdge.darker (0.3f);

    // Starts above the key, so only the lower corners show rounded.
    g.setColour (fill);
    // The one-pixel inset on each side leaves a gap between neighbouring keys. jmax keeps the
    // width non-negative on very narrow keys.
    g.fillRoundedRectangle (area.getX() + 1.0f, area.getY() - 4.0f, juce::jmax (0.0f, area.getWidth() - 2.0f), h + 4.0f, 3.0f);

    // Only C notes carry a label, and it is hidden while the key is down. With middle C as octave
    // 3, note 48 reads "C2".
    if (midiNoteNumber % 12 == 0 && ! isDown)
    {
        // The label is at most 16 px high and never taller than the key.
        const float labelHeight = juce::jmin (h, 16.0f);
        g.setColour (p.textDim);
        g.setFont (uiFont (11.0f));
        g.drawText (juce::MidiMessage::getMidiNoteName (midiNoteNumber, true, true, 3),
                    juce::Rectangle<float> (area.getX() + 1.0f, area.getY() + h - labelHeight,
                                            juce::jmax (0.0f, area.getWidth() - 2.0f), labelHeight),
                    juce::Justification::centred, true);
    }
}

void Keyboard::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver, juce::Colour)
{
    const auto& p = currentPalette();

    // A backdrop that parts the key from its white neighbours.
    g.setColour (p.background);
    // The backdrop is 1.5 px wider on each side and starts 4 px above the key, matching the key
    // body's raised top.
    g.fillRoundedRectangle (area.getX() - 1.5f, area.getY() - 4.0f, juce::jmax (0.0f, area.getWidth() + 3.0f),
                            juce::jmax (0.0f, area.getHeight()) + 4.0f, 3.0f);

    juce::Colour fill = p.inset;
    if (isDown)
        fill = p.accent;
    else if (isOver)
        fill = p.inset.brighter (0.15f);

    g.setColour (fill);
    g.fillRoundedRectangle (area.getX(), area.getY() - 4.0f, area.getWidth(), juce::jmax (0.0f, area.getHeight() + 4.0f), 3.0f);
}
} // namespace veyra::kesta::ui
