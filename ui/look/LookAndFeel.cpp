/*
 * Supplies the editor's look: palette colours for JUCE's stock widgets, custom drawing for
 * buttons, sliders, popup menus and tooltips, and a software renderer subclass. Each drawing
 * method reads currentPalette() when it runs, so a new skin appears on the next repaint. The stock
 * colour ids change only when applySkin runs again. Buttons select their drawing through a "style"
 * property read by buttonStyle. createGraphicsContext installs WholeEdgeRenderer for image-backed
 * painting, and drawOpaqueImage reaches that renderer's row copier directly.
 */
#include "ui/look/LookAndFeel.h"

#include "ui/look/EmbeddedTypeface.h"
#include "ui/look/Skins.h"

#include <cstring>

#if VEYRA_HAS_FONTS
 #include "BinaryData.h"
#endif

namespace veyra::kesta
{
namespace
{
juce::Colour withAlphaByte (juce::Colour c, int alpha)
{
    return c.withAlpha ((juce::uint8) alpha);
}

juce::Point<float> pointOnCircle (float cx, float cy, float radius, float angle)
{
    // Angle 0 points up and angles grow clockwise, the convention addCentredArc uses, so these
    // points land on the arcs built by arc(). For example, angle pi/2 gives (cx + radius, cy).
    return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
}

juce::Path arc (float cx, float cy, float radius, float from, float to)
{
    juce::Path p;
    // The true starts a new sub-path, so the returned path holds only this arc.
    p.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    return p;
}

// JUCE's software renderer turns a path into an edge table over the clip's
// bounds and moves the edges that lie on or beyond the bounds' right side
// just inside it, so a path crossing that side covers the last column only
// 255/256. A window repaints its parts on their own (a control under the
// pointer, the place a menu covered), and each left a column one level
// darker than a paint of the whole window draws it. Built one column wider,
// the table keeps those edges outside; the clip still limits the fill.
// The table also covers only the path's own pixels and one around them,
// within the parts of the clip the path reaches, not the whole clip: a
// small shape in a large or many-part clip costs what its own size does,
// one between the parts costs nothing, and it colours the same pixels.
class WholeEdgeRenderer final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    using State = juce::RenderingHelpers::SoftwareRendererSavedState;
    using RectangleRegion = juce::RenderingHelpers::ClipRegions<State>::RectangleListRegion;

    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        // The stack's current entry is the saved state that earlier clip and transform calls have
        // built up.
        auto& state = *stack.operator->();
        // A null clip means everything has been clipped away.
        if (state.clip == nullptr)
            return;

        const auto transform = state.transform.getTransformWith (t);
        const auto pathBounds = path.getBoundsTransformed (transform).getSmallestIntegerContainer();

        // The parts of the clip the path reaches: in a clip of many parts
        // (the places a frame repaints) a path may fall between them all.
        juce::Rectangle<int> area;
        if (const auto* parts = dynamic_cast<const RectangleRegion*> (state.clip.get()))
        {
            for (const auto& part : parts->clip)
                if (part.intersects (pathBounds))
                    area = area.getUnion (part.getIntersection (pathBounds.expanded (1)));
        }
        else if (pathBounds.intersects (state.clip->getClipBounds()))
        {
            area = pathBounds.expanded (1).getIntersection (state.clip->getClipBounds());
        }
        if (area.isEmpty())
            return;

        state.fillShape (*new State::EdgeTableRegionType (area.withWidth (area.getWidth() + 1), path, transform), false);
    }

