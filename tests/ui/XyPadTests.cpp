// The XY pad: the scope's copy of the output ring, its trigger and trace,
// the mapping of positions to TONE and EVOLVE, and the handle following the
// parameters.
#include "DisplayFixture.h"

#include "ui/controls/XYPad.h"

#include <cmath>

using namespace editortest;
using namespace displaytest;
using veyra::kesta::ui::ScopeCopy;
using veyra::kesta::ui::XyPad;

TEST (ScopeCopy, RingSlotsWrapAtBothEndsOfTheRing)
{
    struct Case { int writeIndex, k, slot; };
    const Case cases[] = {
        { 0, 0, 1024 },          // nothing written yet: the copy starts half a ring back
        { 100, 0, 1124 },        // n - 1024 < 0 wraps to the ring's end
        { 100, 923, 2047 },
        { 100, 924, 0 },
        { 1024, 0, 0 },
        { 5000, 0, 1928 },
        { 2097151, 1023, 2046 }, // the newest sample just before the index wraps at 2^21
    };
    for (const auto& c : cases)
        EXPECT_EQ (ScopeCopy::ringSlot (c.writeIndex, c.k), c.slot) << c.writeIndex << " " << c.k;
}

TEST (ScopeCopy, TraceStartsAfterTheFirstRisingZeroCrossing)
{
    std::vector<float> buf (1024, 0.0f);
    EXPECT_EQ (ScopeCopy::triggerStart (buf.data()), 0); // silence

    std::fill (buf.begin(), buf.end(), -0.3f);
    EXPECT_EQ (ScopeCopy::triggerStart (buf.data()), 0); // a constant

    buf[40] = 0.0f;  // reaching zero counts as rising
    buf[41] = 0.5f;
    EXPECT_EQ (ScopeCopy::triggerStart (buf.data()), 40);

    std::fill (buf.begin(), buf.end(), -0.3f);
    buf[511] = 0.2f; // the last crossing inside the first 512 samples
    EXPECT_EQ (ScopeCopy::triggerStart (buf.data()), 511);
    buf[511] = -0.3f;
    buf[512] = 0.2f; // beyond them
    EXPECT_EQ (ScopeCopy::triggerStart (buf.data()), 0);
}

using XyPadScope = EditorTest;

TEST_F (XyPadScope, CopyHoldsThePlayedOutputNewestLastFromTheFirstBlockOn)
{
    processor->prepareToPlay (48000.0, 256);
    XyPad pad (*processor);
    const auto& ring = processor->engine.scope;
    std::vector<float> copy (ScopeCopy::length);

    // One block: the copy ends with it and starts in the ring's unwritten end.
    auto output = render (*processor, 1, 256, noteOn (57));
    ASSERT_EQ (ring.writeIndex.load(), 256);
    ScopeCopy::copy (ring.samples.data(), ring.writeIndex.load(), copy.data());
    for (int k = 0; k < 768; ++k)
        ASSERT_EQ (copy[(size_t) k], 0.0f) << k;
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ (copy[(size_t) (768 + k)], output[(size_t) k]) << k;

    // Many blocks: the last 1024 samples played.
    const auto more = render (*processor, 20, 256);
    output.insert (output.end(), more.begin(), more.end());
    ScopeCopy::copy (ring.samples.data(), ring.writeIndex.load(), copy.data());
    for (int k = 0; k < 1024; ++k)
        ASSERT_EQ (copy[(size_t) k], output[output.size() - 1024 + (size_t) k]) << k;

    // The pad's first tick moves its trace half way from 0 to the triggered copy.
    pad.timerCallback();
    const int start = ScopeCopy::triggerStart (copy.data());
    ASSERT_GT (start, 0);
    EXPECT_LT (copy[(size_t) start - 1], 0.0f);
    EXPECT_GE (copy[(size_t) start], 0.0f);
    for (int i = 0; i < ScopeCopy::tracePoints; ++i)
        ASSERT_FLOAT_EQ (pad.scopePoints[(size_t) i], 0.5f * copy[(size_t) (start + i)]) << i;
    processor->releaseResources();
}

TEST_F (XyPadScope, PositionsMapToValuesClampedAtTheEdgesAndFiniteAtAnySize)
{
    XyPad pad (*processor);
    struct Case { int w, h; float x, y, tone, evolve; };
    const Case cases[] = {
        { 452, 452, 0.0f, 0.0f, 0.0f, 1.0f },        // top-left corner
        { 452, 452, 452.0f, 452.0f, 1.0f, 0.0f },    // bottom-right corner
        { 452, 452, 226.0f, 226.0f, 0.5f, 0.5f },
        { 452, 452, 18.0f + 104.0f, 434.0f - 312.0f, 0.25f, 0.75f },
        { 36, 36, 10.0f, 10.0f, 0.0f, 1.0f },        // no inside left: each side of it is an edge
        { 36, 36, 30.0f, 30.0f, 1.0f, 0.0f },
        { 36, 36, 18.0f, 18.0f, 0.0f, 0.0f },
        { 0, 0, 5.0f, -5.0f, 0.0f, 0.0f },
        { 0, 0, 25.0f, -25.0f, 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        pad.setSize (c.w, c.h);
        const auto v = pad.valuesAt ({ c.x, c.y });
        EXPECT_FLOAT_EQ (v.x, c.tone) << c.w << " " << c.x << " " << c.y;
        EXPECT_FLOAT_EQ (v.y, c.evolve) << c.w << " " << c.x << " " << c.y;
    }
}

TEST_F (XyPadScope, HandleFollowsParameterChangesFromAnywhereWithoutATrail)
{
    XyPad pad (*processor);
    EXPECT_FLOAT_EQ (pad.toneValue, 0.5f);
    EXPECT_FLOAT_EQ (pad.evolveValue, 0.0f);

    setPlainValue (*processor, ParamIndex::macroTone, 0.8f);
    setPlainValue (*processor, ParamIndex::macroEvolve, 0.3f);
    EXPECT_FLOAT_EQ (pad.toneValue, 0.8f);
    EXPECT_FLOAT_EQ (pad.evolveValue, 0.3f);

    for (const auto& point : pad.trail)
        EXPECT_EQ (point, juce::Point<float> (-1.0f, -1.0f));
}

// "EVOLVE" reads upwards along the left edge and ends below the top of the
// inner area, clear of the glow skin's corner bracket, in both skins and at
// any size: above y = 18 the label's column holds none of its bright text.
TEST_F (XyPadScope, EvolveLabelEndsBelowTheTopOfTheInnerArea)
{
    for (const int skin : { 1, 0 })
    {
        storeSettings ("skin", skin);
        auto& pad = openEditor().padPage.xyPad;
        for (const float scale : { 1.0f, 1.75f })
        {
            SCOPED_TRACE (juce::String (skin) + " at " + juce::String (scale));
            const auto picture = pad.createComponentSnapshot (pad.getLocalBounds(), true, scale);
            const auto textPixels = [&] (float top, float bottom)
            {
                // The column the rotated text runs in, x 8 to 16 (the
                // bracket's arm ends at y 1.25, the VEYRA skin's first grid
                // dot starts at x 17).
                return countPixels (picture, juce::Rectangle<float> (8.0f, top, 8.0f, bottom - top).transformedBy (
                                                 juce::AffineTransform::scale (scale)).toNearestInt(),
                                    [] (juce::Colour c) { return juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) > 60; });
            };

            EXPECT_EQ (textPixels (3.0f, 18.0f), 0);
            EXPECT_GT (textPixels (18.0f, 100.0f), 30); // the label itself
        }
    }
}
