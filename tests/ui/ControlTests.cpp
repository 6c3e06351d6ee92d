// The parameter controls headless: knobs, pills, chips, segmented switches,
// sections, and the names of the undo steps they make.
#include "EditorFixture.h"

#include "processor/Material.h"
#include "ui/controls/Chip.h"
#include "ui/controls/HelpTexts.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Pill.h"
#include "ui/controls/Section.h"
#include "ui/controls/StepNames.h"

#include <set>

using namespace editortest;
using namespace veyra::kesta::ui;

namespace
{
// One item of a popup menu as the tests compare it: its result id, its text, and whether it is
// ticked or a section header.
struct MenuItem
{
    int id;
    juce::String text;
    bool ticked, header;
};

// Flattens a popup menu into MenuItems in the order the iterator visits them, so tests can check
// ids, texts and ticks by position.
std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isTicked, item.isSectionHeader });
    }
    return items;
}

// Gives the largest difference over the red, green and blue channels (0..255), ignoring alpha; for
// example (10, 200, 30) against (14, 190, 30) gives 10.
int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

// How close the pixel of the area that is nearest to a colour comes to it.
int nearest (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Starts at 255, the largest possible distance, so an empty area reports 255.
    int best = 255;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmin (best, distance (image.getPixelAt (x, y), colour));
    return best;
}

// Counts the undoable steps after flushedUndo, the same call setRecorded uses to write changes
// into the history, so a test can compare counts before and after one action.
int undoSteps (VeyraKestaProcessor& p)
{
    return flushedUndo (p).getUndoDescriptions().size();
}

// The label of the newest undo step, as transactionLabel reads it from that step's description.
juce::String lastStepLabel (VeyraKestaProcessor& p)
{
    return transactionLabel (flushedUndo (p).getUndoDescription());
}
} // namespace

// Fixture for the control tests; it adds a way to set parameters as a finished step of their own.
struct Controls : public EditorTest
{
    // Parameter changes made by a test as a step of their own, written into
    // the history, so that what follows starts from a clean transaction.
    void setRecorded (std::initializer_list<std::pair<int, float>> values)
    {
        // Opening a new transaction first keeps these writes out of any step an earlier action
        // left open.
        processor->undoManager.beginNewTransaction ("SETUP");
        for (const auto& [index, value] : values)
            setPlainValue (*processor, index, value);
        flushedUndo (*processor);
    }
};

TEST_F (Controls, KnobDescribesItselfAndTurnsItsParameter)
{
    // Every parameter index is checked both ways, so an index wrongly missing from this set or
    // wrongly in it fails with the index printed.
    const std::set<int> bipolar { 6, 7, 8, 16, 17, 18, 33, 68, 71, 74, 77, 80, 83, 86, 89, 93,
                                  120, 121, 122, 123, 127, 135, 161, 162, 191 };
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (isBipolarParameter (i), bipolar.count (i) == 1) << i;

    // The last argument false asks for the ordinary knob; the macro below passes true and gets a
    // slower drag (320 against 220) and a bipolar slider.
    Knob knob (*processor, ParamIndex::filterCutoff, "CUTOFF", false);
    // Both properties sit on the Knob itself, not on its slider; the knob has a single child
    // component.
    EXPECT_EQ ((int) knob.getProperties()["midiTarget"], ParamIndex::filterCutoff);
    EXPECT_EQ ((int) knob.getProperties()["veyraParam"], ParamIndex::filterCutoff);
    EXPECT_FALSE (knob.slider.getProperties().contains ("midiTarget"));
    EXPECT_FALSE ((bool) knob.slider.getProperties()["bipolar"]);
    EXPECT_EQ (knob.getNumChildComponents(), 1);
    EXPECT_EQ (knob.slider.getTooltip(), parameterHelpText (ParamIndex::filterCutoff));
    EXPECT_EQ (knob.slider.getMouseDragSensitivity(), 220);
    // Double-clicking returns the cutoff to 6000, the same value the section reset later restores.
    EXPECT_EQ (knob.slider.getDoubleClickReturnValue(), 6000.0);
    EXPECT_TRUE (knob.slider.isDoubleClickReturnEnabled());
    // Rotary travel runs from 1.25π to 2.75π, a sweep of 1.5π (270 degrees), and stops at the ends
    // instead of wrapping.
    EXPECT_NEAR (knob.slider.getRotaryParameters().startAngleRadians, 1.25 * juce::MathConstants<double>::pi, 1.0e-6);
    EXPECT_NEAR (knob.slider.getRotaryParameters().endAngleRadians, 2.75 * juce::MathConstants<double>::pi, 1.0e-6);
    EXPECT_TRUE (knob.slider.getRotaryParameters().stopAtEnd);

    Knob macro (*processor, ParamIndex::macroTone, "TONE", true);
    EXPECT_EQ (macro.slider.getMouseDragSensitivity(), 320);
    EXPECT_TRUE ((bool) macro.slider.getProperties()["bipolar"]);

    // The dial follows the parameter, and the parameter the dial.
    setPlainValue (*processor, ParamIndex::filterCutoff, 1500.0f);
    // pump lets queued updates run, so the slider catches up with the parameter and afterwards the
    // parameter with the slider.
    pump (50);
    EXPECT_NEAR (knob.slider.getValue(), 1500.0, 0.01);
    knob.slider.setValue (300.0);
    pump (50);
    EXPECT_NEAR (plainValue (*processor, ParamIndex::filterCutoff), 300.0f, 0.01f);
}

