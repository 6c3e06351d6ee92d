// The FX page: its controls and their bindings, its layout in content units,
// and the slot knobs named after the chosen effect type.
#include "BoundControls.h"

#include "ui/editor/FxPage.h"

#include <cmath>

using namespace editortest;
using namespace pagetest;

namespace
{
// Expected controls of the FX page: the parameter, the kind of control, the section caption it
// sits in and the knob or pill label; chips carry no label here. The table is static so the
// returned reference stays valid.
const std::vector<Expected>& fxPageControls()
{
    static const std::vector<Expected> table {
        { ParamIndex::fx1Target, Kind::chip, "INSERT 1", {} },
        { ParamIndex::fx1Type, Kind::chip, "INSERT 1", {} },
        { ParamIndex::fx1A, Kind::knob, "INSERT 1", "A" },
        { ParamIndex::fx1B, Kind::knob, "INSERT 1", "B" },
        { ParamIndex::fx1Mix, Kind::knob, "INSERT 1", "MIX" },
        { ParamIndex::fx2Target, Kind::chip, "INSERT 2", {} },
        { ParamIndex::fx2Type, Kind::chip, "INSERT 2", {} },
        { ParamIndex::fx2A, Kind::knob, "INSERT 2", "A" },
        { ParamIndex::fx2B, Kind::knob, "INSERT 2", "B" },
        { ParamIndex::fx2Mix, Kind::knob, "INSERT 2", "MIX" },
        { ParamIndex::echoType, Kind::chip, "ECHO", {} },
        { ParamIndex::echoDiv, Kind::chip, "ECHO", {} },
        { ParamIndex::echoPingPong, Kind::pill, "ECHO", "PING PONG" },
        { ParamIndex::echoMix, Kind::knob, "ECHO", "MIX" },
        { ParamIndex::echoFeedback, Kind::knob, "ECHO", "FEEDBACK" },
        { ParamIndex::echoTone, Kind::knob, "ECHO", "TONE" },
        { ParamIndex::echoWow, Kind::knob, "ECHO", "WOW" },
        { ParamIndex::spaceType, Kind::chip, "SPACE", {} },
        { ParamIndex::padFreeze, Kind::acidPill, "SPACE", "FREEZE" },
        { ParamIndex::spaceMix, Kind::knob, "SPACE", "MIX" },
        { ParamIndex::spaceSize, Kind::knob, "SPACE", "SIZE" },
        { ParamIndex::spaceDecay, Kind::knob, "SPACE", "DECAY" },
        { ParamIndex::spaceDamp, Kind::knob, "SPACE", "DAMP" },
        { ParamIndex::spacePre, Kind::knob, "SPACE", "PRE" },
        { ParamIndex::send1Type, Kind::chip, "SEND 1", {} },
        { ParamIndex::send1A, Kind::knob, "SEND 1", "A" },
        { ParamIndex::send1B, Kind::knob, "SEND 1", "B" },
        { ParamIndex::send1Return, Kind::knob, "SEND 1", "RETURN" },
        { ParamIndex::send2Type, Kind::chip, "SEND 2", {} },
        { ParamIndex::send2A, Kind::knob, "SEND 2", "A" },
        { ParamIndex::send2B, Kind::knob, "SEND 2", "B" },
        { ParamIndex::send2Return, Kind::knob, "SEND 2", "RETURN" },
        { ParamIndex::cutMonoBass, Kind::pill, "CUT", "MONO BASS" },
        { ParamIndex::cutAmount, Kind::knob, "CUT", "CUT" },
        { ParamIndex::eqLow, Kind::knob, "EQ", "LOW" },
        { ParamIndex::eqLowMid, Kind::knob, "EQ", "LO MID" },
        { ParamIndex::eqHighMid, Kind::knob, "EQ", "HI MID" },
        { ParamIndex::eqHigh, Kind::knob, "EQ", "HIGH" },
        { ParamIndex::eqLowCut, Kind::knob, "EQ", "LOW CUT" },
        { ParamIndex::masterGlue, Kind::knob, "MASTER", "GLUE" },
        { ParamIndex::masterTape, Kind::knob, "MASTER", "TAPE" },
        { ParamIndex::masterTilt, Kind::knob, "MASTER", "TILT" },
        { ParamIndex::masterVolume, Kind::knob, "MASTER", "VOLUME" },
    };
    return table;
}

// Captions of the A and B knobs by effect type, as the page must show them.
struct TypeCaptions
{
    const char* type;
    const char* first;
    const char* second;
};

// Indexed by the type parameter's choice index; entry 0, OFF, keeps the generic A and B captions,
// and the test below checks each type name against the parameter's choices so the two lists cannot
// drift apart.
const TypeCaptions typeCaptions[16] = {
    { "OFF", "A", "B" },           { "DRIVE", "DRIVE", "TONE" },      { "FOLD", "FOLD", "BIAS" },
    { "LOFI", "BITS", "RATE" },    { "CHORUS", "SPEED", "DEPTH" },    { "PHASER", "SPEED", "FEEDBK" },
    { "FLANGER", "SPEED", "FEEDBK" }, { "RING", "FREQ", "SHAPE" },    { "STUTTER", "LENGTH", "REPEAT" },
    { "RESONATOR", "PITCH", "DECAY" }, { "TAPE STOP", "TIME", "STOP" }, { "FREQ SHIFT", "SHIFT", "FEEDBK" },
    { "ECHO", "TIME", "FEEDBK" },  { "SPACE", "SIZE", "DECAY" },      { "FILTER", "CUTOFF", "RESO" },
    { "DJ FILTER", "LP <> HP", "RESO" },
};

// The pointer-to-member section lets one loop reach each of the four slot sections on the page.
struct Slot
{
    const char* name;
    int typeParam;
    Section FxPage::*section;
    const char* third; // caption of the knob that is enabled with A and B
};

// These four sections have a type chip that renames their knobs; the inserts' third knob is MIX
// and the sends' is RETURN.
const Slot slots[] = {
    { "INSERT 1", ParamIndex::fx1Type, &FxPage::insert1, "MIX" },
    { "INSERT 2", ParamIndex::fx2Type, &FxPage::insert2, "MIX" },
    { "SEND 1", ParamIndex::send1Type, &FxPage::send1, "RETURN" },
    { "SEND 2", ParamIndex::send2Type, &FxPage::send2, "RETURN" },
};
} // namespace