    // An opaque image drawn at full opacity onto whole pixels replaces the
    // pixels under it. JUCE builds an edge table over it and blends it in
    // pixel by pixel; within a clip made of rectangles its rows are copied
    // here instead: the same pixels at a fraction of the cost, which is most
    // of what a display's still layer costs a frame. An RGB image is opaque
    // by its format, an ARGB one when its drawer says so (drawOpaqueImage).
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        if (! copyOpaqueRows (image, t, false))
            juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, t);
    }

    bool copyOpaqueRows (const juce::Image& source, const juce::AffineTransform& t, bool saidOpaque)
    {
        auto& state = *stack.operator->();
        // A fill opacity below 255 has to blend with what is underneath, which a row copy cannot
        // do, so JUCE's path takes it.
        if (state.clip == nullptr || state.fillType.colour.getAlpha() != 255)
            return false;

        // RGB onto RGB or ARGB, or ARGB that is opaque onto ARGB.
        const auto from = source.getFormat(), to = state.image.getFormat();
        const bool rgbSource = from == juce::Image::RGB;
        if (! (rgbSource && (to == juce::Image::RGB || to == juce::Image::ARGB))
            && ! (saidOpaque && from == juce::Image::ARGB && to == juce::Image::ARGB))
            return false;

        const auto* region = dynamic_cast<const RectangleRegion*> (state.clip.get());
        // Clips that are not rectangle lists, such as edge tables left by path clipping, are left
        // to JUCE's blending.
        if (region == nullptr)
            return false;

        // Where JUCE takes the image as untransformed, at the pixel it rounds to.
        const auto transform = state.transform.getTransformWith (t);
        if (! State::isOnlyTranslationAllowingError (transform, 0.002f))
            return false;
        // The translation is taken in 1/256 pixel steps, so the low 8 bits hold the fraction.
        int x = (int) (transform.getTranslationX() * 256.0f), y = (int) (transform.getTranslationY() * 256.0f);
        // Outside low-quality resampling, JUCE draws the image unfiltered only when the fraction
        // is below 32/256. A translation of 10.05 gives 2572 with fraction 12: it is accepted and
        // rounds by (2572 + 128) >> 8 = 10. A translation of 10.5 gives fraction 128 and is left
        // to JUCE.
        if (state.interpolationQuality != juce::Graphics::lowResamplingQuality && ((x | y) & 224) != 0)
            return false;
        x = (x + 128) >> 8;
        y = (y + 128) >> 8;

        // The area is cut to the destination image, so rows and columns outside it are never
        // written.
        const auto area = juce::Rectangle<int> (x, y, source.getWidth(), source.getHeight()).getIntersection (state.image.getBounds());
        const juce::Image::BitmapData dest (state.image, juce::Image::BitmapData::readWrite);
        const juce::Image::BitmapData src (source, juce::Image::BitmapData::readOnly);
        const bool convert = rgbSource && to == juce::Image::ARGB;
        // The row loop assumes packed 3-byte RGB or 4-byte ARGB pixels. Any other stride declines
        // before a single row is written.
        if (src.pixelStride != (rgbSource ? 3 : 4) || dest.pixelStride != (to == juce::Image::RGB ? 3 : 4))
            return false;

        for (auto r : region->clip)
        {
            // A part that misses the area gives an empty rectangle and copies no rows.
            r = r.getIntersection (area);
            for (int row = r.getY(); row < r.getBottom(); ++row)
            {
                // The source pixel is the destination position minus the image's rounded origin.
                const auto* in = src.getPixelPointer (r.getX() - x, row - y);
                auto* out = dest.getPixelPointer (r.getX(), row);
                if (! convert)
                {
                    std::memcpy (out, in, (size_t) (src.pixelStride * r.getWidth()));
                    continue;
                }
                const auto* rgb = reinterpret_cast<const juce::PixelRGB*> (in);
                auto* argb = reinterpret_cast<juce::PixelARGB*> (out);
                // Setting a PixelARGB from a PixelRGB gives it full alpha, so the copied pixels
                // stay opaque.
                for (int i = 0; i < r.getWidth(); ++i)
                    argb[i].set (rgb[i]);
            }
        }
        // Returning true tells the caller the image is drawn, so JUCE's own blending is skipped.
        return true;
    }
};
} // namespace

void drawOpaqueImage (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& t)
{
    // Only a context made by createGraphicsContext is a WholeEdgeRenderer. Other contexts, and
    // copies that decline, go through drawImageTransformed, which blends by alpha.
    auto* renderer = dynamic_cast<WholeEdgeRenderer*> (&g.getInternalContext());
    if (renderer == nullptr || ! renderer->copyOpaqueRows (image, t, true))
        g.drawImageTransformed (image, t);
}

juce::String buttonStyle (const juce::Component& button)
{
    // A button without a "style" property draws as "pill", the default branch in both button
    // drawers.
    const auto* style = button.getProperties().getVarPointer ("style");
    return style != nullptr ? style->toString() : juce::String ("pill");
}

