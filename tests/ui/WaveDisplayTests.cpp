// The oscillator wave display: its picture and caption computed from the
// parameter values, and the display painting them.
#include "DisplayFixture.h"

#include "ui/controls/WaveDisplay.h"

#include <cmath>

using namespace editortest;
using namespace displaytest;
using veyra::kesta::ui::computeWavePicture;
using veyra::kesta::ui::WaveDisplay;
using veyra::kesta::ui::WavePicture;

namespace
{
// The defaults, B tuned to A (its default fine tuning is 7 cents), and the changes.
ParameterSnapshot valuesWith (std::initializer_list<std::pair<int, float>> changes)
{
    // Starts from every parameter's default value.
    auto values = parameterDefaults();
    values[ParamIndex::oscBFine] = 0.0f;
    // Changes are applied in order, so a later change to the same index wins.
    for (const auto& [index, value] : changes)
        values[(size_t) index] = value;
    return values;
}

// Gives the fractional part, in [0, 1) even for negative inputs: fracOf (-0.25) is 0.75.
double fracOf (double x) { return x - std::floor (x); }
} // namespace

TEST (WavePicture, CaptionNamesShapesPulseWidthRatioSyncFmAndFeedback)
{
    using namespace ParamIndex;
    struct Case
    {
        // 0 draws oscillator A and 1 draws oscillator B.
        int osc;
        std::initializer_list<std::pair<int, float>> changes;
        const char* caption;
    };
    // Shape names sit at thirds: 3 * shape is 0 SINE, 1 TRI, 2 SAW, 3 SQUARE. Within 0.08 of a
    // whole number the plain name shows, so 0.02 (0.06) gives SINE and 0.03 (0.09) gives "SINE >
    // TRI". Pulse width shows only when 3 * shape is above 2.5 (shape above 5/6) and it is more
    // than 0.02 from 0.5. Parts are joined by two spaces. Sync or FM and feedback on a sine
    // caption the sine rather than the SUPER stack.
    const Case cases[] = {
        { 0, { { oscAShape, 0.0f } }, "SINE" },
        { 0, { { oscAShape, 1.0f / 3.0f } }, "TRI" },
        { 0, { { oscAShape, 2.0f / 3.0f } }, "SAW" },
        { 0, { { oscAShape, 1.0f } }, "SQUARE" },
        { 0, { { oscAShape, 0.02f } }, "SINE" },              // within 0.08 of a name in units of 3 x shape
        { 0, { { oscAShape, 0.03f } }, "SINE > TRI" },
        { 0, { { oscAShape, 0.5f } }, "TRI > SAW" },
        { 0, { { oscAShape, 0.9f }, { oscAPw, 0.3f } }, "SAW > SQUARE 30%" },
        { 0, { { oscAShape, 1.0f }, { oscAPw, 0.51f } }, "SQUARE" },        // pulse width within 0.02 of 0.5
        { 0, { { oscAShape, 0.8f }, { oscAPw, 0.3f } }, "SAW > SQUARE" },   // not above 5/6
        { 1, { { oscBShape, 0.0f }, { oscBRatio, 4.0f } }, "SINE  x2" },
        { 1, { { oscBShape, 0.0f }, { oscBRatio, 3.0f } }, "SINE  x1.5" },
        { 1, { { oscBShape, 0.0f }, { oscBRatio, 1.0f } }, "SINE  x0.5" },
        { 1, { { oscBShape, 1.0f }, { oscBSync, 1.0f }, { oscBRatio, 3.0f } }, "SYNC  x1.50" },
        { 1, { { oscBSync, 1.0f }, { oscBOct, 1.0f } }, "SYNC  x2.00" },    // FREE: B an octave above A
        { 1, { { oscBShape, 0.0f }, { oscBFm, 0.5f } }, "SINE  FM 50%" },
        { 0, { { oscAShape, 0.0f }, { ParamIndex::fmBA, 0.25f } }, "SINE  FM B>A 25%" },
        { 0, { { oscAShape, 0.0f }, { fmFeedbackA, 0.4f } }, "SINE  FB 40%" },
        { 1, { { oscBShape, 0.0f }, { oscBRatio, 4.0f }, { oscBFm, 0.5f }, { fmFeedbackB, 0.2f } }, "SINE  x2  FM 50%  FB 20%" },
        { 0, { { oscASuper, 1.0f } }, "SUPER  x7" },
        { 0, { { oscAShape, 0.0f }, { oscASuper, 1.0f }, { fmFeedbackA, 0.1f } }, "SINE  FB 10%" },
        { 1, { { oscBSuper, 1.0f }, { oscBSync, 1.0f } }, "SYNC  x1.00" },
        { 1, { { oscBSuper, 1.0f }, { ParamIndex::fmBA, 0.5f } }, "SUPER  x7" }, // B>A FM drives A only
        { 0, { { oscASuper, 1.0f }, { ParamIndex::fmBA, 0.5f }, { oscAShape, 0.0f } }, "SINE  FM B>A 50%" },
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh snapshot, so no case's changes leak into the next.
        const auto picture = computeWavePicture (valuesWith (c.changes), c.osc);
        EXPECT_EQ (picture.caption, juce::String (c.caption)) << "expected " << c.caption;
        // superStack must be set exactly when the caption names the stack.
        EXPECT_EQ (picture.superStack, juce::String (c.caption) == "SUPER  x7");
    }
}

