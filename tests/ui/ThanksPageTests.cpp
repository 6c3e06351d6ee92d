// The thanks page: its list, layout, scrolling, fade-in, light and hover,
// headless; opening from the title and closing by click and keys in a real
// window.
#include "EditorFixture.h"
#include "XScreen.h"

#include <map>

using namespace editortest;
using veyra::thanks::Entry;
using veyra::thanks::Item;
using veyra::thanks::Page;

namespace
{
std::vector<const Item*> itemsOfKind (const Page& page, int kind)
{
    std::vector<const Item*> found;
    for (const auto& item : page.items)
        if (item.kind == kind)
            found.push_back (&item);
    return found;
}

int indexOf (const Page& page, const juce::String& text)
{
    for (size_t i = 0; i < page.items.size(); ++i)
        if (page.items[i].text == text)
            return (int) i;
    return -1;
}

float nameSizeOf (const Page& page)
{
    return itemsOfKind (page, Item::listed).front()->font.getHeight();
}

// The background with the light at its brightest stays below this; text
// that has faded in is well above it.
constexpr float unlit = 0.2f;

float brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    float best = 0.0f;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, image.getPixelAt (x, y).getBrightness());
    return best;
}

juce::MouseEvent mouseAt (Page& page, juce::Point<float> position)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &page, &page,
             juce::Time(), position, juce::Time(), 0, false };
}

void turnWheel (Page& page, float deltaY)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = deltaY;
    page.mouseWheelMove (mouseAt (page, {}), wheel);
}

juce::Image paintPage (Page& page, float time)
{
    page.time = time;
    return page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f);
}
} // namespace

TEST (ThanksList, HasTheFeaturedEntryFourHeadedGroupsAndTheClosingEntry)
{
    const auto& list = veyra::thanks::thanksList();
    ASSERT_EQ (list.size(), 80u);
    EXPECT_EQ (list.front().kind, Entry::featured);
    EXPECT_GE (list.front().second.length(), 91);
    EXPECT_EQ (list.back().kind, Entry::closing);
    EXPECT_TRUE (list.back().second.isNotEmpty());

    std::vector<std::pair<juce::String, int>> groups;
    juce::StringArray names;
    for (size_t i = 1; i + 1 < list.size(); ++i)
    {
        if (list[i].kind == Entry::heading)
            groups.push_back ({ list[i].text, 0 });
        else
        {
            ASSERT_EQ (list[i].kind, Entry::name);
            ASSERT_FALSE (groups.empty());
            ++groups.back().second;
            names.addIfNotAlreadyThere (list[i].text);
        }
    }
    const std::vector<std::pair<juce::String, int>> expected {
        { "FAMILY", 32 }, { "FRIENDS", 20 }, { "COMMUNITY", 3 }, { "INSPIRATION", 19 }
    };
    EXPECT_EQ (groups, expected);
    EXPECT_EQ (names.size(), 74);
}

//==============================================================================
using ThanksPage = EditorTest;

