/*
 * Builds a dock of toggle chips for picking named targets, quick keys that tick preset groups of
 * them, an optional amount slider and an action key that passes the ticked names and the amount to
 * onAction. The ticked set and the amount round-trip through DockSelection text of the form
 * "amount|name name", so a caller can store and restore the dock's state. Chip clicks, quick keys,
 * setSelection and construction all end in updateActionKey, which disables the action while
 * nothing is ticked. resized stacks the chip grid, the quick row with the slider, and the bottom
 * keys; paint draws the panel, the amount words and a result or hint line.
 */
#include "ui/editor/TickAndActDock.h"

#include "ui/controls/Learnable.h"
#include "ui/look/Skins.h"

namespace veyra::kesta::ui
{
namespace
{
// Pixel sizes: titleBand sits above the chips, rowHeight is the height of the chip and quick rows,
// gap separates rows and keys, chipPitch is the space one chip column needs including its gap, and
// bottomStrip holds the bottom keys.
constexpr int titleBand = 38;
constexpr int rowHeight = 24;
constexpr int gap = 6;
constexpr int chipPitch = 78;
constexpr int bottomStrip = 36;

// True only when none of Shift, Ctrl and Alt is held; other modifier flags are ignored.
bool noShiftCtrlAlt (const juce::KeyPress& key)
{
    const int held = key.getModifiers().getRawFlags()
                     & (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    return held == 0;
}
} // namespace

//==============================================================================
std::optional<DockSelection> DockSelection::parse (const juce::String& text)
{
    // Text without a '|' gives no selection. Otherwise the number before the bar is clamped to
    // 0..100 and the part after it is split on spaces. For example, "140|OSC FM" gives amount 100
    // and the names OSC and FM.
    const int bar = text.indexOfChar ('|');
    if (bar < 0)
        return std::nullopt;

    DockSelection selection;
    selection.amount = juce::jlimit (0, 100, text.substring (0, bar).getIntValue());
    selection.names.addTokens (text.substring (bar + 1), " ", "");
    return selection;
}

juce::String DockSelection::toText() const
{
    // Writes the same "amount|names" form that parse reads back.
    return juce::String (amount) + "|" + names.joinIntoString (" ");
}

//==============================================================================
RandomDock::RandomDock (std::vector<Chip> chipList, std::vector<Quick> quickList, const juce::StringArray& ticked, Words dockWords)
    : words (std::move (dockWords))
{
    setWantsKeyboardFocus (true);

    // Each chip is a toggle button, and its click re-checks whether the action key may be enabled.
    for (auto& chip : chipList)
    {
        auto key = std::make_unique<ChipKey>();
        key->name = chip.name;
        key->button.setButtonText (chip.name);
        key->button.setTooltip (chip.description);
        key->button.setClickingTogglesState (true);
        key->button.getProperties().set ("style", "pill");
        key->button.onClick = [this]
        {
            updateActionKey();
            repaint();
        };
        addAndMakeVisible (key->button);
        chips.push_back (std::move (key));
    }

    for (auto& quick : quickList)
    {
        QuickKey key { std::make_unique<juce::TextButton> (quick.label), quick.ticks };
        key.button->setButtonText (quick.label);
        key.button->getProperties().set ("style", "pill");
        // The tooltip reads "Tick everything" when the quick list has as many names as there are
        // chips; otherwise it lists the names.
        key.button->setTooltip ("Tick " + (quick.ticks.size() == (int) chips.size() ? juce::String ("everything")
                                                                                      : quick.ticks.joinIntoString (", ")));
        // A quick key ticks exactly its own names and unticks every other chip through setTicked;
        // the names are copied into the lambda.
        key.button->onClick = [this, names = quick.ticks] { setTicked (names); };
        addAndMakeVisible (*key.button);
        quicks.push_back (std::move (key));
    }

    amount.setSliderStyle (juce::Slider::LinearHorizontal);
    amount.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    amount.setRange (0.0, 100.0, 1.0);
    // The amount starts at 60 without a change notification, and a double-click returns it to 60.
    // When showAmount is false the slider stays hidden, but its value is still passed to onAction
    // and stored in the selection.
    amount.setValue (60.0, juce::dontSendNotification);
    amount.setDoubleClickReturnValue (true, 60.0);
    amount.setTooltip ("AMOUNT: subtle (a nudge from where it is) .. wild (anything goes). Double-click = 60%");
    amount.onValueChange = [this] { repaint(); };
    addChildComponent (amount);
    amount.setVisible (words.showAmount);

    actionKey.getProperties().set ("style", "pill");
    // ACTION does not toggle on click, so it always shows its on state.
    actionKey.setToggleState (true, juce::dontSendNotification);
    actionKey.setButtonText (words.actionWord);
    actionKey.setTooltip (words.actionTip);
    actionKey.onClick = [this] { runAction(); };

    closeKey.getProperties().set ("style", "pill");
    closeKey.setButtonText (words.closeWord);
    closeKey.setTooltip (words.closeTip);
    closeKey.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    addAndMakeVisible (actionKey);
    addAndMakeVisible (closeKey);

    backKey.getProperties().set ("style", "pill");
    backKey.onClick = [this]
    {
        if (onBack)
            onBack();
    };
    addChildComponent (backKey);

    // The keys leave the keyboard focus with the dock, so RETURN rolls and
    // ESC closes after any click in it, instead of clicking the last key.
    leaveKeyboardFocusToOwners (*this);

    // setTicked runs last so updateActionKey sees the initial ticks; names in ticked that match no
    // chip are ignored.
    setBackState (false, false);
    setTicked (ticked);
}

RandomDock::~RandomDock() = default;

//==============================================================================
juce::StringArray RandomDock::tickedNames() const
{
    // Names come out in chip order, not in the order they were ticked.
    juce::StringArray names;
    for (const auto& chip : chips)
        if (chip->button.getToggleState())
            names.add (chip->name);
    return names;
}

void RandomDock::runAction()
{
    const auto names = tickedNames();
    // With nothing ticked, RETURN and ACTION do nothing. The amount is passed as 0..1, so 60
    // becomes 0.6.
    if (! names.isEmpty() && onAction)
        onAction (names, (float) amount.getValue() / 100.0f);
}

void RandomDock::setTicked (const juce::StringArray& names)
{
    // Ticking without notification keeps each chip's onClick from running; the action key is
    // updated once afterwards.
    for (auto& chip : chips)
        chip->button.setToggleState (names.contains (chip->name), juce::dontSendNotification);

    updateActionKey();
    repaint();
}

void RandomDock::updateActionKey()
{
    actionKey.setEnabled (! tickedNames().isEmpty());
}

void RandomDock::setBackState (bool visible, bool atOriginal)
{
    // Packs both flags into 0..3 (visible counts 2, atOriginal counts 1), so a repeated call with
    // unchanged flags skips relabelling and relayout.
    const int state = 2 * (visible ? 1 : 0) + (atOriginal ? 1 : 0);
    if (state == backState)
        return;

    backState = state;
    backKey.setVisible (visible);
    // In the atOriginal state the key reads BACK TO RANDOM and is toggled on, and resized reads
    // that toggle to make it 128 wide instead of 92.
    backKey.setButtonText (atOriginal ? "BACK TO RANDOM" : "ORIGINAL");
    backKey.setToggleState (atOriginal, juce::dontSendNotification);
    backKey.setTooltip (atOriginal ? "BACK TO RANDOM: the last roll again (one undo step)"
                                   : "ORIGINAL: the sound you had before you rolled (one undo step). Click again: back to the roll");
    // A relayout is needed because the back key's width depends on the toggle state just set.
    resized();
    repaint();
}

juce::String RandomDock::getSelection() const
{
    // The amount is truncated to a whole percent.
    return DockSelection { (int) amount.getValue(), tickedNames() }.toText();
}

void RandomDock::setSelection (const juce::String& text)
{
    // Text without a bar leaves the amount and the ticks unchanged. The slider change sends no
    // notification, and setTicked does the repaint.
    if (const auto selection = DockSelection::parse (text))
    {
        amount.setValue ((double) selection->amount, juce::dontSendNotification);
        setTicked (selection->names);
    }
}

juce::String RandomDock::amountWord (int percent)
{
    // The bands are 0-24 SUBTLE, 25-49 MILD, 50-79 BOLD and 80 or more WILD, so the default 60
    // reads BOLD.
    if (percent < 25) return "SUBTLE";
    if (percent < 50) return "MILD";
    if (percent < 80) return "BOLD";
    return "WILD";
}

//==============================================================================
bool RandomDock::keyPressed (const juce::KeyPress& key)
{
    // RETURN or ESC with Shift, Ctrl or Alt held is not consumed. A plain ESC is consumed even
    // when onClose is empty.
    if (key.getKeyCode() == juce::KeyPress::returnKey && noShiftCtrlAlt (key))
    {
        runAction();
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::escapeKey && noShiftCtrlAlt (key))
    {
        if (onClose)
            onClose();
        return true;
    }

    return false;
}

void RandomDock::resized()
{
    const int w = getWidth();
    // Leaves 16 pixels of margin on each side; the chip rows, the quick row and the bottom keys
    // all start at x 16.
    const int contentWidth = juce::jmax (0, w - 32);
    auto area = getLocalBounds();
    area.removeFromTop (titleBand);

    const int n = (int) chips.size();
    // For example, a 600-wide dock gives contentWidth 568 and (568 + 6) / 78 = 7 columns; 10 chips
    // then fill 2 rows of chips (568 - 36) / 7 = 76 wide. A width with room for fewer than two
    // columns gets one, there are never more columns than chips, and jmax keeps at least 1 so the
    // divisions below never divide by zero.
    int columns = (contentWidth + gap) / chipPitch;
    if (columns < 2) columns = 1;
    if (columns > n) columns = n;
    columns = juce::jmax (1, columns);
    const int rows = (n + columns - 1) / columns;
    const int chipWidth = (contentWidth - gap * (columns - 1)) / columns;

    for (int row = 0; row < rows; ++row)
    {
        if (row > 0)
            area.removeFromTop (gap);

        // Each row fills left to right from x 16, and the last row may be short.
        auto strip = area.removeFromTop (rowHeight).withX (16).withWidth (contentWidth);
        for (int column = 0; column < columns; ++column)
        {
            const int index = row * columns + column;
            if (index >= n)
                break;
            if (column > 0)
                strip.removeFromLeft (gap);
            chips[(size_t) index]->button.setBounds (strip.removeFromLeft (chipWidth));
        }
    }

    area.removeFromTop (4);
    auto quickRow = area.removeFromTop (rowHeight).withX (16).withWidth (contentWidth);
    // Each quick key is at least 66 wide (56 below 540), or its text width plus 22 if that is
    // larger; quickEnd ends up just past the last key and its gap.
    const int minimumQuickWidth = w >= 540 ? 66 : 56;
    int quickEnd = 16;
    for (auto& quick : quicks)
    {
        const int textWidth = (int) uiFont (12.5f).getStringWidthFloat (quick.button->getButtonText()) + 22;
        quick.button->setBounds (quickRow.removeFromLeft (juce::jmax (minimumQuickWidth, textWidth)));
        quickRow.removeFromLeft (gap);
        quickEnd = quickRow.getX();
    }

    wideLayout = w >= 540;
    // In the wide layout the slider starts 70 after the quick keys, leaving room for the AMOUNT
    // label paint draws 64 to its left; otherwise it starts 4 after them. Its width is at most
    // 160, keeps 96 at the right for the percent text, and never goes below 0.
    const int sliderX = quickEnd + (wideLayout ? 70 : 4);
    amount.setBounds (sliderX, quickRow.getY(), juce::jmax (0, juce::jmin (160, w - sliderX - 96)), quickRow.getHeight());

    auto bottom = getLocalBounds().removeFromBottom (bottomStrip);
    // The bottom keys sit at the top of the strip, 24 tall, and are placed from the right: action
    // 88, close 76, then back 128 or 92.
    auto keys = bottom.withX (16).withWidth (contentWidth).withHeight (juce::jmax (0, bottom.getHeight() - 12));
    actionKey.setBounds (keys.removeFromRight (88));
    keys.removeFromRight (gap);
    closeKey.setBounds (keys.removeFromRight (76));
    keys.removeFromRight (gap);
    backKey.setBounds (keys.removeFromRight (backKey.getToggleState() ? 128 : 92));
}

juce::Rectangle<float> RandomDock::bottomLineBox() const
{
    // The result or hint line runs from x 16 to 12 pixels before the leftmost visible bottom key,
    // in line with the keys.
    const int end = backKey.isVisible() ? backKey.getX() : closeKey.getX();
    return { 16.0f, (float) (getHeight() - bottomStrip), (float) juce::jmax (0, end - 28), 24.0f };
}

void RandomDock::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette();
    const auto bounds = getLocalBounds().toFloat();

