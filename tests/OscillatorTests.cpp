/*
 * Tests the oscillator engine by rendering samples at 48 kHz and measuring them: upward zero
 * crossings give pitch, single-frequency correlations give harmonic ratios, and a windowed FFT
 * gives the share of power that falls between harmonics. The helpers in the first anonymous
 * namespace drive a lone Oscillator, while the second set builds an OscillatorPair through
 * updateOscillatorControls and then overrides its increments directly. Several renders add a few
 * extra samples and skip them, because the output starts four samples late, as the latency test
 * pins down. Other tests read engine fields such as corrections, weights, ratios, increments and
 * fmAtoB to pin the exact arithmetic of the control laws.
 */
#include <gtest/gtest.h>

#include "engine/BlepTable.h"
#include "engine/Oscillators.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double sr = 48000.0;

    // Renders `samples` outputs of one oscillator with the given shape and pulse width; the
    // increment per sample is frequency / sr, so 440 Hz gives about 0.00917 cycles per sample. The
    // second and third process arguments are 0 and -1 in every call in this file.
    std::vector<float> renderOscillator (float shape, float pulseWidth, double frequency, int samples)
    {
        Oscillator osc;
        osc.setShape (shapeWeights (shape));
        osc.pulseWidth = pulseWidth;
        // Restarting with 0 gives every render the same starting state, so repeated renders are
        // comparable.
        osc.restart (0.0f);
        std::vector<float> out ((size_t) samples);

        for (auto& s : out)
            s = osc.process ((float) (frequency / sr), 0.0f, -1.0f);

        return out;
    }

    // Magnitude of the component at frequency f (a whole number of cycles in the signal).
    double magnitudeAt (const std::vector<float>& x, double f, size_t skip = 0)
    {
        std::complex<double> sum;

        for (size_t n = skip; n < x.size(); ++n)
            sum += (double) x[n] * std::polar (1.0, -2.0 * pi * f * (double) (n - skip) / sr);

        return 2.0 * std::abs (sum) / (double) (x.size() - skip);
    }

    // A step from a negative sample to one at or above 0 counts once. Over one second of signal
    // the count equals the frequency in Hz to within one, which is how the pitch test reads it.
    int upwardZeroCrossings (const std::vector<float>& x, size_t skip)
    {
        int count = 0;

        for (size_t n = skip + 1; n < x.size(); ++n)
            if (x[n - 1] < 0.0f && x[n] >= 0.0f)
                ++count;

        return count;
    }

    // Power spectrum (Blackman-Harris window, radix-2 FFT) of x, whose length is a power of 2.
    std::vector<double> powerSpectrum (const std::vector<float>& x)
    {
        const size_t n = x.size();
        std::vector<std::complex<double>> a (n);

        for (size_t i = 0; i < n; ++i)
        {
            const double t = 2.0 * pi * (double) i / (double) n;
            // The window is about 0.00006 at the ends and 1.0 at the centre (t = pi). Its low
            // sidelobes keep leakage from strong harmonics from being counted as alias power.
            const double w = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2 * t) - 0.01168 * std::cos (3 * t);
            a[i] = (double) x[i] * w;
        }

        // Bit-reversal permutation: j is kept as the bit-reversed counterpart of i by adding 1
        // from the top bit downward. Swapping only when i < j exchanges each pair once. With n =
        // 8, i = 1 pairs with j = 4, i = 2 stays put and i = 3 pairs with 6.
        for (size_t i = 1, j = 0; i < n; ++i)
        {
            size_t bit = n >> 1;

            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;

            j ^= bit;

            if (i < j)
                std::swap (a[i], a[j]);
        }

        // Iterative Cooley-Tukey stages: the block length doubles each pass, and `step` is the
        // twiddle factor that advances w by one bin inside each block.
        for (size_t len = 2; len <= n; len <<= 1)
        {
            const auto step = std::polar (1.0, -2.0 * pi / (double) len);

            for (size_t i = 0; i < n; i += len)
            {
                std::complex<double> w (1.0);

                for (size_t k = 0; k < len / 2; ++k, w *= step)
                {
                    // The butterfly combines the lower half u with the twiddled upper half v into
                    // the sum and the difference.
                    const auto u = a[i + k], v = a[i + k + len / 2] * w;
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                }
            }
        }

        // Only the first n / 2 bins are kept because the spectrum of a real signal is mirrored
        // above them. The powers are unnormalised squared magnitudes; only their ratios are used.
        std::vector<double> power (n / 2);

        for (size_t i = 0; i < n / 2; ++i)
            power[i] = std::norm (a[i]);

        return power;
    }

    // Power below 20 kHz that is not at a harmonic of f0, relative to the whole.
    double aliasRatio (const std::vector<float>& x, double f0)
    {
        const auto power = powerSpectrum (x);
        // With 16384 samples each bin is 48000 / 16384, about 2.93 Hz wide. Bin 0 (DC) is left out
        // of both sums.
        const double binWidth = sr / (double) x.size();
        double alias = 0.0, total = 0.0;

        for (size_t k = 1; k < power.size(); ++k)
        {
            const double f = (double) k * binWidth;
            // The total includes every bin up to Nyquist, but only bins at or below 20 kHz can
            // count as alias.
            total += power[k];

            if (f > 20000.0)
                continue;

            // Picks the nearest multiple of f0. With f0 = 2793.7 and f = 7000, 7000 / 2793.7 is
            // about 2.51, which rounds to 3, giving 8381.1 Hz. That is 1381 Hz away, so the bin
            // counts as alias.
            const double harmonic = std::round (f / f0) * f0;

            // The window spreads each harmonic over a few bins, so anything within 5 bins (about
            // 14.6 Hz here) of a harmonic is treated as belonging to it.
            if (std::abs (f - harmonic) > 5.0 * binWidth)
                alias += power[k];
        }

        return alias / total;
    }
}

