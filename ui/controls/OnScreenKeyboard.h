#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace veyra::kesta::ui
{
// The PAD page's playable keyboard on the processor's keyboard state: notes
// clicked on it reach the next audio block, notes from MIDI light its keys.
// Playing, mouse handling and layout are JUCE's; the keys are drawn in the
// current skin at every paint, the gaps between them in the skin's colours.
class Keyboard : public juce::MidiKeyboardComponent
{
public:
    // A horizontal keyboard with the editor's settings: colours from the
    // current skin (for what the base class paints itself), no scroll
    // buttons, black keys 0.6 of the height, no keyboard focus.
    explicit Keyboard (juce::MidiKeyboardState& state);

    // The editor tells its components of a skin switch as a change of the
    // look-and-feel: the colours are taken again.
    void lookAndFeelChanged() override;

    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

private:
    void takeSkinColours();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Keyboard)
};
} // namespace veyra::kesta::ui