// The page as the editor shows it: over the 1000 x 640 content.
TEST_F (ThanksPage, LaysOutTheLinesRowsAndHeadingsOverTheContent)
{
    auto& e = openEditor();
    e.nameSpot.onClick();
    auto& page = e.thanksPage;

    ASSERT_EQ (page.getParentComponent(), &e.content);
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (0, 0, 1000, 640));
    EXPECT_EQ (page.getTimerInterval(), 33);

    const float s = nameSizeOf (page);
    const float t = s / 17.0f;
    const float available = 640.0f - 30.0f;
    const float shift = juce::jmax (0.0f, available - page.contentHeight) / 2.0f;
    EXPECT_TRUE (s == 11.0f || page.contentHeight <= available);
    EXPECT_EQ (page.captionText(), page.contentHeight > available ? "SCROLL = MOVE   CLICK OR ESC = CLOSE"
                                                                  : "CLICK OR ESC = CLOSE");

    // Orders run 0, 1, 2, ... in list order.
    for (size_t i = 0; i < page.items.size(); ++i)
        EXPECT_EQ (page.items[i].order, (float) i);

    // The lines above the names, each on the previous one's bottom.
    const auto& items = page.items;
    ASSERT_GE (items.size(), 4u);
    EXPECT_EQ (items[0].text, "THANK YOU");
    EXPECT_EQ (items[0].kind, Item::rule);
    EXPECT_EQ (items[0].area, juce::Rectangle<float> (40.0f, 34.0f * t + shift, 920.0f, 18.0f));
    EXPECT_EQ (items[1].text, "VEYRA KESTA exists because of these people.");
    EXPECT_EQ (items[1].kind, Item::note);
    EXPECT_FLOAT_EQ (items[1].area.getY(), items[0].area.getBottom());
    EXPECT_EQ (items[2].text, "ILSE MARWOOD");
    EXPECT_EQ (items[2].kind, Item::large);
    EXPECT_FLOAT_EQ (items[2].font.getHeight(), 2.1f * s);
    EXPECT_FLOAT_EQ (items[2].area.getHeight(), 2.6f * s);
    EXPECT_FLOAT_EQ (items[2].area.getY(), items[1].area.getBottom() + 22.0f * t);
    const auto& list = veyra::thanks::thanksList();
    EXPECT_EQ (items[3].text, list.front().second);
    EXPECT_EQ (items[3].kind, Item::note);
    EXPECT_EQ (items[3].area, juce::Rectangle<float> (200.0f, items[2].area.getBottom(), 600.0f, 38.0f));

    // The listed names: every name of the table, in upper case and in order.
    const auto listed = itemsOfKind (page, Item::listed);
    ASSERT_EQ (listed.size(), 74u);
    size_t n = 0;
    for (const auto& entry : list)
        if (entry.kind == Entry::name)
        {
            EXPECT_EQ (listed[n++]->text, entry.text.toUpperCase());
        }

    // Each heading sits 18 t below what came before it, its first row 8 t below it.
    const juce::StringArray headings { "FAMILY", "FRIENDS", "COMMUNITY", "INSPIRATION" };
    for (const auto& heading : headings)
    {
        const int i = indexOf (page, heading);
        ASSERT_GT (i, 0) << heading;
        EXPECT_EQ (items[(size_t) i].kind, Item::rule);
        EXPECT_EQ (items[(size_t) i].area.getHeight(), 20.0f);
        EXPECT_NEAR (items[(size_t) i].area.getY(), items[(size_t) i - 1].area.getBottom() + 18.0f * t, 1e-3f);
        EXPECT_NEAR (items[(size_t) i + 1].area.getY(), items[(size_t) i].area.getBottom() + 8.0f * t, 1e-3f);
    }

    // The closing entry ends the page, 24 t above the content's end.
    const auto& closing = items[items.size() - 2];
    const auto& closingNote = items.back();
    EXPECT_EQ (closing.text, "THANK YOU FOR PLAYING");
    EXPECT_EQ (closing.kind, Item::large);
    EXPECT_NEAR (closing.area.getY(), listed.back()->area.getBottom() + 34.0f * t, 1e-3f);
    EXPECT_FLOAT_EQ (closing.area.getHeight(), 1.9f * s);
    EXPECT_EQ (closingNote.kind, Item::note);
    EXPECT_EQ (closingNote.area.getWidth(), 600.0f);
    EXPECT_NEAR (page.contentHeight, closingNote.area.getBottom() - shift + 24.0f * t, 1e-3f);

    // Rows: centred on the page, names 30 t apart, each row as full as the
    // column allows (the next row's first name would not have fitted).
    const float gap = 30.0f * t;
    std::map<float, std::vector<const Item*>> rows;
    for (auto* item : listed)
    {
        rows[item->area.getY()].push_back (item);
        EXPECT_FLOAT_EQ (item->area.getHeight(), 1.75f * s);
        EXPECT_NEAR (item->area.getWidth() - 4.0f, item->font.getStringWidthFloat (item->text), 1e-3f);
    }
    EXPECT_GT (rows.size(), 4u);
    const Item* previousLast = nullptr;
    float previousWidth = 0.0f;
    for (const auto& [y, row] : rows)
    {
        const float left = row.front()->area.getX() + 2.0f;
        const float right = row.back()->area.getRight() - 2.0f;
        EXPECT_NEAR ((left + right) / 2.0f, 500.0f, 1e-3f);
        EXPECT_LE (right - left, 920.0f + 1e-3f);
        for (size_t k = 1; k < row.size(); ++k)
            EXPECT_NEAR (row[k]->area.getX() - row[k - 1]->area.getRight(), gap - 4.0f, 1e-3f);

        // Rows of one group follow each other directly in the items.
        if (previousLast != nullptr && indexOf (page, row.front()->text) - 1 == indexOf (page, previousLast->text))
        {
            EXPECT_GT (previousWidth + gap + row.front()->area.getWidth() - 4.0f, 920.0f) << row.front()->text;
        }

        previousLast = row.back();
        previousWidth = right - left;
    }
}

