#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace veyra::kesta
{
struct SkinPalette;
}

namespace veyra::kesta::ui
{
// The unchanging part of a display's picture, kept as an image at the
// screen's pixel size, so that a frame copies it instead of painting it again.
//
// A layer over the ancestors holds what the display's ancestors paint under
// it (from its nearest opaque ancestor down to its parent) and then the
// display's own still painting: an opaque display draws it first and then
// only what moves. What the ancestors paint under the display may change
// only with its size, its place or the skin; nothing else may lie under it.
// A layer over nothing holds only the display's painting, on transparent
// pixels, to be drawn over moving parts.
//
// The image is painted afresh when the display's size, its place among its
// ancestors, the pixel scale or the skin changed since it was painted. Where
// the display does not fall on whole pixels of the screen (some sizes), the
// picture is painted straight into the frame instead: the same picture, at
// the old cost.
class StillLayer
{
public:
    enum class Under { ancestors, nothing };

    explicit StillLayer (Under what) : under (what) {}

    using Painter = std::function<void (juce::Graphics&)>;

    // Whether the display falls on whole pixels in g, so that its layers
    // can be kept as images.
    static bool fits (juce::Graphics& g, const juce::Component& display);

    // Draws the layer into g, the graphics the display paints with (its own
    // coordinates); paintStill paints the display's still part into the
    // graphics it is given, in the same coordinates.
    void draw (juce::Graphics& g, const juce::Component& display, const Painter& paintStill);

    // Draws only the layer's pixels nearest to part (display coordinates),
    // with no clip of its own: parts that share edges share no pixel, so a
    // layer over nothing laid part by part blends each pixel once. Only where
    // the display fits.
    void drawPart (juce::Graphics& g, const juce::Component& display, const Painter& paintStill, juce::Rectangle<float> part);

    // Drops the image: the next draw paints it afresh.
    void forget() { image = {}; }

    // Whether an image is kept (for tests: a draw at whole pixels keeps one).
    bool holdsImage() const noexcept { return image.isValid(); }

private:
    struct Key
    {
        int width = 0, height = 0;
        const SkinPalette* palette = nullptr;
        const juce::Component* base = nullptr;
        juce::Rectangle<int> baseBounds;
        juce::AffineTransform baseToDisplay;

        bool operator== (const Key& other) const noexcept;
    };

    void paintInto (juce::Graphics& g, const juce::Component& display, const Painter& paintStill) const;
    void keepUpToDate (juce::Graphics& g, const juce::Component& display, const Painter& paintStill);
    juce::Rectangle<float> pixelsOf (const juce::Component& display, juce::Rectangle<float> area) const;
    void drawPixels (juce::Graphics& g, const juce::Component& display, juce::Rectangle<int> pixels) const;

    Under under;
    juce::Image image;
    bool opaque = false; // every pixel of the image
    Key key;
};

// Paints what the ancestors of a display paint under it, from its nearest
// opaque ancestor (or its top-level component) down to its parent, each one's
// own paint only, in the display's coordinates.
void paintAncestorsUnder (juce::Graphics& g, const juce::Component& display);
} // namespace veyra::kesta::ui
