/*
 * Paints the displays' recessed well and caption row, and maps an offset to a 0..1 fraction. It
 * also runs DisplayGesture, which uses its open flag to pair each attachment's beginGesture with a
 * single endGesture, whether the gesture ends at release, when cut short, or on destruction.
 */
#include "ui/controls/DisplayParts.h"

#include "ui/look/Skins.h"

namespace veyra::kesta::ui
{
void paintDisplayWell (juce::Graphics& g, float width, float height, bool highlighted)
{
    const auto& p = currentPalette();
    const float corner = p.glow ? 3.0f : 8.0f;

    g.setColour (p.glow ? p.inset.withAlpha ((juce::uint8) 0xbf) : p.inset);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, corner);

    const juce::Rectangle<float> frame (0.5f, 0.5f, juce::jmax (0.0f, width - 1.0f), juce::jmax (0.0f, height - 1.0f));
    if (highlighted)
    {
        g.setColour (p.accent);
        g.drawRoundedRectangle (frame, corner, 2.0f);
    }
    else
    {
        g.setColour (p.glow ? p.accent.withAlpha ((juce::uint8) 0x2e) : p.surfaceEdge);
        g.drawRoundedRectangle (frame, corner, 1.0f);
    }
}

juce::Rectangle<float> displayCaptionRow (float x, float width, float height)
{
    // Height 100 gives room 92 and a row from y 82 to 96; height 20 gives room 12, so the row
    // shrinks to 12 and starts at y 4.
    const float room = juce::jmax (0.0f, height - 8.0f);
    const float rowHeight = juce::jmin (room, 14.0f);
    return { x, 4.0f + room - rowHeight, width, rowHeight };
}

float fractionAlong (float offset, float span) noexcept
{
    // The negated test also catches a NaN span, which then counts as having no inside.
    if (! (span > 0.0f))
        return offset > 0.0f ? 1.0f : 0.0f;
    return juce::jlimit (0.0f, 1.0f, offset / span);
}

//==============================================================================
DisplayGesture::DisplayGesture (juce::Component& c, std::initializer_list<juce::ParameterAttachment*> list)
    : display (c), attachments (list)
{
}

DisplayGesture::~DisplayGesture()
{
    end();
}

void DisplayGesture::begin()
{
    if (open)
        return;

    for (auto* attachment : attachments)
        attachment->beginGesture();
    open = true;
}

void DisplayGesture::endIfCutShort()
{
    // isShowing turns false when the display or any parent is hidden, or when it is not on the
    // desktop.
    if (open && ! display.isShowing())
        end();
}

bool DisplayGesture::continues()
{
    endIfCutShort();
    return open;
}

void DisplayGesture::end()
{
    if (! open)
        return;

    // open drops before the attachments are told, so an end reached again while the loop runs
    // returns at once.
    open = false;
    for (auto* attachment : attachments)
        attachment->endGesture();
}
} // namespace veyra::kesta::ui
