#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Pieces the displays share: the recessed well they are drawn in, their
// caption row, the mapping of a mouse position to a 0..1 value, and the
// ending of a mouse gesture that was cut short.
namespace veyra::kesta::ui
{
// The background and outline of the wave and texture displays, over
// (0, 0, width, height) in the current skin. A highlighted well gets an
// opaque accent outline of thickness 2.
void paintDisplayWell (juce::Graphics& g, float width, float height, bool highlighted = false);

// The caption row at the bottom of a display of the given height, left edge
// x and width: 14 high and 18 above the bottom edge, squeezed into small
// displays.
juce::Rectangle<float> displayCaptionRow (float x, float width, float height);

// Where offset lies along a span, as 0..1: clamped at both ends. A span of
// zero (or less) has no inside: offsets beyond its start give 1, all others 0.
float fractionAlong (float offset, float span) noexcept;

// The callback of a display's parameter attachment: keeps the plain value
// and repaints the display.
inline std::function<void (float)> keepValueAndRepaint (juce::Component& display, float& value)
{
    return [&display, &value] (float plain)
    {
        value = plain;
        display.repaint();
    };
}

// A display's mouse gesture on one or more parameters that always ends: at
// the release, when the display stops showing mid-drag (hidden itself, on a
// hidden page, taken out of the window) or when it is destroyed. Declare it
// after the attachments, so it ends before they go. The attachments have no
// undo manager: the editor's press handler opens the gesture's undo step.
class DisplayGesture
{
public:
    DisplayGesture (juce::Component& display, std::initializer_list<juce::ParameterAttachment*> attachments);
    ~DisplayGesture();

    // Begins the change gesture of each attachment, in order; nothing while one is open.
    void begin();
    // Ends the gesture when its display stopped showing.
    void endIfCutShort();
    // True while the gesture is open and its display showing; a gesture cut
    // short is ended here, and its drag then sets nothing.
    bool continues();
    // Ends the change gestures, in order; nothing when none is open.
    void end();

    bool isOpen() const noexcept { return open; }

private:
    juce::Component& display;
    std::vector<juce::ParameterAttachment*> attachments;
    bool open = false;
};
} // namespace veyra::kesta::ui
