/*
 * Shows the processor's texture sample as a min/max overview with the POSITION line, SPRAY's read
 * window and fading markers at recent grain starts, and lets a press and drag set POSITION as one
 * gesture. Each tick and each paint copy what they draw of a new sample under the processor's
 * message lock. Each tick also ages the markers and compares the resulting Look with the one last
 * asked for, repainting only on a difference. The inner width (width less 20, starting 10 px in)
 * is shared by markerLook, mouseDrag and paint.
 */
#include "ui/controls/TextureDisplay.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/DisplayParts.h"
#include "ui/look/Skins.h"

#include <cmath>
#include <mutex>

namespace veyra::kesta::ui
{
// Column c covers samples n*c/numColumns up to n*(c+1)/numColumns, widened to one sample when that
// range is empty, with the products in 64 bits; 3 samples in 6 columns give columns over samples
// 0, 0, 1, 1, 2, 2. Since a stays below n, the widened end never passes the last sample.
std::vector<OverviewColumn> sampleOverview (const std::vector<float>& samples, int numColumns)
{
    std::vector<OverviewColumn> result;
    const auto n = (juce::int64) samples.size();
    if (n == 0 || numColumns <= 0)
        return result;

    result.resize ((size_t) numColumns);
    for (int c = 0; c < numColumns; ++c)
    {
        const juce::int64 a = n * c / numColumns;
        const juce::int64 b = n * (c + 1) / numColumns;
        const juce::int64 e = juce::jmax (b, a + 1);

        // Min and max start at 0, so a column's bar reaches the centre line even when all its
        // samples lie on one side.
        OverviewColumn column;
        for (juce::int64 i = a; i < e; ++i)
        {
            column.min = juce::jmin (column.min, samples[(size_t) i]);
            column.max = juce::jmax (column.max, samples[(size_t) i]);
        }
        result[(size_t) c] = column;
    }
    return result;
}

// Two decimals: 96000 frames at 48000 Hz give "2.00 s  -  drag to set POSITION".
juce::String sampleLengthText (size_t frames, double sampleRate)
{
    return juce::String ((double) frames / sampleRate, 2) + " s  -  drag to set POSITION";
}

//==============================================================================
TextureDisplay::TextureDisplay (VeyraKestaProcessor& p)
    : processor (p),
      positionAttachment (*p.parameters[ParamIndex::texPosition], keepValueAndRepaint (*this, position), nullptr)
{
    positionAttachment.sendInitialUpdate();
}

TextureDisplay::~TextureDisplay() = default;

void TextureDisplay::followSample()
{
    // The loading thread swaps the sample under this lock; a busy lock means
    // a swap is under way, and the next tick or paint follows it.
    std::unique_lock<std::recursive_mutex> lock (processor.messageLock, std::try_to_lock);
    if (! lock.owns_lock())
        return;

    // The missing path is re-read on every call, even when the sample is unchanged, so a failed
    // load shows its file name at the next tick.
    const juce::String missingPath = processor.missingTexturePath;
    missingFileName = missingPath.isEmpty() ? juce::String()
                                            : juce::File::createFileWithoutCheckingPath (missingPath).getFileName();

    const TextureSample* sample = processor.textureSample.get();
    if (sample == shownSample)
        return;

    shownSample = sample;
    columns.clear();
    shownName.clear();
    shownLength.clear();

    if (sample != nullptr)
    {
        columns = sampleOverview (sample->samples, numColumns);
        shownName = sample->name;
        shownLength = sampleLengthText (sample->samples.size(), sample->sampleRate);
    }
}

void TextureDisplay::followGrains()
{
    for (int k = 0; k < numGrainMarkers; ++k)
    {
        // A marker restarts at age 0 whenever its grain position differs from the last one seen;
        // an unchanged one ages 0.06 per tick and is gone after 17 ticks (0.06 * 17 = 1.02,
        // clamped to 1), about 0.56 s at 33 ms.
        const float value = processor.engine.grainPositions.positions[k].load (std::memory_order_relaxed);
        if (! (value == lastGrain[k])) // NaN counts as new
        {
            lastGrain[k] = value;
            grainAge[k] = 0.0f;
        }
        else
        {
            grainAge[k] = juce::jmin (1.0f, grainAge[k] + 0.06f);
        }
    }
}

void TextureDisplay::timerCallback()
{
    followSample();
    followGrains();
    gesture.endIfCutShort();
    repaintChanges();
}

void TextureDisplay::catchUp (int missedTicks)
{
    followSample();
    followGrains();
    // followGrains already counted one tick, so the loop adds missedTicks - 1 more: 5 missed ticks
    // age an unchanged marker to 0.30. Markers that moved meanwhile restart at 0 and are aged the
    // same way.
    for (int tick = 1; tick < juce::jmin (missedTicks, 17); ++tick) // 17 ticks fade any marker out
        for (auto& age : grainAge)
            age = juce::jmin (1.0f, age + 0.06f);
    repaintChanges();
}

TextureDisplay::Look TextureDisplay::look() const
{
    auto* spray = processor.parameters[ParamIndex::texSpray];
    Look result { shownSample, missingFileName, spray->convertFrom0to1 (spray->getValue()), {} };
    for (int k = 0; k < numGrainMarkers; ++k)
        result.markers[(size_t) k] = markerLook (k);
    return result;
}

TextureDisplay::MarkerLook TextureDisplay::markerLook (int k) const
{
    MarkerLook look;
    // Hidden with no sample shown, with a negative or NaN position (the negated >= catches NaN),
    // or once fully faded.
    if (shownSample == nullptr || ! (lastGrain[k] >= 0.0f) || grainAge[k] >= 1.0f)
        return look;

    const auto& palette = currentPalette();
    const float iw = juce::jmax (0.0f, (float) getWidth() - 20.0f);
    const float ih = juce::jmax (0.0f, juce::jmax (0.0f, (float) getHeight() - 24.0f) - 14.0f);
    look.shown = true;
    // (37 * k) % 11 spreads consecutive markers over eleven heights from 0.2 to 0.8 of the inner
    // height; k = 1 gives 4, so 0.44.
    look.centre = { 10.0f + lastGrain[k] * iw, 12.0f + (0.2f + 0.06f * (float) ((37 * k) % 11)) * ih };
    look.colour = (palette.glow ? palette.accent : palette.accentAlt).withAlpha (0.9f * (1.0f - grainAge[k]));
    return look;
}

void TextureDisplay::repaintChanges()
{
    const auto now = look();
    // drawn changes only when a repaint is asked for, so a change made while the display is out of
    // its window still differs from drawn and is repainted once it returns.
    if (now != drawn && TimerOnView::isInWindow (*this))
    {
        repaint();
        drawn = now;
    }
}

//==============================================================================
void TextureDisplay::mouseDown (const juce::MouseEvent& e)
{
    // A press with no sample, or while a gesture is already open, starts nothing; otherwise the
    // press itself sets POSITION through the drag path.
    if (shownSample == nullptr || gesture.isOpen())
        return;

    gesture.begin();
    mouseDrag (e);
}

void TextureDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (gesture.continues())
        positionAttachment.setValueAsPartOfGesture (fractionAlong (e.position.x - 10.0f, (float) getWidth() - 20.0f));
}

