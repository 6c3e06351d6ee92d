#include "ui/controls/StillLayer.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Skins.h"

#include <cmath>
#include <vector>

namespace veyra::kesta::ui
{
namespace
{
// The ancestor the picture under a display starts from: the nearest opaque
// one, else the top-level component; nullptr for a display without parent.
juce::Component* baseOf (const juce::Component& display)
{
    juce::Component* base = nullptr;
    for (auto* c = display.getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        base = c;
        if (c->isOpaque())
            break;
    }
    return base;
}

// Maps the display's coordinates to those of its ancestor, as JUCE places a
// child: its position, then its transform.
juce::AffineTransform displayTo (const juce::Component& display, const juce::Component* ancestor)
{
    juce::AffineTransform t;
    for (auto* c = &display; c != ancestor && c != nullptr; c = c->getParentComponent())
        t = t.followedBy (juce::AffineTransform::translation ((float) c->getX(), (float) c->getY()).followedBy (c->getTransform()));
    return t;
}

bool isWhole (float v) noexcept
{
    return std::abs (v - std::round (v)) < 0.01f;
}

// Whether the display's corners fall on whole pixels of the screen at this
// pixel scale, so that an image of its pixels can be copied into place.
bool fallsOnWholePixels (const juce::Component& display, float scale)
{
    if (! isWhole ((float) display.getWidth() * scale) || ! isWhole ((float) display.getHeight() * scale))
        return false;

    auto* top = display.getTopLevelComponent();
    const auto t = displayTo (display, top);
    if (t.mat01 != 0.0f || t.mat10 != 0.0f)
        return false;

    // The scale applied above the top-level component (the desktop's, or a
    // snapshot's) turns its coordinates into pixels.
    const float inner = std::sqrt (std::abs (t.getDeterminant()));
    if (! (inner > 0.0f))
        return false;
    const float outer = scale / inner;
    return isWhole (t.getTranslationX() * outer) && isWhole (t.getTranslationY() * outer);
}
} // namespace

void paintAncestorsUnder (juce::Graphics& g, const juce::Component& display)
{
    auto* base = baseOf (display);
    if (base == nullptr)
        return;

    std::vector<juce::Component*> chain;
    for (auto* c = display.getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        chain.insert (chain.begin(), c);
        if (c == base)
            break;
    }

    for (auto* c : chain)
    {
        const auto toDisplay = displayTo (display, c);
        if (toDisplay.isSingularity())
            return;

        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (toDisplay.inverted());
        if (g.reduceClipRegion (c->getLocalBounds()))
            c->paint (g);
    }
}

bool StillLayer::Key::operator== (const Key& other) const noexcept
{
    return width == other.width && height == other.height && palette == other.palette && base == other.base
           && baseBounds == other.baseBounds && baseToDisplay == other.baseToDisplay;
}

void StillLayer::paintInto (juce::Graphics& g, const juce::Component& display, const Painter& paintStill) const
{
    if (under == Under::ancestors)
        paintAncestorsUnder (g, display);

    juce::Graphics::ScopedSaveState saved (g);
    paintStill (g);
}

bool StillLayer::fits (juce::Graphics& g, const juce::Component& display)
{
    return display.getWidth() > 0 && display.getHeight() > 0
           && fallsOnWholePixels (display, g.getInternalContext().getPhysicalPixelScaleFactor());
}

void StillLayer::draw (juce::Graphics& g, const juce::Component& display, const Painter& paintStill)
{
    if (! fits (g, display))
    {
        image = {};
        if (display.getWidth() > 0 && display.getHeight() > 0)
            paintInto (g, display, paintStill);
        return;
    }

    // The image's pixels under the clip.
    keepUpToDate (g, display, paintStill);
    drawPixels (g, display, pixelsOf (display, g.getClipBounds().toFloat()).getSmallestIntegerContainer());
}

void StillLayer::drawPart (juce::Graphics& g, const juce::Component& display, const Painter& paintStill, juce::Rectangle<float> part)
{
    jassert (fits (g, display));
    keepUpToDate (g, display, paintStill);
    drawPixels (g, display, pixelsOf (display, part).toNearestIntEdges());
}

juce::Rectangle<float> StillLayer::pixelsOf (const juce::Component& display, juce::Rectangle<float> area) const
{
    return area.transformedBy (juce::AffineTransform::scale ((float) image.getWidth() / (float) display.getWidth(),
                                                             (float) image.getHeight() / (float) display.getHeight()));
}

void StillLayer::keepUpToDate (juce::Graphics& g, const juce::Component& display, const Painter& paintStill)
{
    const int w = display.getWidth(), h = display.getHeight();
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    Key now;
    now.width = juce::roundToInt ((float) w * scale);
    now.height = juce::roundToInt ((float) h * scale);
    now.palette = &currentPalette();
    if (under == Under::ancestors)
    {
        now.base = baseOf (display);
        if (now.base != nullptr)
        {
            now.baseBounds = now.base->getBounds();
            now.baseToDisplay = displayTo (display, now.base);
        }
    }

    if (image.isValid() && now == key)
        return;

    key = now;
    // Over an opaque ancestor every pixel is opaque: the picture starts on
    // opaque black and is copied into frames as opaque.
    opaque = now.base != nullptr && now.base->isOpaque();
    image = juce::Image (juce::Image::ARGB, now.width, now.height, true, juce::SoftwareImageType());
    if (opaque)
        image.clear (image.getBounds(), juce::Colours::black);
    juce::Graphics painter (image);
    painter.addTransform (juce::AffineTransform::scale ((float) now.width / (float) w, (float) now.height / (float) h));
    paintInto (painter, display, paintStill);
}

void StillLayer::drawPixels (juce::Graphics& g, const juce::Component& display, juce::Rectangle<int> pixels) const
{
    const auto clip = pixelsOf (display, g.getClipBounds().toFloat()).getSmallestIntegerContainer();
    pixels = pixels.getIntersection (clip).getIntersection (image.getBounds());
    if (pixels.isEmpty())
        return;

    // Copied pixel for pixel: the display's place is whole, so JUCE's
    // rounding of it to whole pixels (low quality) only removes float error.
    const float sx = (float) image.getWidth() / (float) display.getWidth();
    const float sy = (float) image.getHeight() / (float) display.getHeight();
    juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto part = image.getClippedImage (pixels);
    const auto place = juce::AffineTransform::translation ((float) pixels.getX(), (float) pixels.getY()).scaled (1.0f / sx, 1.0f / sy);
    if (opaque)
        drawOpaqueImage (g, part, place);
    else
        g.drawImageTransformed (part, place);
}
} // namespace veyra::kesta::ui
