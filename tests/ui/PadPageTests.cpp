// The PAD page: its controls and where they sit, the chord LEARN on the keys
// the engine holds, and the chord line.
#include "EditorFixture.h"
#include "BoundControls.h"

#include "processor/Material.h"

using namespace editortest;
using namespace veyra::kesta::ui;
using pagetest::Kind;

namespace
{
// Reads the count once for the loop bound and then each note in turn, so it returns the first
// count notes in stored order, or an empty vector when count is zero.
std::vector<int> storedChord (VeyraKestaProcessor& p)
{
    const auto& chord = p.engine.chordMemory;
    std::vector<int> notes;
    for (int k = 0; k < chord.count.load(); ++k)
        notes.push_back (chord.notes[(size_t) k].load());
    return notes;
}

// The count is set to zero before the notes are written and to the new size only afterwards, so a
// reader that goes by count never takes in a note of this write half done. The notes vector must
// fit within chord.notes.
void storeChord (VeyraKestaProcessor& p, const std::vector<int>& notes)
{
    auto& chord = p.engine.chordMemory;
    chord.count.store (0);
    for (size_t k = 0; k < notes.size(); ++k)
        chord.notes[k].store (notes[k]);
    chord.count.store ((int) notes.size());
}

// Every flag is cleared first, so only the listed notes end up held and an empty list releases all
// keys. Each note must be a valid index into keyDownFlags.
void holdKeys (VeyraKestaProcessor& p, const std::vector<int>& notes)
{
    for (auto& flag : p.engine.keyDownFlags)
        flag.store (false);
    for (const int note : notes)
        p.engine.keyDownFlags[(size_t) note].store (true);
}

// The switch's plain value counts as on from 0.5 upward.
bool chordSwitchOn (VeyraKestaProcessor& p)
{
    return plainValue (p, ParamIndex::padChord) >= 0.5f;
}
} // namespace

using PadPageTest = EditorTest;

TEST_F (PadPageTest, EveryPadParameterHasItsControlBoundBothWays)
{
    auto& page = openEditor().padPage;

    // The macros and pills sit on the page itself.
    pagetest::expectControls (*processor, page, {
        { ParamIndex::macroBloom, Kind::knob, "PAD", "BLOOM" },
        { ParamIndex::macroEvolve, Kind::knob, "PAD", "EVOLVE" },
        { ParamIndex::macroWidth, Kind::knob, "PAD", "WIDTH" },
        { ParamIndex::macroTone, Kind::knob, "PAD", "TONE" },
        { ParamIndex::macroGrit, Kind::knob, "PAD", "GRIT" },
        { ParamIndex::macroAir, Kind::knob, "PAD", "AIR" },
        { ParamIndex::padHold, Kind::pill, "PAD", "HOLD" },
        { ParamIndex::padFreeze, Kind::acidPill, "PAD", "FREEZE" },
        { ParamIndex::padChord, Kind::pill, "PAD", "CHORD" },
    }, "PAD");

    // Every macro knob on this page is drawn in its large form.
    for (const auto& knob : page.macroKnobs)
        EXPECT_TRUE (knob->large);

    // The XY pad follows TONE across and EVOLVE up (a window test moves it).
    auto& pad = page.xyPad;
    setPlainValue (*processor, ParamIndex::macroTone, 0.25f);
    setPlainValue (*processor, ParamIndex::macroEvolve, 0.75f);
    // The pump lets the page's timer copy the two parameter values into the pad's fields before
    // they are read.
    pump (5);
    EXPECT_FLOAT_EQ (pad.toneValue, 0.25f);
    EXPECT_FLOAT_EQ (pad.evolveValue, 0.75f);
}