void TextureDisplay::mouseUp (const juce::MouseEvent&)
{
    // Ends the gesture even when the sample went away since the press.
    gesture.end();
}

void TextureDisplay::visibilityChanged()
{
    gesture.endIfCutShort();
}

//==============================================================================
void TextureDisplay::paint (juce::Graphics& g)
{
    // Following here too means a paint between ticks draws the copies of the processor's current
    // sample, not of one replaced since the last tick.
    followSample();

    const auto& palette = currentPalette();
    const float w = (float) getWidth(), h = (float) getHeight();

    paintDisplayWell (g, w, h, dropHighlight);
    g.setFont (uiFont (13.0f));

    if (shownSample == nullptr)
    {
        g.setColour (dropHighlight ? palette.accent : palette.textDim);
        g.setFont (getTitleFont (15.0f));
        const juce::String text = missingFileName.isNotEmpty() ? "MISSING: " + missingFileName
                                                               : juce::String ("DROP A SAMPLE HERE  -  OR PRESS LOAD");
        g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, true);
        return;
    }

    const float iw = juce::jmax (0.0f, w - 20.0f);
    const float ih = juce::jmax (0.0f, juce::jmax (0.0f, h - 24.0f) - 14.0f);
    const float cy = 12.0f + ih / 2.0f;

    // Overview.
    g.setColour (palette.text.withAlpha ((juce::uint8) 0x47));
    // Each column is a 1 px bar at its left edge floored to a whole pixel, from max above the
    // centre to min below it; the +1 keeps a silent column visible as one pixel.
    const auto n = (float) columns.size();
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const float top = cy - columns[i].max * ih / 2.0f;
        const float bottom = cy - columns[i].min * ih / 2.0f;
        g.fillRect ((float) (int) (10.0f + (float) i * iw / n), top, 1.0f, bottom + 1.0f - top);
    }

    // Grain read window and POSITION line.
    auto* spray = processor.parameters[ParamIndex::texSpray];
    const float x = 10.0f + position * iw;
    // Half-width of the read window: SPRAY's plain value times a quarter of the inner width; SPRAY
    // 0.4 over 400 px gives 40, a window 81 px wide centred on the line.
    const float half = spray->convertFrom0to1 (spray->getValue()) * 0.25f * iw;
    g.setColour (palette.accent.withAlpha ((juce::uint8) 0x1f));
    g.fillRect (x - half, 12.0f, 2.0f * half + 1.0f, ih);
    g.setColour (palette.accent);
    g.fillRect (x - 1.0f, 12.0f, 2.0f, ih);

    // Recent grain starts, at eleven fixed heights.
    for (int k = 0; k < numGrainMarkers; ++k)
    {
        const auto marker = markerLook (k);
        if (! marker.shown)
            continue;
        g.setColour (marker.colour);
        g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (marker.centre));
    }

    // Caption.
    const auto row = displayCaptionRow (10.0f, iw, h);
    g.setColour (palette.text.withAlpha ((juce::uint8) 0xcc));
    g.drawText (shownName, row, juce::Justification::centredLeft, true);
    g.setColour (palette.textDim);
    g.drawText (shownLength, row, juce::Justification::centredRight, true);
}
} // namespace veyra::kesta::ui