LookAndFeel::LookAndFeel()
{
   #if VEYRA_HAS_FONTS
    // This happens only when fonts are compiled in. The typeface becomes the look's default
    // sans-serif, used by fonts that name no typeface.
    uiTypeface = createEmbeddedTypeface (VeyraFonts::SairaCondensedSemiBold_ttf, (size_t) VeyraFonts::SairaCondensedSemiBold_ttfSize);
    setDefaultSansSerifTypeface (uiTypeface);
   #endif
    // This sets the stock colour ids for the skin current at construction. setSkin calls applySkin
    // again after changing currentSkin.
    applySkin();
}

LookAndFeel::~LookAndFeel()
{
    // Releases the look's reference to the typeface before the base class destructor runs.
    uiTypeface = nullptr;
}

void LookAndFeel::applySkin()
{
    const auto& p = currentPalette();
    // Each entry maps a JUCE colour id to a palette colour. Widgets that keep colours in their own
    // ids are not changed here.
    const std::pair<int, juce::Colour> table[] = {
        { juce::ResizableWindow::backgroundColourId, p.background },
        { juce::PopupMenu::backgroundColourId, p.inset },
        { juce::PopupMenu::textColourId, p.text },
        { juce::PopupMenu::headerTextColourId, p.textDim },
        { juce::PopupMenu::highlightedBackgroundColourId, p.accent },
        { juce::PopupMenu::highlightedTextColourId, p.inset },
        { juce::TooltipWindow::backgroundColourId, p.inset },
        { juce::TooltipWindow::textColourId, p.text },
        { juce::AlertWindow::backgroundColourId, p.surface },
        { juce::AlertWindow::textColourId, p.text },
        { juce::TextEditor::backgroundColourId, p.inset },
        { juce::TextEditor::textColourId, p.text },
        { juce::TextEditor::outlineColourId, p.line },
        { juce::TextEditor::focusedOutlineColourId, p.accent },
        { juce::TextButton::buttonColourId, p.control },
        { juce::TextButton::textColourOffId, p.text },
        { juce::BubbleComponent::backgroundColourId, p.inset },
        { juce::BubbleComponent::outlineColourId, p.surfaceEdge },
    };

    // setColour replaces any earlier value for the id, so calling applySkin again only swaps the
    // colours.
    for (const auto& [id, colour] : table)
        setColour (id, colour);
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool highlighted, bool down)
{
    const auto& p = currentPalette();
    const auto style = buttonStyle (button);
    // The body is one pixel narrower and shorter and starts at 0.5, so one-pixel outlines fall on
    // pixel centres instead of straddling two pixels.
    const float w1 = (float) juce::jmax (button.getWidth() - 1, 0);
    const float h1 = (float) juce::jmax (button.getHeight() - 1, 0);
    const juce::Rectangle<float> body (0.5f, 0.5f, w1, h1);
    const bool on = button.getToggleState();

    if (style == "tab")
    {
        // A tab that is off draws nothing. The selected tab gets a bar centred on its bottom edge,
        // and glow skins put a wider, fainter bar under it.
        if (! on)
            return;

        const float cx = w1 / 2.0f + 0.5f, bottom = h1 + 0.5f;

        if (p.glow)
        {
            g.setColour (withAlphaByte (p.accent, 0x40));
            g.fillRoundedRectangle ({ cx - 16.0f, bottom - 5.0f, 32.0f, 5.0f }, 2.5f);
        }

        g.setColour (p.accent);
        if (p.glow)
            g.fillRoundedRectangle ({ cx - 12.0f, bottom - 3.0f, 24.0f, 1.5f }, 1.0f);
        else
            g.fillRoundedRectangle ({ cx - 9.0f, bottom - 3.0f, 18.0f, 2.5f }, 1.0f);
        return;
    }

    // Preset keys have no background; only their text is drawn.
    if (style == "preset")
        return;

    if (style == "icon")
    {
        if (highlighted || down)
        {
            g.setColour (p.glow ? withAlphaByte (p.accent, 0x1f) : p.control);
            g.fillRoundedRectangle (body, h1 / 2.0f);
        }
        return;
    }

    // "acid" buttons use the second accent colour. Every style not handled above draws as a pill.
    const auto c = style == "acid" ? p.accentAlt : p.accent;

    // Off keys get the chip background. On keys get a tinted fill with an outline in glow skins,
    // or a solid accent pill in the others.
    if (! on)
        paintChipBackground (g, body, highlighted);
    else if (p.glow)
    {
        g.setColour (withAlphaByte (c, 0x2e));
        g.fillRoundedRectangle (body, 3.0f);
        g.setColour (c);
        g.drawRoundedRectangle (body, 3.0f, 1.2f);
    }
    else
    {
        g.setColour (c);
        g.fillRoundedRectangle (body, h1 / 2.0f);
    }
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const auto& p = currentPalette();
    const auto style = buttonStyle (button);
    const bool on = button.getToggleState();
    juce::Colour colour;
    juce::Font font;

    if (style == "tab")
    {
        // Tabs use the title font, and its size depends on whether the skin glows.
        colour = on ? p.text : highlighted ? withAlphaByte (p.text, 0xcc) : p.textDim;
        font = getTitleFont (p.glow ? 12.5f : 15.0f);
    }
    else if (style == "icon")
    {
        colour = highlighted ? p.text : p.textDim;
        font = uiFont (16.0f);
    }
    else if (style == "preset")
    {
        colour = highlighted ? p.accent : p.text;
        font = uiFont (16.5f);
    }
    else
    {
        // On a solid accent pill (skins without glow) the text takes the inset colour, while glow
        // skins keep the fill faint and colour the text with the accent. Keys that are off dim
        // unless hovered.
        if (on)
            colour = p.glow ? (style == "acid" ? p.accentAlt : p.accent) : p.inset;
        else
            colour = highlighted ? p.text : p.textDim;
        font = uiFont (12.5f);
    }

    g.setColour (colour);
    g.setFont (font);
    // The final true makes text that does not fit end in an ellipsis.
    g.drawText (button.getButtonText(), juce::Rectangle<int> (0, 0, button.getWidth(), button.getHeight()),
                juce::Justification::centred, true);
}

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto& p = currentPalette();
    g.fillAll (p.inset);
    // A one-pixel frame on the menu's outer edge; glow skins tint it with the accent.
    g.setColour (p.glow ? withAlphaByte (p.accent, 0x4c) : p.surfaceEdge);
    g.drawRect (juce::Rectangle<int> (0, 0, width, height), 1);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return uiFont (15.0f);
}

