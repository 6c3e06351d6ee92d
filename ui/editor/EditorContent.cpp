/*
 * Lays out and paints the editor's fixed-size content component. resized scales that component
 * uniformly by the editor's width, so every bound in layoutContent is in the content's own
 * unscaled coordinates. The editor itself paints background only where the scaled content does not
 * wholly cover pixels. Content paints the skin's backdrop (a plain fill, or on glow skins a cached
 * sky image with seeded stars), the two-colour title, a 16-dot voice meter, the status line and
 * the frame behind the preset controls. setStatus stamps the text so the editor's timer can clear
 * it later.
 */
#include "ui/editor/PluginEditor.h"

#include "ui/look/Skins.h"

#include <cmath>

using veyra::kesta::currentPalette;
using veyra::kesta::getTitleFont;

void VeyraKestaEditor::paint (juce::Graphics& g)
{
    // The content is opaque but scaled, so JUCE paints the editor under it:
    // only the pixels it does not cover whole need the background.
    const auto covered = content.getBounds().toFloat().transformedBy (content.getTransform());
    // Rounds inwards, with ceil at left and top and floor at right and bottom, so only pixels the
    // content covers completely are excluded. For covered x from 0 to 800.6, columns 0..799 are
    // excluded and column 800 still gets the background.
    const int left = (int) std::ceil (covered.getX()), top = (int) std::ceil (covered.getY());
    g.excludeClipRegion ({ left, top, juce::jmax (0, (int) std::floor (covered.getRight()) - left),
                           juce::jmax (0, (int) std::floor (covered.getBottom()) - top) });
    g.fillAll (currentPalette().background);
}

void VeyraKestaEditor::resized()
{
    content.setBounds (0, 0, contentWidth, contentHeight);
    // One factor from the width alone serves both axes: an editor 1.5 times contentWidth draws the
    // content 1.5 times larger in each direction. Any height the content leaves uncovered is
    // filled by paint above.
    const float scale = (float) getWidth() / (float) contentWidth;
    content.setTransform (juce::AffineTransform::scale (scale));
}

void VeyraKestaEditor::Content::resized()
{
    // Layout runs from the content's own resize, in its unscaled coordinates, so scaling the
    // editor never moves controls relative to one another.
    editor.layoutContent();
}

void VeyraKestaEditor::layoutContent()
{
    const int titleWidth = (int) getTitleFont (26.0f).getStringWidthFloat ("VEYRA KESTA");
    // The title hotspot is sized from the measured title width plus 8 pixels.
    nameSpot.setBounds (20, 12, titleWidth + 8, 32);

    presetBox.setBounds (272, 14, 124, 30);
    const auto box = presetBox.getBounds();
    // The previous and next keys sit 6 pixels outside the preset box, inside the frame that
    // Content::paint draws 34 pixels beyond each side.
    prevPresetKey.setBounds (box.getX() - 32, 16, 26, 26);
    nextPresetKey.setBounds (box.getRight() + 6, 16, 26, 26);
    saveKey.setBounds (nextPresetKey.getRight() + 12, 17, 50, 24);

    const int r = saveKey.getRight();
    juce::Component* iconKeys[] = { &randomKey, &undoKey, &redoKey, &historyKey, &resetKey };
    // Five icon keys on a 28-pixel pitch end at r + 144; the MIDI and skin keys follow at r + 146
    // and r + 176.
    for (int i = 0; i < 5; ++i)
        iconKeys[i]->setBounds (r + 6 + 28 * i, 16, 26, 26);
    midiKey.setBounds (r + 146, 16, 26, 26);
    skinKey.setBounds (r + 176, 16, 26, 26);

    for (int i = 0; i < (int) tabs.size(); ++i)
        tabs[(size_t) i].setBounds (700 + 56 * i, 12, 56, 36);

    if (randomDock != nullptr)
        randomDock->setBounds (24, 440, 560, 176);

    if (resetDock != nullptr)
    {
        const int n = (int) resetDock->chips.size();
        const int m = juce::jmin (n, 6);
        // Rows hold at most six chips: 7 chips give m = 6 and rows = 12 / 6 = 2. With one chip, m
        // is 1, the divisor falls back to 1, and rows = 1.
        const int rows = (n + m - 1) / (m >= 2 ? m : 1);
        // The dock grows upward with its rows while its bottom stays at 616, the same bottom as
        // randomDock and the pages. Two rows give y = 440 and height 176.
        resetDock->setBounds (24, 500 - 30 * rows, 560, 116 + 30 * rows);
    }

    if (historyPanel != nullptr)
        historyPanel->setBounds (656, 64, 320, 400);

    // All five pages share one rectangle.
    for (int i = 0; i < 5; ++i)
        pageAt (i)->setBounds (24, 64, 952, 552);
}