TEST_F (Controls, KnobDialSitsCentredAboveItsCaption)
{
    struct Case
    {
        int width, height;
        bool large;
        juce::Rectangle<int> dial;
    };
    // The dial is square and centred horizontally: (80 − 58) / 2 = 11, (54 − 44) / 2 = 5, (160 −
    // 96) / 2 = 32. A box too small for any dial gets a dial of zero size rather than a negative
    // one.
    const Case cases[] = {
        { 80, 110, false, { 11, 17, 58, 58 } },
        { 54, 110, false, { 5, 24, 44, 44 } },   // narrower than the largest dial
        { 160, 150, true, { 32, 15, 96, 96 } },
        { 8, 20, false, { 6, 3, 0, 0 } },        // too small: a dial of zero size
    };

    for (const auto& c : cases)
    {
        Knob knob (*processor, ParamIndex::filterReso, "RESO", c.large);
        knob.setSize (c.width, c.height);
        EXPECT_EQ (knob.slider.getBounds(), c.dial) << c.width << " x " << c.height;
    }
}

TEST_F (Controls, KnobCaptionShowsLearnPromptAndTheFirstLearnedController)
{
    Knob knob (*processor, ParamIndex::filterReso, "RESO", false);
    knob.setSize (80, 110);
    auto& map = *processor->midiMap;

    EXPECT_EQ (knob.captionText(), "RESO");
    EXPECT_TRUE (knob.controllerMark().isEmpty());

    // Links are indexed by channel × 128 + controller and store the parameter index plus one, so 0
    // means no link, which the cleanup below relies on.
    map.links[(size_t) (2 * 128 + 44)].store (ParamIndex::filterReso + 1); // channel 3, CC 44
    map.links[(size_t) (1 * 128 + 7)].store (ParamIndex::filterReso + 1);  // channel 2, CC 7
    map.links[(size_t) 5].store (ParamIndex::filterCutoff + 1);
    // The earlier link comes first: 1 × 128 + 7 = 135 precedes 2 × 128 + 44 = 300, and link 5
    // points at cutoff, so it is not counted.
    EXPECT_EQ (knob.controllerMark(), "CC7");

    // While this knob is the learn target, the caption shows the prompt instead of the name.
    map.learnTarget.store (ParamIndex::filterReso);
    EXPECT_EQ (knob.captionText(), "MOVE A CONTROL");

    const auto image = knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f);
    int accentPixels = 0;
    // Only rows below the dial are scanned, where the caption is drawn; a pixel counts when its
    // green is above 0xa0 and its red below 0x80.
    for (int y = knob.slider.getBottom(); y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            accentPixels += image.getPixelAt (x, y).getGreen() > 0xa0 && image.getPixelAt (x, y).getRed() < 0x80 ? 1 : 0;
    EXPECT_GT (accentPixels, 10); // the prompt in the SPACE accent, cyan

    // Puts the map back to no learn target (-1) and no links, so the state does not leak into
    // other checks.
    map.learnTarget.store (-1);
    for (auto& link : map.links)
        link.store (0);
}

