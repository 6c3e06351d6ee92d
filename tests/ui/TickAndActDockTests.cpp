// The tick-and-act dock on its own, headless: ticks, quick picks, the amount,
// the selection text, the keys and the layout.
#include "EditorFixture.h"

#include "ui/editor/TickAndActDock.h"

using veyra::kesta::ui::DockSelection;
using veyra::kesta::ui::RandomDock;

namespace
{
// Fixture for the headless dock tests; each test builds its own dock through makeRandomDock, so no
// state carries over between tests.
struct DockTest : public ::testing::Test
{
    // Keeps JUCE's GUI and message system alive for each test, which the dock's components and the
    // posted messages pumped by editortest::runPostedMessages need.
    juce::ScopedJuceInitialiser_GUI gui;

    // The RANDOM dock as the editor builds it.
    std::unique_ptr<RandomDock> makeRandomDock()
    {
        // Ten chips in this order; getSelection lists ticked names in this chip order, whatever
        // order they were ticked in.
        std::vector<RandomDock::Chip> chips;
        juce::StringArray all;
        for (const char* name : { "OSC", "SUB", "FILTER", "ENV", "LFO", "MOD", "PAD", "FX", "ECHO", "SPACE" })
        {
            // Each chip's tooltip is its name plus " tip", e.g. "OSC tip".
            chips.push_back ({ name, juce::String (name) + " tip" });
            all.add (name);
        }
        // Four quick picks, each a label and the exact set it ticks; ALL reuses the full list of
        // chip names.
        std::vector<RandomDock::Quick> quicks { { "SOUND", { "OSC", "SUB", "FILTER", "ENV", "PAD" } },
                                                { "MOTION", { "LFO", "MOD" } },
                                                { "FX", { "FX", "ECHO", "SPACE" } },
                                                { "ALL", all } };
        return std::make_unique<RandomDock> (chips, quicks, juce::StringArray { "ENV", "FX", "FILTER", "OSC" },
                                             VeyraKestaEditor::randomWords());
    }

    // A key press with no modifiers; ESC and RETURN with shift or ctrl held are refused by the
    // dock (see the end of ActionNeedsATickedChip).
    static juce::KeyPress plain (int code) { return juce::KeyPress (code); }
};
} // namespace

TEST_F (DockTest, SelectionTextsReadAndWrite)
{
    auto dock = makeRandomDock();
    // The text is the amount in percent, a bar, then the ticked names joined by single spaces; 60
    // is the starting amount.
    EXPECT_EQ (dock->getSelection(), "60|OSC FILTER ENV FX"); // chip order, not tick order

    struct Case
    {
        const char* text;
        const char* selection;
    };
    // The cases run in order on one dock, so a text without a bar keeps what the case before it
    // left: "-5|" leaves "0|", then "OSC FILTER" and "" keep "0|". Amounts clamp to 0..100 (150
    // gives 100, -5 gives 0). Unknown or wrongly cased names such as "NOPE" and "osc" are dropped.
    // "12abc" reads as 12 and "x" as 0. In "x|LFO|MOD" the text after the first bar matches no
    // chip, so nothing is ticked.
    const Case cases[] = {
        { "150|OSC", "100|OSC" },
        { "-5|", "0|" },
        { "OSC FILTER", "0|" },            // no bar: left as it was
        { "", "0|" },
        { "33|PAD  NOPE osc SPACE", "33|PAD SPACE" },
        { "x|LFO|MOD", "0|" },             // the names after the first bar only
        { "12abc|MOD", "12|MOD" },
    };
    for (const auto& c : cases)
    {
        dock->setSelection (c.text);
        // Streaming c.text names the failing case in the test output.
        EXPECT_EQ (dock->getSelection(), c.selection) << c.text;
    }

    // Without a bar, parse returns no value; setSelection then leaves the dock as it was.
    EXPECT_FALSE (DockSelection::parse ("60 OSC").has_value());
    // The extra parentheses keep the brace initializer's comma from splitting the macro's
    // arguments.
    EXPECT_EQ ((DockSelection { 60, { "OSC", "FX" } }.toText()), "60|OSC FX");
}