    // Fills the background at alpha 0xf0, so whatever lies behind the dock shows through faintly.
    g.setColour (palette.background.withAlpha ((juce::uint8) 0xf0));
    g.fillRoundedRectangle (bounds, 3.0f);
    paintPanel (g, bounds, 3.0f, words.title);

    if (words.showAmount)
    {
        const auto slider = amount.getBounds().toFloat();
        g.setFont (uiFont (12.5f));

        // The AMOUNT label appears only in the wide layout, where the slider leaves 70 pixels to
        // its left.
        if (wideLayout)
        {
            g.setColour (palette.textDim);
            g.drawText ("AMOUNT", juce::Rectangle<float> (slider.getX() - 64.0f, slider.getY(), 58.0f, slider.getHeight()),
                        juce::Justification::centredRight, true);
        }

        const int percent = (int) amount.getValue();
        g.setColour (palette.text);
        // Draws text such as "BOLD  60%" in a 90-wide box right of the slider, inside the 96
        // pixels resized keeps free.
        g.drawText (amountWord (percent) + "  " + juce::String (percent) + "%",
                    juce::Rectangle<float> (slider.getRight() + 8.0f, slider.getY(), 90.0f, slider.getHeight()),
                    juce::Justification::centredLeft, true);
    }

    g.setFont (uiFont (13.0f));
    // A non-empty result line replaces the hint and is drawn brighter; otherwise the hint shows in
    // the dim colour.
    g.setColour (resultLine.isNotEmpty() ? palette.text.withAlpha ((juce::uint8) 0xcc) : palette.textDim);
    g.drawText (resultLine.isNotEmpty() ? resultLine : words.hint, bottomLineBox(), juce::Justification::centredLeft, true);
}
} // namespace veyra::kesta::ui
