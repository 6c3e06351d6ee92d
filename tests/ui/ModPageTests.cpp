// The MOD page: its controls and their bindings, its layout in content units,
// the RATE knob giving way to the division chip while SYNC is on, the matrix
// arrows in both skins, and (in a real window) the amount sliders' gestures.
#include "BoundControls.h"

#include "processor/Material.h"

using namespace editortest;
using namespace pagetest;

namespace
{
int amountOf (int row) { return ParamIndex::mod1Src + 3 * row + 2; }

std::vector<Expected> modPageControls()
{
    std::vector<Expected> table {
        { ParamIndex::lfo1Wave, Kind::chip, "LFO 1", {} },
        { ParamIndex::lfo1Sync, Kind::pill, "LFO 1", "SYNC" },
        { ParamIndex::lfo1Retrig, Kind::pill, "LFO 1", "RETRIG" },
        { ParamIndex::lfo1Rate, Kind::knob, "LFO 1", "RATE" },
        { ParamIndex::lfo1Fade, Kind::knob, "LFO 1", "FADE IN" },
        { ParamIndex::lfo1Div, Kind::alternateChip, "LFO 1", {} },
        { ParamIndex::lfo2Wave, Kind::chip, "LFO 2", {} },
        { ParamIndex::lfo2Sync, Kind::pill, "LFO 2", "SYNC" },
        { ParamIndex::lfo2Rate, Kind::knob, "LFO 2", "RATE" },
        { ParamIndex::lfo2Div, Kind::alternateChip, "LFO 2", {} },
        { ParamIndex::voiceMode, Kind::segmented, "VOICE", {} },
        { ParamIndex::voiceCount, Kind::chip, "VOICE", {} },
        { ParamIndex::unison, Kind::knob, "VOICE", "UNISON" },
        { ParamIndex::unisonDetune, Kind::knob, "VOICE", "DETUNE" },
        { ParamIndex::unisonSpread, Kind::knob, "VOICE", "SPREAD" },
        { ParamIndex::glide, Kind::knob, "VOICE", "GLIDE" },
        { ParamIndex::glideMode, Kind::knob, "VOICE", "GLIDE MODE" },
        { ParamIndex::bendRange, Kind::knob, "VOICE", "BEND" },
    };
    for (int row = 0; row < 8; ++row)
    {
        table.push_back ({ ParamIndex::mod1Src + 3 * row, Kind::chip, "MATRIX", {} });
        table.push_back ({ ParamIndex::mod1Src + 3 * row + 1, Kind::chip, "MATRIX", {} });
        table.push_back ({ amountOf (row), Kind::amountSlider, "MATRIX", {} });
    }
    return table;
}
} // namespace

using ModPageTest = EditorTest;

TEST_F (ModPageTest, EveryParameterHasItsControlInItsSectionBoundBothWays)
{
    auto& page = openEditor().modPage;
    expectControls (*processor, page, modPageControls(), "MATRIX");

    // The amount sliders: horizontal, no text box, a value bubble inside the
    // page, back to 0 on double-click or Alt+click, no tooltip, and nothing
    // for the section RESET to find.
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        auto& amount = page.rows[(size_t) i].amount;
        EXPECT_EQ (amount.getSliderStyle(), juce::Slider::LinearHorizontal);
        EXPECT_EQ (amount.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (amount.getMinimum(), -1.0);
        EXPECT_EQ (amount.getMaximum(), 1.0);
        EXPECT_TRUE (amount.isDoubleClickReturnEnabled());
        EXPECT_EQ (amount.getDoubleClickReturnValue(), 0.0);
        EXPECT_TRUE (amount.getTooltip().isEmpty());
        EXPECT_FALSE (amount.getProperties().contains ("veyraParam"));
        EXPECT_EQ (page.rows[(size_t) i].source->getHeight(), 26);
    }
}

