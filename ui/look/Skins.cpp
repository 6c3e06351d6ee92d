/*
 * Holds the process-wide skin number, the two palettes, and the helpers that paint panels, titles
 * and chips. Each palette is built once, on first use, as a function-local static and is handed
 * out by reference. The paint helpers call currentPalette() on every call, so a change to
 * currentSkin shows on the next repaint. The palette's glow flag picks the drawing path: flat
 * rounded shapes and the interface font for VEYRA, or gradients, corner brackets and the embedded
 * title face for SPACE.
 */
#include "ui/look/Skins.h"

#include "ui/look/EmbeddedTypeface.h"

#if VEYRA_HAS_FONTS
 #include "BinaryData.h"
#endif

namespace veyra::kesta
{
// Starts at 1, so the SPACE palette is in force until something sets 0; currentPalette treats
// every nonzero value as SPACE.
int currentSkin = 1;

namespace
{
// The parameters follow SkinPalette's field order because the struct is brace-initialised by
// position, so swapping two arguments would silently swap two colours.
SkinPalette makePalette (juce::uint32 background, juce::uint32 surface, juce::uint32 surfaceEdge, juce::uint32 inset,
                         juce::uint32 control, juce::uint32 controlEdge, juce::uint32 line, juce::uint32 textDim,
                         juce::uint32 text, juce::uint32 accent, juce::uint32 accentAlt, bool glow)
{
    return { juce::Colour (background), juce::Colour (surface), juce::Colour (surfaceEdge), juce::Colour (inset),
             juce::Colour (control), juce::Colour (controlEdge), juce::Colour (line), juce::Colour (textDim),
             juce::Colour (text), juce::Colour (accent), juce::Colour (accentAlt), glow };
}
} // namespace

const SkinPalette& veyraPalette()
{
    // The static is initialised once, on the first call, and lives until exit, so callers may keep
    // the returned reference.
    static const SkinPalette palette = makePalette (0xff1a1917, 0xff201f1c, 0xff2c2b27, 0xff131211, 0xff242320, 0xff504f49,
                                                    0xff3a3934, 0xff77756b, 0xffefeee9, 0xffe55c2b, 0xffc8db45, false);
    return palette;
}

const SkinPalette& spacePalette()
{
    static const SkinPalette palette = makePalette (0xff05070b, 0xff0a0e15, 0xff1b2b38, 0xff03050a, 0xff0f1620, 0xff2a3c4e,
                                                    0xff1a2633, 0xff5f7a8f, 0xffdcf4ff, 0xff3ee6ff, 0xffb06cff, true);
    return palette;
}

const SkinPalette& currentPalette()
{
    return currentSkin == 0 ? veyraPalette() : spacePalette();
}

juce::Font uiFont (float height)
{
    return juce::Font (height).withExtraKerningFactor (0.06f);
}

juce::Typeface::Ptr titleTypeface()
{
   #if VEYRA_HAS_FONTS
    // Made on the first call and kept for the process's lifetime; if it comes back null,
    // getTitleFont uses a plain font of the same scaled height instead.
    static juce::Typeface::Ptr typeface = createEmbeddedTypeface (VeyraFonts::SyncopateBold_ttf, (size_t) VeyraFonts::SyncopateBold_ttfSize);
    return typeface;
   #else
    return nullptr;
   #endif
}

juce::Font getTitleFont (float height)
{
    if (! currentPalette().glow)
        return uiFont (height);

    if (auto typeface = titleTypeface())
        return juce::Font (typeface).withHeight (0.72f * height).withExtraKerningFactor (0.18f);

    return juce::Font (0.72f * height).withExtraKerningFactor (0.18f);
}

void paintPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::String& title)
{
    const auto& p = currentPalette();
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // The stroke rectangle is inset by half a pixel so a 1 px line lands on whole pixels, and jmax
    // keeps its size non-negative for areas under 1 px; for example, area (10, 20, 100, 50) gives
    // frame (10.5, 20.5, 99, 49).
    const juce::Rectangle<float> frame (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    if (! p.glow)
    {
        g.setColour (p.surface);
        g.fillRoundedRectangle (area, cornerSize);
        g.setColour (p.surfaceEdge);
        g.drawRoundedRectangle (frame, cornerSize, 1.0f);
    }
    else
    {
        // The fill fades vertically from a brightened surface to inset, with both ends at alpha
        // 0xeb so whatever is behind shows through faintly.
        g.setGradientFill (juce::ColourGradient (p.surface.brighter (0.06f).withAlpha ((juce::uint8) 0xeb), x, y,
                                                 p.inset.withAlpha ((juce::uint8) 0xeb), x, y + h, false));
        g.fillRoundedRectangle (area, 3.0f);
        g.setColour (p.accent.withAlpha ((juce::uint8) 0x24));
        g.drawRoundedRectangle (frame, 3.0f, 1.0f);

        const float x0 = x + 0.5f, y0 = y + 0.5f;
        const float x1 = x0 + juce::jmax (w - 1.0f, 0.0f), y1 = y0 + juce::jmax (h - 1.0f, 0.0f);
        juce::Path brackets;
        const auto arm = [&brackets] (float ax, float ay, float bx, float by, float cx, float cy)
        {
            brackets.startNewSubPath (ax, ay);
            brackets.lineTo (bx, by);
            brackets.lineTo (cx, cy);
        };
        // Each call adds an L with two 12 px legs meeting at one frame corner. Mitered joins keep
        // the corner point sharp, and butt caps end each leg exactly at 12 px.
        arm (x0, y0 + 12.0f, x0, y0, x0 + 12.0f, y0);
        arm (x1 - 12.0f, y0, x1, y0, x1, y0 + 12.0f);
        arm (x0, y1 - 12.0f, x0, y1, x0 + 12.0f, y1);
        arm (x1 - 12.0f, y1, x1, y1, x1, y1 - 12.0f);
        g.setColour (p.accent.withAlpha ((juce::uint8) 0xa6));
        g.strokePath (brackets, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // With an empty title only the background and frame are drawn.
    if (title.isEmpty())
        return;

    if (! p.glow)
    {
        g.setColour (p.textDim);
        g.setFont (uiFont (13.5f));
        g.drawText (title, juce::Rectangle<float> (x + 16.0f, y + 10.0f, 260.0f, 22.0f), juce::Justification::centredLeft, true);
    }
    else
    {
        g.setColour (p.accent);
        // A 4 px accent square sits left of the title, so the text starts at x + 27 with width
        // 249; it therefore ends at x + 276, as in the flat layout.
        g.fillRect (juce::Rectangle<float> (x + 16.0f, y + 19.0f, 4.0f, 4.0f));
        g.setColour (p.text.withAlpha ((juce::uint8) 0xbf));
        g.setFont (getTitleFont (11.0f));
        g.drawText (title, juce::Rectangle<float> (x + 27.0f, y + 10.0f, 249.0f, 22.0f), juce::Justification::centredLeft, true);
    }
}

void paintChipBackground (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted)
{
    const auto& p = currentPalette();
    float corner;
    juce::Colour fill, outline;

    if (p.glow)
    {
        corner = 3.0f;
        fill = p.inset.withAlpha ((juce::uint8) (highlighted ? 0xf2 : 0xb2));
        outline = p.accent.withAlpha ((juce::uint8) (highlighted ? 0x80 : 0x40));
    }
    else
    {
        // Half the height as the corner radius makes a full pill shape.
        corner = area.getHeight() / 2.0f;
        fill = highlighted ? p.control.brighter (0.08f) : p.control;
        outline = p.surfaceEdge.brighter (0.1f);
    }

    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (outline);
    g.drawRoundedRectangle (area, corner, 1.0f);
}
} // namespace veyra::kesta