// The name size is the largest from 17 down that fits, else 11; what fits is
// centred and does not scroll, what does not scroll to its end.
TEST_F (ThanksPage, ChoosesTheLargestNameSizeThatFitsAndScrollsOnlyWhatDoesNot)
{
    openEditor();
    Page page ("VEYRA KESTA");
    page.setSize (1000, 4000);
    ASSERT_EQ (nameSizeOf (page), 17.0f);
    const float full = page.contentHeight;
    const int exact = (int) std::ceil (full) + 30;

    struct Case
    {
        int height;
        float nameSize;   // 0: whichever fits
        bool fits;
    };
    for (const auto& c : { Case { 4000, 17.0f, true }, Case { exact, 17.0f, true }, Case { exact - 2, 16.5f, true },
                           Case { 640, 0.0f, true }, Case { 300, 11.0f, false } })
    {
        SCOPED_TRACE (c.height);
        page.setSize (1000, c.height);
        const float s = nameSizeOf (page);
        const float available = (float) c.height - 30.0f;
        if (c.nameSize > 0.0f)
        {
            EXPECT_EQ (s, c.nameSize);
        }

        if (c.fits)
        {
            ASSERT_LE (page.contentHeight, available);
            EXPECT_NEAR (page.items.front().area.getY(),
                         34.0f * s / 17.0f + (available - page.contentHeight) / 2.0f, 1e-3f);
            EXPECT_EQ (page.captionText(), "CLICK OR ESC = CLOSE");
            EXPECT_EQ (page.maxScroll(), 0.0f);
        }
        else
        {
            EXPECT_GT (page.contentHeight, available);
            EXPECT_EQ (page.items.front().area.getY(), 34.0f * s / 17.0f);
            EXPECT_EQ (page.captionText(), "SCROLL = MOVE   CLICK OR ESC = CLOSE");
            EXPECT_FLOAT_EQ (page.maxScroll(), page.contentHeight - available);
        }

        // Keys and wheel step the scroll and stop at both ends.
        const float end = page.maxScroll();
        page.scroll = 0.0f;
        EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
        EXPECT_FLOAT_EQ (page.scroll, juce::jmin (120.0f, end));
        EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey)));
        EXPECT_FLOAT_EQ (page.scroll, juce::jmin (620.0f, end));
        for (int i = 0; i < 10; ++i)
            page.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey));
        EXPECT_FLOAT_EQ (page.scroll, end);
        EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
        EXPECT_FLOAT_EQ (page.scroll, juce::jmax (0.0f, end - 120.0f));
        turnWheel (page, 1.0f);
        EXPECT_FLOAT_EQ (page.scroll, juce::jmax (0.0f, end - 280.0f));
        EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::pageUpKey)));
        EXPECT_EQ (page.scroll, 0.0f);
        turnWheel (page, -0.5f);
        EXPECT_FLOAT_EQ (page.scroll, juce::jmin (80.0f, end));
    }

    // A page growing from scrolled to the end keeps the scroll within the new limit.
    page.scroll = page.maxScroll();
    page.setSize (1000, 640);
    EXPECT_FLOAT_EQ (page.scroll, page.maxScroll());
    page.setSize (1000, 4000);
    EXPECT_EQ (page.scroll, 0.0f);
}