void VeyraKestaEditor::Content::paint (juce::Graphics& g)
{
    const auto& p = currentPalette();
    const float w = (float) getWidth(), h = (float) getHeight();

    if (! p.glow)
    {
        g.fillAll (p.background);
    }
    else
    {
        paintSky (g);

        // The same 140 stars at every paint.
        juce::Random stars (2026);
        for (int i = 0; i < 140; ++i)
        {
            const float x = stars.nextFloat() * w;
            const float y = stars.nextFloat() * h;
            // About one star in ten is 1.6 pixels wide, and alpha lies between 0.08 and 0.33.
            const float size = stars.nextFloat() < 0.1f ? 1.6f : 1.0f;
            const float alpha = 0.08f + 0.25f * stars.nextFloat();
            g.setColour (p.text.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f)));
            g.fillEllipse (x, y, size, size);
        }
    }

    const auto titleFont = getTitleFont (26.0f);
    g.setFont (titleFont);
    g.setColour (p.text);
    g.drawText ("VEYRA", juce::Rectangle<float> (24.0f, 12.0f, 120.0f, 32.0f), juce::Justification::centredLeft, true);
    // Measured with its trailing space, so KESTA starts one space after VEYRA.
    const int firstWord = (int) titleFont.getStringWidthFloat ("VEYRA ");
    g.setColour (p.accent);
    g.drawText ("KESTA", juce::Rectangle<float> (24.0f + (float) firstWord, 12.0f, 120.0f, 32.0f),
                juce::Justification::centredLeft, true);

    for (int i = 0; i < 16; ++i)
    {
        // Lights in accent one dot per voice, up to 16, for the count the editor's timer last
        // read.
        g.setColour (i < editor.lastVoiceCount ? p.accent : p.line);
        g.fillEllipse (26.0f + 7.0f * (float) i, 46.0f, 3.5f, 3.5f);
    }

    if (editor.statusText.isNotEmpty())
    {
        g.setFont (veyra::kesta::uiFont (11.0f));
        g.setColour (p.accent);
        // One line, squeezed to no less than 0.7 of its natural width.
        g.drawFittedText (editor.statusText, statusTextBox(), juce::Justification::centred, 1, 0.7f);
    }

    const auto box = editor.presetBox.getBounds();
    // Extends 34 pixels beyond each side of the preset box so the previous and next keys sit
    // inside the frame.
    const juce::Rectangle<float> frame ((float) box.getX() - 34.0f, (float) box.getY(),
                                        (float) juce::jmax (0, box.getWidth() + 68), (float) juce::jmax (0, box.getHeight()));
    if (p.glow)
    {
        veyra::kesta::paintChipBackground (g, frame, false);
    }
    else
    {
        // A corner of half the height makes the ends fully round.
        const float corner = frame.getHeight() / 2.0f;
        g.setColour (p.inset);
        g.fillRoundedRectangle (frame, corner);
        g.setColour (p.surfaceEdge);
        g.drawRoundedRectangle (frame.getX() + 0.5f, frame.getY() + 0.5f, juce::jmax (0.0f, frame.getWidth() - 1.0f),
                                juce::jmax (0.0f, frame.getHeight() - 1.0f), corner, 1.0f);
    }
}

void VeyraKestaEditor::Content::paintSky (juce::Graphics& g)
{
    const auto& p = currentPalette();
    // The sky is rendered at physical pixel size so the cached image is not upscaled on
    // high-density displays.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt ((float) getWidth() * scale);
    const int height = juce::roundToInt ((float) getHeight() * scale);
    if (width <= 0 || height <= 0)
        return;

    // Rebuilt only when the physical size or the palette changes; the palette is compared by
    // address.
    if (skyImage.getWidth() != width || skyImage.getHeight() != height || skyPalette != &p)
    {
        skyImage = juce::Image (juce::Image::RGB, width, height, false);
        skyPalette = &p;

        juce::Graphics sky (skyImage);
        sky.addTransform (juce::AffineTransform::scale ((float) width / (float) getWidth(),
                                                        (float) height / (float) getHeight()));
        const float w = (float) getWidth(), h = (float) getHeight();
        sky.fillAll (p.background);
        sky.setGradientFill (juce::ColourGradient (juce::Colour (0x8c0b1830), 0.72f * w, 0.2f * h,
                                                   p.background.withAlpha (0.0f), 0.2f * w, h, true));
        sky.fillRect (getLocalBounds());

        sky.setColour (p.accent.withAlpha ((juce::uint8) 0x09));
        // Lays a faint grid every 40 logical pixels in both directions.
        for (int t = 0; t < getWidth(); t += 40)
            sky.fillRect (t, 0, 1, getHeight());
        for (int t = 0; t < getHeight(); t += 40)
            sky.fillRect (0, t, getWidth(), 1);
    }

    // The inverse scale maps each image pixel back onto one physical pixel.
    g.drawImageTransformed (skyImage, juce::AffineTransform::scale ((float) getWidth() / (float) width,
                                                                    (float) getHeight() / (float) height));
}

void VeyraKestaEditor::setStatus (const juce::String& text)
{
    statusText = text;
    // The editor's timer clears the text once more than 4000 ms have passed since this stamp,
    // unless a MIDI learn target is set.
    statusStamp = juce::Time::getMillisecondCounter();
    // Only the status area needs redrawing.
    content.repaint (statusRepaintArea());
}
