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
