// Skins, the look-and-feel and the header painting, checked on painted images.
#include "EditorFixture.h"

#include "ui/look/IconKeys.h"
#include "ui/look/LookAndFeel.h"

using namespace editortest;
using veyra::kesta::currentSkin;

namespace
{
// Paints a button in a given hover and down state, as JUCE's paint would.
juce::Image paintButton (juce::Button& b, int w, int h, bool over = false, bool down = false)
{
    // Button::paintButton is protected, but a local subclass may name it as &Access::paintButton,
    // which yields a pointer to Button's own member. Calling that pointer on any Button dispatches
    // virtually, so the button's real override runs, such as the look-and-feel's drawing or
    // IconKey's own paint.
    struct Access : juce::Button
    {
        static void paintIt (juce::Button& button, juce::Graphics& g, bool o, bool d)
        {
            (button.*(&Access::paintButton)) (g, o, d);
        }
    };
    // The image starts fully transparent, so isBlank can tell whether the paint touched any pixel
    // at all.
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    // The paint code takes its size from the button, not from the image, so the button is sized to
    // match the image before it is drawn.
    b.setSize (w, h);
    Access::paintIt (b, g, over, down);
    return image;
}

// Returns false at the first pixel with any alpha above 0, so even a faint antialiased edge counts
// as drawn; an image of size zero counts as blank.
bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

// The area is half-open: its right and bottom edges are excluded. For example, { 0, 70, 1000, 570
// } scans rows 70 to 639 and columns 0 to 999.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> match)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += match (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}
} // namespace

using Look = EditorTest;

// Skin 0 selects the VEYRA palette, and every other index tried (1, 2 and -1) selects the SPACE
// palette. The check compares addresses, so currentPalette must return the same object each time.
TEST_F (Look, PalettesFollowTheSkinIndex)
{
    for (const int skin : { 0, 1, 2, -1 })
    {
        currentSkin = skin;
        EXPECT_EQ (&veyra::kesta::currentPalette(), skin == 0 ? &veyra::kesta::veyraPalette() : &veyra::kesta::spacePalette());
    }
    // These pin two palette entries to exact ARGB values, so any change to them shows up here.
    EXPECT_EQ (veyra::kesta::spacePalette().accent, juce::Colour (0xff3ee6ff));
    EXPECT_EQ (veyra::kesta::veyraPalette().accentAlt, juce::Colour (0xffc8db45));
}

TEST_F (Look, InterfaceTextIsSetInTheEmbeddedFaces)
{
    openEditor();
    // Once the editor is open, a font built only from a height resolves to the embedded face, so
    // the editor's look-and-feel must replace the default typeface.
    EXPECT_EQ (juce::Font (13.0f).getTypefacePtr()->getName(), "Saira Condensed");
    EXPECT_EQ (veyra::kesta::uiFont (13.0f).getExtraKerningFactor(), 0.06f);

    currentSkin = 1;
    const auto title = veyra::kesta::getTitleFont (11.0f);
    EXPECT_EQ (title.getTypefacePtr()->getName(), "Syncopate");
    // The SPACE title font is 0.72 of the requested height: 11 × 0.72 = 7.92.
    EXPECT_FLOAT_EQ (title.getHeight(), 7.92f);
    EXPECT_FLOAT_EQ (title.getExtraKerningFactor(), 0.18f);

    currentSkin = 0;
    EXPECT_EQ (veyra::kesta::getTitleFont (11.0f).getTypefacePtr()->getName(), "Saira Condensed");
    // VEYRA keeps the requested height and face, with no scaling.
    EXPECT_FLOAT_EQ (veyra::kesta::getTitleFont (11.0f).getHeight(), 11.0f);
}

TEST_F (Look, SpaceSkinPaintsGridStarsAndTheSameSkyEveryTime)
{
    currentSkin = 1;
    openEditor();
    // The content is painted twice and compared over all 1000 × 640 pixels, so stars or grid drawn
    // from fresh randomness on each paint would fail.
    const auto a = paintContent();
    const auto b = paintContent();
    keepSnapshot (a, "header-space");

    int differing = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 1000; ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);

    // The 40-unit grid: a line at x = 40 differs from its neighbour column
    // in an empty part of the sky (below the header, pages are empty).
    const auto& p = veyra::kesta::spacePalette();
    // The sample sits at y 300, below the header, where only sky and grid are painted.
    EXPECT_NE (a.getPixelAt (40, 300), a.getPixelAt (41, 300));

    // Stars are lighter than the sky around them: count bright specks.
    const int stars = countPixels (a, { 0, 70, 1000, 570 }, [&p] (juce::Colour c) { return c.getBrightness() > 0.12f; });
    EXPECT_GT (stars, 60);
    juce::ignoreUnused (p);
}