TEST_F (Controls, PillsFollowTheirParameters)
{
    // The last argument picks the style: false gives "pill" and true gives "acid".
    Pill sync (*processor, ParamIndex::oscBSync, "SYNC", false);
    Pill hold (*processor, ParamIndex::padHold, "HOLD", true);
    EXPECT_EQ (sync.getButtonText(), "SYNC");
    EXPECT_EQ (sync.getProperties()["style"].toString(), "pill");
    EXPECT_EQ (hold.getProperties()["style"].toString(), "acid");
    EXPECT_EQ ((int) hold.getProperties()["midiTarget"], ParamIndex::padHold);
    EXPECT_EQ ((int) hold.getProperties()["veyraParam"], ParamIndex::padHold);
    EXPECT_EQ (hold.getTooltip(), parameterHelpText (ParamIndex::padHold));
    EXPECT_TRUE (sync.getClickingTogglesState());

    setPlainValue (*processor, ParamIndex::oscBSync, 1.0f);
    pump (50);
    EXPECT_TRUE (sync.getToggleState());

    // The third argument is the layer the pill stands for; fx1Target holds 0 for the master, 1 for
    // layer A and 2 for layer B.
    TargetPill layerA (*processor, ParamIndex::fx1Target, 0, "FX 1");
    TargetPill layerB (*processor, ParamIndex::fx1Target, 1, "FX 1");
    EXPECT_EQ (layerB.getTooltip(), "Put this insert on layer B (off = on the master)");
    // Target pills do not toggle on click; onClick sets fx1Target itself, and the toggle state
    // follows the value.
    EXPECT_FALSE (layerA.getClickingTogglesState());

    struct Case
    {
        float before;
        TargetPill* clicked;
        float after;
    };
    // Clicking an unlit pill moves the insert to its layer from any value; clicking the lit one
    // returns it to the master (0).
    const Case cases[] = {
        { 0.0f, &layerA, 1.0f }, // from MASTER onto layer A
        { 2.0f, &layerA, 1.0f }, // from layer B straight to layer A
        { 1.0f, &layerA, 0.0f }, // the lit pill puts it back on the master
        { 0.0f, &layerB, 2.0f },
    };
    for (const auto& c : cases)
    {
        // Recording the start value as its own step means the click's step is counted alone, and
        // each click must add exactly one.
        setRecorded ({ { ParamIndex::fx1Target, c.before } });
        EXPECT_EQ (layerA.getToggleState(), c.before == 1.0f);
        EXPECT_EQ (layerB.getToggleState(), c.before == 2.0f);

        const int steps = undoSteps (*processor);
        c.clicked->onClick();
        EXPECT_EQ (plainValue (*processor, ParamIndex::fx1Target), c.after);
        EXPECT_EQ (layerA.getToggleState(), c.after == 1.0f);
        EXPECT_EQ (layerB.getToggleState(), c.after == 2.0f);
        EXPECT_EQ (undoSteps (*processor), steps + 1);
    }
}

TEST_F (Controls, ChipMenuTicksTheCurrentChoiceAndAChoiceIsOneNamedStep)
{
    Chip chip (*processor, ParamIndex::fx1Type);
    EXPECT_EQ ((int) chip.getProperties()["midiTarget"], ParamIndex::fx1Type);
    EXPECT_EQ (chip.getTooltip(), parameterHelpText (ParamIndex::fx1Type));
    // This is an ASSERT because the menu checks below index sixteen items.
    ASSERT_EQ (chip.choices.size(), 16);

    setRecorded ({ { ParamIndex::fx1Type, 5.0f } });
    pump (50);
    EXPECT_EQ (chip.current, 5);

    // Menu ids are the choice index plus one, which leaves id 0 for a dismissed menu.
    const auto menu = choiceMenu (chip.choices, chip.current);
    const auto items = itemsOf (menu);
    ASSERT_EQ (items.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (items[(size_t) i].id, i + 1);
        EXPECT_EQ (items[(size_t) i].text, FxTypeNames[i]);
        EXPECT_EQ (items[(size_t) i].ticked, i == 5) << i;
    }

    const auto before = processor->currentParameterValues();
    const int steps = undoSteps (*processor);

    // Id 0 is a dismissed menu, and id 6 is the current choice (index 5); neither changes anything
    // or adds a step.
    chip.choose (0);          // dismissed
    chip.choose (6);          // the ticked choice
    EXPECT_EQ (undoSteps (*processor), steps);

    // Id 5 selects index 4, and the step is labelled with the parameter name followed by the old
    // and new choice names.
    chip.choose (5);          // CHORUS
    EXPECT_EQ (chip.current, 4);
    EXPECT_EQ (undoSteps (*processor), steps + 1);
    EXPECT_EQ (lastStepLabel (*processor), "FX 1 Type  PHASER > CHORUS");

    // Undo restores every parameter, and the chip follows back to index 5.
    processor->undoManager.undo();
    EXPECT_EQ (processor->currentParameterValues(), before);
    EXPECT_EQ (chip.current, 5);
}

