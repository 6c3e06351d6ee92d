/*
 * Lays out and paints the full-window thanks page, and handles releases on the product-title spot
 * by calling its onClick. layOut turns the thanks list into positioned Items, shrinking the name
 * size until the page fits. Page::resized reruns layOut on each size change and keeps the items
 * and content height. paint draws those items with a staggered fade-in driven by the time the
 * timer advances, and the mouse and key handlers scroll, track the hovered name and close.
 * showOver resets scroll and time and starts that timer; close stops it.
 */
#include "ui/editor/ThanksPage.h"

#include "ui/look/Skins.h"

#include <cmath>

namespace veyra::thanks
{
namespace
{
// The page keeps its own colours in both skins.
const juce::Colour topColour { 0xff161615 };
const juce::Colour bottomColour { 0xff0c0c0b };
const juce::Colour lightColour { 0x12fff4dc };
const juce::Colour columnShade { 0x59000000 };
const juce::Colour columnShine { 0x06ffffff };
const juce::Colour dimColour { 0xff56544e };

// Notes and rules each get their own colour, while large and listed items share the default; paint
// then brightens the colour per item.
juce::Colour itemColour (int kind)
{
    switch (kind)
    {
        case Item::note: return juce::Colour (0xff8a877e);
        case Item::rule: return dimColour;
        default:         return juce::Colour (0xffdcd8cc);
    }
}

juce::Font lineFont (float height, float kerning)
{
    return juce::Font (height).withExtraKerningFactor (kerning);
}

// The same measurement both wraps names into rows and places the short rules beside headings, so
// the two always agree.
float textWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat (text);
}

// Dedications of this many characters or more take two lines.
constexpr int twoLineDedication = 91;
} // namespace