TEST_F (Look, VeyraSkinIsFlat)
{
    auto& e = openEditor();
    // The skin is changed on the open editor, not through the stored settings.
    e.setSkin (0);
    e.padPage.setVisible (false); // the content's own painting, without the page over it
    const auto image = paintContent();
    keepSnapshot (image, "header-veyra");
    const auto background = veyra::kesta::veyraPalette().background;
    // Every pixel under the header must equal the background colour exactly, so any gradient, grid
    // or star in VEYRA fails this check.
    EXPECT_EQ (countPixels (image, { 0, 70, 1000, 570 }, [background] (juce::Colour c) { return c != background; }), 0);
}

TEST_F (Look, VoiceMeterLightsOneDotPerVoice)
{
    openEditor().setSkin (0);
    const auto& p = veyra::kesta::veyraPalette();

    // 20 voices exceeds the 16 dots, so all 16 dots must be lit, not more and not a wrap-around; 0
    // voices lights none.
    for (const int voices : { 0, 5, 16, 20 })
    {
        editor->lastVoiceCount = voices;
        const auto image = paintContent();
        for (int i = 0; i < 16; ++i)
        {
            // Dot i is sampled at x = 27 + 7i on row 47: dot 0 at x 27, dot 15 at x 132. Lit dots
            // take the accent colour and unlit ones the line colour.
            const auto c = image.getPixelAt (27 + 7 * i, 47);
            EXPECT_EQ (c, i < voices ? p.accent : p.line) << voices << " voices, dot " << i;
        }
    }
}

TEST_F (Look, StatusLineDrawsInAccentOnOneLine)
{
    openEditor().setSkin (0);
    const auto& p = veyra::kesta::veyraPalette();
    // "LONG STATUS " repeated 17 times gives 204 characters, far wider than the 540-pixel band.
    // The text must still stay within rows 49 to 61 and leave rows 63 to 72 free of accent, so it
    // is never wrapped.
    editor->setStatus (juce::String::repeatedString ("LONG STATUS ", 17));
    const auto image = paintContent();
    EXPECT_GT (countPixels (image, { 150, 49, 540, 13 }, [&p] (juce::Colour c) { return c == p.accent; }), 100);
    EXPECT_EQ (countPixels (image, { 150, 63, 540, 10 }, [&p] (juce::Colour c) { return c == p.accent; }), 0);

    // An empty status paints no accent anywhere in the status band.
    editor->setStatus ({});
    const auto cleared = paintContent();
    EXPECT_EQ (countPixels (cleared, { 150, 49, 540, 13 }, [&p] (juce::Colour c) { return c == p.accent; }), 0);
}

TEST_F (Look, ButtonStylesDrawTheirBackgrounds)
{
    openEditor();
    for (const int skin : { 0, 1 })
    {
        currentSkin = skin;
        // currentSkin alone is not enough; applySkin must run afterwards so the look-and-feel's
        // colours follow the new index before the buttons paint.
        editor->lookAndFeel.applySkin();

        juce::TextButton tab ("PAD");
        tab.setLookAndFeel (&editor->lookAndFeel);
        tab.getProperties().set ("style", "tab");
        // A tab with no text and no toggle paints nothing; only the toggled tab gets a background.
        tab.setButtonText ({});
        EXPECT_TRUE (isBlank (paintButton (tab, 56, 36)));
        tab.setToggleState (true, juce::dontSendNotification);
        EXPECT_FALSE (isBlank (paintButton (tab, 56, 36)));

        juce::TextButton preset;
        preset.setLookAndFeel (&editor->lookAndFeel);
        preset.getProperties().set ("style", "preset");
        // A preset button paints no background even when hovered and pressed at once.
        EXPECT_TRUE (isBlank (paintButton (preset, 124, 30, true, true)));

        juce::TextButton icon;
        icon.setLookAndFeel (&editor->lookAndFeel);
        icon.getProperties().set ("style", "icon");
        // An icon-style button is blank when idle and is drawn only while held down.
        EXPECT_TRUE (isBlank (paintButton (icon, 26, 26)));
        EXPECT_FALSE (isBlank (paintButton (icon, 26, 26, false, true)));

        // A pill with an unknown style is drawn as a pill; acid differs only in
        // its colour.
        juce::TextButton pill, odd, acid;
        for (auto* b : { &pill, &odd, &acid })
        {
            b->setLookAndFeel (&editor->lookAndFeel);
            b->setToggleState (true, juce::dontSendNotification);
        }
        odd.getProperties().set ("style", "whatever");
        acid.getProperties().set ("style", "acid");
        // All three buttons are toggled on and sampled at their centre (30, 11). An unknown style
        // must match a plain pill pixel for pixel, while acid must differ.
        const auto a = paintButton (pill, 60, 22), b = paintButton (odd, 60, 22), c = paintButton (acid, 60, 22);
        EXPECT_EQ (a.getPixelAt (30, 11), b.getPixelAt (30, 11));
        EXPECT_NE (a.getPixelAt (30, 11), c.getPixelAt (30, 11));

        // Each button is detached from the editor's look-and-feel before the loop body ends and
        // the buttons are destroyed.
        for (auto* button : { &tab, &preset, &icon, &pill, &odd, &acid })
            button->setLookAndFeel (nullptr);
    }
}