TEST_F (Controls, SegmentedSwitchPicksTheSegmentUnderThePress)
{
    struct Case
    {
        int x, width, count, segment;
    };
    // The segment is the press's share of the width, clamped to the segments: 100 × 5 / 230 ≈ 2.17
    // gives 2, and x 59 of 120 in two segments gives 0 while x 60 gives 1. Presses left of 0 or
    // beyond the width clamp to the first or last segment.
    const Case cases[] = {
        { 100, 230, 5, 2 }, { 229, 230, 5, 4 }, { 0, 230, 5, 0 }, { -20, 230, 5, 0 },
        { 400, 230, 5, 4 }, { 0, 1, 5, 1 },     { 0, 1, 1, 0 },   { 59, 120, 2, 0 }, { 60, 120, 2, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Segmented::segmentAt (c.x, c.width, c.count), c.segment) << c.x << " of " << c.width;

    Segmented curve (*processor, ParamIndex::env2Curve);
    EXPECT_EQ (curve.choices, juce::StringArray ({ "SMOOTH", "PUNCH" }));
    // With no value set, env2Curve reads as PUNCH, index 1.
    EXPECT_EQ (curve.current, 1);
    EXPECT_EQ ((int) curve.getProperties()["veyraParam"], ParamIndex::env2Curve);
}

TEST_F (Controls, SelectedSegmentIsAccentOnFaintAccentInSpaceAndInsetOnAccentInVeyra)
{
    Segmented mode (*processor, ParamIndex::voiceMode);
    mode.setSize (150, 22);
    setPlainValue (*processor, ParamIndex::voiceMode, 1.0f);
    pump (50);

    // Skin 1 is drawn first, then skin 0; the snapshot names in this file call 1 space and 0
    // veyra.
    for (int skin : { 1, 0 })
    {
        veyra::kesta::currentSkin = skin;
        const auto& p = veyra::kesta::currentPalette();
        const auto image = mode.createComponentSnapshot (mode.getLocalBounds(), true, 1.0f);

        // The selected segment (x 50..99): its fill beside the text, and the
        // pixel nearest to the text colour inside it.
        const auto fill = image.getPixelAt (56, 5);
        // In a glow palette the selected fill is accent at alpha 0x2e over inset at alpha 0xb2,
        // with accent text; otherwise the fill is plain accent with inset text.
        const auto expectedFill = p.glow ? p.inset.withAlpha ((juce::uint8) 0xb2).overlaidWith (p.accent.withAlpha ((juce::uint8) 0x2e))
                                         : p.accent;
        // The tolerances, 6 for the fill and 24 for the text, allow for blending and antialiased
        // glyph edges.
        EXPECT_LE (distance (fill, expectedFill), 6) << skin;
        EXPECT_LE (nearest (image, { 50, 2, 50, 18 }, p.glow ? p.accent : p.inset), 24) << skin;
        // The unselected first segment draws its text in textDim; in the glow skin it also has no
        // pixel near the accent.
        EXPECT_LE (nearest (image, { 0, 2, 50, 18 }, p.textDim), 24) << skin;
        if (p.glow)
        {
            EXPECT_GT (nearest (image, { 0, 2, 50, 18 }, p.accent), 24);
        }
    }
}

TEST_F (Controls, ChangeLabelsNameWhatMoved)
{
    const auto start = parameterDefaults();
    // Copies the defaults and moves only the listed parameters, so each case differs from start in
    // exactly those.
    auto moved = [&start] (std::initializer_list<std::pair<int, float>> changes)
    {
        auto values = start;
        for (const auto& [index, value] : changes)
            values[(size_t) index] = value;
        return values;
    };

    struct Case
    {
        ParameterSnapshot after;
        const char* label;
    };
    // A single change reads "Name  old > new", with two spaces after the name and the values in
    // the parameter's own text. Several changes name one of them and count the rest, so three
    // moved parameters give "+ 2 MORE". No change, or a change within 1e-6, reads "CHANGE".
    const Case cases[] = {
        { start, "CHANGE" },
        { moved ({ { ParamIndex::filterCutoff, 6000.0000005f } }), "CHANGE" }, // within 1e-6
        { moved ({ { ParamIndex::filterCutoff, 850.0f } }), "Cutoff  6.00 kHz > 850 Hz" },
        { moved ({ { ParamIndex::filterType, 2.0f } }), "Filter Type  LP 24 > BP 12" },
        { moved ({ { ParamIndex::oscASemi, 7.0f } }), "A Semi  0 > 7" },
        { moved ({ { ParamIndex::echoPingPong, 0.0f } }), "Ping Pong  On > Off" },
        { moved ({ { ParamIndex::macroTone, 0.8f }, { ParamIndex::macroEvolve, 0.3f } }), "EVOLVE + 1 MORE" },
        { moved ({ { 130, 1.0f }, { 9, 0.1f }, { 45, 0.2f } }), "A Level + 2 MORE" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (changeLabel (*processor, start, c.after), c.label);
}

TEST_F (Controls, StepsAreNamedFromTheRecordedValuesOnce)
{
    auto& undo = processor->undoManager;
    // An empty setRecorded flushes anything pending, so the recorded values start in step with the
    // parameters.
    setRecorded ({});

    // A change that the value-tree state has not written yet is not in the
    // recorded values: it belongs to the transaction open when it is written.
    const auto before = recordedParameterValues (*processor);
    undo.beginNewTransaction();
    setPlainValue (*processor, ParamIndex::filterReso, 0.5f);
    // Resonance still reads its recorded 0.15 and the transaction has no actions, because the
    // write has not reached the history yet.
    EXPECT_EQ (recordedParameterValues (*processor)[ParamIndex::filterReso], 0.15f);
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 0);

    // nameChangeStep writes the pending change, then names the open transaction by comparing
    // before with the newly recorded values; true means it named the step.
    EXPECT_TRUE (nameChangeStep (*processor, before));
    EXPECT_EQ (recordedParameterValues (*processor)[ParamIndex::filterReso], 0.5f);
    EXPECT_EQ (transactionLabel (undo.getCurrentTransactionName()), "Resonance  15% > 50%");

    // A named step keeps its name, even when more is written into it.
    setPlainValue (*processor, ParamIndex::filterDrive, 0.5f);
    // Returns false once the transaction already has a name, so later writes into it leave the
    // label unchanged.
    EXPECT_FALSE (nameChangeStep (*processor, before));
    EXPECT_EQ (transactionLabel (undo.getCurrentTransactionName()), "Resonance  15% > 50%");

    // An open transaction without actions gets no name.
    undo.beginNewTransaction();
    // A fresh transaction with no actions is not named either.
    EXPECT_FALSE (nameChangeStep (*processor, before));
}

//==============================================================================
using Sections = EditorTest;

TEST_F (Sections, HeaderItemsRunRightToLeftAndKnobsShareTheRow)
{
    // Header items are laid out from the right edge leftwards, in the order added: the last-added
    // item ends at 264 + 124 = 388 here and at 332 + 56 = 388 below, 12 short of the 400 width.
    Section section ("ECHO");
    auto* first = section.addChip (*processor, ParamIndex::echoType);
    auto* second = section.addChip (*processor, ParamIndex::echoDiv);
    first->setSize (104, 22);
    second->setSize (124, 22);
    section.setBounds (0, 0, 400, 170);
    EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (264, 10, 124, 22));
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (154, 10, 104, 22));

    // A pill takes its text's width plus 22 (at least 44); a gap is 8 units;
    // a chip never sized takes 56.
    section.addPill (*processor, ParamIndex::echoPingPong, "PING PONG");
    // A null header entry widens the space between its neighbours: ping pong ends at 268, while
    // the pill after the null starts at 282.
    section.header.push_back (nullptr);
    section.addPill (*processor, ParamIndex::padHold, "X");
    auto* unsized = section.addChip (*processor, ParamIndex::spaceType);
    section.resized();

    // Header positions follow the order added: 0 and 1 are the two chips, 2 is ping pong, 3 the
    // null, 4 the narrow pill and 5 the unsized chip.
    auto* pingPong = section.header[2].get();
    auto* narrow = section.header[4].get();
    const int pingPongWidth = juce::jmax (44, (int) veyra::kesta::uiFont (12.5f).getStringWidthFloat ("PING PONG") + 22);
    EXPECT_EQ (unsized->getBounds(), juce::Rectangle<int> (332, 10, 56, 22));
    // The one-letter pill is held to the 44 minimum.
    EXPECT_EQ (narrow->getBounds(), juce::Rectangle<int> (282, 10, 44, 22));
    EXPECT_EQ (pingPong->getBounds(), juce::Rectangle<int> (268 - pingPongWidth, 10, pingPongWidth, 22));

    struct Case
    {
        int width, height, bodyWidth, knobs;
        juce::Rectangle<int> body, firstKnob, lastKnob;
    };
    // Knobs share whatever width the body leaves and sit edge to edge. At 600 wide with a 150
    // body, knobs are 54 wide from 158 to 536 + 54 = 590. A body that fills the row leaves
    // zero-width knobs. Without a body, three knobs of 94 run from 8 to 290.
    const Case cases[] = {
        { 600, 170, 150, 8, { 14, 54, 138, 102 }, { 158, 50, 54, 110 }, { 536, 50, 54, 110 } },
        { 952, 190, 936, 1, { 14, 54, 924, 122 }, { 944, 50, 0, 130 }, { 944, 50, 0, 130 } },
        { 300, 120, 0, 3, {}, { 8, 50, 94, 60 }, { 196, 50, 94, 60 } },
    };
    for (const auto& c : cases)
    {
        Section row ("ROW");
        juce::Component display;
        if (c.bodyWidth > 0)
            row.setBody (&display, c.bodyWidth);
        for (int k = 0; k < c.knobs; ++k)
            row.addKnob (*processor, 29 + k, "K");
        row.setBounds (0, 0, c.width, c.height);

        if (c.bodyWidth > 0)
        {
            EXPECT_EQ (display.getBounds(), c.body) << c.width;
        }
        EXPECT_EQ (row.knobs.front()->getBounds(), c.firstKnob) << c.width;
        EXPECT_EQ (row.knobs.back()->getBounds(), c.lastKnob) << c.width;
    }
}

