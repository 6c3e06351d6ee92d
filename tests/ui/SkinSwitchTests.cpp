// A skin looks the same however it was reached: an editor opened in it, an
// editor opened in it by a process that showed the other skin before (its
// pages are built before the stored skin is read), and an editor switched to
// it through the view menu paint the same pictures, on every page, and their
// title opens the thanks page over the words it shows.
#include "EditorFixture.h"
#include "XScreen.h"

using namespace editortest;
using veyra::kesta::currentSkin;

namespace
{
constexpr int thanksView = 5;

// The editor opened with `stored` in its settings, in a process whose skin
// was `before` until then.
VeyraKestaEditor& openIn (EditorTest& test, int before, int stored)
{
    storeSettings ("skin", stored);
    currentSkin = before;
    return test.openEditor();
}

// Every view of the editor: the five pages and the thanks page, with a
// tooltip shown.
std::vector<juce::Image> paintViews (VeyraKestaEditor& e)
{
    e.tooltipWindow.displayTip (e.localPointToGlobal (juce::Point<int> (500, 250)), "RESET");

    std::vector<juce::Image> views;
    for (int view = 0; view <= thanksView; ++view)
    {
        e.selectPage (juce::jmin (view, 4));
        if (view == thanksView)
        {
            e.thanksPage.showOver (e.content);
            e.thanksPage.stopTimer();
            e.thanksPage.time = 12.0f;
        }
        views.push_back (e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f));
    }
    e.thanksPage.setVisible (false);
    e.tooltipWindow.hideTip();
    return views;
}

// Where the header draws the word "KESTA" in the current skin, and a point
// just right of the whole title, in content units.
juce::Point<float> middleOfKesta()
{
    const auto font = veyra::kesta::getTitleFont (26.0f);
    const float first = (float) (int) font.getStringWidthFloat ("VEYRA ");
    return { 24.0f + first + font.getStringWidthFloat ("KESTA") / 2.0f, 28.0f };
}

juce::Point<float> rightOfTheTitle()
{
    return { 24.0f + veyra::kesta::getTitleFont (26.0f).getStringWidthFloat ("VEYRA KESTA") + 12.0f, 28.0f };
}
} // namespace

using SkinSwitch = EditorTest;

TEST_F (SkinSwitch, EveryViewPaintsTheSameOpenedInASkinOrSwitchedToIt)
{
    const char* names[] = { "PAD", "SYNTH", "MOD", "FX", "ORBIT", "THANKS" };

    for (const int skin : { 0, 1 })
    {
        const int other = 1 - skin;
        SCOPED_TRACE (skin == 0 ? "VEYRA" : "SPACE");

        // The reference: every part of the editor built in the skin.
        auto& opened = openIn (*this, skin, skin);
        const auto title = opened.nameSpot.getBounds();
        const auto reference = paintViews (opened);

        auto& reopened = openIn (*this, other, skin);
        ASSERT_EQ (currentSkin, skin);
        EXPECT_EQ (reopened.nameSpot.getBounds(), title);
        const auto reopenedViews = paintViews (reopened);

        // Switched after every view was painted in the other skin, so the
        // displays' still images and the sky were kept in it.
        auto& switched = openIn (*this, other, other);
        paintViews (switched);
        switched.viewMenuResult (skin == 1 ? 1 : 2);
        ASSERT_EQ (currentSkin, skin);
        EXPECT_EQ (switched.nameSpot.getBounds(), title);
        const auto switchedViews = paintViews (switched);

        for (size_t view = 0; view < reference.size(); ++view)
        {
            SCOPED_TRACE (names[view]);
            EXPECT_EQ (differingPixels (reopenedViews[view], reference[view]), 0);
            EXPECT_EQ (differingPixels (switchedViews[view], reference[view]), 0);
        }
    }
}

//==============================================================================
// In a real window, switched through the view menu as a user does.
struct WindowSkinSwitch : public WindowTest
{
    VeyraKestaEditor& openWindowIn (int skin, int page)
    {
        storeSettings ("skin", skin);
        parkPointer();
        auto& e = openWindow();
        e.selectPage (page);
        restThePointer (e);
        return e;
    }

    // The pointer on a spot with no control or tooltip, on every page.
    void restThePointer (VeyraKestaEditor& e)
    {
        move (e.content, { 900.0f, 500.0f });
        pump (300);
    }

    void switchThroughTheMenu (VeyraKestaEditor& e, int skin)
    {
        openMenuAndClickItem ([&] { click (e.skinKey); }, skin == 1 ? 1 : 2);
        ASSERT_EQ (currentSkin, skin);
    }
};