TEST_F (ModPageTest, EveryBoundIsTheLayoutsConstant)
{
    auto& e = openEditor();
    auto& page = e.modPage;
    EXPECT_EQ (e.content.getLocalArea (&page, page.getLocalBounds()), juce::Rectangle<int> (24, 64, 952, 552));
    EXPECT_EQ (page.matrixArea, juce::Rectangle<int> (0, 188, 952, 364));

    const int sync = Section::headerButtonWidth ("SYNC"), retrig = Section::headerButtonWidth ("RETRIG");
    struct Case
    {
        const char* what;
        juce::Component* component;
        juce::Rectangle<int> bounds; // in the page
    };
    std::vector<Case> cases {
        { "LFO 1", &page.lfo1Section, { 0, 0, 310, 176 } },
        { "LFO 2", &page.lfo2Section, { 322, 0, 250, 176 } },
        { "VOICE", &page.voiceSection, { 584, 0, 368, 176 } },
        // Headers, right to left from 12 before the section's end, 6 apart.
        { "LFO 1 RETRIG", page.lfo1Section.header[2].get(), { 298 - retrig, 10, retrig, 22 } },
        { "LFO 1 SYNC", page.lfo1Section.header[1].get(), { 292 - retrig - sync, 10, sync, 22 } },
        { "LFO 1 wave", page.lfo1Section.header[0].get(), { 286 - retrig - sync - 84, 10, 84, 22 } },
        { "LFO 2 SYNC", page.lfo2Section.header[1].get(), { 322 + 238 - sync, 10, sync, 22 } },
        { "LFO 2 wave", page.lfo2Section.header[0].get(), { 322 + 232 - sync - 84, 10, 84, 22 } },
        { "voice count", page.voiceSection.header[1].get(), { 584 + 298, 10, 58, 22 } },
        { "voice mode", page.voiceSection.header[0].get(), { 584 + 122, 10, 170, 22 } },
        // Knob rows.
        { "RATE 1", page.lfo1Rate, { 8, 50, 147, 116 } },
        { "FADE IN", page.lfo1Section.knobs[1].get(), { 155, 50, 147, 116 } },
        { "RATE 2", page.lfo2Rate, { 330, 50, 234, 116 } },
        { "UNISON", page.voiceSection.knobs[0].get(), { 592, 50, 58, 116 } },
        { "GLIDE MODE", page.voiceSection.knobs[4].get(), { 824, 50, 58, 116 } },
        { "BEND", page.voiceSection.knobs[5].get(), { 882, 50, 58, 116 } },
    };

    // The matrix: four rows per column, 74 apart from y 268.
    const int rowY[] = { 268, 342, 416, 490 };
    for (int i = 0; i < 8; ++i)
    {
        auto& row = page.rows[(size_t) i];
        const int x = i < 4 ? 20 : 496, y = rowY[i % 4];
        cases.push_back ({ "source", row.source.get(), { x, y, 104, 26 } });
        cases.push_back ({ "destination", row.destination.get(), { x + 134, y, 110, 26 } });
        cases.push_back ({ "amount", &row.amount, { x + 264, y, 172, 26 } });
    }

    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ (boundsIn (page, *cases[i].component), cases[i].bounds) << cases[i].what << " (case " << i << ")";
}

TEST_F (ModPageTest, RateKnobGivesWayToTheDivisionChipWhileSyncIsOn)
{
    auto& e = openEditor();
    e.selectPage (2);
    auto& page = e.modPage;

    struct Case
    {
        bool sync1, sync2;
    };
    for (const auto& c : { Case { true, false }, Case { true, true }, Case { false, true }, Case { false, false } })
    {
        SCOPED_TRACE (juce::String ("SYNC ") + (c.sync1 ? "on" : "off") + " / " + (c.sync2 ? "on" : "off"));

        // Automation on the host's thread; the page's 125 ms timer follows.
        std::thread host ([&]
        {
            setPlainValue (*processor, ParamIndex::lfo1Sync, c.sync1 ? 1.0f : 0.0f);
            setPlainValue (*processor, ParamIndex::lfo2Sync, c.sync2 ? 1.0f : 0.0f);
        });
        host.join();
        EXPECT_TRUE (waitFor ("the rate knobs and division chips shown as SYNC is", [&]
        {
            return page.lfo1Rate->isVisible() == ! c.sync1 && page.lfo1Division->isVisible() == c.sync1
                   && page.lfo2Rate->isVisible() == ! c.sync2 && page.lfo2Division->isVisible() == c.sync2;
        }));

        // 88 x 26, centred over the knob's place and raised by 10.
        if (c.sync1)
        {
            EXPECT_EQ (boundsIn (page, *page.lfo1Division), juce::Rectangle<int> (37, 85, 88, 26));
        }
        if (c.sync2)
        {
            EXPECT_EQ (boundsIn (page, *page.lfo2Division), juce::Rectangle<int> (403, 85, 88, 26));
        }
    }
}

