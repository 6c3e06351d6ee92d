// The on-screen keyboard's keys in the skin's colours.
#include "DisplayFixture.h"

#include "ui/controls/OnScreenKeyboard.h"

using namespace editortest;
using namespace displaytest;
using veyra::kesta::currentPalette;
using veyra::kesta::currentSkin;
using veyra::kesta::ui::Keyboard;

namespace
{
// As the PAD page lays it out: C1 to C6 over 952 units.
void layOut (Keyboard& keyboard)
{
    keyboard.setBounds (keyboardBounds().withZeroOrigin());
    keyboard.setAvailableRange (36, 96);
    keyboard.setKeyWidth (952.0f / 36.0f);
}

// The lower part of a white key, below the black keys and clear of its
// rounded corners, where its label sits.
juce::Rectangle<int> labelArea (Keyboard& keyboard, int note)
{
    const auto key = keyboard.getRectangleForKey (note).toNearestInt();
    return { key.getX() + 5, 82 - 18, key.getWidth() - 10, 16 };
}

int pixelsUnlike (const juce::Image& image, juce::Rectangle<int> area, juce::Colour fill)
{
    return countPixels (image, area, [&] (juce::Colour c) { return ! near (c, fill, 2); });
}
} // namespace

using KeyboardPaint = EditorTest;

TEST_F (KeyboardPaint, HeldKeysTakeTheAccentAndOnlyIdleCsCarryTheirLabel)
{
    openEditor();
    Keyboard keyboard (processor->keyboardState);
    layOut (keyboard);
    EXPECT_FALSE (keyboard.getWantsKeyboardFocus());
    EXPECT_EQ (keyboard.getRangeStart(), 36);
    EXPECT_EQ (keyboard.getRangeEnd(), 96);

    const auto& palette = currentPalette();
    const auto white = palette.control.brighter (0.16f);
    auto idle = paintOf (keyboard);
    keepSnapshot (idle, "keyboard-space");

    EXPECT_TRUE (near (idle.getPixelAt ((int) keyboard.getRectangleForKey (62).getCentreX(), 60), white, 1));
    EXPECT_GT (pixelsUnlike (idle, labelArea (keyboard, 60), white), 10); // "C3"
    EXPECT_GT (pixelsUnlike (idle, labelArea (keyboard, 36), white), 10); // "C1"
    EXPECT_EQ (pixelsUnlike (idle, labelArea (keyboard, 62), white), 0);  // D: no label

    processor->keyboardState.noteOn (1, 60, 1.0f);
    processor->keyboardState.noteOn (1, 61, 1.0f);
    const auto held = paintOf (keyboard);
    EXPECT_EQ (pixelsUnlike (held, labelArea (keyboard, 60), palette.accent), 0);
    const auto black = keyboard.getRectangleForKey (61);
    EXPECT_TRUE (near (held.getPixelAt ((int) black.getCentreX(), 20), palette.accent, 1));

    processor->keyboardState.noteOff (1, 60, 0.0f);
    EXPECT_GT (pixelsUnlike (paintOf (keyboard), labelArea (keyboard, 60), white), 10);
}

TEST_F (KeyboardPaint, KeysAndTheGapsBetweenThemFollowASkinSwitchAtOnce)
{
    auto& e = openEditor();
    auto& keyboard = e.padPage.keyboard; // built in SPACE

    e.setSkin (0);
    ASSERT_EQ (currentSkin, 0);
    const auto image = paintOf (keyboard);
    keepSnapshot (image, "keyboard-veyra");
    const auto& veyra = veyra::kesta::veyraPalette();

    EXPECT_TRUE (near (image.getPixelAt ((int) keyboard.getRectangleForKey (64).getCentreX(), 60), veyra.control.brighter (0.12f), 1));
    EXPECT_TRUE (near (image.getPixelAt ((int) keyboard.getRectangleForKey (63).getCentreX(), 20), veyra.inset, 1));
    EXPECT_TRUE (near (image.getPixelAt (0, 60), veyra.control, 1)); // the base class's own fill between the keys
}