// Small lists show what the real one cannot: a name wider than the column and
// the dedication's height by its length in characters.
TEST (ThanksLayout, WideNamesStandAloneAndLongDedicationsTakeTwoLines)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const std::vector<Entry> names { { Entry::heading, "FRIENDS", {} }, { Entry::name, "Ada Quill", {} },
                                     { Entry::name, "Bo Renn", {} }, { Entry::name, "Cyrus Delacroix-Whitfield", {} } };
    // A page 100 wide has a column of 20: every name is wider, so each gets a row.
    const auto narrow = veyra::thanks::layOut (names, "X", 100.0f, 400.0f);
    std::vector<const Item*> listed;
    for (const auto& item : narrow.items)
        if (item.kind == Item::listed)
            listed.push_back (&item);
    ASSERT_EQ (listed.size(), 3u);
    for (size_t i = 0; i < listed.size(); ++i)
    {
        EXPECT_GT (listed[i]->area.getWidth() - 4.0f, 20.0f);
        EXPECT_NEAR (listed[i]->area.getCentreX(), 50.0f, 1e-3f);
        if (i > 0)
        {
            EXPECT_FLOAT_EQ (listed[i]->area.getY(), listed[i - 1]->area.getBottom());
        }
    }
    // A page wide enough puts all three in one row.
    const auto wide = veyra::thanks::layOut (names, "X", 1000.0f, 400.0f);
    EXPECT_EQ (wide.items[3].area.getY(), wide.items[5].area.getY());

    struct Case
    {
        juce::String dedication;
        float height;
    };
    const juce::String twoByte = juce::String::fromUTF8 ("\xc3\xa9");   // one character, two bytes
    const Case cases[] { { juce::String::repeatedString ("a", 90), 20.0f },
                         { juce::String::repeatedString ("a", 91), 38.0f },
                         { juce::String::repeatedString (twoByte, 90), 20.0f },
                         { juce::String::repeatedString (twoByte, 91), 38.0f } };
    for (const auto& c : cases)
    {
        const auto layout = veyra::thanks::layOut ({ { Entry::featured, "Ada Quill", c.dedication } }, "X", 1000.0f,
                                                   400.0f);
        ASSERT_EQ (layout.items.size(), 4u);
        EXPECT_EQ (layout.items[3].text, c.dedication);
        EXPECT_EQ (layout.items[3].area.getHeight(), c.height) << c.dedication.length();
    }
}

TEST_F (ThanksPage, TimerSlowsAfterThreeSecondsAndReopeningStartsOver)
{
    auto& e = openEditor();
    auto& page = e.thanksPage;
    page.showOver (e.content);

    for (int tick = 1; tick <= 91; ++tick)
    {
        EXPECT_EQ (page.getTimerInterval(), 33) << tick;
        page.timerCallback();
    }
    EXPECT_NEAR (page.time, 91 * 0.033f, 1e-4f);
    EXPECT_EQ (page.getTimerInterval(), 66);
    page.timerCallback();
    EXPECT_NEAR (page.time, 91 * 0.033f + 0.066f, 1e-4f);

    ASSERT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (page.isVisible());
    EXPECT_FALSE (page.isTimerRunning());
    EXPECT_EQ (page.getParentComponent(), &e.content);

    page.showOver (e.content);
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (page.time, 0.0f);
    EXPECT_EQ (page.getTimerInterval(), 33);
}

