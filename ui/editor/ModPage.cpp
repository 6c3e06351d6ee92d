/*
 * Builds the MOD page. The constructor fills the LFO 1, LFO 2 and VOICE sections with parameter
 * controls and makes eight matrix rows, each a source chip, a destination chip and an amount
 * slider bound to its parameter. resized lays out the top band and puts the rows in two columns of
 * four inside the matrix area. paint draws the MATRIX panel and an arrow from each row's source
 * chip to its destination chip. timerCallback runs from the constructor, from resized and from the
 * polling helper; it swaps each LFO's RATE knob for its division chip while that LFO's SYNC
 * parameter is on.
 */
#include "ui/editor/ModPage.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/look/Skins.h"

namespace veyra::kesta::ui
{
namespace
{
// Slot k of the matrix uses three parameters in a row: source, destination,
// amount.
int sourceIndex (int row) { return ParamIndex::mod1Src + 3 * row; }
// For row 2 these give mod1Src + 7 and mod1Src + 8. The amount index is also stored as the
// slider's midiTarget property.
int destinationIndex (int row) { return sourceIndex (row) + 1; }
int amountIndex (int row) { return sourceIndex (row) + 2; }

// getValue is the normalised 0..1 value, so a two-state parameter counts as on from halfway up.
bool isOn (const juce::RangedAudioParameter& parameter) { return parameter.getValue() >= 0.5f; }

// Shows the RATE knob or, while SYNC is on, the division chip centred over
// the knob's place and raised by 10.
void showRateOrDivision (Knob& rate, Chip& division, bool synced)
{
    rate.setVisible (! synced);
    division.setVisible (synced);

    if (synced)
    {
        const auto knob = rate.getBounds();
        // Example: a knob at (10, 40) sized 100 x 120 puts the 88 x 26 chip at x = 10 + 6 = 16 and
        // y = 40 + 47 - 10 = 77. The knob's bounds are read even while it is hidden, so the knob
        // must have been laid out first.
        division.setBounds (knob.getX() + (knob.getWidth() - 88) / 2, knob.getY() + (knob.getHeight() - 26) / 2 - 10, 88, 26);
    }
}
} // namespace

ModPage::ModPage (VeyraKestaProcessor& p) : processor (p)
{
    addAndMakeVisible (lfo1Section);
    addAndMakeVisible (lfo2Section);
    addAndMakeVisible (voiceSection);

    lfo1Section.addChip (processor, ParamIndex::lfo1Wave)->setSize (84, 22);
    lfo1Section.addSyncPill (processor, ParamIndex::lfo1Sync);
    lfo1Section.addPill (processor, ParamIndex::lfo1Retrig, "RETRIG");
    lfo1Rate = lfo1Section.addKnob (processor, ParamIndex::lfo1Rate, "RATE");
    lfo1Section.addKnob (processor, ParamIndex::lfo1Fade, "FADE IN");
    // timerCallback dereferences all four of these pointers, so they must be set before its first
    // call at the end of the constructor.
    lfo1Division = lfo1Section.addAlternateChip (processor, ParamIndex::lfo1Div);

    lfo2Section.addChip (processor, ParamIndex::lfo2Wave)->setSize (84, 22);
    lfo2Section.addSyncPill (processor, ParamIndex::lfo2Sync);
    lfo2Rate = lfo2Section.addKnob (processor, ParamIndex::lfo2Rate, "RATE");
    lfo2Division = lfo2Section.addAlternateChip (processor, ParamIndex::lfo2Div);

    voiceSection.addSegmented (processor, ParamIndex::voiceMode)->setSize (170, 22);
    voiceSection.addChip (processor, ParamIndex::voiceCount)->setSize (58, 22);
    voiceSection.addKnob (processor, ParamIndex::unison, "UNISON");
    voiceSection.addKnob (processor, ParamIndex::unisonDetune, "DETUNE");
    voiceSection.addKnob (processor, ParamIndex::unisonSpread, "SPREAD");
    voiceSection.addKnob (processor, ParamIndex::glide, "GLIDE");
    // GLIDE MODE has a help text and a RANDOM and RESET group but no other
    // place in the editor; it sits beside GLIDE so it can be reached.
    voiceSection.addKnob (processor, ParamIndex::glideMode, "GLIDE MODE");
    voiceSection.addKnob (processor, ParamIndex::bendRange, "BEND");

    for (int i = 0; i < numRows; ++i)
    {
        auto& row = rows[(size_t) i];
        row.source = std::make_unique<Chip> (processor, sourceIndex (i));
        row.destination = std::make_unique<Chip> (processor, destinationIndex (i));

        row.amount.setSliderStyle (juce::Slider::LinearHorizontal);
        row.amount.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The value pops up on drag and on hover over this page, and hides 2000 ms after.
        row.amount.setPopupDisplayEnabled (true, true, this, 2000);

        addAndMakeVisible (*row.source);
        addAndMakeVisible (*row.destination);
        addAndMakeVisible (row.amount);

        // The attachment takes the slider's range and value from the amount parameter and sends
        // the slider's moves back to it.
        row.attachment = std::make_unique<juce::SliderParameterAttachment> (*processor.parameters[(size_t) amountIndex (i)],
                                                                            row.amount, nullptr);

        // An alt double-click sets the amount back to 0, the middle of its -1..1 range.
        row.amount.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
        row.amount.getProperties().set ("midiTarget", amountIndex (i));
    }

    // Sets each LFO's knob or chip visibility from the stored SYNC state before the first show.
    // Bounds are still empty here, so resized places the chip again.
    timerCallback();
}

ModPage::~ModPage() = default;

void ModPage::resized()
{
    auto area = getLocalBounds();

    // Top band: LFO 1, LFO 2 and VOICE, 12 apart; each take is limited to
    // what remains (Rectangle::removeFrom... never takes more).
    auto band = area.removeFromTop (176);
    lfo1Section.setBounds (band.removeFromLeft (310));
    band.removeFromLeft (12);
    lfo2Section.setBounds (band.removeFromLeft (250));
    band.removeFromLeft (12);
    voiceSection.setBounds (band);

    area.removeFromTop (12);
    matrixArea = area;

    // Four rows per column, two columns.
    const int pitch = juce::jmax (0, matrixArea.getHeight() - 66) / 4;
    const int firstY = matrixArea.getY() + (pitch - 26) / 2 + 56;
    // At width 952 each column is 436 wide and the second starts at 496. The floor of -20 keeps
    // that start at 40 or more, and the strip width is clamped to 0 separately.
    const int columnWidth = juce::jmax (-20, (getWidth() - 80) / 2);

    for (int i = 0; i < numRows; ++i)
    {
        auto& row = rows[(size_t) i];
        const int x = i < 4 ? 20 : columnWidth + 60;
        auto strip = juce::Rectangle<int> (x, firstY + (i % 4) * pitch, juce::jmax (0, columnWidth), 26);

        // Source 104, arrow 30, destination 110 and gap 20 take 264, and the slider gets the rest:
        // 172 at width 952, or nothing when the strip is narrower.
        row.source->setBounds (strip.removeFromLeft (104));
        strip.removeFromLeft (30); // the arrow
        row.destination->setBounds (strip.removeFromLeft (110));
        strip.removeFromLeft (20);
        row.amount.setBounds (strip);
    }

    // Places each division chip again over its RATE knob's new bounds.
    timerCallback();
}

void ModPage::paint (juce::Graphics& g)
{
    paintPanel (g, matrixArea.toFloat(), 10.0f, "MATRIX");

    const auto& palette = currentPalette();
    // Glowing skins draw the arrows in a translucent accent; other skins use the line colour.
    g.setColour (palette.glow ? palette.accent.withAlpha ((juce::uint8) 0x59) : palette.line);

    for (const auto& row : rows)
    {
        const auto source = row.source->getBounds();
        const float yc = (float) (source.getY() + source.getHeight() / 2);
        const float x1 = (float) (source.getRight() + 6);
        const float xd = (float) row.destination->getX();

        // The shaft starts 6 past the source chip and stops 10 before the destination.
        g.drawLine (x1, yc, xd - 10.0f, yc, 1.5f);

        juce::Path tip;
        // The 7-high tip spans 12 to 6 before the destination, so it covers the shaft's last 2
        // units.
        tip.addTriangle (xd - 12.0f, yc - 3.5f, xd - 12.0f, yc + 3.5f, xd - 6.0f, yc);
        g.fillPath (tip);
    }
}

void ModPage::timerCallback()
{
    // The page does not listen for changes; the SYNC value is read afresh on every tick.
    showRateOrDivision (*lfo1Rate, *lfo1Division, isOn (*processor.parameters[ParamIndex::lfo1Sync]));
    showRateOrDivision (*lfo2Rate, *lfo2Division, isOn (*processor.parameters[ParamIndex::lfo2Sync]));
}
} // namespace veyra::kesta::ui