TEST_F (PadPageTest, ControlsSitAtTheirFixedPlaces)
{
    auto& e = openEditor();
    auto& page = e.padPage;

    struct Row
    {
        const char* what;
        juce::Component* component;
        juce::Rectangle<int> bounds;
    };
    // Each rectangle is relative to its parent: the page within the editor's content, and every
    // other control within the page.
    const Row rows[] = {
        { "page", &page, { 24, 64, 952, 552 } },
        { "XY pad", &page.xyPad, { 0, 0, 452, 452 } },
        { "keyboard", &page.keyboard, { 0, 470, 952, 82 } },
        { "BLOOM", page.macroKnobs[0].get(), { 482, 18, 153, 160 } },
        { "EVOLVE", page.macroKnobs[1].get(), { 635, 18, 153, 160 } },
        { "WIDTH", page.macroKnobs[2].get(), { 788, 18, 153, 160 } },
        { "TONE", page.macroKnobs[3].get(), { 482, 198, 153, 160 } },
        { "GRIT", page.macroKnobs[4].get(), { 635, 198, 153, 160 } },
        { "AIR", page.macroKnobs[5].get(), { 788, 198, 153, 160 } },
        { "HOLD", &page.holdPill, { 488, 409, 64, 26 } },
        { "FREEZE", &page.freezePill, { 558, 409, 64, 26 } },
        { "CHORD", &page.chordPill, { 628, 409, 64, 26 } },
        { "LEARN", &page.learnKey, { 698, 409, 64, 26 } },
    };
    // The streamed name tells which row failed.
    for (const auto& row : rows)
        EXPECT_EQ (row.component->getBounds(), row.bounds) << row.what;

    // 36 white keys, C1 to C6, fill the page's width.
    auto& keys = page.keyboard;
    EXPECT_EQ (keys.getRangeStart(), 36);
    EXPECT_EQ (keys.getRangeEnd(), 96);
    // 36 white keys across 952 units make each key about 26.44 units wide.
    EXPECT_EQ (keys.getKeyWidth(), 952.0f / 36.0f);
    EXPECT_EQ (keys.getLowestVisibleKey(), 36);
    EXPECT_FLOAT_EQ (keys.getRectangleForKey (36).getX(), 0.0f);
    // Key 96 ends at the page's right edge, within a hundredth of a unit.
    EXPECT_NEAR (keys.getRectangleForKey (96).getRight(), 952.0f, 0.01f);

    // The bounds are content units: they stay when the window is scaled.
    e.setSize (1750, 1120);
    // Resizing the window scales the content, so the local bounds stay as laid out.
    EXPECT_EQ (page.learnKey.getBounds(), juce::Rectangle<int> (698, 409, 64, 26));

    EXPECT_EQ (page.learnKey.getButtonText(), "LEARN");
    EXPECT_EQ (page.learnKey.getProperties()["style"].toString(), "pill");
    EXPECT_EQ (page.learnKey.getTooltip(), "Hold a chord on your keyboard, then press LEARN");
}