//==============================================================================
void NameSpot::mouseUp (const juce::MouseEvent& e)
{
    // A right-button release never clicks, and any other release counts only while the pointer is
    // still inside the spot, so dragging off cancels.
    if (e.mods.isRightButtonDown())
        return;

    if (getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}

//==============================================================================
Layout layOut (const std::vector<Entry>& entries, const juce::String& productName, float width, float height)
{
    Layout out;
    // The bottom 30 units are kept for the caption, so content must fit into height - 30;
    // maxScroll and captionText use the same 30.
    const float available = height - 30.0f;
    // The text column is the width less 40 on each side, at most 1100 wide, and margin centres it.
    // For example, width 952 gives column 872 and margin 40, while width 1400 gives column 1100
    // and margin 150.
    const float column = juce::jmin (width - 80.0f, 1100.0f);
    const float margin = (width - column) / 2.0f;

    auto& items = out.items;
    // The name size starts at 17. Each pass lays out everything, and if the result is too tall the
    // next pass tries 0.5 smaller, stopping at 11 even if it still does not fit.
    float s = 17.0f;

    for (;;)
    {
        items.clear();
        // t scales the vertical gaps with the name size: it is 1 at s = 17 and about 0.65 at s =
        // 11. The title, product line, headings and notes keep fixed fonts and line heights.
        const float t = s / 17.0f;
        float y = 34.0f * t;
        float order = 0.0f;

        // Places one full-width line centred on the page. A maxWidth of 0, or one wider than the
        // column, means the whole column. Each call takes the next fade-in order and moves y down
        // by lineHeight.
        auto centred = [&] (const juce::String& text, const juce::Font& font, float lineHeight, int kind,
                            float maxWidth)
        {
            const float w = (maxWidth > 0.0f && maxWidth <= column) ? maxWidth : column;
            items.push_back ({ text, font, { (width - w) / 2.0f, y, w, lineHeight }, kind, order });
            order += 1.0f;
            y += lineHeight;
        };

        centred ("THANK YOU", lineFont (12.0f, 0.5f), 18.0f, Item::rule, 0.0f);
        centred (productName + " exists because of these people.", lineFont (11.5f, 0.05f), 18.0f, Item::note, 0.0f);
        y += 22.0f * t;

        const juce::Font nameFont = lineFont (s, 0.1f);
        const float gap = 30.0f * t;
        const float rowHeight = 1.75f * s;

        struct Placed
        {
            juce::String text;
            float width;
        };
        // Collects the current row's names with their measured widths until the next name would
        // overflow the column.
        std::vector<Placed> row;
        float rowWidth = 0.0f;

        // Emits one listed item per collected name, each widened by 2 on both sides, then moves y
        // down one row. rowWidth is reset before the empty check, so it is zero after every call.
        auto flush = [&]
        {
            rowWidth = 0.0f;
            if (row.empty())
                return;

            float names = 0.0f;
            for (const auto& p : row)
                names += p.width;

            // Centres the names plus their (size - 1) gaps in the column. For example, widths 100
            // and 140 with gap 30 in an 872 column at margin 40 start at (872 - 270) / 2 + 40 =
            // 341.
            float x = (column - ((float) (row.size() - 1) * gap + names)) / 2.0f + margin;
            for (const auto& p : row)
            {
                items.push_back ({ p.text, nameFont, { x - 2.0f, y, p.width + 4.0f, rowHeight }, Item::listed, order });
                order += 1.0f;
                x += p.width + gap;
            }
            y += rowHeight;
            row.clear();
        };

        for (const auto& entry : entries)
        {
            if (entry.kind == Entry::name)
            {
                const auto text = entry.text.toUpperCase();
                const float w = textWidth (nameFont, text);
                // A name wraps only when the row already holds one, so a name wider than the
                // column gets a row of its own instead of leaving an empty row.
                if (! row.empty() && rowWidth + gap + w > column)
                    flush();

                // The gap is counted only between names, matching the (size - 1) gaps that flush
                // centres.
                rowWidth += w + (row.empty() ? 0.0f : gap);
                row.push_back ({ text, w });
                continue;
            }

            // Every entry that is not a name ends the current row first, so headings, the featured
            // entry and the closing line never share a row with names.
            flush();

            if (entry.kind == Entry::featured)
            {
                centred (entry.text.toUpperCase(), lineFont (2.1f * s, 0.22f), 2.6f * s, Item::large, 0.0f);
                // A dedication of 91 characters or more gets 38 units, room for two 13-unit lines
                // at 600 wide; a shorter one gets 20.
                centred (entry.second, lineFont (13.0f, 0.0f), entry.second.length() >= twoLineDedication ? 38.0f : 20.0f,
                         Item::note, 600.0f);
            }
            else if (entry.kind == Entry::heading)
            {
                y += 18.0f * t;
                centred (entry.text, lineFont (10.5f, 0.6f), 20.0f, Item::rule, 0.0f);
                y += 8.0f * t;
            }
            else
            {
                // Every kind other than name, featured and heading lands here and is laid out as a
                // closing line, with a wider gap above it.
                y += 34.0f * t;
                centred (entry.text.toUpperCase(), lineFont (1.15f * s, 0.16f), 1.9f * s, Item::large, 0.0f);
                centred (entry.second, lineFont (13.0f, 0.0f), 20.0f, Item::note, 600.0f);
            }
        }

        flush();
        // The content height includes a 24 t bottom margin, and nameSize records the size at which
        // the search stopped.
        out.contentHeight = y + 24.0f * t;
        out.nameSize = s;

        // The s <= 11 check bounds the loop to at most 13 passes: 17 down to 11 in steps of 0.5.
        if (s <= 11.0f || out.contentHeight <= available)
            break;

        s -= 0.5f;
    }

    // Content shorter than the available height is centred by shifting every item down by half the
    // spare space. For example, available 522 and content 400 give a shift of 61. Taller content
    // gets no shift and scrolls instead.
    const float shift = juce::jmax (0.0f, available - out.contentHeight) / 2.0f;
    for (auto& item : items)
        item.area.translate (0.0f, shift);

    return out;
}

//==============================================================================
Page::Page (const juce::String& name) : productName (name)
{
    // Keyboard focus lets ESC, RETURN, SPACE, the arrow keys and the page keys reach keyPressed;
    // showOver grabs it.
    setWantsKeyboardFocus (true);
}

Page::~Page() = default;

void Page::showOver (juce::Component& parent)
{
    // The page is added to parent only once, so later showOver calls just reshow it.
    if (getParentComponent() != &parent)
        parent.addChildComponent (this);

    // The default onClose only stops the timer and hides the page, leaving it a child of parent
    // for the next showOver. An onClose set by the caller is kept instead.
    if (! onClose)
        onClose = [this]
        {
            stopTimer();
            setVisible (false);
        };

    // setBounds lays out again through resized only when the size changes. scroll and time are
    // reset afterwards, so the list always opens at the top and fades in afresh.
    setBounds (0, 0, parent.getWidth(), parent.getHeight());
    setVisible (true);
    scroll = 0.0f;
    time = 0.0f;
    startTimer (fastInterval);
    toFront (true);
    grabKeyboardFocus();
}

float Page::maxScroll() const
{
    // For example, content 900 tall on a page 552 tall can scroll 900 - 522 = 378.
    return juce::jmax (0.0f, contentHeight - ((float) getHeight() - 30.0f));
}

juce::String Page::captionText() const
{
    // The scroll hint appears only when the content is taller than the page above the caption.
    return contentHeight > (float) getHeight() - 30.0f ? "SCROLL = MOVE   CLICK OR ESC = CLOSE"
                                                       : "CLICK OR ESC = CLOSE";
}

void Page::scrollTo (float offset)
{
    scroll = juce::jlimit (0.0f, maxScroll(), offset);
}

void Page::close()
{
    stopTimer();
    if (onClose)
        onClose();
}

void Page::resized()
{
    // An empty size, as before the parent gives bounds, keeps the previous items rather than
    // laying out into nothing.
    if (getWidth() < 1 || getHeight() < 1)
        return;

    auto layout = layOut (thanksList(), productName, (float) getWidth(), (float) getHeight());
    items = std::move (layout.items);
    contentHeight = layout.contentHeight;
    // Re-clamps scroll to the new maxScroll, so a larger page never stays scrolled past the end of
    // the list.
    scrollTo (scroll);
}

void Page::timerCallback()
{
    // time advances by the current interval on each tick, so the fades keep their timing at either
    // rate. After 3 seconds the 33 ms rate drops to 66 ms, and the period < 60 check makes that
    // switch happen only once.
    const int period = getTimerInterval();
    time += (float) period / 1000.0f;
    if (time > 3.0f && period < 60)
        startTimer (slowInterval);
    repaint();
}

//==============================================================================
void Page::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setGradientFill (juce::ColourGradient (topColour, 0.0f, 0.0f, bottomColour, 0.0f, h, false));
    g.fillAll();

    // The light wanders slowly from side to side.
    const float sx = (std::sin (0.07f * time) * 0.42f + 0.5f) * w;
    // sin spans -1 to 1, so the light's centre sx moves between 0.08 w and 0.92 w, with a period
    // of about 90 seconds (2π / 0.07). It is a radial gradient of radius 0.55 w that fades to
    // transparent.
    g.setGradientFill (juce::ColourGradient (lightColour, sx, 0.35f * h, lightColour.withAlpha ((juce::uint8) 0),
                                             sx + 0.55f * w, 0.35f * h, true));
    g.fillAll();

    // Draws three one-pixel vertical lines at the quarter points, each a shade pixel with a faint
    // shine pixel to its right.
    const int columns[] = { (int) std::lround (w / 4.0f), (int) std::lround (w / 2.0f), (int) std::lround (3.0f * w / 4.0f) };
    g.setColour (columnShade);
    for (const int x : columns)
        g.fillRect (x, 0, 1, getHeight());
    g.setColour (columnShine);
    for (const int x : columns)
        g.fillRect (x + 1, 0, 1, getHeight());

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        // Items are stored unscrolled, so scroll is subtracted here, and items wholly above or
        // below the page are skipped.
        const float top = item.area.getY() - scroll;
        if (top + item.area.getHeight() < 0.0f || top > h)
            continue;

        // u is the fade-in progress from 0 to 1. Each item starts 0.25 s plus 0.018 s per order
        // step after showOver and takes 0.6 s. For example, order 10 starts at 0.43 s and is fully
        // shown at 1.03 s.
        const float u = juce::jlimit (0.0f, 1.0f, (time - 0.25f - 0.018f * item.order) / 0.6f);
        if (u <= 0.0f)
            continue;

        const float cx = item.area.getX() + item.area.getWidth() / 2.0f;
        // closeness is 1 when an item's centre is under the light and falls linearly to 0 half a
        // page width away. Items therefore range from 0.86 to 1.06 brightness, while a hovered
        // name gets 1.25.
        const float closeness = 1.0f - juce::jmin (1.0f, std::abs (cx - sx) / (0.5f * w));
        const float f = ((int) i == hovered && item.kind == Item::listed) ? 1.25f : 0.86f + 0.2f * closeness;
        // withAlpha (1.0f) drops any alpha from the brightened colour, so u alone sets the fade
        // below.
        const auto colour = itemColour (item.kind).withMultipliedBrightness (f).withAlpha (1.0f);

        const auto area = item.area.withY (top).toNearestInt();
        g.setFont (item.font);
        // Each line is drawn three times, all fading with u: a dark copy one unit up, a faint
        // light copy one unit down, then the coloured text. drawFittedText allows up to 3 lines at
        // 0.9 squeeze, which lets a long dedication wrap inside its 38-unit box.
        g.setColour (juce::Colours::black.withAlpha (0.75f * u));
        g.drawFittedText (item.text, area.translated (0, -1), juce::Justification::centred, 3, 0.9f);
        g.setColour (juce::Colours::white.withAlpha (0.05f * u));
        g.drawFittedText (item.text, area.translated (0, 1), juce::Justification::centred, 3, 0.9f);
        g.setColour (colour.withAlpha (u));
        g.drawFittedText (item.text, area, juce::Justification::centred, 3, 0.9f);

        if (item.kind == Item::rule)
        {
            // Each rule is 56 units long and sits 18 units clear of the measured heading text on
            // its side: the left one spans cx - tw/2 - 74 to cx - tw/2 - 18.
            const float tw = textWidth (item.font, item.text);
            const float cy = top + item.area.getHeight() / 2.0f;
            g.setColour (dimColour.withAlpha (0.6f * u));
            g.fillRect (juce::Rectangle<float> (cx - tw / 2.0f - 74.0f, cy, 56.0f, 1.0f));
            g.fillRect (juce::Rectangle<float> (cx + tw / 2.0f + 18.0f, cy, 56.0f, 1.0f));
        }
    }

    g.setFont (kesta::uiFont (10.0f));
    // The caption fades in from time 1.5 s and reaches its full 0.8 alpha at 2.3 s.
    g.setColour (dimColour.withAlpha (juce::jlimit (0.0f, 0.8f, time - 1.5f)));
    g.drawText (captionText(), juce::Rectangle<int> (0, getHeight() - 24, getWidth(), 16), juce::Justification::centred,
                true);
}

