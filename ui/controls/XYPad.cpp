/*
 * Drives and draws the XY pad. A timer copies the engine's output ring into a 512-point trace that
 * is triggered on a rising zero crossing and smoothed. Mouse gestures write TONE and EVOLVE
 * through two parameter attachments and record each point in a ring of trail entries. Each tick
 * compares the new trace heights with drawnTrace, the heights it last asked to be drawn, and
 * repaints only the band the trace swept, or the whole pad when the trail changed. paint draws the
 * cached still background, then the trace, axis labels, trail and handle in that order. valuesAt
 * and pointFor map between pixels and the two values over the same inner area, inset by margin.
 */
#include "ui/controls/XYPad.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/DisplayParts.h"
#include "ui/look/Skins.h"

#include <algorithm>
#include <cmath>

namespace veyra::kesta::ui
{
// Walks k from 0 (oldest) to 1023. With writeIndex 100 it reads slots 1124..2047 and then 0..99,
// so dest ends with the sample just before the write position.
void ScopeCopy::copy (const float* ring, int writeIndex, float* dest) noexcept
{
    for (int k = 0; k < length; ++k)
        dest[k] = ring[ringSlot (writeIndex, k)];
}

int ScopeCopy::triggerStart (const float* copied) noexcept
{
    // Stops at k = 510 so k + 1 stays inside the first 512 samples. The returned start is
    // therefore 0..511, and start + 511 never passes 1022, inside the 1024 copied.
    for (int k = 0; k <= tracePoints - 2; ++k)
        if (copied[k] < 0.0f && copied[k + 1] >= 0.0f)
            return k + 1;
    return 0;
}

//==============================================================================
XyPad::XyPad (VeyraKestaProcessor& p)
    : processor (p),
      toneAttachment (*p.parameters[ParamIndex::macroTone], keepValueAndRepaint (*this, toneValue), nullptr),
      evolveAttachment (*p.parameters[ParamIndex::macroEvolve], keepValueAndRepaint (*this, evolveValue), nullptr)
{
    // Hands each parameter's present value to the callback built on toneValue and evolveValue, so
    // the handle does not start at the field defaults.
    toneAttachment.sendInitialUpdate();
    evolveAttachment.sendInitialUpdate();
    // A negative x marks a trail slot that was never written. paint skips those, so no dots show
    // until the mouse has set points.
    trail.fill ({ -1.0f, -1.0f });
    setOpaque (true); // it paints what lies under it from its still layer
}

XyPad::~XyPad() = default;

juce::Point<float> XyPad::valuesAt (juce::Point<float> position) const noexcept
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // jmax keeps the inner size at zero when the pad is smaller than its two margins.
    const float sw = juce::jmax (0.0f, w - 2.0f * margin), sh = juce::jmax (0.0f, h - 2.0f * margin);
    // Inverts y so the bottom of the inner area is EVOLVE 0. With h = 200, sh = 164 and position.y
    // = 18, the fraction is 164 / 164, which puts EVOLVE at the top.
    return { fractionAlong (position.x - margin, sw), fractionAlong (h - margin - position.y, sh) };
}

juce::Point<float> XyPad::pointFor (float tone, float evolve) const noexcept
{
    const float sw = juce::jmax (0.0f, (float) getWidth() - 2.0f * margin);
    const float sh = juce::jmax (0.0f, (float) getHeight() - 2.0f * margin);
    // Inverse of valuesAt. With width 200, tone 0.5 lands at x = 18 + 0.5 * 164 = 100, and evolve
    // 1 lands at y = margin, the top of the inner area.
    return { margin + tone * sw, margin + sh - evolve * sh };
}

void XyPad::followScope (int steps)
{
    float copied[ScopeCopy::length];
    // writeIndex is loaded once, so every slot in this copy is taken relative to the same
    // position.
    ScopeCopy::copy (processor.engine.scope.samples.data(), processor.engine.scope.writeIndex.load(), copied);

    const int start = ScopeCopy::triggerStart (copied);
    // Each step moves every point half the remaining way to the triggered copy. After n steps over
    // the same copy the gap is 2^-n of what it was, so 1 becomes 0.5, then 0.25.
    for (int step = 0; step < steps; ++step)
        for (int i = 0; i < ScopeCopy::tracePoints; ++i)
            scopePoints[(size_t) i] += 0.5f * (copied[start + i] - scopePoints[(size_t) i]);
}

void XyPad::catchUp (int missedTicks)
{
    // Capped at 64 steps, which leaves a gap of 2^-64 of the old one, so the trace has settled for
    // any larger number of missed ticks.
    followScope (juce::jmin (missedTicks, 64));
    // Records the new heights as drawn because the whole-pad repaint below covers them, so the
    // next tick compares against this picture.
    drawnTrace = traceHeights();
    repaint();
}