TEST_F (PadPageTest, LearnStoresTheLowestHeldKeysOrShowsTheHint)
{
    auto& page = openEditor().padPage;
    const juce::String hint = "HOLD 2+ KEYS, THEN LEARN";

    struct Case
    {
        const char* what;
        std::vector<int> stored;      // the chord before LEARN
        std::vector<int> held;
        std::vector<int> chord;       // the chord after LEARN
        bool chordOn;                 // CHORD after LEARN (off before)
        juce::String line;            // the chord line right after LEARN
        juce::String lineAfterTick;
    };
    // Note 60 reads C3, so the octave is note / 12 - 2; for example 30 gives octave 0 and F#. With
    // fewer than two keys held, LEARN keeps the stored chord and shows the hint, and the next tick
    // rewrites the line from the stored chord. In the ten-key row, 99 and 120 drop out; until that
    // tick the line still shows the earlier E1 F1.
    const Case cases[] = {
        { "no key", {}, {}, {}, false, hint, hint },
        { "one key, no chord", {}, { 60 }, {}, false, hint, hint },
        { "one key over a stored chord", { 48, 52 }, { 60 }, { 48, 52 }, false, hint, "C2  E2" },
        { "a triad", {}, { 60, 64, 67 }, { 60, 64, 67 }, true, "", "C3  E3  G3" },
        { "sharps, extremes", {}, { 0, 61, 127 }, { 0, 61, 127 }, true, "", "C-2  C#3  G8" },
        { "ten keys: the lowest eight", { 40, 41 }, { 30, 31, 33, 35, 37, 99, 40, 42, 44, 120 },
          { 30, 31, 33, 35, 37, 40, 42, 44 }, true, "E1  F1", "F#0  G0  A0  B0  C#1  E1  F#1  G#1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts with CHORD off and its stored chord. The text is cleared and a tick
        // runs, so the line reflects that chord before the keys are held.
        setPlainValue (*processor, ParamIndex::padChord, 0.0f);
        storeChord (*processor, c.stored);
        page.chordText = {};
        page.timerCallback();
        holdKeys (*processor, c.held);

        page.learnChord();
        EXPECT_EQ (storedChord (*processor), c.chord);
        EXPECT_EQ (chordSwitchOn (*processor), c.chordOn);
        EXPECT_EQ (page.chordText, c.line);

        // A tick rebuilds the line from the chord the engine holds.
        page.timerCallback();
        EXPECT_EQ (page.chordText, c.lineAfterTick);
    }

    // A chord cleared elsewhere (here by a material step) empties the line.
    auto material = processor->captureMaterial();
    material.chord.clear();
    processor->applyMaterial (material);
    page.timerCallback();
    EXPECT_EQ (page.chordText, "");
}

TEST_F (PadPageTest, LearnReadsTheKeysTheEngineHolds)
{
    auto& page = openEditor().padPage;
    // Blocks can only be processed after prepareToPlay, with the rate and block size the buffer
    // below uses.
    processor->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    // Renders one block with an empty MIDI buffer. The keys come only from keyboardState, which
    // the block carries into the engine.
    auto play = [&]
    {
        juce::MidiBuffer midi;
        buffer.clear();
        processor->processBlock (buffer, midi);
    };

    // Keys played on the on-screen keyboard's state reach the engine with the
    // next block.
    for (const int note : { 67, 60, 64 })
        processor->keyboardState.noteOn (1, note, 0.8f);
    // The keys go down as 67, 60, 64, yet the stored chord comes out in ascending order.
    play();
    page.learnChord();
    EXPECT_EQ (storedChord (*processor), (std::vector<int> { 60, 64, 67 }));
    EXPECT_TRUE (chordSwitchOn (*processor));

    processor->keyboardState.noteOff (1, 64, 0.0f);
    play();
    page.learnChord();
    EXPECT_EQ (storedChord (*processor), (std::vector<int> { 60, 67 }));

    // With no key held, LEARN keeps the last chord and shows the hint instead.
    processor->keyboardState.allNotesOff (1);
    play();
    page.learnChord();
    EXPECT_EQ (storedChord (*processor), (std::vector<int> { 60, 67 }));
    EXPECT_EQ (page.chordText, "HOLD 2+ KEYS, THEN LEARN");
    processor->releaseResources();
}

TEST_F (PadPageTest, ChordLineIsDrawnRightAlignedInItsBox)
{
    auto& page = openEditor().padPage;
    const auto textDim = veyra::kesta::currentPalette().textDim;

    // The columns of the line's box where text-coloured pixels are.
    auto inkedColumns = [&]
    {
        // Captures the box to the right of the pad, from x 472 to 952 and y 392 to 452 in page
        // coordinates, at scale 1.
        const auto image = page.createComponentSnapshot ({ 472, 392, 480, 60 }, true, 1.0f);
        juce::Range<int> columns;
        bool any = false;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
            {
                const auto c = image.getPixelAt (x, y);
                // A pixel counts as ink when its red, green and blue differ from the dim text
                // colour by less than 40 in total.
                if (std::abs (c.getRed() - textDim.getRed()) + std::abs (c.getGreen() - textDim.getGreen())
                        + std::abs (c.getBlue() - textDim.getBlue()) < 40)
                {
                    // The first inked column opens a one-column range and each later one widens
                    // it. Adding 472 turns image x into page x.
                    columns = any ? columns.getUnionWith (x + 472) : juce::Range<int> (x + 472, x + 473);
                    any = true;
                }
            }
        return columns;
    };

    // Hide the pills and key, which carry text of their own.
    for (juce::Component* c : { (juce::Component*) &page.holdPill, (juce::Component*) &page.freezePill,
                                (juce::Component*) &page.chordPill, (juce::Component*) &page.learnKey })
        c->setVisible (false);

    // With no chord stored, the box shows no text at all.
    EXPECT_TRUE (inkedColumns().isEmpty());

    storeChord (*processor, { 60, 64, 67 });
    page.timerCallback();
    const auto columns = inkedColumns();
    const float width = veyra::kesta::uiFont (13.0f).getStringWidthFloat ("C3  E3  G3");
    // The text ends at or before x 936 and begins within 3 units of 936 minus its measured width,
    // so it is right aligned at 936.
    EXPECT_LE (columns.getEnd(), 936);
    EXPECT_NEAR ((float) columns.getStart(), 936.0f - width, 3.0f);
}

// A real click on LEARN with keys held: CHORD switches on as one named step
// of the history; the chord itself is not part of it.
using WindowPadPage = WindowTest;

TEST_F (WindowPadPage, LearnClickIsOneChordStepAndUndoLeavesTheNotes)
{
    auto& page = openWindow().padPage;
    // Pending timers are run before the steps are counted, so the click's step stands alone.
    EXPECT_TRUE (runTimersDueWithin (400));
    holdKeys (*processor, { 60, 64, 67 });
    auto& undo = flushedUndo (*processor);
    const int steps = undo.getUndoDescriptions().size();
    auto* chordParam = processor->parameters[(size_t) ParamIndex::padChord];
    // The expected step label is the switch's off text and on text joined as "Chord  off > on".
    const auto expected = "Chord  " + chordParam->getText (0.0f, 24) + " > " + chordParam->getText (1.0f, 24);

    click (page.learnKey);
    EXPECT_TRUE (runTimersDueWithin (400)); // the click's second naming too

    EXPECT_EQ (storedChord (*processor), (std::vector<int> { 60, 64, 67 }));
    EXPECT_TRUE (chordSwitchOn (*processor));
    EXPECT_EQ (flushedUndo (*processor).getUndoDescriptions().size(), steps + 1);
    // LEARN adds exactly one history step, and that step is named for the CHORD switch.
    EXPECT_EQ (transactionLabel (processor->undoManager.getUndoDescription()), expected);
    EXPECT_TRUE (waitFor ("the learned chord on the page", [&] { return page.chordText == "C3  E3  G3"; }));

    // Undo switches CHORD back off, but the learned notes stay stored because they are not part of
    // the history.
    EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    pump (100);
    EXPECT_FALSE (chordSwitchOn (*processor));
    EXPECT_EQ (storedChord (*processor), (std::vector<int> { 60, 64, 67 }));
    // Releases every key so no held note carries over into another test.
    holdKeys (*processor, {});
}

TEST_F (WindowPadPage, ClickOnTheXyPadSetsToneAndEvolveInOneStep)
{
    auto& pad = openWindow().padPage.xyPad;
    EXPECT_TRUE (runTimersDueWithin (400));
    const int steps = flushedUndo (*processor).getUndoDescriptions().size();

    // pointFor maps TONE 0.8 and EVOLVE 0.3 to a point on the pad, so one click sets both.
    click (pad, pad.pointFor (0.8f, 0.3f));
    EXPECT_TRUE (runTimersDueWithin (400)); // the click's second naming too

    EXPECT_NEAR (plainValue (*processor, ParamIndex::macroTone), 0.8f, 1.0e-3f);
    EXPECT_NEAR (plainValue (*processor, ParamIndex::macroEvolve), 0.3f, 1.0e-3f);
    EXPECT_EQ (flushedUndo (*processor).getUndoDescriptions().size(), steps + 1);
    // When two parameters change in one step, the label names one of them and counts the rest.
    EXPECT_EQ (transactionLabel (processor->undoManager.getUndoDescription()), "EVOLVE + 1 MORE");
}
