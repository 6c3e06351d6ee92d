// Pictures of the editor to look at, not a check: every page in both skins at
// 70, 100 and 175 %. Run with
//   VEYRA_SNAPSHOT_DIR=/tmp/shots veyra_ui_tests --gtest_also_run_disabled_tests --gtest_filter='Snapshots.*'
#include "EditorFixture.h"

using namespace editortest;

using Snapshots = EditorTest;

TEST_F (Snapshots, DISABLED_EveryPageInBothSkins)
{
    auto& e = openEditor();
    const char* pages[] = { "pad", "synth", "mod", "fx", "orbit" };
    for (const int skin : { 1, 0 })
    {
        e.setSkin (skin);
        for (int page = 0; page < 5; ++page)
        {
            e.selectPage (page);
            for (const int width : { 700, 1000, 1750 })
            {
                e.setSize (width, width * 640 / 1000);
                pump (30);
                keepSnapshot (paintEditor(), juce::String (pages[page]) + "-" + (skin == 0 ? "veyra" : "space") + "-"
                                                 + juce::String (width / 10));
            }
        }
    }
}

// The thanks page over the editor: fading in, fully in, scrolled to its end
// with a name under the mouse, in both skins and at three sizes.
TEST_F (Snapshots, DISABLED_ThanksPageInBothSkins)
{
    auto& e = openEditor();
    auto& page = e.thanksPage;
    for (const int skin : { 1, 0 })
    {
        e.setSkin (skin);
        const juce::String name = juce::String ("thanks-") + (skin == 0 ? "veyra" : "space") + "-";
        for (const int width : { 700, 1000, 1750 })
        {
            e.setSize (width, width * 640 / 1000);
            page.showOver (e.content);
            page.stopTimer();
            page.time = 0.9f;
            keepSnapshot (paintEditor(), name + "fading-" + juce::String (width / 10));
            page.time = 12.0f;
            keepSnapshot (paintEditor(), name + juce::String (width / 10));
        }

        page.scroll = page.maxScroll();
        for (size_t i = 0; i < page.items.size(); ++i)
            if (page.items[i].kind == veyra::thanks::Item::listed)
                page.hovered = (int) i;
        keepSnapshot (paintEditor(), name + "end-hover");
        page.hovered = -1;
        page.setVisible (false);
    }
}
