// The texture sample display: overview, caption and empty states, following
// the processor's sample as it is loaded, replaced, freed and cleared.
#include "DisplayFixture.h"

#include "ui/controls/TextureDisplay.h"

#include <cmath>

using namespace editortest;
using namespace displaytest;
using veyra::kesta::ui::sampleOverview;
using veyra::kesta::ui::TextureDisplay;

namespace
{
juce::uint32 fakeNow = 0;
juce::uint32 fakeClock() { return fakeNow; }

float sine (int i, float amplitude) { return amplitude * std::sin ((float) i * 0.05f); }
} // namespace

TEST (SampleOverview, EveryColumnSpansZeroAndCoversAtLeastOneSample)
{
    // 100 samples from -1 to +1 over 600 columns: six columns per sample.
    std::vector<float> ramp (100);
    for (int i = 0; i < 100; ++i)
        ramp[(size_t) i] = -1.0f + 2.0f * (float) i / 99.0f;

    const auto columns = sampleOverview (ramp, 600);
    ASSERT_EQ (columns.size(), 600u);
    for (int c = 0; c < 600; ++c)
    {
        const float s = ramp[(size_t) (100 * c / 600)];
        ASSERT_EQ (columns[(size_t) c].min, juce::jmin (0.0f, s)) << c;
        ASSERT_EQ (columns[(size_t) c].max, juce::jmax (0.0f, s)) << c;
    }

    // A long sample: each column takes the extremes of its share.
    std::vector<float> spikes (6000, 0.1f);
    spikes[15] = 0.9f;
    spikes[5995] = -0.7f;
    const auto wide = sampleOverview (spikes, 600);
    EXPECT_EQ (wide[1].max, 0.9f);
    EXPECT_EQ (wide[1].min, 0.0f);
    EXPECT_EQ (wide[599].min, -0.7f);
    EXPECT_EQ (wide[2].max, 0.1f);

    for (const auto& column : sampleOverview (std::vector<float> (1000, 0.0f), 600))
        ASSERT_TRUE (column.min == 0.0f && column.max == 0.0f);
    EXPECT_TRUE (sampleOverview ({}, 600).empty());
}

using TextureDisplayFollows = EditorTest;

TEST_F (TextureDisplayFollows, ALoadedSampleIsDrawnToItsPeakWithNameAndLength)
{
    openEditor();
    setPlainValue (*processor, ParamIndex::texSpray, 0.0f);
    ASSERT_TRUE (processor->loadTextureFile (writeWav ("Glass Bowl.wav", 48000, [] (int i) { return sine (i, 0.5f); })));

    TextureDisplay display (*processor);
    display.setBounds (textureBounds().withZeroOrigin());
    display.timerCallback();

    ASSERT_EQ (display.columns.size(), 600u);
    EXPECT_EQ (display.shownName, "Glass Bowl");
    EXPECT_EQ (display.shownLength, "1.00 s  -  drag to set POSITION");
    EXPECT_NEAR (display.columns[300].max, 0.89f, 0.01f); // the loader normalises to 0.89

    // The overview reaches 0.89 of half the wave area above and below the centre line.
    const auto image = paintOf (display);
    keepSnapshot (image, "texture-loaded");
    const float ih = 122.0f - 24.0f - 14.0f, cy = 12.0f + ih / 2.0f;
    const int x = 10 + (int) (0.8f * 904.0f); // clear of the POSITION line
    const auto background = image.getPixelAt (x, 5);
    int top = -1, bottom = -1;
    for (int y = 12; y < 12 + (int) ih; ++y)
        if (! near (image.getPixelAt (x, y), background, 1))
        {
            top = top < 0 ? y : top;
            bottom = y;
        }
    EXPECT_NEAR ((float) top, cy - 0.89f * ih / 2.0f, 1.5f);
    EXPECT_NEAR ((float) bottom, cy + 0.89f * ih / 2.0f, 1.5f);
}