TEST_F (WindowSkinSwitch, ScreenAfterASwitchEqualsAWindowOpenedInThatSkin)
{
    struct Case
    {
        int page, from, to;
    };
    for (const auto& c : { Case { 0, 0, 1 }, Case { 4, 1, 0 } })
    {
        SCOPED_TRACE (c.page);
        auto& e = openWindowIn (c.from, c.page);
        switchThroughTheMenu (e, c.to);
        restThePointer (e);
        juce::Image switched, opened;
        ASSERT_TRUE (readSettledScreen (peer(), switched));

        openWindowIn (c.to, c.page);
        ASSERT_TRUE (readSettledScreen (peer(), opened));
        keepSnapshot (switched, "window-switched-" + juce::String (c.page));
        keepSnapshot (opened, "window-opened-" + juce::String (c.page));

        // Parts painted again on their own (the place the menu covered, the
        // pointer's hover) may round a few anti-aliased edge pixels one or two
        // levels apart: at most one pixel in 10000 differs.
        EXPECT_LE (differingPixels (switched, opened), opened.getWidth() * opened.getHeight() / 10000);
    }
}

TEST_F (WindowSkinSwitch, TheTitleOpensTheThanksPageOverTheWordsOfEitherSkin)
{
    auto& e = openWindowIn (0, 0);
    for (const int skin : { 1, 0 })
    {
        SCOPED_TRACE (skin);
        switchThroughTheMenu (e, skin);

        click (e.content, middleOfKesta());
        pump (100);
        EXPECT_TRUE (e.thanksPage.isVisible());
        key (juce::KeyPress (juce::KeyPress::escapeKey));
        pump (100);
        ASSERT_FALSE (e.thanksPage.isVisible());

        eventTime += 1000; // no double-click
        click (e.content, rightOfTheTitle());
        pump (100);
        EXPECT_FALSE (e.thanksPage.isVisible());
        eventTime += 1000;
    }
}

TEST_F (WindowSkinSwitch, ClosingTheViewMenuLeavesTheScreenAsItWas)
{
    auto& e = openWindowIn (0, 0);

    juce::Image before;
    ASSERT_TRUE (readSettledScreen (peer(), before));

    // JUCE closes a menu by itself when the process seems to lose the X focus
    // for a moment: it is opened again then.
    juce::Rectangle<int> menuArea;
    std::string missed;
    for (int attempt = 0; attempt < 3 && menuArea.isEmpty(); ++attempt)
    {
        ASSERT_TRUE (waitUntilActive());
        click (e.skinKey);
        eventTime += 1000;
        if (auto shown = waitFor ("the view menu to show", [] { return shownMenu() != nullptr; }); ! shown)
        {
            missed = shown.message();
            continue;
        }
        const auto area = peer().getComponent().getLocalArea (nullptr, shownMenu()->getScreenBounds());
        pump (300);
        if (auto* still = shownMenu())
        {
            menuArea = area;
            still->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        }
        else
            missed = "the view menu closed by itself before ESC";
    }
    ASSERT_FALSE (menuArea.isEmpty()) << "three tries; the last: " << missed;
    ASSERT_TRUE (menuArea.intersects (e.padPage.getBounds()));
    ASSERT_TRUE (waitFor ("the view menu to close on ESC", [] { return shownMenu() == nullptr; }));
    restThePointer (e);

    // The menu's window is taken off the screen, and the editor paints the
    // place it covered again once the X server says it is uncovered: on a
    // busy machine that may take a while.
    int differing = -1;
    juce::Image after;
    const auto same = waitFor ("the screen as it was before the menu opened", [&]
    {
        after = screenPixels (peer());
        differing = after.isValid() && after.getBounds() == before.getBounds() ? columnsThatDiffer (before, after) : -1;
        return differing == 0;
    }, lateStateLimit, 100);
    EXPECT_TRUE (same) << differing << " columns differ (-1: no window of the same size on the screen)";
    if (! same)
    {
        keepSnapshot (before, "menu-closed-before");
        keepSnapshot (after, "menu-closed-after");

        // Which part never came: the repaint of the uncovered place, or any
        // paint of the window at all. A whole repaint asked for now tells.
        peer().getComponent().repaint();
        const bool painted = waitFor ("a whole repaint", [&]
        {
            const auto now = screenPixels (peer());
            return now.isValid() && now.getBounds() == before.getBounds() && columnsThatDiffer (before, now) == 0;
        }, 3000, 100);
        ADD_FAILURE() << (painted ? "the window paints, but the place the menu uncovered was never painted again"
                                  : "the window paints nothing any more: a whole repaint asked for did not reach the screen either");
    }
}