XyPad::TraceHeights XyPad::traceHeights() const noexcept
{
    // At a fixed scale up to a peak of 0.25.
    float peak = 0.25f;
    for (const float v : scopePoints)
        peak = juce::jmax (peak, std::abs (v));

    const float sh = juce::jmax (0.0f, (float) getHeight() - 2.0f * margin);
    TraceHeights heights;
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = margin + sh / 2.0f - scopePoints[i] * (0.42f / peak) * sh;
    return heights;
}

juce::Rectangle<int> XyPad::traceArea (const TraceHeights& heights) const
{
    // Half the glow stroke's width, and the pixels it touches beyond. Across
    // the whole pad: JUCE draws the labels and the trace a little differently
    // at an edge of the painted area that cuts through them, and the pad's
    // own edges clip a whole paint too.
    constexpr float reach = 4.0f;
    // Takes the lowest and highest y of the trace. Heights between 31.1 and 168.9 give a
    // full-width band covering rows 27 to 173.
    const auto [low, high] = std::minmax_element (heights.begin(), heights.end());
    return juce::Rectangle<float>::leftTopRightBottom (0.0f, *low - reach, (float) getWidth(), *high + reach)
        .getSmallestIntegerContainer();
}

void XyPad::timerCallback()
{
    // Advances the trace one half-step per tick; catchUp replays up to 64 such steps for ticks
    // missed while off view.
    followScope (1);
    gesture.endIfCutShort();

    // Only where the drawn trace moved: its old and its new place. A trace
    // that stands still (silence) repaints nothing, unless the mouse added a
    // trail point since the last tick.
    const auto heights = traceHeights();
    if (trailMoved)
    {
        trailMoved = false;
        // Trail dots can lie anywhere on the pad, so the whole pad repaints, which also covers any
        // movement of the trace.
        repaint();
    }
    else if (heights != drawnTrace)
    {
        // The union clears the trace's old band and draws its new one in a single repaint call.
        repaint (traceArea (drawnTrace).getUnion (traceArea (heights)));
    }
    // Updated after either branch so the next tick compares with what these repaints will draw.
    drawnTrace = heights;
}

//==============================================================================
void XyPad::mouseDown (const juce::MouseEvent& e)
{
    // A press while a gesture is already open, such as with a second button, is ignored rather
    // than starting another gesture.
    if (gesture.isOpen())
        return;

    gesture.begin();
    // Applies the press point at once, so a click without movement still sets both values and
    // leaves a trail dot.
    mouseDrag (e);
}

void XyPad::mouseDrag (const juce::MouseEvent& e)
{
    if (! gesture.continues())
        return;

    const auto values = valuesAt (e.position);
    toneAttachment.setValueAsPartOfGesture (values.x);
    evolveAttachment.setValueAsPartOfGesture (values.y);
    // Stores values rather than pixels, so trail dots keep their place on the value grid after a
    // resize. The index wraps at 24 and overwrites the oldest entry.
    trail[(size_t) trailIndex] = values;
    trailIndex = (trailIndex + 1) % trailLength;
    // Picked up by the next timer tick, which then repaints the whole pad.
    trailMoved = true;
}

void XyPad::mouseUp (const juce::MouseEvent&)
{
    gesture.end();
}

void XyPad::visibilityChanged()
{
    gesture.endIfCutShort();
}

//==============================================================================
void XyPad::paintBackground (juce::Graphics& g)
{
    const auto& palette = currentPalette();
    const float w = (float) getWidth(), h = (float) getHeight();
    const float sw = juce::jmax (0.0f, w - 2.0f * margin), sh = juce::jmax (0.0f, h - 2.0f * margin);
    const juce::Point<float> cc (margin + sw / 2.0f, margin + sh / 2.0f);

    if (palette.glow)
    {
        paintPanel (g, { 0.0f, 0.0f, w, h }, 12.0f, {});

        // Radii run from sw/8 to sw/2, so the outer ring reaches the inner area's left and right
        // edges; only that ring gets the stronger alpha.
        for (int ring = 1; ring <= 4; ++ring)
        {
            const float r = sw * (float) ring / 8.0f;
            g.setColour (palette.accent.withAlpha ((juce::uint8) (ring == 4 ? 0x29 : 0x14)));
            g.drawEllipse (juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (cc), 1.0f);
        }

        g.setColour (palette.accent.withAlpha ((juce::uint8) 0x1a));
        if (sw > 0.0f)
            g.fillRect (margin, (float) (int) cc.y, sw, 1.0f);
        if (sh > 0.0f)
            g.fillRect ((float) (int) cc.x, margin, 1.0f, sh);
        // Draws 17 tick marks per axis, one at every sixteenth of the inner width and height, each
        // 6 pixels long across its axis.
        for (int i = 0; i <= 16; ++i)
        {
            const float px = margin + (float) i * sw / 16.0f, py = margin + (float) i * sh / 16.0f;
            g.drawLine (px, cc.y - 3.0f, px, cc.y + 3.0f, 1.0f);
            g.drawLine (cc.x - 3.0f, py, cc.x + 3.0f, py, 1.0f);
        }
    }
    else
    {
        g.setColour (palette.inset);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 12.0f);
        g.setColour (palette.surfaceEdge);
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 12.0f, 1.0f);

        g.setColour (palette.line);
        // Draws a 9 by 9 grid of dots at every eighth of the inner area, edges included.
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j)
                g.fillEllipse (juce::Rectangle<float> (2.0f, 2.0f)
                                   .withCentre ({ margin + (float) i * sw / 8.0f, margin + (float) j * sh / 8.0f }));
    }
}