TEST_F (ThanksPage, ClosingKeysCountOnlyWithoutShiftCtrlOrAlt)
{
    auto& e = openEditor();
    auto& page = e.thanksPage;
    const juce::ModifierKeys held[] { {}, juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                      juce::ModifierKeys::altModifier };
    for (const int code : { (int) juce::KeyPress::escapeKey, (int) juce::KeyPress::returnKey,
                            (int) juce::KeyPress::spaceKey, (int) juce::KeyPress::downKey })
        for (const auto& mods : held)
        {
            page.showOver (e.content);
            const bool used = page.keyPressed (juce::KeyPress (code, mods, 0));
            const bool closes = code != juce::KeyPress::downKey;
            EXPECT_EQ (used, mods.getRawFlags() == 0) << code << " " << mods.getRawFlags();
            EXPECT_EQ (page.isVisible(), ! (used && closes)) << code << " " << mods.getRawFlags();
        }

    page.showOver (e.content);
    EXPECT_FALSE (page.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (page.keyPressed (juce::KeyPress (juce::KeyPress::F1Key)));
    EXPECT_TRUE (page.isVisible());
}

//==============================================================================
// Painting: the page keeps its own colours in both skins.
TEST_F (ThanksPage, LinesFadeInInOrderOverTheSameBackgroundInBothSkins)
{
    auto& e = openEditor();
    auto& page = e.thanksPage;
    page.showOver (e.content);
    const int first = 0;
    const int last = (int) page.items.size() - 1;
    ASSERT_EQ (page.maxScroll(), 0.0f);
    const auto areaOf = [&] (int i) { return page.items[(size_t) i].area.toNearestInt(); };

    // At opening nothing but the background; the first line comes at 0.25 s.
    const auto dark = paintPage (page, 0.0f);
    EXPECT_LT (brightestIn (dark, areaOf (first)), unlit);
    EXPECT_LT (brightestIn (paintPage (page, 0.25f), areaOf (first)), unlit);
    EXPECT_GT (brightestIn (paintPage (page, 0.6f), areaOf (first)), unlit);

    // Background: the vertical gradient, the three shaded columns.
    EXPECT_EQ (dark.getPixelAt (2, 639).getRed(), 0x0c);
    EXPECT_LT (dark.getPixelAt (250, 600).getBrightness(), dark.getPixelAt (248, 600).getBrightness());
    EXPECT_GT (dark.getPixelAt (251, 600).getBrightness(), dark.getPixelAt (248, 600).getBrightness());
    EXPECT_GT (dark.getPixelAt (2, 2).getRed(), dark.getPixelAt (2, 600).getRed());

    // Each line starts 18 ms after the one before: the last (line n) is still
    // dark at 0.25 + 0.018 n s and fully in 0.6 s later.
    const float lastStart = 0.25f + 0.018f * (float) last;
    EXPECT_LT (brightestIn (paintPage (page, lastStart), areaOf (last)), unlit);
    EXPECT_GT (brightestIn (paintPage (page, lastStart + 0.6f), areaOf (last)), 0.4f);

    // Everything drawn the same in both skins, caption included.
    veyra::kesta::currentSkin = 1;
    const auto space = paintPage (page, 5.0f);
    veyra::kesta::currentSkin = 0;
    const auto veyraSkin = paintPage (page, 5.0f);
    bool same = true;
    for (int y = 0; y < 640 && same; ++y)
        for (int x = 0; x < 1000 && same; ++x)
            same = space.getPixelAt (x, y) == veyraSkin.getPixelAt (x, y);
    EXPECT_TRUE (same);
    EXPECT_GT (brightestIn (space, { 0, 616, 1000, 16 }), unlit);
    EXPECT_LT (brightestIn (paintPage (page, 1.5f), { 0, 616, 1000, 16 }), unlit);
}

TEST_F (ThanksPage, HeadingsHaveRulesAndTheLightWandersAcross)
{
    auto& e = openEditor();
    auto& page = e.thanksPage;
    page.showOver (e.content);
    const auto image = paintPage (page, 5.0f);

    const auto& heading = page.items[(size_t) indexOf (page, "FAMILY")];
    const float tw = heading.font.getStringWidthFloat (heading.text);
    const float cx = heading.area.getCentreX();
    const int cy = (int) (heading.area.getCentreY());
    const float beyond = brightestIn (image, { (int) (cx + tw / 2.0f + 18.0f + 62.0f), cy - 1, 1, 3 });
    for (const float x : { cx - tw / 2.0f - 74.0f + 28.0f, cx + tw / 2.0f + 18.0f + 28.0f })
        EXPECT_GT (brightestIn (image, { (int) x, cy - 1, 1, 3 }), beyond + 0.04f) << x;

    // The light is centred at 0.35 H and moves with sin (0.07 time): near
    // the right edge at about 22.4 s, near the left edge at about 67.3 s.
    const float quarter = juce::MathConstants<float>::halfPi / 0.07f;
    const auto atRight = paintPage (page, quarter);
    const auto atLeft = paintPage (page, 3.0f * quarter);
    EXPECT_GT (atRight.getPixelAt (990, 224).getRed(), atLeft.getPixelAt (990, 224).getRed() + 8);
    EXPECT_GT (atLeft.getPixelAt (10, 224).getRed(), atRight.getPixelAt (10, 224).getRed() + 8);
}

TEST_F (ThanksPage, OnlyListedNamesBrightenUnderTheMouse)
{
    auto& e = openEditor();
    auto& page = e.thanksPage;
    page.showOver (e.content);

    const auto at = [&] (const Item& item) { return mouseAt (page, item.area.getCentre().translated (0.0f, -page.scroll)); };

    const int name = indexOf (page, "MARTA LINDQVIST");
    const int heading = indexOf (page, "FAMILY");
    const int featured = indexOf (page, "ILSE MARWOOD");
    ASSERT_TRUE (name > 0 && heading > 0 && featured > 0);

    page.mouseMove (at (page.items[(size_t) name]));
    EXPECT_EQ (page.hovered, name);
    const auto lit = paintPage (page, 5.0f);
    for (const int i : { heading, featured, 1 })
    {
        page.mouseMove (at (page.items[(size_t) i]));
        EXPECT_EQ (page.hovered, -1) << page.items[(size_t) i].text;
    }
    const auto plain = paintPage (page, 5.0f);
    const auto nameArea = page.items[(size_t) name].area.toNearestInt();
    EXPECT_GT (brightestIn (lit, nameArea), brightestIn (plain, nameArea) + 0.05f);

    // Forcing the hover onto a heading brightens nothing.
    page.hovered = heading;
    const auto headingArea = page.items[(size_t) heading].area.toNearestInt();
    EXPECT_EQ (brightestIn (paintPage (page, 5.0f), headingArea), brightestIn (plain, headingArea));

    page.hovered = name;
    page.mouseExit (at (page.items[(size_t) name]));
    EXPECT_EQ (page.hovered, -1);
}

//==============================================================================
// Real events through the window's peer. Each key and wheel notch is sent once
// the state it needs has come (the window active, the page holding the
// keyboard focus or under the mouse): a busy machine may bring it late, and a
// state that never comes is named.
struct WindowThanksPage : public WindowTest
{
    juce::Point<float> titleCentre() { return editor->nameSpot.getLocalBounds().toFloat().getCentre(); }

    // The server's pointer is parked away from the window first: it sends no
    // crossing or motion of its own among the test's events.
    VeyraKestaEditor& openWindowInSkin (int skin)
    {
        parkPointer();
        auto& e = openWindow();
        e.setSkin (skin);
        return e;
    }

    // Opens the page as a user does: a click on the title, in the active
    // window (a user's click activates it first); the page then holds the
    // keyboard focus.
    Page& openPage()
    {
        auto& page = editor->thanksPage;
        EXPECT_TRUE (waitUntilActive());
        EXPECT_TRUE (mouseReaches (editor->nameSpot, titleCentre(), "the title"));
        click (editor->nameSpot, titleCentre());
        pump (30);
        if (page.isVisible())
        {
            EXPECT_TRUE (keysReach (page, "the thanks page"));
        }
        return page;
    }

    bool pressKey (Page& page, const juce::KeyPress& k)
    {
        EXPECT_TRUE (keysReach (page, "the thanks page")) << k.getTextDescription();
        return key (k);
    }

    void wheel (Page& page, juce::Point<float> local, float deltaY)
    {
        EXPECT_TRUE (mouseReaches (page, local, "the thanks page"));
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, inPeer (page, local), nextTime(), details);
    }
};