TEST (WavePicture, TracesFollowTheOscillatorsOwnPeriodRatioAndStack)
{
    using namespace ParamIndex;
    // A cycle takes 120 points and two are drawn: index 30 is u = 0.25 (the peak), 90 is the
    // trough, and 150 is the peak of the second cycle.
    const auto sineA = computeWavePicture (valuesWith ({ { oscAShape, 0.0f } }), 0);
    EXPECT_NEAR (sineA.traces[0][30], 1.0f, 1.0e-5f);   // u = 0.25
    EXPECT_NEAR (sineA.traces[0][90], -1.0f, 1.0e-5f);  // u = 0.75
    EXPECT_NEAR (sineA.traces[0][150], 1.0f, 1.0e-5f);  // second cycle

    // B at FREE tuning is drawn on its own, whatever its tuning against A.
    const auto sineB = computeWavePicture (valuesWith ({ { oscBShape, 0.0f }, { oscBSemi, 7.0f }, { oscBOct, 1.0f } }), 1);
    // Every one of B's points matches A's within 1e-5.
    for (int i = 0; i < WavePicture::numPoints; ++i)
        ASSERT_NEAR (sineB.traces[0][(size_t) i], sineA.traces[0][(size_t) i], 1.0e-5f) << i;

    // At ratio x2 it runs two cycles of its own per cycle of A.
    const auto doubled = computeWavePicture (valuesWith ({ { oscBShape, 0.0f }, { oscBRatio, 4.0f } }), 1);
    EXPECT_NEAR (doubled.traces[0][15], 1.0f, 1.0e-5f);
    EXPECT_NEAR (doubled.traces[0][45], -1.0f, 1.0e-5f);

    // The SUPER stack: a saw in the middle, two detuned and shifted copies.
    const auto stack = computeWavePicture (valuesWith ({ { oscASuper, 1.0f }, { oscADetune, 0.5f } }), 0);
    // The stack draws three traces, the plain saw in the middle at index 1.
    ASSERT_EQ (stack.numTraces, 3);
    for (const int i : { 0, 60, 130, 239 })
        EXPECT_NEAR (stack.traces[1][(size_t) i], (float) (2.0 * fracOf (2.0 * i / 240.0) - 1.0), 1.0e-5f) << i;
    // Detune 0.5 makes both outer copies differ from the middle one.
    EXPECT_NE (stack.traces[0], stack.traces[1]);
    EXPECT_NE (stack.traces[2], stack.traces[1]);

    // FM from B bends A's trace and leaves B's alone; feedback bends its own.
    const auto bentA = computeWavePicture (valuesWith ({ { oscAShape, 0.0f }, { ParamIndex::fmBA, 0.6f } }), 0);
    const auto plainB = computeWavePicture (valuesWith ({ { oscBShape, 0.0f }, { ParamIndex::fmBA, 0.6f } }), 1);
    const auto fedBack = computeWavePicture (valuesWith ({ { oscAShape, 0.0f }, { fmFeedbackA, 0.8f } }), 0);
    EXPECT_NE (bentA.traces[0], sineA.traces[0]);
    // B's trace with the same B>A amount equals the plain B sine.
    EXPECT_EQ (plainB.traces[0], sineB.traces[0]);
    EXPECT_NE (fedBack.traces[0], sineA.traces[0]);
    // Neither FM nor feedback may push a point outside [-1, 1].
    for (const auto* picture : { &bentA, &fedBack })
        for (const float v : picture->traces[0])
            ASSERT_TRUE (v >= -1.0f && v <= 1.0f);
}

