/*
 * Derives an oscillator's picture from plain parameter values: three detuned saw traces for an
 * undisturbed super stack, or else one trace whose shape-morph phase is bent by sync, FM in either
 * direction and feedback, plus a caption. WaveDisplay watches 22 of those parameters on its timer,
 * repaints when any plain value changes, and paint recomputes the whole picture from the
 * processor's current values. It takes no mouse clicks.
 */
#include "ui/controls/WaveDisplay.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/DisplayParts.h"
#include "ui/look/Skins.h"

#include <cmath>

namespace veyra::kesta::ui
{
namespace
{
// Oscillator B's multiplier by osc_b_ratio; entry 0 is FREE tuning.
constexpr float ratioTable[11] { 1.0f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f };

const char* const waveShapeNames[4] { "SINE", "TRI", "SAW", "SQUARE" };

double frac (double x) noexcept { return x - std::floor (x); }

juce::String percent (float x) { return juce::String (std::lround (x * 100.0f)) + "%"; }

// Everything the picture and its caption depend on, for one oscillator.
struct OscillatorView
{
    bool isB, on, super, sync;
    float shape, pw, detune, fb;
    float shapeA, pwA, shapeB, pwB;
    float fmAB, fmBA;
    bool ratioFree;
    float ratio;
    double rel; // B's frequency relative to A's

    OscillatorView (const ParameterSnapshot& v, int osc)
    {
        using namespace ParamIndex;
        isB = osc != 0;
        const int first = isB ? oscBOn : oscAOn;
        // On, shape, pw, super and detune are read at each oscillator's On index and the four
        // after it, so the parameter table has to keep that order; switches count as on from 0.5.
        on = v[(size_t) first] >= 0.5f;
        shape = v[(size_t) first + 1];
        pw = v[(size_t) first + 2];
        super = v[(size_t) first + 3] >= 0.5f;
        detune = v[(size_t) first + 4];
        fb = v[isB ? fmFeedbackB : fmFeedbackA];
        shapeA = v[oscAShape];
        pwA = v[oscAPw];
        shapeB = v[oscBShape];
        pwB = v[oscBPw];
        fmAB = isB ? v[oscBFm] : 0.0f;
        sync = isB && v[oscBSync] >= 0.5f;
        fmBA = v[ParamIndex::fmBA];

        // A rounded ratio of 0 or below means FREE; anything above 10 is clamped into the table.
        const int r = roundHalfAway (v[oscBRatio]);
        ratioFree = r <= 0;
        ratio = ratioTable[juce::jmin (juce::jmax (r, 0), 10)];

        // In FREE tuning rel is 2 to the power of B's pitch minus A's, in semitones, over 12: B
        // one octave above A gives 2. Otherwise only the table's ratio, detuned by B's fine cents,
        // counts: ratio index 4 with fine 0 gives 2.
        const double pitchA = 12.0 * v[oscAOct] + v[oscASemi] + v[oscAFine] / 100.0;
        if (ratioFree)
            rel = std::exp2 ((12.0 * v[oscBOct] + v[oscBSemi] + v[oscBFine] / 100.0 - pitchA) / 12.0);
        else
            rel = ratio * std::exp2 (v[oscBFine] / 1200.0);
    }

    // Square-law phase depth of B's FM into A: fmBA 0.5 gives 0.375 of a cycle; zero for B itself.
    float depthBA() const noexcept { return isB ? 0.0f : 1.5f * fmBA * fmBA; }