TEST_F (WindowThanksPage, TitleOpensThePageOnlyOnALeftClickReleasedOverIt)
{
    for (const int skin : { 1, 0 })
    {
        SCOPED_TRACE (skin);
        auto& e = openWindowInSkin (skin);
        auto& page = e.thanksPage;

        click (e.nameSpot, titleCentre(), juce::ModifierKeys::rightButtonModifier);
        pump (50);
        EXPECT_FALSE (page.isVisible());

        press (e.nameSpot, titleCentre());
        release (e.nameSpot, titleCentre() + juce::Point<float> (0.0f, 300.0f));
        pump (50);
        EXPECT_FALSE (page.isVisible());

        ASSERT_TRUE (openPage().isVisible());
        EXPECT_EQ (page.getParentComponent(), &e.content);
        EXPECT_EQ (page.getBounds(), e.content.getLocalBounds());
        EXPECT_TRUE (page.hasKeyboardFocus (false));
        EXPECT_TRUE (page.isTimerRunning());
        EXPECT_TRUE (waitFor ("the page's first tick", [&] { return page.time > 0.0f; }));
        EXPECT_EQ (e.content.getComponentAt (500, 20), &page);
    }
}

TEST_F (WindowThanksPage, ClosesOnAClickAnywhereAndOnEscReturnAndSpace)
{
    for (const int skin : { 1, 0 })
    {
        SCOPED_TRACE (skin);
        auto& e = openWindowInSkin (skin);
        auto& page = e.thanksPage;

        for (int way = 0; way < 5; ++way)
        {
            SCOPED_TRACE (way);
            ASSERT_TRUE (openPage().isVisible());

            // With a modifier held the closing keys do nothing.
            pressKey (page, juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0));
            pressKey (page, juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0));
            pressKey (page, juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0));
            pump (30);
            ASSERT_TRUE (page.isVisible());

            if (way == 0)
                click (page, { 500.0f, 320.0f });
            else if (way == 1)
                click (page, { 10.0f, 630.0f }, juce::ModifierKeys::rightButtonModifier);
            else
                EXPECT_TRUE (pressKey (page, juce::KeyPress (way == 2 ? juce::KeyPress::escapeKey
                                                             : way == 3 ? juce::KeyPress::returnKey
                                                                        : juce::KeyPress::spaceKey)));
            pump (30);
            EXPECT_FALSE (page.isVisible());
            EXPECT_FALSE (page.isTimerRunning());
        }
    }
}