TEST_F (ModPageTest, MatrixArrowsTakeTheLineColourOrTheFaintAccent)
{
    auto& e = openEditor();
    e.selectPage (2);
    auto& page = e.modPage;

    for (const int skin : { 0, 1 })
    {
        SCOPED_TRACE (skin == 0 ? "VEYRA" : "SPACE");
        e.setSkin (skin);
        const auto& palette = veyra::kesta::currentPalette();
        const auto image = e.content.createComponentSnapshot (page.getBounds(), true, 1.0f);

        for (int i = 0; i < 8; ++i)
        {
            // Row i's arrowhead (clear of the line, which ends 10 before the
            // destination chip); the panel shows between the tip and the chip.
            const auto destination = page.rows[(size_t) i].destination->getBounds();
            const int y = page.rows[(size_t) i].source->getBounds().getCentreY();
            const auto panel = image.getPixelAt (destination.getX() - 3, y);
            const auto expected = palette.glow ? panel.overlaidWith (palette.accent.withAlpha ((juce::uint8) 0x59))
                                               : palette.line;
            const auto head = image.getPixelAt (destination.getX() - 9, y);
            EXPECT_NEAR (head.getRed(), expected.getRed(), 2) << i;
            EXPECT_NEAR (head.getGreen(), expected.getGreen(), 2) << i;
            EXPECT_NEAR (head.getBlue(), expected.getBlue(), 2) << i;
        }
    }
}

//==============================================================================
// The amount sliders in a real window: each gesture is one named undo step
// that undo and redo replay exactly, the value bubble shows while hovering
// and dragging, and a right-click changes nothing and opens no step.
struct WindowModPage : public WindowTest
{
    // Until the page's ticks and a gesture's second naming have run.
    void settle()
    {
        EXPECT_TRUE (runTimersDueWithin (400));
        eventTime += 2000; // the next press never counts as a double-click
    }

    void setRecorded (int index, float value)
    {
        processor->undoManager.beginNewTransaction ("SETUP");
        setPlainValue (*processor, index, value);
        flushedUndo (*processor);
        settle();
    }

    int undoSteps() { return flushedUndo (*processor).getUndoDescriptions().size(); }

    juce::String valueText (int index, float plain)
    {
        auto* param = processor->parameters[(size_t) index];
        return param->getText (param->convertTo0to1 (plain), 24);
    }
};

TEST_F (WindowModPage, AmountSliderGesturesAreNamedStepsThatUndoAndRedoReplayExactly)
{
    auto& e = openWindow();
    e.selectPage (2);
    settle();
    auto& rows = e.modPage.rows;

    auto centreOf = [] (juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); };

    struct Case
    {
        const char* what;
        int row;
        float start;                  // recorded before the gesture
        std::function<void (juce::Slider&)> gesture;
        int steps;
        bool toZero;                  // ends at 0 (else anywhere but the start)
    };
    const Case cases[] = {
        { "drag", 0, 0.0f, [&] (juce::Slider& s) { drag (s, centreOf (s), centreOf (s) + juce::Point<float> (40.0f, 0.0f)); }, 1, false },
        { "click on the track", 2, 0.5f, [&] (juce::Slider& s) { click (s, { 20.0f, 13.0f }); }, 1, false },
        // The first click of a double-click puts the thumb where it is
        // pressed; the double-click then returns it to 0: one gesture, one
        // step from where it started.
        { "double-click", 5, 0.6f, [&] (juce::Slider& s) { click (s, { 30.0f, 13.0f }); click (s, { 30.0f, 13.0f }); }, 1, true },
        // Notches closer together than the naming delay.
        { "wheel run", 3, 0.3f, [&] (juce::Slider& s) { for (int i = 0; i < 3; ++i) { wheel (s, { 40.0f, 13.0f }, -1); pump (40); } }, 1, false },
        { "Alt+click", 7, -0.4f,
          [&] (juce::Slider& s)
          {
              // As the X peer reports a held key before the event.
              juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
              click (s, { 30.0f, 13.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
              juce::ModifierKeys::currentModifiers = {};
          },
          1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const int index = amountOf (c.row);
        auto& slider = rows[(size_t) c.row].amount;
        setRecorded (index, c.start);

        const auto before = processor->currentParameterValues();
        const int steps = undoSteps();

        c.gesture (slider);
        settle();

        const auto after = processor->currentParameterValues();
        for (int i = 0; i < numParameters; ++i)
        {
            if (i != index)
            {
                EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << "parameter " << i;
            }
        }
        if (c.toZero)
        {
            EXPECT_EQ (after[(size_t) index], 0.0f);
        }
        else
        {
            EXPECT_NE (after[(size_t) index], c.start);
        }
        EXPECT_EQ (undoSteps(), steps + c.steps);

        // Step by step back: each step is named after the amount, the value
        // it started from and the value it left.
        for (int step = 0; step < c.steps; ++step)
        {
            const auto label = transactionLabel (processor->undoManager.getUndoDescription());
            const float to = plainValue (*processor, index);
            EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
            settle();
            const float from = plainValue (*processor, index);
            EXPECT_EQ (label, parameterTable()[(size_t) index].name + "  " + valueText (index, from) + " > " + valueText (index, to));
            EXPECT_EQ (slider.getValue(), (double) from);
        }
        EXPECT_EQ (processor->currentParameterValues(), before);
        EXPECT_EQ (undoSteps(), steps);

        for (int step = 0; step < c.steps; ++step)
            EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)));
        settle();
        EXPECT_EQ (processor->currentParameterValues(), after);
        EXPECT_EQ (undoSteps(), steps + c.steps);
    }
}