    bool showsSuperStack() const noexcept
    {
        // The negated > tests make a NaN amount count as none; any feedback, FM or sync switches
        // to the single trace.
        return super && ! (fb > 0.0f) && ! (fmAB > 0.0f) && ! sync && ! (depthBA() > 0.0f);
    }
};

void computeSuperStack (const OscillatorView& o, WavePicture& picture)
{
    // The outer copies run at 1 ± spread/4 of the centre's rate and sit 0.13 of a cycle apart;
    // detune 0 gives spread 0.04, so 0.99 and 1.01. Each copy is a plain saw whatever the shape.
    const double spread = 0.5 * o.detune * o.detune + 0.04;
    for (int copy = 0; copy < 3; ++copy)
    {
        const int i = copy - 1;
        for (int j = 0; j < WavePicture::numPoints; ++j)
        {
            const double u = 2.0 * j / 240.0;
            const double g = u * (1.0 + spread * i * 0.25) + 0.13 * i;
            picture.traces[(size_t) copy][(size_t) j] = (float) (2.0 * frac (g) - 1.0);
        }
    }
}

void computeGeneralTrace (const OscillatorView& o, WavePicture& picture)
{
    // B follows A's phase in ratio mode, under sync or with FM from A; a FREE B without them is
    // drawn at its own shape over A's two cycles.
    const bool followsA = o.isB && (! o.ratioFree || o.sync || o.fmAB > 0.0f);
    const double fmABDepth = 1.5 * o.fmAB * o.fmAB;
    const double fmBADepth = 1.5 * o.fmBA * o.fmBA;
    double y1 = 0.0, y2 = 0.0;

    // Steps over two cycles of A five times finer than the stored points, so the feedback, which
    // reads the two previous outputs, follows a close history; every fifth step fills indices 0 to
    // 240.
    for (int j = 0; j <= 1200; ++j)
    {
        const double u = 2.0 * j / 1200.0;
        const double phaseA = frac (u);
        double p = phaseA;

        if (followsA)
        {
            // Under sync B's phase is A's phase times rel and restarts with each A cycle;
            // otherwise it runs on at rel times u.
            p = frac ((o.sync ? phaseA : u) * o.rel);
            if (o.fmAB > 0.0f)
                p = frac (p + fmABDepth * shapeMorph (o.shapeA, o.pwA, phaseA));
        }

        if (! o.isB && o.fmBA > 0.0f)
            p = frac (p + fmBADepth * shapeMorph (o.shapeB, o.pwB, frac (o.rel * u)));

        if (o.fb > 0.0f)
            p = frac (p + 0.35 * o.fb * (y1 + y2) / 2.0);

        const double v = shapeMorph (o.shape, o.pw, p);
        y2 = y1;
        y1 = v;

        if (j % 5 == 0)
            picture.traces[0][(size_t) (j / 5)] = (float) v;
    }
}

juce::String generalCaption (const OscillatorView& o)
{
    juce::String caption;

    if (o.sync)
    {
        caption << "SYNC  x" << juce::String (o.rel, 2);
    }
    else
    {
        // Within 0.08 of a whole s the pure shape is named, else the two it lies between: shape
        // 0.5 gives s 1.5 and "TRI > SAW", shape 0.34 gives s 1.02 and "TRI".
        const float s = 3.0f * juce::jlimit (0.0f, 1.0f, o.shape);
        const int nearest = (int) std::lround (s);
        const int below = (int) s;
        if (std::abs (s - (float) nearest) < 0.08f)
            caption << waveShapeNames[nearest];
        else
            caption << waveShapeNames[below] << " > " << waveShapeNames[juce::jmin (below + 1, 3)];

        // Pulse width is shown only nearer SQUARE than SAW (s above 2.5) and when it is off 50% by
        // more than 0.02.
        if (s > 2.5f && std::abs (o.pw - 0.5f) > 0.02f)
            caption << " " << percent (o.pw);

        if (o.isB && ! o.ratioFree)
            caption << "  x" << juce::String (o.ratio, 1).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    }

    if (o.isB && o.fmAB > 0.0f)
        caption << "  FM " << percent (o.fmAB);
    if (! o.isB && o.fmBA > 0.0f)
        caption << "  FM B>A " << percent (o.fmBA);
    if (o.fb > 0.0f)
        caption << "  FB " << percent (o.fb);

    return caption;
}
} // namespace

float shapeMorph (float shape, float pulseWidth, double phase) noexcept
{
    const double s = 3.0 * juce::jlimit (0.0f, 1.0f, shape);
    // k is held at 2 so shape 1 (s = 3) gives f = 1, a pure square; shape 0.5 gives k = 1, f =
    // 0.5, half triangle and half saw.
    const int k = juce::jmin ((int) s, 2);
    const double f = s - k;

    const double sine = std::sin (juce::MathConstants<double>::twoPi * phase);
    const double tri = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    const double saw = 2.0 * phase - 1.0;
    // Pulse width is held between 0.03 and 0.97 so the square keeps both levels.
    const double square = phase < juce::jlimit (0.03f, 0.97f, pulseWidth) ? 1.0 : -1.0;

    switch (k)
    {
        case 0:  return (float) ((1.0 - f) * sine + f * tri);
        case 1:  return (float) ((1.0 - f) * tri + f * saw);
        default: return (float) ((1.0 - f) * saw + f * square);
    }
}

WavePicture computeWavePicture (const ParameterSnapshot& values, int osc)
{
    const OscillatorView o (values, osc);
    WavePicture picture;
    picture.on = o.on;

    if (o.showsSuperStack())
    {
        picture.superStack = true;
        picture.numTraces = 3;
        picture.caption = "SUPER  x7";
        computeSuperStack (o, picture);
    }
    else
    {
        computeGeneralTrace (o, picture);
        picture.caption = generalCaption (o);
    }

    return picture;
}

const std::array<int, 22>& watchedWaveParameters()
{
    using namespace ParamIndex;
    // Only these drive the timer's repaint; paint reads every current value.
    static const std::array<int, 22> indices {
        oscAShape, oscAPw, oscASuper, oscADetune, oscAOn, oscAOct, oscASemi, oscAFine,
        oscBShape, oscBPw, oscBSuper, oscBDetune, oscBOn, oscBOct, oscBSemi, oscBFine,
        oscBSync, oscBFm, fmBA, fmFeedbackA, fmFeedbackB, oscBRatio
    };
    return indices;
}

//==============================================================================
WaveDisplay::WaveDisplay (VeyraKestaProcessor& p, int oscillator) : processor (p), osc (oscillator)
{
    setInterceptsMouseClicks (false, false);
}

WaveDisplay::~WaveDisplay() = default;

void WaveDisplay::timerCallback()
{
    std::vector<float> values;
    values.reserve (watchedWaveParameters().size());
    for (const int index : watchedWaveParameters())
    {
        auto* param = processor.parameters[(size_t) index];
        values.push_back (param->convertFrom0to1 (param->getValue()));
    }

    // The first tick, with nothing watched yet, differs in size and repaints.
    const bool same = values.size() == watchedValues.size()
                      && std::equal (values.begin(), values.end(), watchedValues.begin(),
                                     [] (float a, float b) { return a == b; }); // NaN never equal
    if (same)
        return;

    watchedValues = std::move (values);
    repaint();
}

void WaveDisplay::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette();
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto picture = computeWavePicture (processor.currentParameterValues(), osc);