TEST_F (Look, IconKeysLightWhenToggledAndDimWhenDisabled)
{
    currentSkin = 1;
    const auto& p = veyra::kesta::spacePalette();
    veyra::kesta::ui::IconKey key ("UNDO", veyra::kesta::ui::IconKey::history);

    const auto idle = paintButton (key, 26, 26);
    // Pixel (2, 13) lies at the middle of the left edge, inside any background but clear of the
    // glyph.
    EXPECT_EQ (idle.getPixelAt (2, 13).getAlpha(), 0); // no background when only hovered or idle
    EXPECT_EQ (paintButton (key, 26, 26, true).getPixelAt (2, 13).getAlpha(), 0);

    key.setToggleState (true, juce::dontSendNotification);
    const auto lit = paintButton (key, 26, 26);
    EXPECT_NE (lit.getPixelAt (2, 13).getAlpha(), 0);
    // The clock's hand from the centre upwards is drawn in accent.
    const auto hand = lit.getPixelAt (13, 10);
    // The hue must be within 0.02 of the accent and the brightness above 0.8, so the hand is drawn
    // in full accent and not in a faded tint.
    EXPECT_NEAR (hand.getHue(), p.accent.getHue(), 0.02f);
    EXPECT_GT (hand.getBrightness(), 0.8f);

    juce::Component parent;
    parent.addAndMakeVisible (key);
    // Disabling the parent makes the key report itself disabled. The lit background stays, while
    // the hand fades below alpha 160.
    parent.setEnabled (false);
    const auto disabled = paintButton (key, 26, 26);
    EXPECT_NE (disabled.getPixelAt (2, 13).getAlpha(), 0); // still lit behind
    EXPECT_LT (disabled.getPixelAt (13, 10).getAlpha(), 160);

    // With icon number 6, the key paints nothing until it is toggled, and then paints its
    // background.
    veyra::kesta::ui::IconKey none ("X", 6);
    EXPECT_TRUE (isBlank (paintButton (none, 26, 26)));
    none.setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (isBlank (paintButton (none, 26, 26)));

    veyra::kesta::ui::IconKey tiny ("X", 0);
    paintButton (tiny, 8, 8, false, true); // icon overflows, background never negative

    // A pressed SkinButton still shows no background at the edge sample.
    SkinButton skin;
    EXPECT_EQ (paintButton (skin, 26, 26, false, true).getPixelAt (2, 13).getAlpha(), 0);
}

TEST_F (Look, TooltipsOpenAwayFromTheCentreAndStayInside)
{
    veyra::kesta::LookAndFeel look;
    const juce::Rectangle<int> parent (0, 0, 1000, 640);
    // With the pointer in the lower right of a 1000 × 640 parent, the tip opens up and to the
    // left, so its right edge stays below 800 and its bottom edge below 500.
    const auto lowerRight = look.getTooltipBounds ("RESET", { 800, 500 }, parent);
    EXPECT_LT (lowerRight.getRight(), 800);
    EXPECT_LT (lowerRight.getBottom(), 500);
    // With the pointer in the upper left, the tip opens down and to the right, offset 16 across
    // and 20 down: (100, 100) gives (116, 120).
    const auto upperLeft = look.getTooltipBounds ("RESET", { 100, 100 }, parent);
    EXPECT_EQ (upperLeft.getX(), 116);
    EXPECT_EQ (upperLeft.getY(), 120);

    // Text of 1000 characters in a parent 120 wide is clamped to the parent: the tip's x is 0 and
    // its width is 120, whatever the pointer's x.
    const auto wide = look.getTooltipBounds (juce::String::repeatedString ("word ", 200), { 900, 100 }, { 0, 0, 120, 640 });
    EXPECT_EQ (wide.getX(), 0);
    EXPECT_EQ (wide.getWidth(), 120);
    EXPECT_EQ (look.getPopupMenuBorderSize(), 4);
}