// Shape 0, 1/3, 2/3 and 1 give pure sine, triangle, saw and square, and the halfway points give
// equal two-way blends. The cases at -1 and 2 show that shapes outside 0..1 stay at the end
// weights.
TEST (OscillatorTest, ShapeWeightsMorphThroughTheFourShapes)
{
    struct Case { float shape; ShapeWeights w; };
    const Case cases[] {
        { -1.0f, { 1, 0, 0, 0 } }, { 0.0f, { 1, 0, 0, 0 } }, { 1.0f / 6.0f, { 0.5f, 0.5f, 0, 0 } },
        { 1.0f / 3.0f, { 0, 1, 0, 0 } }, { 0.5f, { 0, 0.5f, 0.5f, 0 } }, { 2.0f / 3.0f, { 0, 0, 1, 0 } },
        { 1.0f, { 0, 0, 0, 1 } }, { 2.0f, { 0, 0, 0, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape);
        const auto w = shapeWeights (c.shape);
        EXPECT_NEAR (w.sine, c.w.sine, 1.0e-5f);
        EXPECT_NEAR (w.triangle, c.w.triangle, 1.0e-5f);
        EXPECT_NEAR (w.saw, c.w.saw, 1.0e-5f);
        EXPECT_NEAR (w.square, c.w.square, 1.0e-5f);
    }
}

TEST (OscillatorTest, PitchByZeroCrossings)
{
    for (float shape : { 0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f })
        for (double f : { 55.0, 440.0, 2637.0, 9000.0 })
        {
            SCOPED_TRACE (testing::Message() << "shape " << shape << " f " << f);
            // One second plus 8 samples is rendered and the first 8 are skipped, so the start-up
            // zeros are not counted and about one second remains for counting crossings.
            const auto x = renderOscillator (shape, 0.5f, f, (int) sr + 8);
            EXPECT_NEAR (upwardZeroCrossings (x, 8), f, 1.0);
        }
}

TEST (OscillatorTest, ShapesHaveTheirHarmonicContent)
{
    // Ratios of harmonics 2..5 to the fundamental; negative means "absent" (below 0.005).
    struct Case { const char* name; float shape, pulseWidth; double ratio[4]; };
    // Expected ratios follow the Fourier series of each wave: the triangle has odd harmonics at
    // 1/k², the saw has all harmonics at 1/k, and the square has odd harmonics at 1/k. For a 25 %
    // pulse, harmonic k goes as |sin(pi k / 4)| / k, so harmonic 2 is 0.5 / sin(pi/4), harmonic 3
    // is 1/3, harmonic 4 is 0 and harmonic 5 is 0.2.
    const Case cases[] {
        { "sine", 0.0f, 0.5f, { -1, -1, -1, -1 } },
        { "triangle", 1.0f / 3.0f, 0.5f, { -1, 1.0 / 9.0, -1, 1.0 / 25.0 } },
        { "saw", 2.0f / 3.0f, 0.5f, { 1.0 / 2.0, 1.0 / 3.0, 1.0 / 4.0, 1.0 / 5.0 } },
        { "square", 1.0f, 0.5f, { -1, 1.0 / 3.0, -1, 1.0 / 5.0 } },
        { "pulse 25 %", 1.0f, 0.25f, { 0.5 / std::sin (pi / 4), 1.0 / 3.0, -1, 0.2 } },
    };
    const double f0 = 200.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Skipping 4 samples leaves exactly 48000 samples, which is 200 whole cycles at 200 Hz, as
        // magnitudeAt needs.
        const auto x = renderOscillator (c.shape, c.pulseWidth, f0, (int) sr + 4);
        const double h1 = magnitudeAt (x, f0, 4);

        for (int k = 2; k <= 5; ++k)
        {
            const double ratio = magnitudeAt (x, k * f0, 4) / h1;
            const double expected = c.ratio[k - 2];

            if (expected < 0.0)
            {
                EXPECT_LT (ratio, 0.005) << "harmonic " << k;
            }
            else
            {
                // The tolerance is relative: 2 % of the expected ratio.
                EXPECT_NEAR (ratio, expected, 0.02 * expected) << "harmonic " << k;
            }
        }
    }
}