void XyPad::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette();
    const float w = (float) getWidth(), h = (float) getHeight();
    const float sw = juce::jmax (0.0f, w - 2.0f * margin);

    // What lies under the pad and its background change only with the size
    // and the skin: copied from the still layer.
    background.draw (g, *this, [this] (juce::Graphics& still) { paintBackground (still); });

    // Scope trace.
    const auto heights = traceHeights();
    juce::Path trace;
    for (int i = 0; i < ScopeCopy::tracePoints; ++i)
    {
        // A step of sw / 511 places the 512 points from margin to margin + sw inclusive.
        const juce::Point<float> point (margin + (float) i * sw / 511.0f, heights[(size_t) i]);
        if (i == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }

    auto stroke = [&] (juce::Colour colour, float thickness)
    {
        g.setColour (colour);
        g.strokePath (trace, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    };
    if (palette.glow)
    {
        // A wide faint stroke lies under a thin bright one; the 5-pixel width is what traceArea's
        // reach allows for.
        stroke (palette.accent.withAlpha ((juce::uint8) 0x1f), 5.0f);
        stroke (palette.accent.withAlpha ((juce::uint8) 0x8c), 1.3f);
    }
    else
    {
        stroke (palette.accentAlt.withAlpha ((juce::uint8) 0x38), 1.3f);
    }

    // Axis labels; EVOLVE reads upwards along the left edge from y = 60, or
    // from lower down where it would otherwise pass the top of the inner
    // area (the glow skin's wide title face), into the corner bracket.
    const auto labelFont = getTitleFont (13.0f);
    g.setColour (palette.textDim);
    g.setFont (labelFont);
    g.drawText ("TONE", juce::Rectangle<float> (w - 96.0f, h - 24.0f, 80.0f, 16.0f), juce::Justification::centredRight, true);
    {
        // If EVOLVE measures 50 pixels wide, start = max(60, 68) = 68, and the rotated text reads
        // up from y = 68 and ends at y = 18, the margin.
        const float start = juce::jmax (60.0f, margin + std::ceil (labelFont.getStringWidthFloat ("EVOLVE")));
        juce::Graphics::ScopedSaveState saved (g);
        // Rotates -90 degrees about (14, start), so the rectangle's left edge, where centredLeft
        // text begins, maps to y = start and the text runs upwards.
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 14.0f, start));
        g.drawText ("EVOLVE", juce::Rectangle<float> (14.0f, start - 8.0f, 90.0f, 16.0f), juce::Justification::centredLeft, true);
    }

    // Trail, oldest first and faintest.
    for (int j = 0; j < trailLength; ++j)
    {
        // trailIndex is the next slot to be written and so holds the oldest point: j = 0 is the
        // oldest and j = 23 the newest.
        const auto& entry = trail[(size_t) ((trailIndex + j) % trailLength)];
        if (entry.x < 0.0f)
            continue;
        // Alpha grows from 0 for the oldest point to 23 / 24 * 0.25, about 0.24, for the newest.
        g.setColour (palette.accent.withAlpha ((float) j / 24.0f * 0.25f));
        g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (pointFor (entry.x, entry.y)));
    }

    // Handle.
    const auto handle = pointFor (toneValue, evolveValue);
    g.setColour (palette.accent.withAlpha ((juce::uint8) 0x40));
    g.fillEllipse (juce::Rectangle<float> (30.0f, 30.0f).withCentre (handle));
    g.setColour (palette.accent);
    g.fillEllipse (juce::Rectangle<float> (14.0f, 14.0f).withCentre (handle));
}
} // namespace veyra::kesta::ui
