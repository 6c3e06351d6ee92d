// The embedded fonts read by our own loader give the glyphs, advances and
// kerning JUCE's own loader gives for the same data, so text looks the same.
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include "ui/look/EmbeddedTypeface.h"

namespace
{
juce::MemoryBlock fontFile (const char* name)
{
    juce::MemoryBlock data;
    juce::File (__FILE__).getParentDirectory().getParentDirectory().getParentDirectory()
        .getChildFile ("resources").getChildFile (name).loadFileAsData (data);
    return data;
}
} // namespace

TEST (EmbeddedTypeface, ReadsTheGlyphsAdvancesAndKerningJuceReads)
{
    juce::ScopedJuceInitialiser_GUI gui;

    for (const char* name : { "SairaCondensed-SemiBold.ttf", "Syncopate-Bold.ttf" })
    {
        SCOPED_TRACE (name);
        const auto data = fontFile (name);
        ASSERT_GT (data.getSize(), 0u);

        const auto ours = veyra::kesta::createEmbeddedTypeface (data.getData(), data.getSize());
        const auto juces = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        ASSERT_NE (ours, nullptr);
        EXPECT_EQ (ours->getName(), juces->getName());
        EXPECT_EQ (ours->getStyle(), juces->getStyle());
        EXPECT_EQ (ours->getAscent(), juces->getAscent());
        EXPECT_EQ (ours->getDescent(), juces->getDescent());

        // Every Latin-1 character: the same outline (or the same absence).
        for (juce::juce_wchar c = 32; c < 256; ++c)
        {
            const auto text = juce::String::charToString (c);
            juce::Array<int> ourGlyphs, juceGlyphs;
            juce::Array<float> ourOffsets, juceOffsets;
            ours->getGlyphPositions (text, ourGlyphs, ourOffsets);
            juces->getGlyphPositions (text, juceGlyphs, juceOffsets);
            ASSERT_EQ (ourGlyphs, juceGlyphs) << (int) c;
            EXPECT_EQ (ourOffsets, juceOffsets) << (int) c;

            juce::Path ourShape, juceShape;
            if (! ourGlyphs.isEmpty())
            {
                EXPECT_EQ (ours->getOutlineForGlyph (ourGlyphs[0], ourShape), juces->getOutlineForGlyph (juceGlyphs[0], juceShape));
                EXPECT_TRUE (ourShape == juceShape) << (int) c;
            }
        }

        // Whole strings measure the same (with the kerning of a font that has it).
        for (const char* text : { "AVATAR", "To Wa", "VEYRA KESTA", "LFO 1 > CUTOFF", "yT.,\"AV" })
            EXPECT_EQ (ours->getStringWidth (text), juces->getStringWidth (text)) << text;
    }
}

TEST (EmbeddedTypeface, DataThatIsNoFontGivesNoTypeface)
{
    const char notAFont[] = "RIFF....WAVEfmt ";
    EXPECT_EQ (veyra::kesta::createEmbeddedTypeface (notAFont, sizeof (notAFont)), nullptr);
    EXPECT_EQ (veyra::kesta::createEmbeddedTypeface (notAFont, 0), nullptr);
}