using WaveDisplayPaint = EditorTest;

TEST_F (WaveDisplayPaint, AnOscillatorSwitchedOffKeepsItsPictureInTextDimWithoutGlow)
{
    // Opens the editor so that the processor, palette and fixture state it sets up are ready for
    // the display.
    openEditor();
    WaveDisplay display (*processor, 0);
    // The display is sized like its place in the editor, but at the origin.
    display.setBounds (waveBounds().withZeroOrigin());
    const auto& palette = veyra::kesta::currentPalette();

    auto accentPixels = [&] (const juce::Image& image)
    {
        // Counts accent-coloured pixels anywhere, within a tolerance of 2.
        return countPixels (image, image.getBounds(), [&] (juce::Colour c) { return near (c, palette.accent, 2); });
    };
    auto dimPixels = [&] (const juce::Image& image)
    {
        // Counts dim text pixels, leaving out the bottom 20 rows so that only the area above them
        // counts.
        return countPixels (image, image.getBounds().withTrimmedBottom (20), [&] (juce::Colour c) { return near (c, palette.textDim, 2); });
    };

    // Paints the same display with oscillator A on and then off.
    setPlainValue (*processor, ParamIndex::oscAOn, 1.0f);
    const auto on = paintOf (display);
    setPlainValue (*processor, ParamIndex::oscAOn, 0.0f);
    const auto off = paintOf (display);
    keepSnapshot (on, "wave-on");
    keepSnapshot (off, "wave-off");

    // When on, the trace is drawn in the accent colour with no dim pixels above the bottom rows;
    // when off, it is drawn in textDim and no accent pixel remains anywhere.
    EXPECT_GT (accentPixels (on), 40);
    EXPECT_EQ (accentPixels (off), 0);
    EXPECT_GT (dimPixels (off), 40);
    EXPECT_EQ (dimPixels (on), 0);
}

TEST_F (WaveDisplayPaint, TimerTakesTheWatchedValuesOnlyWhenOneOfThemChanged)
{
    // The display is built straight on the processor, here for oscillator B.
    WaveDisplay display (*processor, 1);
    // Nothing is watched until the first timer tick.
    EXPECT_TRUE (display.watchedValues.empty());
    bool clicksOnIt = true, clicksOnChildren = true;
    // The display takes no mouse clicks, neither for itself nor for its children.
    display.getInterceptsMouseClicks (clicksOnIt, clicksOnChildren);
    EXPECT_FALSE (clicksOnIt || clicksOnChildren);

    // The first tick reads 22 watched values.
    display.timerCallback();
    ASSERT_EQ (display.watchedValues.size(), 22u);
    const auto first = display.watchedValues;

    // oscALevel is not among them, so the tick keeps the stored values unchanged.
    setPlainValue (*processor, ParamIndex::oscALevel, 0.2f); // not watched
    display.timerCallback();
    EXPECT_EQ (display.watchedValues, first);

    // oscBRatio is watched and is the last entry, so the next tick stores the new value.
    setPlainValue (*processor, ParamIndex::oscBRatio, 5.0f);
    display.timerCallback();
    EXPECT_EQ (display.watchedValues.back(), 5.0f);
}