TEST_F (DockTest, ActionNeedsATickedChip)
{
    auto dock = makeRandomDock();
    std::vector<std::pair<juce::StringArray, float>> calls;
    // Records each action's names and amount so the test can count calls and check their
    // arguments.
    dock->onAction = [&calls] (const juce::StringArray& names, float amount) { calls.push_back ({ names, amount }); };
    int closes = 0;
    dock->onClose = [&closes] { ++closes; };

    // With the four starting ticks, the action key is enabled and shown toggled on.
    EXPECT_TRUE (dock->actionKey.isEnabled());
    EXPECT_TRUE (dock->actionKey.getToggleState());
    dock->amount.setValue (35.0);
    // Plain RETURN runs the action once, passing the ticked names in chip order.
    EXPECT_TRUE (dock->keyPressed (plain (juce::KeyPress::returnKey)));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].first, (juce::StringArray { "OSC", "FILTER", "ENV", "FX" }));
    EXPECT_FLOAT_EQ (calls[0].second, 0.35f);

    // Clearing every tick disables the action key.
    dock->setTicked ({});
    EXPECT_FALSE (dock->actionKey.isEnabled());
    // RETURN is still reported as handled, yet neither it nor a direct runAction call reaches
    // onAction: the call count stays 1.
    EXPECT_TRUE (dock->keyPressed (plain (juce::KeyPress::returnKey)));
    dock->runAction();
    EXPECT_EQ (calls.size(), 1u);

    // Ticking one chip by a click enables the key; unticking it disables it.
    dock->chips[6]->button.triggerClick();
    // triggerClick delivers the click through a posted message, so the queue is run before the
    // toggle state is read; chip 6 is PAD.
    ASSERT_TRUE (editortest::runPostedMessages());
    EXPECT_TRUE (dock->chips[6]->button.getToggleState());
    EXPECT_TRUE (dock->actionKey.isEnabled());
    dock->chips[6]->button.triggerClick();
    ASSERT_TRUE (editortest::runPostedMessages());
    EXPECT_FALSE (dock->actionKey.isEnabled());

    // Plain ESC calls onClose once and is reported as handled.
    EXPECT_TRUE (dock->keyPressed (plain (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    // With a modifier held, ESC and RETURN are not taken (false), so they can pass on to other
    // handlers; onClose is not called again.
    EXPECT_FALSE (dock->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (dock->keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (closes, 1);

    // With no close handler set, ESC is still consumed.
    dock->onClose = nullptr;
    EXPECT_TRUE (dock->keyPressed (plain (juce::KeyPress::escapeKey)));
}

TEST_F (DockTest, QuickPicksTickExactlyTheirSet)
{
    auto dock = makeRandomDock();
    // A quick pick's tooltip lists its names joined by ", "; a pick that holds every chip reads
    // "Tick everything" instead.
    EXPECT_EQ (dock->quicks[0].button->getTooltip(), "Tick OSC, SUB, FILTER, ENV, PAD");
    EXPECT_EQ (dock->quicks[3].button->getTooltip(), "Tick everything");
    // The quick button's component name is its label, which the window tests use to find it.
    EXPECT_EQ (dock->quicks[1].button->getName(), "MOTION");

    // Clicking MOTION replaces the whole tick set with exactly LFO and MOD and leaves the amount
    // at 60.
    dock->quicks[1].button->triggerClick();
    ASSERT_TRUE (editortest::runPostedMessages());
    EXPECT_EQ (dock->getSelection(), "60|LFO MOD");
    // A quick button does not stay toggled on after its click.
    EXPECT_FALSE (dock->quicks[1].button->getToggleState());
}

TEST_F (DockTest, AmountWordChangesAt25_50_80)
{
    // Each boundary is tested on both sides: below 25 SUBTLE, 25 to 49 MILD, 50 to 79 BOLD, 80 and
    // above WILD.
    const std::pair<int, const char*> cases[] = { { 0, "SUBTLE" }, { 24, "SUBTLE" }, { 25, "MILD" }, { 49, "MILD" },
                                                  { 50, "BOLD" }, { 79, "BOLD" }, { 80, "WILD" }, { 100, "WILD" } };
    for (const auto& [percent, word] : cases)
        EXPECT_EQ (RandomDock::amountWord (percent), word) << percent;
}

TEST_F (DockTest, LayoutAtTwoWidths)
{
    auto dock = makeRandomDock();

    // At 560 pixels the dock takes its wide layout.
    dock->setBounds (0, 0, 560, 176);
    EXPECT_TRUE (dock->wideLayout);
    // Wide chips are 83 wide on an 89-pixel step (6-pixel gap) from x 16, six to a row: chip 5
    // ends at 16 + 445 + 83 = 544, 16 short of 560, and chip 6 starts the next row at y 38 + 30 =
    // 68.
    EXPECT_EQ (dock->chips[0]->button.getBounds(), juce::Rectangle<int> (16, 38, 83, 24));
    EXPECT_EQ (dock->chips[5]->button.getBounds(), juce::Rectangle<int> (16 + 5 * 89, 38, 83, 24));
    EXPECT_EQ (dock->chips[6]->button.getBounds(), juce::Rectangle<int> (16, 68, 83, 24));
    // The quick picks sit on the third row, at y 96 from the left margin.
    EXPECT_EQ (dock->quicks[0].button->getY(), 96);
    EXPECT_EQ (dock->quicks[0].button->getX(), 16);
    for (const auto& quick : dock->quicks)
        EXPECT_GE (quick.button->getWidth(), 66);
    // quickEnd is the last quick pick's right edge plus the 6-pixel gap.
    const int quickEnd = dock->quicks.back().button->getRight() + 6;
    // The slider starts 70 pixels past quickEnd, leaving room for its AMOUNT label, and is at most
    // 160 wide while keeping 96 pixels to the right free; if quickEnd were 320, x would be 390 and
    // the width min(160, 74) = 74.
    EXPECT_EQ (dock->amount.getBounds(), juce::Rectangle<int> (quickEnd + 70, 96, juce::jmin (160, 560 - quickEnd - 70 - 96), 24));
    // The bottom keys are right-aligned at y 140 with 6-pixel gaps: action 456..544, close
    // 374..450, back 276..368.
    EXPECT_EQ (dock->actionKey.getBounds(), juce::Rectangle<int> (456, 140, 88, 24));
    EXPECT_EQ (dock->closeKey.getBounds(), juce::Rectangle<int> (374, 140, 76, 24));
    EXPECT_EQ (dock->backKey.getBounds(), juce::Rectangle<int> (276, 140, 92, 24));

    // At 500 pixels the dock takes its narrow layout.
    dock->setBounds (0, 0, 500, 176);
    EXPECT_FALSE (dock->wideLayout);
    // Narrow chips are 73 wide on a 79 step; six still fit, since 16 + 5 * 79 + 73 = 484 leaves 16
    // pixels at the right.
    EXPECT_EQ (dock->chips[1]->button.getBounds(), juce::Rectangle<int> (16 + 79, 38, 73, 24));
    for (const auto& quick : dock->quicks)
        EXPECT_GE (quick.button->getWidth(), 56);
    // In the narrow layout the slider starts only 4 pixels past quickEnd instead of 70.
    EXPECT_EQ (dock->amount.getX(), dock->quicks.back().button->getRight() + 6 + 4);

    // The 17 chips of the RESET dock take three rows.
    std::vector<RandomDock::Chip> many (17, RandomDock::Chip { "X", "" });
    // The RESET dock takes 17 chips with no quick picks and no starting ticks.
    RandomDock reset (many, {}, {}, VeyraKestaEditor::resetWords());
    reset.setBounds (0, 0, 560, 206);
    // Chip 16 is in row 2, column 4 (16 = 2 * 6 + 4): x 16 + 4 * 89, y 38 + 2 * 30 = 98.
    EXPECT_EQ (reset.chips[16]->button.getBounds(), juce::Rectangle<int> (16 + 4 * 89, 98, 83, 24));
    // The RESET dock hides its amount slider.
    EXPECT_FALSE (reset.amount.isVisible());
}

TEST_F (DockTest, BackKeyStatesAndTheBottomLine)
{
    auto dock = makeRandomDock();
    dock->setBounds (0, 0, 560, 176);
    // The back key starts hidden.
    EXPECT_FALSE (dock->backKey.isVisible());

    // With the second flag false, the key reads ORIGINAL, is untoggled and 92 wide.
    dock->setBackState (true, false);
    EXPECT_TRUE (dock->backKey.isVisible());
    EXPECT_EQ (dock->backKey.getButtonText(), "ORIGINAL");
    EXPECT_FALSE (dock->backKey.getToggleState());
    EXPECT_EQ (dock->backKey.getWidth(), 92);

    // With the second flag true, it reads BACK TO RANDOM, is toggled and 128 wide; at x 240 its
    // right edge, 368, keeps the 6-pixel gap to the close key at 374.
    dock->setBackState (true, true);
    EXPECT_EQ (dock->backKey.getButtonText(), "BACK TO RANDOM");
    EXPECT_TRUE (dock->backKey.getToggleState());
    EXPECT_EQ (dock->backKey.getBounds(), juce::Rectangle<int> (240, 140, 128, 24));
    EXPECT_EQ (dock->backKey.getTooltip(), "BACK TO RANDOM: the last roll again (one undo step)");

    // The same pair again neither relays out nor changes anything.
    dock->backKey.setBounds (1, 2, 3, 4);
    dock->setBackState (true, true);
    EXPECT_EQ (dock->backKey.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));

    // Hiding the key brings backState back to 0.
    dock->setBackState (false, false);
    EXPECT_FALSE (dock->backKey.isVisible());
    EXPECT_EQ (dock->backState, 0);
}

// The dock painted: a long result line is cut 12 pixels before the leftmost
// visible key, and the amount text sits right of the slider.
TEST_F (DockTest, PaintsAmountAndBottomLine)
{
    veyra::kesta::currentSkin = 0; // flat panel fill
    veyra::kesta::LookAndFeel look;
    juce::Typeface::clearTypefaceCache();
    auto dock = makeRandomDock();
    // The look and feel is set before the bounds, so layout and paint both use it.
    dock->setLookAndFeel (&look);
    dock->setBounds (0, 0, 560, 176);
    // An amount of 80 falls in the WILD word's range.
    dock->amount.setValue (80.0);
    // Two hundred W's are far wider than the bottom line, so the painter has to cut the text.
    dock->resultLine = juce::String::repeatedString ("W", 200);

    // Pixels in an area that differ from the panel's fill at its top-left.
    auto inkIn = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        // The reference colour is read 2 pixels above the area's top-left corner, taken to be bare
        // panel.
        const auto fill = image.getPixelAt (area.getX(), area.getY() - 2);
        int ink = 0;
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                ink += image.getPixelAt (x, y) != fill ? 1 : 0;
        return ink;
    };

    // Paints once without the back key and once with it, so the cut follows whichever key is
    // leftmost.
    for (const bool backShown : { false, true })
    {
        dock->setBackState (backShown, backShown);
        const auto image = dock->createComponentSnapshot (dock->getLocalBounds());
        editortest::keepSnapshot (image, backShown ? "random-dock-back" : "random-dock");

        // The leftmost visible key is the back key when it is shown, otherwise the close key.
        const int keyX = backShown ? dock->backKey.getX() : dock->closeKey.getX();
        // Some text is drawn from 40 to 12 pixels left of that key, within the key row 140..164.
        EXPECT_GT (inkIn (image, { keyX - 40, 142, 28, 20 }), 0) << backShown;
        // The last 12 pixels before the key hold no ink: that is where the text is cut.
        EXPECT_EQ (inkIn (image, { keyX - 12, 142, 12, 20 }), 0) << backShown;

        const auto slider = dock->amount.getBounds();
        // Ink in the 60 pixels starting 8 past the slider's right edge shows the amount text.
        EXPECT_GT (inkIn (image, { slider.getRight() + 8, slider.getY() + 2, 60, slider.getHeight() - 4 }), 0);
        EXPECT_GT (inkIn (image, { slider.getX() - 40, slider.getY() + 2, 34, slider.getHeight() - 4 }), 0); // "AMOUNT"
    }

    // The look and feel is detached before `look` goes out of scope.
    dock->setLookAndFeel (nullptr);
    veyra::kesta::currentSkin = 1;
}