    paintDisplayWell (g, w, h);

    const float iw = juce::jmax (0.0f, w - 16.0f);
    // Trace area: 8 px side margins, 16 px above and 22 below; values of ±1 reach 0.45 of its
    // height each way from cy.
    const float ih = juce::jmax (0.0f, juce::jmax (0.0f, h - 32.0f) - 6.0f);
    const float cy = 16.0f + ih / 2.0f;

    if (iw > 0.0f)
    {
        g.setColour (palette.line);
        g.fillRect (8.0f, (float) (int) cy, iw, 1.0f);
    }

    const juce::Colour stroke = picture.on ? palette.accent : palette.textDim;
    const bool glow = palette.glow && picture.on;
    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved;

    auto strokeWithGlow = [&] (const juce::Path& path, float alpha, float thickness)
    {
        if (glow)
        {
            g.setColour (stroke.withAlpha (0.15f * alpha));
            g.strokePath (path, juce::PathStrokeType (thickness + 4.0f, joint, juce::PathStrokeType::butt));
        }
        g.setColour (stroke.withAlpha (alpha));
        g.strokePath (path, juce::PathStrokeType (thickness, joint, juce::PathStrokeType::butt));
    };

    auto tracePath = [&] (const std::array<float, WavePicture::numPoints>& values)
    {
        juce::Path path;
        for (int i = 0; i < WavePicture::numPoints; ++i)
        {
            // x advances 2/240 per point, so point 240 lands at the right margin, 8 + iw.
            const float u = 2.0f * (float) i / 240.0f;
            const juce::Point<float> point (8.0f + u * iw / 2.0f, cy - 0.45f * ih * values[(size_t) i]);
            if (i == 0)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }
        return path;
    };

    if (picture.superStack)
    {
        for (int copy = 0; copy < 3; ++copy)
        {
            const bool centre = copy == 1;
            strokeWithGlow (tracePath (picture.traces[(size_t) copy]), centre ? 1.0f : 0.4f, centre ? 1.6f : 1.0f);
        }
    }
    else
    {
        strokeWithGlow (tracePath (picture.traces[0]), 1.0f, 1.6f);
    }

    g.setFont (uiFont (12.0f));
    g.setColour (picture.on ? palette.text.withAlpha ((juce::uint8) 0xcc) : palette.textDim);
    g.drawText (picture.on ? picture.caption : juce::String ("OFF"), displayCaptionRow (8.0f, iw, h),
                juce::Justification::centredLeft, true);
}
} // namespace veyra::kesta::ui