TEST (OscillatorTest, JumpsAreBandLimited)
{
    // A high saw and square: the step corrections keep the aliasing far below a naive oscillator's.
    const double f0 = 2793.7;
    // A power of two, as powerSpectrum requires.
    const int n = 16384;

    for (float shape : { 2.0f / 3.0f, 1.0f })
    {
        SCOPED_TRACE (shape);
        const auto corrected = renderOscillator (shape, 0.5f, f0, n);

        Oscillator naive;
        naive.setShape (shapeWeights (shape));
        naive.restart (0.0f);
        std::vector<float> plain ((size_t) n);

        for (auto& s : plain)
        {
            // The returned sample is discarded and lastValue is recorded instead; the test uses
            // that value as the wave without step corrections.
            naive.process ((float) (f0 / sr), 0.0f, -1.0f);
            s = naive.lastValue;
        }

        const double naiveAlias = aliasRatio (plain, f0);
        const double correctedAlias = aliasRatio (corrected, f0);
        EXPECT_GT (naiveAlias, 1.0e-3);
        EXPECT_LT (correctedAlias, naiveAlias * 1.0e-3);   // at least 30 dB less
    }
}

TEST (OscillatorTest, OutputIsFourSamplesLateAndStartsAtZero)
{
    Oscillator osc;
    osc.setShape (shapeWeights (1.0f));
    osc.pulseWidth = 0.97f;
    osc.restart (0.1f);
    // Exactly 0 for the four samples of latency, then exactly 1; EXPECT_EQ compares the floats bit
    // for bit, so any correction residue in these samples would fail.
    const float expected[] { 0, 0, 0, 0, 1, 1, 1 };

    for (float e : expected)
        EXPECT_EQ (osc.process (0.001f, 0.0f, -1.0f), e);
}

TEST (OscillatorTest, StepTableIsALinearPhaseResidual)
{
    const auto& t = blepTable();
    // The table's `before` half rises from 0 to 0.5 and its `after` half goes from -0.5 back to 0,
    // both over indices 0..1024.
    EXPECT_EQ (t.before[0], 0.0f);
    EXPECT_EQ (t.after[1024], 0.0f);
    EXPECT_NEAR (t.before[1024], 0.5f, 1.0e-6f);
    EXPECT_NEAR (t.after[0], -0.5f, 1.0e-6f);

    // Odd symmetry about the step, before[k] = -after[1024 - k], is what makes the residual
    // linear-phase. ASSERT stops at the first index that breaks it.
    for (int k = 0; k <= 1024; ++k)
        ASSERT_NEAR (t.before[k], -t.after[1024 - k], 1.0e-6f) << k;

    // A step's corrections over the eight slots sum to 0 when it sits mid-sample.
    Oscillator osc;
    // A height of 1 placed at offset 0.5, given directly to a fresh oscillator's correction slots.
    osc.addBlep (1.0f, 0.5f);
    float sum = 0.0f;

    for (float c : osc.corrections)
        sum += c;

    EXPECT_NEAR (sum, 0.0f, 1.0e-5f);
    osc.addBlep (0.0f, 0.5f);   // a zero height adds nothing
    float sumAfter = 0.0f;

    for (float c : osc.corrections)
        sumAfter += c;

    // Exact equality shows that a zero height changes no slot's contribution to the sum.
    EXPECT_EQ (sum, sumAfter);
}