TEST_F (Look, KnobDrawingFollowsSizeBipolarAndEnabled)
{
    veyra::kesta::LookAndFeel look;
    currentSkin = 1;
    const auto& p = veyra::kesta::spacePalette();

    // The rotary range runs from 1.25π to 2.75π, a sweep of 1.5π, so a position of 0.5 lands at
    // the top of the knob.
    const auto draw = [&look] (juce::Slider& s, int size, float position)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        look.drawRotarySlider (g, 0, 0, size, size, position, 1.25f * juce::MathConstants<float>::pi,
                               2.75f * juce::MathConstants<float>::pi, s);
        return image;
    };
    // Counts strongly drawn pixels whose hue is within 0.02 of the accent. Faint, dark or grey
    // pixels are ignored, so only the arc and the tick are counted.
    const auto accentPixels = [&p] (const juce::Image& image)
    {
        return countPixels (image, image.getBounds(), [&p] (juce::Colour c)
                            { return c.getAlpha() > 100 && c.getBrightness() > 0.6f && c.getSaturation() > 0.6f
                                     && std::abs (c.getHue() - p.accent.getHue()) < 0.02f; });
    };

    juce::Slider plain, bipolar;
    bipolar.getProperties().set ("bipolar", true);
    // At 0.5, a plain knob lights its arc from the start to the middle, while a bipolar knob
    // lights only from the centre, so the plain knob has more accent.
    EXPECT_GT (accentPixels (draw (plain, 60, 0.5f)), accentPixels (draw (bipolar, 60, 0.5f)));
    // At the centre a bipolar knob shows no arc, only the lit centre tick.
    EXPECT_GT (accentPixels (draw (bipolar, 60, 0.5f)), 0);
    EXPECT_LT (accentPixels (draw (bipolar, 60, 0.5f)), 12);

    juce::Component parent;
    parent.addAndMakeVisible (plain);
    parent.setEnabled (false);
    // A disabled knob shows no accent even at 0.8, where a plain knob would show a long arc.
    EXPECT_EQ (accentPixels (draw (plain, 60, 0.8f)), 0);
}

// A window paints the parts that need it (a knob under the pointer, the
// place a menu covered) through the look-and-feel's graphics context: the
// parts must come out as a paint of the whole window draws them, up to their
// edges, one part or several at once.
TEST_F (Look, APaintOfPartOfTheWindowMatchesAPaintOfTheWhole)
{
    for (const int skin : { 0, 1 })
    {
        // The skin is stored before the editor opens, so the editor starts in that skin rather
        // than switching to it later.
        storeSettings ("skin", skin);
        auto& e = openEditor();
        for (const int width : { 1000, 1750 })
        {
            SCOPED_TRACE (juce::String (skin) + " at " + juce::String (width));
            // The height keeps the 1000:640 ratio: a width of 1750 gives a height of 1120.
            e.setSize (width, width * 640 / 1000);
            const float scale = (float) width / 1000.0f;

            // The editor is painted over a copy of `under` through the look's context, clipped to
            // `part`. Pixels outside the part keep the copied values, so comparing with `whole`
            // checks both inside and outside the part.
            const auto paintPart = [&e] (const juce::RectangleList<int>& part, const juce::Image& under)
            {
                auto image = under.createCopy();
                auto context = e.getLookAndFeel().createGraphicsContext (image, {}, part);
                juce::Graphics g (*context);
                e.paintEntireComponent (g, true);
                return image;
            };
            // The reference is a paint of the whole editor over a cleared RGB image, clipped to
            // the full bounds.
            const auto whole = paintPart (e.getLocalBounds(), juce::Image (juce::Image::RGB, e.getWidth(), e.getHeight(), true));

            // Where the view menu opens, and the WIDTH knob.
            const juce::Rectangle<int> parts[] = { { 664, 25, 262, 266 },
                                                   e.content.getLocalArea (e.padPage.macroKnobs[2].get(),
                                                                           e.padPage.macroKnobs[2]->getLocalBounds()) };
            juce::RectangleList<int> both;
            for (const auto& part : parts)
            {
                // Areas are given in 1000-wide content units and scaled to pixels. At 1750, { 664,
                // 25, 262, 266 } becomes { 1162, 43.75, 458.5, 465.5 }, whose smallest integer
                // container is { 1162, 43, 459, 467 }.
                const auto area = (part.toFloat() * scale).getSmallestIntegerContainer();
                // The fixture's columnsThatDiffer must find no difference at all, not merely a
                // small one.
                EXPECT_EQ (columnsThatDiffer (paintPart (area, whole), whole), 0) << area.toString();
                both.add (area);
            }
            // Both at once: shapes that fall between the parts are left out.
            EXPECT_EQ (columnsThatDiffer (paintPart (both, whole), whole), 0);
        }
    }
}