TEST_F (Sections, ResetCollectsEveryBoundParameterAndIsOneNamedStep)
{
    Section section ("FILTER A");
    section.addKnob (*processor, ParamIndex::filterCutoff, "CUTOFF");
    section.addKnob (*processor, ParamIndex::filterReso, "RESO");
    section.addSegmented (*processor, ParamIndex::filterType);
    section.addAlternateChip (*processor, ParamIndex::lfo1Div);
    juce::Component nested;
    nested.getProperties().set ("veyraParam", ParamIndex::filterReso); // already listed
    section.addAndMakeVisible (nested);

    std::vector<int> indices;
    // Gathers the veyraParam of every control in the section, in the order added and once each.
    // The nested component repeating filterReso adds nothing, and the hidden alternate chip is
    // still included.
    section.collectParameterIndices (indices);
    EXPECT_EQ (indices, (std::vector<int> { ParamIndex::filterCutoff, ParamIndex::filterReso, ParamIndex::filterType,
                                            ParamIndex::lfo1Div }));
    EXPECT_FALSE (section.alternates.front()->isVisible());

    // The menu holds a section header item with the section's name, then the reset item with id 1.
    const auto menu = sectionResetMenu ("FILTER A");
    const auto items = itemsOf (menu);
    ASSERT_EQ (items.size(), 2u);
    EXPECT_TRUE (items[0].header);
    EXPECT_EQ (items[0].text, "FILTER A");
    EXPECT_EQ (items[1].id, 1);
    EXPECT_EQ (items[1].text, "RESET FILTER A  (everything in this panel back to the start; UNDO takes it back)");

    // Already at the defaults: nothing changes and no step is added.
    int steps = undoSteps (*processor);
    // Result 1 is the reset item; at the defaults it adds no undo step.
    sectionResetResult (1, *processor, indices, "FILTER A");
    EXPECT_EQ (undoSteps (*processor), steps);

    processor->undoManager.beginNewTransaction ("SETUP");
    setPlainValue (*processor, ParamIndex::filterCutoff, 900.0f);
    setPlainValue (*processor, ParamIndex::filterType, 3.0f);
    // filterDrive is not bound in the section, so the reset must leave it at 0.7.
    setPlainValue (*processor, ParamIndex::filterDrive, 0.7f); // not in the section
    const auto before = processor->currentParameterValues();
    steps = undoSteps (*processor);

    // Result 0 is a dismissed menu and changes nothing.
    sectionResetResult (0, *processor, indices, "FILTER A");
    EXPECT_EQ (processor->currentParameterValues(), before);

    // The reset writes every collected index back to its default as a single step labelled "RESET
    // FILTER A".
    sectionResetResult (1, *processor, indices, "FILTER A");
    EXPECT_EQ (undoSteps (*processor), steps + 1);
    EXPECT_EQ (lastStepLabel (*processor), "RESET  FILTER A");
    EXPECT_FLOAT_EQ (plainValue (*processor, ParamIndex::filterCutoff), 6000.0f);
    EXPECT_EQ (plainValue (*processor, ParamIndex::filterType), 0.0f);
    EXPECT_EQ (plainValue (*processor, ParamIndex::filterDrive), 0.7f);

    // One undo brings back every value the reset changed.
    processor->undoManager.undo();
    EXPECT_EQ (processor->currentParameterValues(), before);
}