TEST_F (TextureDisplayFollows, PaintDrawsOnlyFromItsCopiesOfTheSampleInUseNow)
{
    openEditor();
    processor->millisecondClock = &fakeClock;
    fakeNow = 1000;

    TextureDisplay display (*processor);
    display.setBounds (textureBounds().withZeroOrigin());

    ASSERT_TRUE (processor->loadTextureFile (writeWav ("First.wav", 4800, [] (int i) { return sine (i, 0.5f); })));
    display.timerCallback();
    EXPECT_EQ (display.shownName, "First");

    // The first sample is replaced and freed before the display's next tick:
    // a paint in between takes the sample in use now, never the freed one.
    ASSERT_TRUE (processor->loadTextureFile (writeWav ("Second.wav", 96000, [] (int i) { return sine (i, 0.25f); })));
    fakeNow += 5000;
    processor->purgeRetiredSamples();
    ASSERT_TRUE (processor->retiredSamples.empty());

    paintOf (display);
    EXPECT_EQ (display.shownSample, processor->textureSample.get());
    EXPECT_EQ (display.shownName, "Second");
    EXPECT_EQ (display.shownLength, "2.00 s  -  drag to set POSITION");

    // Cleared: the empty state on the next paint, then the name of a missing file.
    processor->retireTexture();
    paintOf (display);
    EXPECT_EQ (display.shownSample, nullptr);
    EXPECT_TRUE (display.columns.empty());
    EXPECT_TRUE (display.missingFileName.isEmpty());

    processor->missingTexturePath = "/home/someone/Samples/Gone Away.wav";
    display.timerCallback();
    EXPECT_EQ (display.missingFileName, "Gone Away.wav");
}

TEST_F (TextureDisplayFollows, DropHighlightLightsTheOutlineAndTheEmptyText)
{
    openEditor();
    TextureDisplay display (*processor);
    display.setBounds (textureBounds().withZeroOrigin());
    const auto accent = veyra::kesta::currentPalette().accent;
    auto accentIn = [&] (const juce::Image& image, juce::Rectangle<int> area)
    {
        return countPixels (image, area, [&] (juce::Colour c) { return near (c, accent, 8); });
    };

    const auto idle = paintOf (display);
    display.dropHighlight = true;
    const auto lit = paintOf (display);
    keepSnapshot (lit, "texture-drop-highlight");

    const juce::Rectangle<int> edge (200, 0, 400, 2), middle (200, 40, 524, 40);
    EXPECT_EQ (accentIn (idle, edge), 0);
    EXPECT_GT (accentIn (lit, edge), 300);
    EXPECT_EQ (accentIn (idle, middle), 0);
    EXPECT_GT (accentIn (lit, middle), 50); // the invitation to drop
}

TEST_F (TextureDisplayFollows, GrainsOfPlayedNotesAppearAsFreshMarkers)
{
    ASSERT_TRUE (processor->loadTextureFile (writeWav ("Grains.wav", 48000, [] (int i) { return sine (i, 0.5f); })));
    setPlainValue (*processor, ParamIndex::texLevel, 1.0f);
    processor->prepareToPlay (48000.0, 256);

    TextureDisplay display (*processor);
    display.timerCallback();
    render (*processor, 100, 256, noteOn (60));
    display.timerCallback();

    int fresh = 0;
    for (int k = 0; k < TextureDisplay::numGrainMarkers; ++k)
        if (display.lastGrain[k] >= 0.0f)
        {
            EXPECT_LE (display.lastGrain[k], 1.0f);
            EXPECT_EQ (display.grainAge[k], 0.0f);
            ++fresh;
        }
    EXPECT_GT (fresh, 0);

    // A slot that keeps its value fades out over 17 ticks.
    for (int tick = 0; tick < 17; ++tick)
        display.timerCallback();
    for (int k = 0; k < TextureDisplay::numGrainMarkers; ++k)
        EXPECT_TRUE (display.lastGrain[k] < 0.0f || display.grainAge[k] == 1.0f) << k;
    processor->releaseResources();
}
