// The XY pad and the orrery keep their still parts (what lies under them,
// panel, rings) as images at the screen's pixel size. After a skin switch or
// a new size they must look exactly as in an editor opened that way.
#include "EditorFixture.h"

using namespace editortest;

namespace
{
struct Page
{
    const char* name;
    int index;
    juce::Component& (*display) (VeyraKestaEditor&);
    const veyra::kesta::ui::StillLayer& (*layer) (VeyraKestaEditor&);
};

const Page pages[] = {
    { "PAD", 0, [] (VeyraKestaEditor& e) -> juce::Component& { return e.padPage.xyPad; },
      [] (VeyraKestaEditor& e) -> const veyra::kesta::ui::StillLayer& { return e.padPage.xyPad.background; } },
    { "ORBIT", 4, [] (VeyraKestaEditor& e) -> juce::Component& { return e.orbitPage.orrery; },
      [] (VeyraKestaEditor& e) -> const veyra::kesta::ui::StillLayer& { return e.orbitPage.orrery.base; } },
};
} // namespace

using StillLayers = EditorTest;

TEST_F (StillLayers, ASkinSwitchOrANewSizeShowsTheNewLook)
{
    for (const auto& page : pages)
    {
        SCOPED_TRACE (page.name);

        // The display as an editor opened in a skin and at a width paints it.
        const auto freshPicture = [&] (int skin, int width)
        {
            veyra::kesta::currentSkin = skin;
            auto& e = openEditor();
            e.selectPage (page.index);
            e.setSize (width, width * 640 / 1000);
            auto& display = page.display (e);
            return e.createComponentSnapshot (e.getLocalArea (&display, display.getLocalBounds()), true, 1.0f);
        };

        auto& e = openEditor();
        e.setSkin (1);
        e.selectPage (page.index);
        e.setSize (1750, 1120);
        auto& display = page.display (e);
        const auto picture = [&]
        {
            return e.createComponentSnapshot (e.getLocalArea (&display, display.getLocalBounds()), true, 1.0f);
        };
        picture();
        ASSERT_TRUE (page.layer (e).holdsImage()); // the still part is kept at 175 %

        e.setSkin (0);
        const auto switched = picture();
        e.setSize (1000, 640);
        const auto resized = picture();
        EXPECT_TRUE (page.layer (e).holdsImage());

        EXPECT_EQ (differingPixels (switched, freshPicture (0, 1750)), 0);
        EXPECT_EQ (differingPixels (resized, freshPicture (0, 1000)), 0);
    }
}