//==============================================================================
void Page::mouseMove (const juce::MouseEvent& e)
{
    // Picks the last listed item under the pointer, compared in scrolled coordinates, and repaints
    // only when the hovered index changes.
    int found = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == Item::listed && items[i].area.translated (0.0f, -scroll).contains (e.position))
            found = (int) i;

    if (found != hovered)
    {
        hovered = found;
        repaint();
    }
}

void Page::mouseExit (const juce::MouseEvent&)
{
    if (hovered >= 0)
    {
        hovered = -1;
        repaint();
    }
}

// Any button release anywhere closes the page, including one on a name.
void Page::mouseUp (const juce::MouseEvent&)
{
    close();
}

void Page::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A positive deltaY moves towards the top of the list, and scrollTo clamps the result to
    // 0..maxScroll.
    scrollTo (scroll - 160.0f * wheel.deltaY);
    repaint();
}

bool Page::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Keys held with Shift, Ctrl or Alt are not consumed, so those shortcuts stay free for other
    // components.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey || code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
    {
        close();
        return true;
    }

    // The arrow keys move 120 units and the page keys 500, clamped by scrollTo; any other key is
    // not consumed.
    float step = 0.0f;
    if (code == juce::KeyPress::downKey)
        step = 120.0f;
    else if (code == juce::KeyPress::upKey)
        step = -120.0f;
    else if (code == juce::KeyPress::pageDownKey)
        step = 500.0f;
    else if (code == juce::KeyPress::pageUpKey)
        step = -500.0f;
    else
        return false;

    scrollTo (scroll + step);
    repaint();
    return true;
}
} // namespace veyra::thanks