// Each run renders one second of layer B and returns B's power share at harmonics of 200 Hz,
// together with whether any sample showed both wraps while sync was on. Because 733 / 200 is not a
// whole number, a free-running B puts little power on those harmonics.
TEST (OscillatorTest, HardSyncLocksBToThePeriodOfA)
{
    // B (saw, 733 Hz) synced to A (200 Hz): nearly all of B's power moves to harmonics of 200 Hz.
    auto run = [] (bool sync)
    {
        OscillatorPair pair;
        pair.oscA.setShape (shapeWeights (0.0f));
        pair.oscB.setShape (shapeWeights (2.0f / 3.0f));
        pair.oscA.restart (0.0f);
        pair.oscB.restart (0.0f);
        pair.incrementA = (float) (200.0 / sr);
        pair.incrementB = (float) (733.0 / sr);
        pair.levelB = 1.0f;
        pair.runA = pair.runB = true;
        pair.syncOn = sync;
        // One second is 200 whole cycles of A, so every multiple of 200 Hz has a whole number of
        // cycles, as magnitudeAt needs.
        std::vector<float> out ((size_t) sr);
        bool wrapReportedWhileSynced = false;

        for (auto& s : out)
        {
            s = renderOscillatorPair (pair).layerB;
            wrapReportedWhileSynced = wrapReportedWhileSynced || (sync && pair.oscA.wrapped && pair.oscB.wrapped);
        }

        double total = 0.0;

        for (float s : out)
            total += (double) s * s;

        double harmonic = 0.0;

        for (int k = 1; k * 200.0 < 20000.0; ++k)
            harmonic += 0.5 * std::pow (magnitudeAt (out, k * 200.0), 2.0) * (double) out.size();

        return std::make_pair (harmonic / total, wrapReportedWhileSynced);
    };

    const auto free = run (false);
    const auto synced = run (true);
    EXPECT_LT (free.first, 0.2);
    EXPECT_GT (synced.first, 0.95);
    EXPECT_FALSE (synced.second);   // a sample with a sync reset never reports a wrap
}

namespace
{
    // Both shapes set to sine, A off, B on at full level, and all FM, feedback, super stack and
    // sync set to zero. Each test starts from one pure sine on layer B and switches a single
    // feature on.
    ParameterSnapshot sineParams()
    {
        auto p = parameterDefaults();
        p[ParamIndex::oscAShape] = 0.0f;
        p[ParamIndex::oscBShape] = 0.0f;
        p[ParamIndex::oscAOn] = 0.0f;
        p[ParamIndex::oscBOn] = 1.0f;
        p[ParamIndex::oscBLevel] = 1.0f;
        p[ParamIndex::oscBFm] = 0.0f;
        p[ParamIndex::fmBA] = 0.0f;
        p[ParamIndex::fmFeedbackA] = 0.0f;
        p[ParamIndex::fmFeedbackB] = 0.0f;
        p[ParamIndex::oscASuper] = 0.0f;
        p[ParamIndex::oscBSuper] = 0.0f;
        p[ParamIndex::oscBSync] = 0.0f;
        return p;
    }

    // Controls come from the parameters with empty modulation, and then the increments are
    // overwritten, so pitch is set only by fA and fB.
    std::vector<OscillatorOutput> renderPair (const ParameterSnapshot& p, double fA, double fB, int samples)
    {
        OscillatorPair pair;
        updateOscillatorControls (pair, p, {}, 0.0f, 0.0f, 0.5f, 0.5f);
        pair.oscA.restart (0.0f);
        pair.oscB.restart (0.0f);
        pair.incrementA = (float) (fA / sr);
        pair.incrementB = (float) (fB / sr);
        std::vector<OscillatorOutput> out ((size_t) samples);

        for (auto& s : out)
            s = renderOscillatorPair (pair);

        return out;
    }

