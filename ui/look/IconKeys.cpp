/*
 * Paints the header's icon keys. Each IconKey picks its colour from the current palette and from
 * its enabled, toggled and hover state, and fills a background behind itself when pressed or
 * toggled on. It then draws the shape for its kind from strokes, discs and paths placed relative
 * to a 14 x 14 box centred in the key. SkinButton draws a half-filled circle in the same box.
 */
#include "ui/look/IconKeys.h"

#include "ui/look/Skins.h"

namespace
{
// The 14 x 14 box every icon is drawn in, centred in the key.
juce::Rectangle<float> iconBox (const juce::Component& c)
{
    // In a 24 x 24 key the box starts at (5, 5). A key smaller than 14 pixels gets a negative
    // origin, and the icon spills past its edges.
    return { ((float) c.getWidth() - 14.0f) / 2.0f, ((float) c.getHeight() - 14.0f) / 2.0f, 14.0f, 14.0f };
}

void disc (juce::Graphics& g, float x, float y, float diameter)
{
    g.fillEllipse (x - diameter / 2.0f, y - diameter / 2.0f, diameter, diameter);
}

void stroke (juce::Graphics& g, const juce::Path& path, float thickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void curvedArrow (juce::Graphics& g, float ox, float oy, bool isUndo)
{
    // JUCE measures arc angles in radians, clockwise from twelve o'clock. Undo runs from 1.2 back
    // to -1.9, and redo uses the same angles negated, so the two arrows turn opposite ways.
    const float from = isUndo ? 1.2f : -1.2f;
    const float to = isUndo ? -1.9f : 1.9f;
    juce::Path arc;
    arc.addCentredArc (ox + 7.0f, oy + 8.5f, 5.5f, 5.0f, 0.0f, from, to, true);
    stroke (g, arc, 1.4f);

    // This is the arc's end point in the same sine / minus-cosine convention; the arrowhead sits
    // there. d mirrors the triangle for redo.
    const float ex = ox + 7.0f + 5.5f * std::sin (to);
    const float ey = oy + 8.5f - 5.0f * std::cos (to);
    const float d = isUndo ? 1.0f : -1.0f;
    juce::Path head;
    head.addTriangle (ex - 3.2f * d, ey - 2.6f, ex + 1.2f * d, ey + 1.4f, ex - 3.4f * d, ey + 2.4f);
    g.fillPath (head);
}
} // namespace

namespace veyra::kesta::ui
{
IconKey::IconKey (const juce::String& name, int iconKind)
    : juce::Button (name), kind (iconKind)
{
    setTooltip (name);
}

void IconKey::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& p = currentPalette();
    const bool on = getToggleState();
    // Disabled takes precedence over toggled on, and toggled on over hovered.
    const auto colour = ! isEnabled() ? p.textDim.withAlpha ((juce::uint8) 0x59)
                      : on            ? p.accent
                      : highlighted   ? p.text
                                      : p.textDim;

    if (down || on)
    {
        const juce::Rectangle<float> back (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0),
                                           (float) juce::jmax (getHeight() - 2, 0));
        g.setColour (p.accent.withAlpha ((juce::uint8) (p.glow ? 0x24 : 0x33)));
        // Glow skins use a corner of 3. The other skins use half the key's height, which makes a
        // full pill.
        g.fillRoundedRectangle (back, p.glow ? 3.0f : (float) getHeight() / 2.0f);
    }

    const auto box = iconBox (*this);
    const float ox = box.getX(), oy = box.getY(), cx = ox + 7.0f, cy = oy + 7.0f;
    g.setColour (colour);

    switch (kind)
    {
        case random:
            g.drawRoundedRectangle (box, 2.5f, 1.3f);
            // Five dots: the four corners and the centre of the box.
            for (auto [dx, dy] : { std::pair { 3.92f, 3.92f }, { 10.08f, 3.92f }, { 7.0f, 7.0f }, { 3.92f, 10.08f }, { 10.08f, 10.08f } })
                disc (g, ox + dx, oy + dy, 2.4f);
            break;

        case undo:
        case redo:
            curvedArrow (g, ox, oy, kind == undo);
            break;

        case history:
            g.drawEllipse (box, 1.3f);
            g.drawLine (cx, cy, cx, oy + 3.0f, 1.3f);
            g.drawLine (cx, cy, cx + 3.5f, cy + 1.5f, 1.3f);
            break;

        case reset:
            g.drawEllipse (ox + 2.0f, oy + 2.0f, 10.0f, 10.0f, 1.3f);
            g.drawLine (cx, cy, cx - 2.70185f, cy + 2.94958f, 1.4f);
            disc (g, cx - 4.99843f, cy + 5.45671f, 2.2f);
            break;

        case midi:
            g.drawEllipse (box, 1.3f);
            for (int k = -2; k <= 2; ++k)
            {
                // For k from -2 to 2 this places five dots on a circle of radius 4 around the
                // lower side. Angle pi points straight down in this convention, since sin (pi) = 0
                // and -cos (pi) = 1.
                const float a = juce::MathConstants<float>::pi + (float) k * 1.1f;
                disc (g, cx + 4.0f * std::sin (a), cy - 4.0f * std::cos (a), 2.2f);
            }
            g.fillRect (juce::Rectangle<float> (ox + 5.7f, oy + 0.6f, 2.6f, 2.0f));
            break;

        // Any other kind draws only the state background.
        default:
            break;
    }
}
} // namespace veyra::kesta::ui

void SkinButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto& p = veyra::kesta::currentPalette();
    const auto box = iconBox (*this);
    g.setColour (highlighted ? p.text : p.textDim);
    g.drawEllipse (box, 1.3f);

    juce::Path half;
    // Angles 0 to pi sweep clockwise from the top to the bottom, so the right half of the circle
    // is filled.
    half.addPieSegment (box, 0.0f, juce::MathConstants<float>::pi, 0.0f);
    g.fillPath (half);
}
