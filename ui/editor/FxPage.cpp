/*
 * Builds the FX page's nine sections, fills each with chips, pills and knobs bound to processor
 * parameters, and lays them out as three paired rows above a bottom row of three. A polling
 * callback reads the type parameters of the four effect slots (two inserts, two sends) from the
 * value-tree state. It renames each slot's first two knobs from the caption table through
 * fxKnobNames. It also enables or disables all of a slot's knobs depending on whether the type is
 * above OFF. The constructor calls that callback once, so the knobs match the stored types before
 * the first tick.
 */
#include "ui/editor/FxPage.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Pill.h"

#include <cmath>

namespace veyra::kesta::ui
{
namespace
{
// What the A and B knobs of an effect slot do, by effect type.
constexpr const char* knobCaptions[16][2] = {
    { "A", "B" },             // OFF
    { "DRIVE", "TONE" },      // DRIVE
    { "FOLD", "BIAS" },       // FOLD
    { "BITS", "RATE" },       // LOFI
    { "SPEED", "DEPTH" },     // CHORUS
    { "SPEED", "FEEDBK" },    // PHASER
    { "SPEED", "FEEDBK" },    // FLANGER
    { "FREQ", "SHAPE" },      // RING
    { "LENGTH", "REPEAT" },   // STUTTER
    { "PITCH", "DECAY" },     // RESONATOR
    { "TIME", "STOP" },       // TAPE STOP
    { "SHIFT", "FEEDBK" },    // FREQ SHIFT
    { "TIME", "FEEDBK" },     // ECHO
    { "SIZE", "DECAY" },      // SPACE
    { "CUTOFF", "RESO" },     // FILTER
    { "LP <> HP", "RESO" },   // DJ FILTER
};

// The chip returned by addChip gets the row's fixed height of 22 and a width chosen per chip, so
// type and target chips can be wider than the echo division chip.
void addSizedChip (VeyraKestaProcessor& processor, Section& section, int paramIndex, int width)
{
    section.addChip (processor, paramIndex)->setSize (width, 22);
}

void addKnobs (VeyraKestaProcessor& processor, Section& section,
               std::initializer_list<std::pair<int, const char*>> knobs)
{
    // Knobs are added in list order, so the first two pairs given for a slot become knobs[0] and
    // knobs[1], the ones nameSlotKnobs renames.
    for (const auto& [paramIndex, label] : knobs)
        section.addKnob (processor, paramIndex, label);
}

// The slot's knobs take their captions from the type: the first two are A
// and B. A knob whose caption stays is not repainted.
void nameSlotKnobs (Section& slot, float typeValue)
{
    for (int which = 0; which < 2; ++which)
    {
        // Indexes knobs 0 and 1 directly, so a slot must already hold at least two knobs; the
        // constructor's addKnobs calls give each of the four slots three.
        auto& knob = *slot.knobs[(size_t) which];
        const auto caption = fxKnobNames (typeValue, which);
        if (caption != knob.label)
        {
            knob.label = caption;
            knob.repaint();
        }
    }
}

void enableSlotKnobs (Section& slot, float typeValue)
{
    // Every knob of the slot follows the type, MIX or RETURN included: a stored 0.0 rounds to OFF
    // and disables all three, while 1.0 or above enables them.
    for (auto& knob : slot.knobs)
        knob->setEnabled (typeValue > 0.5f);
}
} // namespace

juce::String fxKnobNames (float typeValue, int which)
{
    // Rounds to the nearest type index: 2.4 gives 2, FOLD, with captions FOLD and BIAS. A negative
    // value below -0.5 converts to a huge unsigned number and so fails the range test below.
    const auto type = (unsigned int) std::lround (typeValue);
    // Any which other than 0 is taken as the second knob.
    const int knob = which == 0 ? 0 : 1;
    const juce::String fallback = knob == 0 ? "A" : "B";

    // Types from 16 upward skip the table and use the A or B fallback; an empty table entry would
    // also end in that fallback on the next line.
    const auto text = juce::String (type < 16 ? knobCaptions[type][knob] : fallback).toUpperCase();
    return text.isEmpty() ? fallback : text;
}

FxPage::FxPage (VeyraKestaProcessor& p) : processor (p)
{
    // All nine sections become children of the page before any control is put into them.
    for (auto* section : { &insert1, &insert2, &echo, &space, &send1, &send2, &cut, &eq, &master })
        addAndMakeVisible (section);

    addSizedChip (processor, insert1, ParamIndex::fx1Target, 104);
    addSizedChip (processor, insert1, ParamIndex::fx1Type, 124);
    // The A and B captions last only until the timerCallback call at the end of the constructor
    // renames them from the slot's stored type.
    addKnobs (processor, insert1, { { ParamIndex::fx1A, "A" }, { ParamIndex::fx1B, "B" }, { ParamIndex::fx1Mix, "MIX" } });

    addSizedChip (processor, insert2, ParamIndex::fx2Target, 104);
    addSizedChip (processor, insert2, ParamIndex::fx2Type, 124);
    addKnobs (processor, insert2, { { ParamIndex::fx2A, "A" }, { ParamIndex::fx2B, "B" }, { ParamIndex::fx2Mix, "MIX" } });

    addSizedChip (processor, echo, ParamIndex::echoType, 92);
    addSizedChip (processor, echo, ParamIndex::echoDiv, 78);
    echo.addPill (processor, ParamIndex::echoPingPong, "PING PONG");
    addKnobs (processor, echo, { { ParamIndex::echoMix, "MIX" }, { ParamIndex::echoFeedback, "FEEDBACK" },
                                 { ParamIndex::echoTone, "TONE" }, { ParamIndex::echoWow, "WOW" } });

    addSizedChip (processor, space, ParamIndex::spaceType, 92);
    {
        // FREEZE is the one acid pill of the page; the section's own pill
        // functions make plain ones.
        auto freeze = std::make_unique<Pill> (processor, ParamIndex::padFreeze, "FREEZE", true);
        // The pill is made here rather than through the section's addPill, which only makes plain
        // pills.
        space.addAndMakeVisible (*freeze);
        // Moving the unique pointer into the header list hands it over, so the pill lives as long
        // as the section.
        space.header.push_back (std::move (freeze));
    }
    addKnobs (processor, space, { { ParamIndex::spaceMix, "MIX" }, { ParamIndex::spaceSize, "SIZE" },
                                  { ParamIndex::spaceDecay, "DECAY" }, { ParamIndex::spaceDamp, "DAMP" },
                                  { ParamIndex::spacePre, "PRE" } });

    addSizedChip (processor, send1, ParamIndex::send1Type, 124);
    addKnobs (processor, send1, { { ParamIndex::send1A, "A" }, { ParamIndex::send1B, "B" }, { ParamIndex::send1Return, "RETURN" } });

    addSizedChip (processor, send2, ParamIndex::send2Type, 124);
    addKnobs (processor, send2, { { ParamIndex::send2A, "A" }, { ParamIndex::send2B, "B" }, { ParamIndex::send2Return, "RETURN" } });

    cut.addPill (processor, ParamIndex::cutMonoBass, "MONO BASS");
    addKnobs (processor, cut, { { ParamIndex::cutAmount, "CUT" } });

    addKnobs (processor, eq, { { ParamIndex::eqLow, "LOW" }, { ParamIndex::eqLowMid, "LO MID" },
                               { ParamIndex::eqHighMid, "HI MID" }, { ParamIndex::eqHigh, "HIGH" },
                               { ParamIndex::eqLowCut, "LOW CUT" } });

    addKnobs (processor, master, { { ParamIndex::masterGlue, "GLUE" }, { ParamIndex::masterTape, "TAPE" },
                                   { ParamIndex::masterTilt, "TILT" }, { ParamIndex::masterVolume, "VOLUME" } });

    // Brings captions and enabled states in line with the stored types at once, without waiting
    // for the first polling interval.
    timerCallback();
}

FxPage::~FxPage() = default;

void FxPage::timerCallback()
{
    auto typeOf = [this] (int paramIndex)
    {
        // Reads the atomic raw value by the parameter table's ID; for a type parameter this is the
        // type index as a float.
        return processor.valueTreeState.getRawParameterValue (parameterTable()[(size_t) paramIndex].id)->load();
    };
    const float fx1 = typeOf (ParamIndex::fx1Type), fx2 = typeOf (ParamIndex::fx2Type);
    const float sendType1 = typeOf (ParamIndex::send1Type), sendType2 = typeOf (ParamIndex::send2Type);

    nameSlotKnobs (insert1, fx1);
    nameSlotKnobs (insert2, fx2);
    nameSlotKnobs (send1, sendType1);
    nameSlotKnobs (send2, sendType2);

    enableSlotKnobs (send1, sendType1);
    enableSlotKnobs (send2, sendType2);
    enableSlotKnobs (insert1, fx1);
    enableSlotKnobs (insert2, fx2);
}

void FxPage::resized()
{
    auto area = getLocalBounds();
    // Two columns share the width after a 12-unit gap: at the 952-unit design width each column is
    // (952 - 12) / 2 = 470.
    const int columnWidth = juce::jmax (0, (getWidth() - 12) / 2);
    // Four rows share the height after three 12-unit gaps: at 552 units each row is (552 - 36) / 4
    // = 129, and the bottom row takes what remains.
    const int rowHeight = juce::jmax (0, (getHeight() - 36) / 4);

    auto placePair = [&] (Section& left, Section& right)
    {
        auto band = area.removeFromTop (rowHeight);
        left.setBounds (band.removeFromLeft (columnWidth));
        band.removeFromLeft (12);
        right.setBounds (band);
    };

    placePair (insert1, insert2);
    area.removeFromTop (12);
    placePair (echo, space);
    area.removeFromTop (12);
    placePair (send1, send2);
    area.removeFromTop (12);

    // CUT and EQ have fixed widths and MASTER takes the rest, 952 - 220 - 12 - 400 - 12 = 308 at
    // the design width; a narrower page shrinks only MASTER.
    cut.setBounds (area.removeFromLeft (220));
    area.removeFromLeft (12);
    eq.setBounds (area.removeFromLeft (400));
    area.removeFromLeft (12);
    master.setBounds (area);
}
} // namespace veyra::kesta::ui