using FxPageTest = EditorTest;

TEST_F (FxPageTest, EveryParameterHasItsControlInItsSectionBoundBothWays)
{
    auto& page = openEditor().fxPage;
    expectControls (*processor, page, fxPageControls(), {});
}

TEST_F (FxPageTest, EveryBoundIsTheLayoutsConstant)
{
    auto& e = openEditor();
    auto& page = e.fxPage;
    // Mapped into content units, the page sits where the editor places every page: 24, 64, 952 by
    // 552.
    EXPECT_EQ (e.content.getLocalArea (&page, page.getLocalBounds()), juce::Rectangle<int> (24, 64, 952, 552));

    // Header button widths depend on their label text, so the expected bounds below are computed
    // from them rather than fixed.
    const int pingPong = Section::headerButtonWidth ("PING PONG"), freeze = Section::headerButtonWidth ("FREEZE"),
              monoBass = Section::headerButtonWidth ("MONO BASS");
    struct Case
    {
        const char* what;
        juce::Component* component;
        juce::Rectangle<int> bounds; // in the page
    };
    // Two columns 470 wide with a gap of 12 (470 + 12 + 470 = 952), rows 129 high starting 141
    // apart (423 + 129 = 552), and the bottom row splits 220, 400 and 308 with gaps of 12.
    const Case cases[] = {
        { "INSERT 1", &page.insert1, { 0, 0, 470, 129 } },
        { "INSERT 2", &page.insert2, { 482, 0, 470, 129 } },
        { "ECHO", &page.echo, { 0, 141, 470, 129 } },
        { "SPACE", &page.space, { 482, 141, 470, 129 } },
        { "SEND 1", &page.send1, { 0, 282, 470, 129 } },
        { "SEND 2", &page.send2, { 482, 282, 470, 129 } },
        { "CUT", &page.cut, { 0, 423, 220, 129 } },
        { "EQ", &page.eq, { 232, 423, 400, 129 } },
        { "MASTER", &page.master, { 644, 423, 308, 129 } },
        // Header items, right to left from 12 before the section's end, 6 apart.
        { "INSERT 1 type", page.insert1.header[1].get(), { 334, 10, 124, 22 } },
        { "INSERT 1 target", page.insert1.header[0].get(), { 224, 10, 104, 22 } },
        { "INSERT 2 type", page.insert2.header[1].get(), { 482 + 334, 10, 124, 22 } },
        { "INSERT 2 target", page.insert2.header[0].get(), { 482 + 224, 10, 104, 22 } },
        { "PING PONG", page.echo.header[2].get(), { 458 - pingPong, 151, pingPong, 22 } },
        { "ECHO division", page.echo.header[1].get(), { 452 - pingPong - 78, 151, 78, 22 } },
        { "ECHO type", page.echo.header[0].get(), { 446 - pingPong - 78 - 92, 151, 92, 22 } },
        { "FREEZE", page.space.header[1].get(), { 482 + 458 - freeze, 151, freeze, 22 } },
        { "SPACE type", page.space.header[0].get(), { 482 + 452 - freeze - 92, 151, 92, 22 } },
        { "SEND 1 type", page.send1.header[0].get(), { 334, 292, 124, 22 } },
        { "SEND 2 type", page.send2.header[0].get(), { 482 + 334, 292, 124, 22 } },
        { "MONO BASS", page.cut.header[0].get(), { 208 - monoBass, 433, monoBass, 22 } },
        // Knob rows: the width less 16, shared out, from x 8 and y 50.
        { "INSERT 1 A", page.insert1.knobs[0].get(), { 8, 50, 151, 69 } },
        { "INSERT 1 MIX", page.insert1.knobs[2].get(), { 310, 50, 151, 69 } },
        { "SPACE PRE", page.space.knobs[4].get(), { 482 + 8 + 4 * 90, 191, 90, 69 } },
        { "CUT", page.cut.knobs[0].get(), { 8, 473, 204, 69 } },
        { "EQ LOW CUT", page.eq.knobs[4].get(), { 232 + 8 + 4 * 76, 473, 76, 69 } },
        { "MASTER VOLUME", page.master.knobs[3].get(), { 644 + 8 + 3 * 73, 473, 73, 69 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (boundsIn (page, *c.component), c.bounds) << c.what;
}

TEST_F (FxPageTest, SlotKnobsAreNamedAfterTheEffectTypeAndIdleWhileOff)
{
    auto& page = openEditor().fxPage;

    // A fresh patch: every slot OFF, A and B, all slot knobs disabled; the
    // slot's chips and the other sections stay enabled.
    for (const auto& slot : slots)
    {
        SCOPED_TRACE (slot.name);
        auto& section = page.*(slot.section);
        ASSERT_EQ (plainValue (*processor, slot.typeParam), 0.0f);
        EXPECT_EQ (section.knobs[0]->label, "A");
        EXPECT_EQ (section.knobs[1]->label, "B");
        EXPECT_EQ (section.knobs[2]->label, slot.third);
        // With the type OFF, all three slot knobs are disabled, MIX and RETURN included.
        for (auto& knob : section.knobs)
            EXPECT_FALSE (knob->isEnabled());
        for (auto& item : section.header)
            EXPECT_TRUE (item->isEnabled());
    }
    // ECHO has no type-driven knobs, so its knobs stay enabled while every slot is OFF.
    EXPECT_TRUE (page.echo.knobs[0]->isEnabled());

    // Each type in each slot, set as the host or a preset would set it.
    for (int type = 0; type < 16; ++type)
    {
        const auto& expected = typeCaptions[type];
        SCOPED_TRACE (expected.type);
        // All four slots are set first and one page timer tick then picks them up; labels follow
        // on the page's timer, not on the parameter change itself.
        for (const auto& slot : slots)
            setPlainValue (*processor, slot.typeParam, (float) type);
        page.timerCallback();

        for (const auto& slot : slots)
        {
            SCOPED_TRACE (slot.name);
            auto& section = page.*(slot.section);
            ASSERT_EQ (parameterTable()[(size_t) slot.typeParam].choices[type], expected.type);
            EXPECT_EQ (section.knobs[0]->label, expected.first);
            EXPECT_EQ (section.knobs[1]->label, expected.second);
            EXPECT_EQ (section.knobs[2]->label, slot.third);
            for (auto& knob : section.knobs)
                EXPECT_EQ (knob->isEnabled(), type != 0);
        }
    }
}

TEST_F (FxPageTest, TypeChangedByTheHostRenamesTheKnobs)
{
    auto& e = openEditor();
    // The FX page is selected so that its timer, followed by waitFor, can pick up the host's
    // change in real time.
    e.selectPage (3);
    auto& page = e.fxPage;

    // DRIVE in INSERT 1, then undone: the page's timer follows both.
    processor->undoManager.beginNewTransaction();
    // The host's change happens inside a new undo transaction, so the single undo below takes it
    // back.
    setFromHost (*processor, ParamIndex::fx1Type, 1.0f);
    flushedUndo (*processor);
    EXPECT_TRUE (waitFor ("INSERT 1's knobs named DRIVE", [&] { return page.insert1.knobs[0]->label == "DRIVE"; }));
    EXPECT_EQ (page.insert1.knobs[1]->label, "TONE");
    EXPECT_TRUE (page.insert1.knobs[2]->isEnabled());
    EXPECT_FALSE (page.insert2.knobs[0]->isEnabled());

    processor->undoManager.undo();
    EXPECT_TRUE (waitFor ("INSERT 1's knobs named A again", [&] { return page.insert1.knobs[0]->label == "A"; }));
    EXPECT_FALSE (page.insert1.knobs[2]->isEnabled());
}

// fxKnobNames takes the type value and a knob index, 0 for A and 1 for B.
TEST (FxKnobNames, RoundsTheTypeValueAndFallsBackToAAndB)
{
    struct Case
    {
        float type;
        const char* first;
        const char* second;
    };
    // The value is rounded half away from zero; a result of 0 or outside 1 to 15 gives A and B, so
    // 15.5 rounds to 16 and -1 stays -1, both out of range.
    const Case cases[] = {
        { 1.0f, "DRIVE", "TONE" },
        { 0.5f, "DRIVE", "TONE" },     // halves away from zero
        { 0.49f, "A", "B" },
        { 2.5f, "BITS", "RATE" },
        { 15.0f, "LP <> HP", "RESO" },
        { 15.5f, "A", "B" },           // rounds to 16, past the last type
        { 16.0f, "A", "B" },
        { -0.4f, "A", "B" },           // rounds to 0: OFF
        { -1.0f, "A", "B" },
        { 1.0e9f, "A", "B" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (veyra::kesta::ui::fxKnobNames (c.type, 0), c.first) << c.type;
        EXPECT_EQ (veyra::kesta::ui::fxKnobNames (c.type, 1), c.second) << c.type;
    }
}