    // Extracts layer B when b is true and layer A otherwise.
    std::vector<float> layer (const std::vector<OscillatorOutput>& out, bool b)
    {
        std::vector<float> x;

        for (const auto& s : out)
            x.push_back (b ? s.layerB : s.layerA);

        return x;
    }
}

TEST (OscillatorTest, FmAndFeedbackAddTheirPartials)
{
    // FM A>B: a 1 kHz sine carrier modulated by 200 Hz gets sidebands at 800 and 1200 Hz,
    // while A itself (switched off) stays silent.
    auto p = sineParams();
    const auto plain = layer (renderPair (p, 200.0, 1000.0, (int) sr), true);
    // This follows the 1.5 · amount² law, so 0.5 gives 0.375.
    p[ParamIndex::oscBFm] = 0.5f;   // 1.5 x 0.25 cycles of phase deviation
    const auto out = renderPair (p, 200.0, 1000.0, (int) sr);
    const auto fm = layer (out, true);

    // The unmodulated baseline has nothing at 1200 Hz, so the sidebands checked next come from FM.
    EXPECT_LT (magnitudeAt (plain, 1200.0), 1.0e-3);
    EXPECT_GT (magnitudeAt (fm, 800.0), 0.3);
    EXPECT_GT (magnitudeAt (fm, 1200.0), 0.3);
    // The carrier falls below 0.3 as its amplitude moves into the sidebands.
    EXPECT_LT (magnitudeAt (fm, 1000.0), 0.3);

    for (const auto& s : out)
        ASSERT_EQ (s.layerA, 0.0f);

    // Feedback turns B's sine into a brighter wave with a second harmonic.
    p = sineParams();
    p[ParamIndex::fmFeedbackB] = 1.0f;
    const auto fed = layer (renderPair (p, 200.0, 500.0, (int) sr), true);
    EXPECT_LT (magnitudeAt (plain, 2000.0), 1.0e-3);
    // The second harmonic must reach at least a tenth of the fundamental.
    EXPECT_GT (magnitudeAt (fed, 1000.0) / magnitudeAt (fed, 500.0), 0.1);
}

TEST (OscillatorTest, ModulatorThatIsSwitchedOffStillRuns)
{
    // FM B>A with B switched off: B runs unheard and modulates A.
    auto p = sineParams();
    p[ParamIndex::oscAOn] = 1.0f;
    p[ParamIndex::oscALevel] = 1.0f;
    p[ParamIndex::oscBOn] = 0.0f;
    p[ParamIndex::fmBA] = 0.5f;

    OscillatorPair pair;
    updateOscillatorControls (pair, p, {}, 0.0f, 0.0f, 0.5f, 0.5f);
    // B must run as the modulator even though its level is 0 and it is not heard.
    EXPECT_TRUE (pair.runB);
    EXPECT_EQ (pair.levelB, 0.0f);

    // A is the 1000 Hz carrier and B is the 200 Hz modulator, so A's sidebands land at 800 and
    // 1200 Hz.
    const auto out = renderPair (p, 1000.0, 200.0, (int) sr);
    const auto a = layer (out, false);

    for (const auto& s : out)
        ASSERT_EQ (s.layerB, 0.0f);

    EXPECT_GT (magnitudeAt (a, 800.0), 0.3);
    EXPECT_GT (magnitudeAt (a, 1200.0), 0.3);

    // Nothing on, nothing modulating: neither oscillator runs.
    p[ParamIndex::oscAOn] = 0.0f;
    p[ParamIndex::fmBA] = 0.0f;
    updateOscillatorControls (pair, p, {}, 0.0f, 0.0f, 0.5f, 0.5f);
    EXPECT_FALSE (pair.runA);
    EXPECT_FALSE (pair.runB);
}