// Images drawn through the look's renderer land as JUCE's own renderer lays
// them: opaque ones (RGB, or ARGB drawn as opaque) copied row by row, and
// every other kind (see-through, faded, scaled, under a clip that is not
// made of rectangles) as JUCE draws it.
TEST_F (Look, ImagesLandAsJucesOwnRendererDrawsThem)
{
    // A fixed seed gives the same noise on every run, so a failure can be reproduced.
    juce::Random random (17);
    const auto noise = [&random] (juce::Image::PixelFormat format, int w, int h)
    {
        // The image is not cleared because every pixel is written next.
        juce::Image image (format, w, h, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) random.nextInt (256)));
        return image;
    };
    const auto rgb = noise (juce::Image::RGB, 90, 70);
    const auto argb = noise (juce::Image::ARGB, 90, 70);
    // An ARGB copy of the RGB noise: every alpha is 255, but the format still carries alpha.
    const auto opaqueArgb = rgb.convertedToFormat (juce::Image::ARGB);

    struct Case
    {
        const char* name;
        const juce::Image* image;
        juce::AffineTransform transform;
        float opacity = 1.0f;
        bool pathClip = false;
        // Low resampling quality is the default; only the third case asks for medium quality.
        bool lowQuality = true;
        float contextScale = 1.0f;
        // In these cases the look's run calls drawOpaqueImage, while the reference draws the same
        // image with drawImageTransformed, so the two must agree.
        bool saidOpaque = false;
    };
    // Fields follow Case's order. In the fifth case, the image's 0.5 scale inside a context scale
    // of 2 nets a whole-pixel move by (8, 6).
    const Case cases[] = {
        { "opaque at whole pixels", &rgb, juce::AffineTransform::translation (13.0f, 9.0f) },
        { "opaque between pixels", &rgb, juce::AffineTransform::translation (13.4f, 9.6f) },
        { "opaque between pixels, high quality", &rgb, juce::AffineTransform::translation (13.4f, 9.6f), 1.0f, false, false },
        { "opaque, a part of it, off the edge", &rgb, juce::AffineTransform::translation (-20.0f, 80.0f) },
        { "opaque through a scale that undoes the context's", &rgb, juce::AffineTransform::scale (0.5f).translated (4.0f, 3.0f),
          1.0f, false, true, 2.0f },
        { "opaque, faded", &rgb, juce::AffineTransform::translation (13.0f, 9.0f), 0.6f },
        { "opaque, almost whole opacity", &rgb, juce::AffineTransform::translation (13.0f, 9.0f), 0.997f },
        { "opaque, scaled", &rgb, juce::AffineTransform::scale (0.7f).translated (5.0f, 5.0f) },
        { "opaque under a round clip", &rgb, juce::AffineTransform::translation (13.0f, 9.0f), 1.0f, true },
        { "see-through", &argb, juce::AffineTransform::translation (13.0f, 9.0f) },
        { "ARGB drawn as opaque", &opaqueArgb, juce::AffineTransform::translation (13.4f, 9.6f), 1.0f, false, true, 1.0f, true },
        { "ARGB drawn as opaque, faded", &opaqueArgb, juce::AffineTransform::translation (13.0f, 9.0f), 0.6f, false, true, 1.0f, true },
        { "ARGB drawn as opaque, round clip", &opaqueArgb, juce::AffineTransform::translation (13.0f, 9.0f), 1.0f, true, true, 1.0f, true },
    };

    // One clip is a single rectangle covering the whole 120 × 100 target; the other is three
    // separate rectangles.
    const juce::RectangleList<int> clips[] = { juce::RectangleList<int> ({ 0, 0, 120, 100 }),
                                               [] { juce::RectangleList<int> l ({ 3, 4, 50, 30 });
                                                    l.add ({ 60, 20, 41, 55 });
                                                    l.add ({ 0, 90, 120, 7 });
                                                    return l; }() };
    const auto under = noise (juce::Image::ARGB, 120, 100);
    veyra::kesta::LookAndFeel look;

    // Two target formats, two clips and 13 cases make 52 comparisons, each named by SCOPED_TRACE.
    for (const auto destFormat : { juce::Image::ARGB, juce::Image::RGB })
        for (const auto& clip : clips)
            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (c.name) + (destFormat == juce::Image::RGB ? " onto RGB" : " onto ARGB")
                              + ", clip " + juce::String (clip.getNumRectangles()));
                const auto draw = [&] (bool throughLook)
                {
                    // createCopy gives each draw its own pixels, so neither draw writes into
                    // `under` and both start from the same background.
                    auto image = under.convertedToFormat (destFormat).createCopy();
                    // The reference is JUCE's own software renderer, with the same origin and clip
                    // as the look's context.
                    auto context = throughLook ? look.createGraphicsContext (image, {}, clip)
                                               : std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (image, juce::Point<int>(), clip);
                    {
                        juce::Graphics g (*context);
                        g.addTransform (juce::AffineTransform::scale (c.contextScale));
                        if (c.pathClip)
                        {
                            juce::Path round;
                            round.addEllipse (10.0f, 8.0f, 80.0f, 70.0f);
                            g.reduceClipRegion (round);
                        }
                        g.setOpacity (c.opacity);
                        g.setImageResamplingQuality (c.lowQuality ? juce::Graphics::lowResamplingQuality
                                                                  : juce::Graphics::mediumResamplingQuality);
                        if (throughLook && c.saidOpaque)
                            veyra::kesta::drawOpaqueImage (g, *c.image, c.transform);
                        else
                            g.drawImageTransformed (*c.image, c.transform);
                    }
                    // The Graphics closes with the inner scope and the renderer is destroyed here,
                    // before the pixels are read for comparison.
                    context.reset();
                    return image;
                };
                const auto expected = draw (false), drawn = draw (true);
                int differing = 0;
                for (int y = 0; y < expected.getHeight(); ++y)
                    for (int x = 0; x < expected.getWidth(); ++x)
                        differing += expected.getPixelAt (x, y) != drawn.getPixelAt (x, y) ? 1 : 0;
                // There is no tolerance: a single pixel that differs fails the case.
                EXPECT_EQ (differing, 0);
            }
}