// A picture to look at, not a check: one section with every kind of control
// in both skins. Run with VEYRA_SNAPSHOT_DIR set and
// --gtest_also_run_disabled_tests --gtest_filter='Sections.DISABLED_*'.
TEST_F (Sections, DISABLED_EveryControlInBothSkins)
{
    // The section is shown on the pad page of an open editor, so paintContent captures it with the
    // rest of the page.
    auto& e = openEditor();
    Section section ("FILTER A");
    section.addKnob (*processor, ParamIndex::filterCutoff, "CUTOFF");
    section.addKnob (*processor, ParamIndex::filterEnv, "ENV");
    section.addKnob (*processor, ParamIndex::filterReso, "RESO");
    section.addSegmented (*processor, ParamIndex::filterType)->setSize (230, 22);
    section.header.push_back (nullptr);
    section.addChip (*processor, ParamIndex::fx1Type)->setSize (104, 22);
    section.addPill (*processor, ParamIndex::echoPingPong, "PING PONG");
    section.addTargetPill (*processor, ParamIndex::fx1Target, 0, "FX 1");
    Knob macro (*processor, ParamIndex::macroBloom, "BLOOM", true);
    LayerTabs tabs;
    e.padPage.addAndMakeVisible (section);
    e.padPage.addAndMakeVisible (macro);
    e.padPage.addAndMakeVisible (tabs);
    section.setBounds (0, 40, 700, 170);
    macro.setBounds (720, 40, 150, 150);
    tabs.setBounds (0, 0, 360, 30);
    // These values make the pictures show a negative bipolar knob and a lit target pill. Link 7
    // (channel 1, CC 7) adds a controller mark on RESO.
    setPlainValue (*processor, ParamIndex::filterEnv, -0.4f);
    setPlainValue (*processor, ParamIndex::fx1Target, 1.0f);
    processor->midiMap->links[7].store (ParamIndex::filterReso + 1);
    pump (50);

    for (const int skin : { 1, 0 })
    {
        e.setSkin (skin);
        pump (30);
        keepSnapshot (paintContent(), juce::String ("controls-") + (skin == 0 ? "veyra" : "space"));
    }
    // Clears the link again after the pictures.
    processor->midiMap->links[7].store (0);
}