int LookAndFeel::getPopupMenuBorderSize()
{
    // Four pixels of padding between the menu's edge and its items.
    return 4;
}

void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                    juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto& p = currentPalette();
    // The track is 2 pixels thick in glow skins and 3 in the others.
    const float t = p.glow ? 2.0f : 3.0f;
    const float cy = (float) y + (float) height / 2.0f;

    g.setColour (p.line);
    g.fillRoundedRectangle ({ (float) x, cy - t / 2.0f, (float) width, t }, t / 2.0f);

    // A slider whose minimum is negative fills from its centre. With x = 0, width = 100 and
    // sliderPos = 30, the origin is 50, the fill starts at 30 and is 20 wide. A slider with a
    // minimum of zero or more fills from x.
    const bool fromCentre = slider.getMinimum() < 0.0;
    const float origin = fromCentre ? (float) x + (float) width / 2.0f : (float) x;
    const float left = juce::jmin (sliderPos, origin);
    const float fill = std::abs (sliderPos - origin);

    if (p.glow)
    {
        g.setColour (withAlphaByte (p.accent, 0x33));
        g.fillRoundedRectangle ({ left, cy - t / 2.0f - 3.0f, fill, t + 6.0f }, 3.0f);

        if (fromCentre)
        {
            g.setColour (p.textDim);
            // A tick marks the centre of a centred slider in glow skins.
            g.fillRect (juce::Rectangle<float> (origin - 0.5f, cy - 5.0f, 1.0f, 10.0f));
        }
    }

    g.setColour (p.accent);
    g.fillRoundedRectangle ({ left, cy - t / 2.0f, fill, t }, t / 2.0f);

    g.setColour (p.text);
    // The thumb is a bar in glow skins and a round dot in the others.
    if (p.glow)
        g.fillRect (juce::Rectangle<float> (sliderPos - 1.5f, cy - 6.0f, 3.0f, 12.0f));
    else
        g.fillEllipse (sliderPos - 4.5f, cy - 4.5f, 9.0f, 9.0f);
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                    float start, float end, juce::Slider& slider)
{
    const auto& p = currentPalette();
    // A slider whose "bipolar" property is set draws its value arc from the middle of the sweep.
    const bool bipolar = (bool) slider.getProperties().getWithDefault ("bipolar", false);
    const bool hover = slider.isMouseOverOrDragging();
    const bool enabled = slider.isEnabled();

    const float w1 = (float) juce::jmax (width - 4, 0), h1 = (float) juce::jmax (height - 4, 0);
    const float s = juce::jmin (w1, h1);
    const float cx = (float) x + 2.0f + w1 / 2.0f, cy = (float) y + 2.0f + h1 / 2.0f;
    const float r = s / 2.0f;
    // Knobs larger than 56 pixels use more ticks and thicker strokes and dots.
    const bool large = s > 56.0f;

    // With start -2.4, end 2.4 and position 0.25 on a bipolar knob, to is -1.2 and from is 0,
    // giving lo -1.2 and hi 0.
    const float to = start + position * (end - start);
    const float from = bipolar ? (start + end) / 2.0f : start;
    const float lo = juce::jmin (from, to), hi = juce::jmax (from, to);
    const auto arcColour = enabled ? p.accent : p.textDim;
    // A value within 0.01 radians of its origin draws no value arc.
    const bool showArc = std::abs (to - from) > 0.01f;

    if (p.glow)
    {
        // n + 1 ticks put one at each end of the sweep, and every sixth tick is longer. A tick is
        // lit when its angle lies between lo and hi; the 0.001 slack keeps ticks at the ends lit
        // despite rounding.
        const int n = large ? 36 : 24;
        for (int i = 0; i <= n; ++i)
        {
            const float a = start + (float) i * (end - start) / (float) n;
            const float length = i % 6 == 0 ? 6.0f : 4.0f;
            const bool lit = enabled && lo - 0.001f <= a && a <= hi + 0.001f;
            g.setColour (lit ? withAlphaByte (p.accent, 0xe6) : p.line.brighter (0.25f));
            g.drawLine (juce::Line<float> (pointOnCircle (cx, cy, r - 1.0f, a), pointOnCircle (cx, cy, r - length, a)), 1.2f);
        }

        // The ring sits inside the ticks, and the body sits inside the ring.
        const float ring = large ? r - 11.0f : r - 9.0f;
        g.setColour (p.line);
        g.strokePath (arc (cx, cy, ring, start, end),
                      juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        if (showArc)
        {
            const auto valueArc = arc (cx, cy, ring, lo, hi);
            g.setColour (withAlphaByte (arcColour, 0x2e));
            g.strokePath (valueArc, juce::PathStrokeType (large ? 9.0f : 7.0f, juce::PathStrokeType::curved,
                                                          juce::PathStrokeType::rounded));
            g.setColour (arcColour);
            g.strokePath (valueArc, juce::PathStrokeType (large ? 2.5f : 2.0f, juce::PathStrokeType::curved,
                                                          juce::PathStrokeType::rounded));
        }

        const float body = large ? ring - 8.0f : ring - 6.0f;
        g.setColour (withAlphaByte (p.inset, 0xe6));
        g.fillEllipse (cx - body, cy - body, 2.0f * body, 2.0f * body);
        g.setColour (withAlphaByte (p.accent, hover ? 0x99 : 0x40));
        g.drawEllipse (cx - body, cy - body, 2.0f * body, 2.0f * body, 1.0f);

        const float dot = large ? 5.0f : 4.0f;
        // The value dot sits at 0.8 of the body's radius, at the value angle.
        const auto centre = pointOnCircle (cx, cy, 0.8f * body, to);
        g.setColour (enabled ? p.text : withAlphaByte (p.text, 0x66));
        g.fillEllipse (centre.x - dot / 2.0f, centre.y - dot / 2.0f, dot, dot);
        return;
    }

    const float thickness = large ? 3.0f : 2.0f;
    const float arcRadius = r - 1.5f;
    const juce::PathStrokeType roundStroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (p.line);
    g.strokePath (arc (cx, cy, arcRadius, start, end), roundStroke);

    if (showArc)
    {
        g.setColour (arcColour);
        g.strokePath (arc (cx, cy, arcRadius, lo, hi), roundStroke);
    }

    // Without glow the body sits inside the arc's stroke with 4 pixels of clearance.
    const float body = r - thickness - 4.0f;
    const juce::Rectangle<float> square (cx - body, cy - body, 2.0f * body, 2.0f * body);
    g.setGradientFill (juce::ColourGradient (p.control.brighter (hover ? 0.18f : 0.1f), cx, square.getY(),
                                             p.inset, cx, square.getBottom(), false));
    g.fillEllipse (square);
    g.setColour (p.surfaceEdge.brighter (0.15f));
    g.drawEllipse (square.getX() + 0.5f, square.getY() + 0.5f, juce::jmax (0.0f, square.getWidth() - 1.0f),
                   juce::jmax (0.0f, square.getHeight() - 1.0f), 1.0f);

    // The pointer runs from 0.35 to 0.85 of the body's radius along the value angle. It fades when
    // the knob is disabled.
    g.setColour (withAlphaByte (p.text, enabled ? 0xf2 : 0x66));
    g.drawLine (juce::Line<float> (pointOnCircle (cx, cy, 0.35f * body, to), pointOnCircle (cx, cy, 0.85f * body, to)),
                large ? 2.5f : 1.8f);
}

std::unique_ptr<juce::LowLevelGraphicsContext> LookAndFeel::createGraphicsContext (const juce::Image& imageToRenderOn,
                                                                                   juce::Point<int> origin,
                                                                                   const juce::RectangleList<int>& initialClip)
{
    // JUCE asks the look for this context when it paints into a software image, so all such
    // painting gets the path and image handling of WholeEdgeRenderer.
    return std::make_unique<WholeEdgeRenderer> (imageToRenderOn, origin, initialClip);
}

void LookAndFeel::layoutTooltip (juce::TextLayout& out, const juce::String& text, float maxWidth)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    s.append (text, uiFont (13.5f), currentPalette().text);
    // Balanced line lengths make the wrapped lines of a tip close in width.
    out.createLayoutWithBalancedLineLengths (s, maxWidth);
}