TEST_F (WindowModPage, AmountSliderShowsItsValueBubbleAndLeavesRightClicksToTheLearnMenu)
{
    auto& e = openWindow();
    e.selectPage (2);
    settle();
    auto& amount = e.modPage.rows[3].amount;
    const auto centre = amount.getLocalBounds().toFloat().getCentre();

    // Hovering: the bubble opens inside the MOD page. The slider asks where
    // the system pointer is, so it is put there as well.
    juce::Desktop::setMousePosition (amount.localPointToGlobal (centre).roundToInt());
    pump (50);
    move (amount, centre - juce::Point<float> (10.0f, 0.0f));
    move (amount, centre);
    pump (100);
    auto* bubble = amount.getCurrentPopupDisplay();
    ASSERT_NE (bubble, nullptr);
    EXPECT_EQ (bubble->getParentComponent(), &e.modPage);
    EXPECT_TRUE (bubble->isVisible());

    // Dragging keeps it up.
    press (amount, centre);
    mouseEvent (amount, centre + juce::Point<float> (20.0f, 0.0f), juce::ModifierKeys::leftButtonModifier);
    EXPECT_NE (amount.getCurrentPopupDisplay(), nullptr);
    release (amount, centre + juce::Point<float> (20.0f, 0.0f));
    settle();

    // A right-button drag changes nothing and opens no transaction.
    const float value = plainValue (*processor, amountOf (3));
    const int presses = e.gestureCounter;
    drag (amount, centre, centre - juce::Point<float> (60.0f, 0.0f), 4, juce::ModifierKeys::rightButtonModifier);
    settle();
    EXPECT_EQ (plainValue (*processor, amountOf (3)), value);
    EXPECT_EQ (e.gestureCounter, presses);
    juce::PopupMenu::dismissAllActiveMenus();
    settle();

    // A right-click opens the MIDI learn menu of the amount, and of the
    // chips' own parameters.
    auto& row = e.modPage.rows[6];
    const std::pair<juce::Component*, int> targets[] = {
        { &amount, amountOf (3) },
        { row.source.get(), ParamIndex::mod1Src + 18 },
        { row.destination.get(), ParamIndex::mod1Src + 19 },
    };
    for (const auto& [control, target] : targets)
    {
        SCOPED_TRACE (target);
        openMenuAndClickItem ([&] { click (*control, juce::ModifierKeys::rightButtonModifier); }, 1); // MIDI LEARN
        EXPECT_EQ (processor->midiMap->learnTarget.load(), target);
        EXPECT_EQ (e.gestureCounter, presses);
        settle();
    }
    processor->midiMap->learnTarget = -1;
}