TEST (OscillatorTest, SuperStackKeepsItsLoudnessAndLimitsLanes)
{
    for (float mix : { 0.0f, 0.5f, 1.0f })
        for (float detune : { 0.0f, 1.0f })
        {
            SuperStack stack;
            stack.configure (detune, mix);
            double squares = 0.0;

            for (float w : stack.weights)
                squares += (double) w * w;

            // 1.69 is 1.3²: the six side weights are side · norm and the centre weight is centre ·
            // norm, with norm = 1.3 / sqrt(centre² + 6 · side²), so the squares sum to norm² ·
            // (centre² + 6 · side²).
            EXPECT_NEAR (squares, 1.69, 1.0e-5) << "mix " << mix << " detune " << detune;
            // The eighth lane has weight 0, so only seven lanes are heard.
            EXPECT_EQ (stack.weights[7], 0.0f);
            // At detune 0 the spread d is 0.02 semitones, so lane 0 gets 2^(-0.02/12), about
            // 0.99885.
            EXPECT_NE (stack.ratios[0], 1.0f);   // detune 0 still spreads by 0.02 semitones
        }

    SuperStack stack;
    stack.configure (1.0f, 0.5f);
    stack.process (0.44f);

    for (int i = 0; i < 8; ++i)
        EXPECT_LE (stack.increments[i], 0.45f);

    // At detune 1, d = 0.25 + 0.9 + 0.02 = 1.17 semitones, so lane 6 has a ratio of about 1.070,
    // and 0.44 · 1.070 is about 0.471, which is above 0.45.
    EXPECT_EQ (stack.increments[6], 0.45f);   // lane 7 sits above 0.45 and is held there

    // A stack at 440 Hz sounds at 440 Hz, band-limited and bounded.
    SuperStack s440;
    s440.configure (0.2f, 0.5f);
    std::vector<float> out ((size_t) sr);
    float peak = 0.0f;

    for (auto& x : out)
    {
        x = s440.process ((float) (440.0 / sr));
        peak = std::max (peak, std::abs (x));
    }

    float weightSum = 0.0f;

    for (float w : s440.weights)
        weightSum += w;

    // The peak may not exceed the plain sum of lane weights, with 0.05 of margin.
    EXPECT_LE (peak, weightSum + 0.05f);
    EXPECT_GT (magnitudeAt (out, 440.0), 0.3);
}

// The squared and cubed terms of the control laws are formed before they are
// scaled: 1.5 x (fm amount squared), 0.9 x (detune cubed), 6 x (side squared).
// The other order rounds differently for the values below.
TEST (OscillatorTest, PowersAreFormedBeforeTheirScaling)
{
    auto p = parameterDefaults();
    const float fm = 0.001f;
    p[ParamIndex::oscBFm] = fm;
    p[ParamIndex::fmBA] = fm;
    OscillatorPair pair;
    updateOscillatorControls (pair, p, {}, 0.0f, 0.0f, 0.5f, 0.5f);
    const float fmSquared = fm * fm;
    // Exact float equality, so the only way to pass is to compute fm · fm first and then multiply
    // by 1.5.
    EXPECT_EQ (pair.fmAtoB, 1.5f * fmSquared);
    EXPECT_EQ (pair.fmBtoA, 1.5f * fmSquared);

    const float detune = 0.624f, mix = 0.142f;
    SuperStack stack;
    stack.configure (detune, mix);

    const float cube = detune * detune * detune;
    // With detune 0.624, cube is about 0.243 and d is about 0.156 + 0.219 + 0.02 = 0.395
    // semitones.
    const float d = 0.25f * detune + 0.9f * cube + 0.02f;
    const float spread[8] { -1.0f, -0.62f, -0.31f, 0.0f, 0.29f, 0.6f, 1.0f, 0.0f };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (stack.ratios[i], spread[i] == 0.0f ? 1.0f : std::exp2 (spread[i] * d / 12.0f)) << "lane " << i;

    const float side = 0.62f * mix + 0.1f, centre = 1.0f - 0.55f * mix;
    const float sideSquared = side * side;
    // The factor 6 counts the six side lanes that share the weight side · norm.
    const float norm = 1.3f / std::sqrt (centre * centre + 6.0f * sideSquared);
    EXPECT_EQ (stack.weights[0], side * norm);
    EXPECT_EQ (stack.weights[3], centre * norm);
}