// The tooltip is a child of the editor: its rounded corners show what the
// editor paints beneath them.
TEST_F (Look, TooltipCornersShowTheEditorBeneath)
{
    // VEYRA is stored before the editor opens.
    storeSettings ("skin", 0);
    auto& e = openEditor();
    for (const int width : { 700, 1000, 1750 })
    {
        SCOPED_TRACE (width);
        // The height keeps the 1000:640 ratio, so a width of 700 gives a height of 448.
        e.setSize (width, width * 640 / 1000);
        const auto beneath = paintEditor();
        // displayTip takes a screen position, so the local point is converted first. At a width of
        // 1000, the tip is asked for at (250, 250).
        e.tooltipWindow.displayTip (e.localPointToGlobal (juce::Point<int> (width / 4, width / 4)), e.resetTip);
        const auto shown = paintEditor();
        const auto tip = e.tooltipWindow.getBounds();
        // ASSERT stops the test if the tip pokes outside the editor, since the corner reads below
        // would then fall off the painted images.
        ASSERT_TRUE (e.getLocalBounds().contains (tip));

        // The right and bottom edges are exclusive, so each far corner is stepped back by one
        // pixel to stay inside the tip.
        for (const auto corner : { tip.getTopLeft(), tip.getTopRight() - juce::Point<int> (1, 0),
                                   tip.getBottomLeft() - juce::Point<int> (0, 1), tip.getBottomRight() - juce::Point<int> (1, 1) })
            EXPECT_EQ (shown.getPixelAt (corner.x, corner.y), beneath.getPixelAt (corner.x, corner.y)) << corner.toString();
        // Three pixels below the top edge, at the centre, the tip's body must cover what lies
        // beneath it.
        EXPECT_NE (shown.getPixelAt (tip.getCentreX(), tip.getY() + 3), beneath.getPixelAt (tip.getCentreX(), tip.getY() + 3));
        // The tip is hidden so that the next width's `beneath` paint has no tip in it.
        e.tooltipWindow.hideTip();
    }
}