TEST_F (WindowThanksPage, WheelKeysAndHoverFollowTheMouseAndKeyboard)
{
    const juce::KeyPress pageDown (juce::KeyPress::pageDownKey), up (juce::KeyPress::upKey), down (juce::KeyPress::downKey);

    for (const int skin : { 1, 0 })
    {
        SCOPED_TRACE (skin);
        openWindowInSkin (skin);
        auto& page = openPage();
        ASSERT_TRUE (page.isVisible());

        // Over the content the whole list fits: wheel and keys leave it at the top.
        ASSERT_EQ (page.maxScroll(), 0.0f);
        wheel (page, { 500.0f, 300.0f }, -1.0f);
        EXPECT_TRUE (pressKey (page, pageDown));
        EXPECT_EQ (page.scroll, 0.0f);

        // On a page too low for it, they move it between the top and the end.
        page.setSize (1000, 200);
        const float end = page.maxScroll();
        ASSERT_GT (end, 280.0f);
        wheel (page, { 500.0f, 100.0f }, -1.0f);
        EXPECT_FLOAT_EQ (page.scroll, 160.0f);
        EXPECT_TRUE (pressKey (page, pageDown));
        EXPECT_FLOAT_EQ (page.scroll, juce::jmin (660.0f, end));
        pressKey (page, pageDown);
        pressKey (page, pageDown);
        EXPECT_FLOAT_EQ (page.scroll, end);
        EXPECT_TRUE (pressKey (page, up));
        EXPECT_FLOAT_EQ (page.scroll, end - 120.0f);
        wheel (page, { 500.0f, 100.0f }, 10.0f);
        EXPECT_EQ (page.scroll, 0.0f);
        EXPECT_TRUE (pressKey (page, down));
        EXPECT_FLOAT_EQ (page.scroll, 120.0f);
        EXPECT_FALSE (pressKey (page, juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_FLOAT_EQ (page.scroll, 120.0f);

        // The name under the mouse, with the page scrolled.
        const int name = indexOf (page, "TOBIAS KELLER");
        ASSERT_GE (name, 0);
        const auto centre = page.items[(size_t) name].area.getCentre().translated (0.0f, -page.scroll);
        ASSERT_TRUE (mouseReaches (page, centre, "the thanks page"));
        EXPECT_EQ (page.hovered, name);
        move (page, page.items[(size_t) indexOf (page, "FAMILY")].area.getCentre().translated (0.0f, -page.scroll));
        EXPECT_EQ (page.hovered, -1);
        move (page, centre);
        EXPECT_EQ (page.hovered, name);
        mouseEvent (page, { -100.0f, -100.0f }, {});
        EXPECT_EQ (page.hovered, -1);

        // Closing and opening again shows the top of the list and fades in anew.
        pressKey (page, juce::KeyPress (juce::KeyPress::escapeKey));
        pump (30);
        ASSERT_FALSE (page.isVisible());
        openPage();
        EXPECT_EQ (page.scroll, 0.0f);
        EXPECT_LT (page.time, 0.2f);
    }
}