juce::Rectangle<int> LookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                     juce::Rectangle<int> parentArea)
{
    juce::TextLayout layout;
    layoutTooltip (layout, tipText, 300.0f);
    // The 22 and 16 are the padding drawTooltip leaves, 11 and 8 on each side. A 100 x 20 layout
    // gives a 122 x 36 tip.
    const int w = (int) std::ceil (layout.getWidth()) + 22;
    const int h = (int) std::ceil (layout.getHeight()) + 16;

    const int centreX = parentArea.getX() + parentArea.getWidth() / 2;
    const int centreY = parentArea.getY() + parentArea.getHeight() / 2;
    // The tip goes on the side of the pointer that faces the area's centre. A pointer at x = 900
    // right of centre, with w = 122, gives x = 766.
    const int x = screenPos.x > centreX ? screenPos.x - w - 12 : screenPos.x + 16;
    const int y = screenPos.y > centreY ? screenPos.y - h - 8 : screenPos.y + 20;

    // A tip near an edge is then pushed back inside the parent area.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto& p = currentPalette();
    const float corner = p.glow ? 3.0f : 6.0f;
    g.setColour (withAlphaByte (p.inset, 0xf7));
    g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), corner);
    g.setColour (p.glow ? withAlphaByte (p.accent, 0x80) : p.surfaceEdge.brighter (0.2f));
    g.drawRoundedRectangle (juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (width - 1, 0),
                                                    (float) juce::jmax (height - 1, 0)),
                            corner, 1.0f);

    juce::TextLayout layout;
    // The layout uses the same font and padding as getTooltipBounds, so the text fits the size
    // that was measured.
    layoutTooltip (layout, text, (float) (width - 22));
    layout.draw (g, juce::Rectangle<float> (11.0f, 8.0f, (float) juce::jmax (width - 22, 0), (float) juce::jmax (height - 16, 0)));
}
} // namespace veyra::kesta
