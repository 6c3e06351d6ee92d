/*
 * Exercises the echo and space units by rendering synthetic signals through them and measuring
 * what comes out. Each test builds a unit, calls prepare at 48 kHz and feeds it through render,
 * which splits a run into blocks of at most 256 samples and appends to an Output. Passing null
 * inputs renders silence, so a tail can be observed after its source stops. The helpers turn the
 * stereo result into energies, dB levels, single-frequency powers or a fitted decay slope. The
 * tests compare these with expected delays, decay times, held levels and frequency ratios.
 */
#include <gtest/gtest.h>

#include "engine/EchoUnit.h"
#include "engine/SpaceUnit.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>
#include "TestSignals.h"

namespace
{
    // Sample rate for prepare and for every conversion between samples and seconds; counts such as
    // 24000 for half a second only hold at this rate.
    constexpr double rate = 48000.0;
    constexpr double twoPi = 6.283185307179586;

    struct Output
    {
        // Both channels are resized together, and levelDb relies on them having the same length.
        std::vector<float> left, right;

        explicit Output (size_t n = 0) : left (n, 0.0f), right (n, 0.0f) {}

        float mono (size_t i) const { return 0.5f * (left[i] + right[i]); }
    };

    // Runs a unit over inputs (null for silence) in blocks, appending to out.
    template <typename Unit, typename Params>
    void render (Unit& unit, const std::vector<float>* inLeft, const std::vector<float>* inRight,
                 Output& out, size_t n, const Params& params, int block = 256)
    {
        // Appending after the current size lets several render calls, such as a burst followed by
        // a silent tail, build one continuous output, so later measurement indices count from the
        // first call.
        const size_t start = out.left.size();
        out.left.resize (start + n, 0.0f);
        out.right.resize (start + n, 0.0f);

        for (size_t pos = 0; pos < n; pos += (size_t) block)
        {
            // The last block may be shorter: for n = 2400 there are nine full blocks of 256 and a
            // final one of 96.
            const int count = (int) std::min ((size_t) block, n - pos);
            // A missing input is handed to the unit as a null pointer rather than a buffer of
            // zeros.
            unit.process (inLeft != nullptr ? inLeft->data() + pos : nullptr,
                          inRight != nullptr ? inRight->data() + pos : nullptr,
                          out.left.data() + start + pos, out.right.data() + start + pos, count, params);
        }
    }

    // A fixed seed makes every burst identical across runs, which tests comparing whole tails for
    // exact equality depend on.
    std::vector<float> noise (size_t n, unsigned seed = 3)
    {
        std::mt19937 gen (seed);
        std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
        std::vector<float> v (n);
        for (auto& x : v)
            x = dist (gen);
        return v;
    }

    double energy (const std::vector<float>& x, size_t from, size_t to)
    {
        double sum = 0.0;
        // The upper bound is clipped to the vector size, so a window running past the end sums
        // fewer samples, and one starting past the end gives zero.
        for (size_t i = from; i < std::min (to, x.size()); ++i)
            sum += (double) x[i] * x[i];
        return sum;
    }

    double levelDb (const Output& out, size_t from, size_t to)
    {
        const double e = energy (out.left, from, to) + energy (out.right, from, to);
        // Mean power per sample across both channels, always divided by the full window length;
        // the 1e-30 floor keeps log10 finite, so a silent window reads about -300 dB instead of
        // minus infinity.
        return 10.0 * std::log10 (e / (2.0 * (double) (to - from)) + 1.0e-30);
    }

    double powerAt (const std::vector<float>& x, size_t from, size_t to, double hz)
    {
        // goertzelPower measures the power of one frequency over the window, evaluated at the test
        // rate.
        return goertzelPower (x, from, to, hz, rate);
    }

    // Digital type with wow 0 and mix 1, so the tests can expect silence before the first repeat
    // and a repeat landing at an exact sample.
    EchoParams digitalEcho (double delay, float feedback, bool pingPong)
    {
        EchoParams p;
        p.delaySamples = delay;
        p.feedback = feedback;
        p.toneHz = 16000.0f;
        p.wow = 0.0f;
        p.pingPong = pingPong;
        p.mix = 1.0f;
        p.type = echoDigital;
        return p;
    }

    // Slope of the level in dB per second over the part of a decaying tail
    // between 5 and 45 dB below its start.
    double decayRate (const Output& out, size_t tailStart, size_t window)
    {
        // The first window after tailStart is the 0 dB reference, and every later window is
        // measured relative to it.
        const double startLevel = levelDb (out, tailStart, tailStart + window);
        double st = 0, sl = 0, stt = 0, stl = 0;
        int count = 0;

        // Least-squares fit of relative level against time. Windows above -5 dB are skipped so the
        // onset does not bend the line, and the loop stops at -45 dB. For a 2 s decay (-30 dB/s),
        // the fitted span runs from about 0.17 s to 1.5 s past tailStart.
        for (size_t pos = tailStart; pos + window <= out.left.size(); pos += window)
        {
            const double level = levelDb (out, pos, pos + window) - startLevel;
            if (level < -45.0)
                break;
            if (level > -5.0)
                continue;
            const double t = (double) pos / rate;
            st += t; sl += level; stt += t * t; stl += t * level;
            ++count;
        }

        // Slope of the fitted line: (n·Σtl − Σt·Σl) / (n·Σt² − (Σt)²). If no window falls between
        // -5 and -45 dB, n is zero and the result is NaN.
        return (count * stl - st * sl) / (count * stt - st * st);
    }
}

//==============================================================================
TEST (EchoUnit, DigitalRepeatsExactlyAfterItsDelayWithoutGlideAtStart)
{
    EchoUnit echo;
    echo.prepare (rate);
    std::vector<float> impulse (60000, 0.0f);
    impulse[0] = 1.0f;

    Output out;
    // A delay of 24000 samples is 0.5 s at 48 kHz, and feedback 0.5 halves each later repeat.
    render (echo, &impulse, &impulse, out, impulse.size(), digitalEcho (24000.0, 0.5f, false));

    // Samples 0 through 23998 must hold no energy at all. The sample after 24000 being exactly
    // zero shows that the first repeat is a single unsmeared sample.
    EXPECT_EQ (energy (out.left, 0, 23999), 0.0);
    EXPECT_FLOAT_EQ (out.left[24000], 1.0f);
    EXPECT_FLOAT_EQ (out.right[24000], 1.0f);
    EXPECT_EQ (out.left[24001], 0.0f);

    // The second repeat: half as strong, centred on twice the delay.
    size_t peak = 47000;
    // The second repeat is looked for in a 2000-sample window around 48000, and the tolerances let
    // the tone filter spread it slightly.
    for (size_t i = 47000; i < 49000; ++i)
        if (std::abs (out.left[i]) > std::abs (out.left[peak]))
            peak = i;
    EXPECT_NEAR ((double) peak, 48000.0, 1.0);
    EXPECT_NEAR (out.left[peak], 0.5f, 0.1f);
}

TEST (EchoUnit, PingPongAlternatesLeftRightLeft)
{
    EchoUnit echo;
    echo.prepare (rate);
    const size_t d = 4800;
    std::vector<float> left (5 * d, 0.0f), silent (5 * d, 0.0f);
    left[0] = 1.0f;

    Output out;
    render (echo, &left, &silent, out, left.size(), digitalEcho ((double) d, 0.8f, true));

    // The impulse enters on the left only; repeats at d, 2d and 3d must sit on left, right and
    // left in turn.
    const char* expected = "LRL";
    for (size_t k = 1; k <= 3; ++k)
    {
        SCOPED_TRACE (k);
        // Each repeat is judged over ±50 samples around its time. The winning side needs 1000
        // times the other's energy (30 dB), and the 1e-6 term stops two silent channels from
        // passing.
        const double l = energy (out.left, k * d - 50, k * d + 50);
        const double r = energy (out.right, k * d - 50, k * d + 50);
        if (expected[k - 1] == 'L')
            EXPECT_GT (l, 1000.0 * r + 1.0e-6);
        else
            EXPECT_GT (r, 1000.0 * l + 1.0e-6);
    }
}

TEST (EchoUnit, TailSoundsWithoutInputAndATypeChangeSilencesIt)
{
    EchoUnit echo;
    echo.prepare (rate);
    auto burst = noise (2400);
    auto p = digitalEcho (4800.0, 0.9f, false);

    Output out;
    render (echo, &burst, &burst, out, burst.size(), p);
    // After a 2400-sample burst, 24000 silent samples follow. The checked window from 20000 to
    // 26400 lies wholly after the input stopped, so its energy comes from feedback 0.9 alone.
    render (echo, (const std::vector<float>*) nullptr, nullptr, out, 24000, p);
    EXPECT_GT (energy (out.left, 20000, 26400), 1.0);

    // Each type change made while a tail rings must give exactly zero output for the next second,
    // and currentType must follow the request at once.
    for (int type : { echoTape, echoBucket, echoReverse })
    {
        SCOPED_TRACE (type);
        p.type = type;
        Output after;
        render (echo, (const std::vector<float>*) nullptr, nullptr, after, 48000, p);
        EXPECT_EQ (energy (after.left, 0, 48000) + energy (after.right, 0, 48000), 0.0);
        EXPECT_EQ (echo.currentType, type);

        // Refill for the next change.
        render (echo, &burst, &burst, after, burst.size(), p);
        // The tail is rebuilt before the next iteration so every type change has something to cut.
        render (echo, (const std::vector<float>*) nullptr, nullptr, after, 24000, p);
    }
}

//==============================================================================
TEST (SpaceUnit, DecaysSixtyDecibelsPerDecayTime)
{
    const struct
    {
        int type;
        float decay;
    } cases[] = { { spaceHall, 2.0f }, { spacePlate, 1.0f }, { spaceRoom, 2.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + std::to_string (c.type) + ", decay " + std::to_string (c.decay));
        SpaceUnit space;
        space.prepare (rate);
        SpaceParams p;
        p.size = 0.5f;
        p.decay = c.decay;
        p.damp = 0.0f;
        p.mix = 1.0f;
        p.type = c.type;

        const auto burst = noise ((size_t) (0.3 * rate));
        Output out;
        render (space, &burst, &burst, out, burst.size(), p);
        // A tail of three decay times gives room for 180 dB of expected fall, so the fit reaches
        // its −45 dB stop well before the end.
        render (space, (const std::vector<float>*) nullptr, nullptr, out, (size_t) (3.0 * c.decay * rate), p);

        // The fit starts 0.1 s after the burst ends and uses 10 ms windows of 480 samples.
        const double slope = decayRate (out, burst.size() + (size_t) (0.1 * rate), (size_t) (0.01 * rate));
        EXPECT_NEAR (slope, -60.0 / c.decay, 0.1 * 60.0 / c.decay);
    }
}

TEST (SpaceUnit, DecayIsLimitedToTheTypeRange)
{
    // Renders a fixed noise burst and one second of tail, then returns the left channel. Two equal
    // tails show that both decay requests ended on the same value.
    auto tail = [] (int type, float decay)
    {
        SpaceUnit space;
        space.prepare (rate);
        SpaceParams p;
        p.decay = decay;
        p.mix = 1.0f;
        p.type = type;
        const auto burst = noise (4800);
        Output out;
        render (space, &burst, &burst, out, burst.size(), p);
        render (space, (const std::vector<float>*) nullptr, nullptr, out, 48000, p);
        return out.left;
    };

    // Room at 10 matching 2.5, while 2.4 differs, places room's upper limit at 2.5. Spring at 20
    // and cloud at 45 collapse onto 6 and 30, so they are capped at or below those values. Hall at
    // 0.05 matching 0.2, while 0.25 differs, places hall's lower limit at 0.2.
    EXPECT_EQ (tail (spaceRoom, 10.0f), tail (spaceRoom, 2.5f));
    EXPECT_NE (tail (spaceRoom, 2.4f), tail (spaceRoom, 2.5f));
    EXPECT_EQ (tail (spaceSpring, 20.0f), tail (spaceSpring, 6.0f));
    EXPECT_EQ (tail (spaceHall, 0.05f), tail (spaceHall, 0.2f));
    EXPECT_NE (tail (spaceHall, 0.25f), tail (spaceHall, 0.2f));
    EXPECT_EQ (tail (spaceCloud, 45.0f), tail (spaceCloud, 30.0f));
}

TEST (SpaceUnit, FreezeHoldsTheTailForTenSeconds)
{
    SpaceUnit space;
    space.prepare (rate);
    SpaceParams p;
    p.size = 0.7f;
    p.decay = 3.0f;
    p.damp = 0.4f;
    p.mix = 1.0f;

    // A low chord: the linear reads of the lines darken very high content a
    // little on every pass, so the hold is measured on a pad-like tail.
    std::vector<float> chord ((size_t) (0.5 * rate));
    for (size_t i = 0; i < chord.size(); ++i)
        for (double hz : { 110.0, 164.8, 220.0, 277.2 })
            chord[i] += 0.15f * (float) std::sin (twoPi * hz * (double) i / rate);

    Output out;
    render (space, &chord, &chord, out, chord.size(), p);

    p.freeze = true;
    // Eleven seconds of fresh noise go in while frozen, so any change in level would show if input
    // leaked into the held tail.
    const auto ignored = noise ((size_t) (11.0 * rate), 9); // input is ignored while frozen
    Output frozen;
    render (space, &ignored, &ignored, frozen, ignored.size(), p);

    // The first reference window starts 0.5 s into the freeze. The last one, from 10 to 11 s, must
    // be within 1 dB of it.
    const double first = levelDb (frozen, (size_t) (0.5 * rate), (size_t) (1.5 * rate));
    const double last = levelDb (frozen, (size_t) (10.0 * rate), (size_t) (11.0 * rate));
    EXPECT_NEAR (last, first, 1.0);
    EXPECT_GT (first, -30.0); // a real tail is held

    // Released, it decays again.
    p.freeze = false;
    Output released;
    render (space, (const std::vector<float>*) nullptr, nullptr, released, (size_t) (4.0 * rate), p);
    // After release, the level between 3 and 4 s must be 40 dB below the held level.
    EXPECT_LT (levelDb (released, (size_t) (3.0 * rate), (size_t) (4.0 * rate)), first - 40.0);
}

TEST (SpaceUnit, NoLineReadPositionStepsAcrossModulationWraps)
{
    for (int type : { spaceHall, spaceCloud })
    {
        SCOPED_TRACE (type);
        SpaceUnit space;
        space.prepare (rate);
        SpaceParams p;
        p.type = type;
        p.mix = 1.0f;

        float in = 0.0f, outL = 0.0f, outR = 0.0f;
        space.process (&in, &in, &outL, &outR, 1, p);

        // Snapshots the eight line offsets by reading the unit's two modulation values and passing
        // each index through SpaceUnit::modulationOffset.
        auto offsets = [&space, type] (double (&result)[8])
        {
            float m1, m2;
            space.modulationValues (m1, m2);
            for (int j = 0; j < 8; ++j)
                result[j] = SpaceUnit::modulationOffset (j, type, m1, m2);
        };

        double previous[8], current[8], largestStep = 0.0;
        int wraps = 0;
        offsets (previous);

        // Beyond one full cycle of the slower phase.
        const int samples = (int) (rate / (type == spaceCloud ? 0.17 : 0.31)) + 4800;
        for (int i = 0; i < samples; ++i)
        {
            const double before = space.modPhase;
            space.process (&in, &in, &outL, &outR, 1, p);
            // A drop in modPhase counts as a wrap. At least one wrap is required, otherwise the
            // step check would never cross the point it targets.
            if (space.modPhase < before)
                ++wraps;

            offsets (current);
            for (int j = 0; j < 8; ++j)
            {
                largestStep = std::max (largestStep, std::abs (current[j] - previous[j]));
                previous[j] = current[j];
            }
        }

        EXPECT_GE (wraps, 1);
        // The smooth change per sample is below 0.003 samples; a jump of the
        // second term would move a read position by 11 samples or more.
        EXPECT_LT (largestStep, 0.01);
    }
}

TEST (SpaceUnit, TypeChangeCutsTheTailAndKeepsTheGlidingSize)
{
    SpaceUnit space;
    space.prepare (rate);
    SpaceParams p;
    p.size = 1.0f;
    p.decay = 5.0f;
    p.mix = 1.0f;

    // The first call glides the size from 0.5 towards the request.
    const auto burst = noise (4800);
    Output out;
    render (space, &burst, &burst, out, burst.size(), p);
    // After 4800 samples the size must lie strictly between its starting 0.5 and the requested
    // 1.0. It is saved to show that the type change does not restart the glide.
    EXPECT_GT (space.smoothedSize, 0.5f);
    EXPECT_LT (space.smoothedSize, 1.0f);
    const float size = space.smoothedSize;

    p.type = spacePlate;
    Output after;
    render (space, (const std::vector<float>*) nullptr, nullptr, after, 1, p);
    // One sample after switching to plate, the size must still be within 0.001 of the saved value.
    // The following second must be exactly silent, because the old tail was cut.
    EXPECT_NEAR (space.smoothedSize, size, 0.001f);
    render (space, (const std::vector<float>*) nullptr, nullptr, after, 48000, p);
    EXPECT_EQ (energy (after.left, 0, 48000) + energy (after.right, 0, 48000), 0.0);
}

TEST (SpaceUnit, PreDelayShiftsTheOnsetUpTo250Ms)
{
    auto onset = [] (float preDelayMs)
    {
        SpaceUnit space;
        space.prepare (rate);
        SpaceParams p;
        p.preDelayMs = preDelayMs;
        p.mix = 1.0f;
        p.type = spaceSpring; // shallowest modulation
        std::vector<float> impulse (24000, 0.0f);
        impulse[0] = 1.0f;
        Output out;
        render (space, &impulse, &impulse, out, impulse.size(), p);
        // The onset is the first sample where |L| + |R| exceeds 1e-7, or −1 if none does.
        for (size_t i = 0; i < out.left.size(); ++i)
            if (std::abs (out.left[i]) + std::abs (out.right[i]) > 1.0e-7f)
                return (double) i;
        return -1.0;
    };

    // The onset with no pre-delay is the unit's own latency, and it is subtracted from each later
    // onset.
    const double base = onset (0.0f);
    ASSERT_GT (base, 0.0);
    // At 48 kHz, 100 ms is 4800 samples and 250 ms is 12000 samples; a 300 ms request must land on
    // 12000 as well, the 250 ms limit.
    EXPECT_NEAR (onset (100.0f) - base, 4800.0, 3.0);
    EXPECT_NEAR (onset (250.0f) - base, 12000.0, 3.0);
    EXPECT_NEAR (onset (300.0f) - base, 12000.0, 3.0);
}

TEST (SpaceUnit, ShimmerReturnsTheOctaveAbove)
{
    auto octaveRatio = [] (int type)
    {
        SpaceUnit space;
        space.prepare (rate);
        SpaceParams p;
        p.size = 0.6f;
        p.decay = 6.0f;
        p.damp = 0.2f;
        p.mix = 1.0f;
        p.type = type;
        std::vector<float> tone ((size_t) rate);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.3f * (float) std::sin (twoPi * 440.0 * (double) i / rate);
        Output out;
        render (space, &tone, &tone, out, tone.size(), p);
        render (space, (const std::vector<float>*) nullptr, nullptr, out, (size_t) rate, p);
        // A 440 Hz tone plays for 1 s and the input then stops. The ratio of 880 Hz to 440 Hz
        // power is taken from 1.2 s to 2 s, in the tail only.
        const size_t from = (size_t) (1.2 * rate), to = (size_t) (2.0 * rate);
        return powerAt (out.left, from, to, 880.0) / powerAt (out.left, from, to, 440.0);
    };

    // Shimmer's octave ratio must exceed twenty times hall's.
    EXPECT_GT (octaveRatio (spaceShimmer), 20.0 * octaveRatio (spaceHall));
}

TEST (EchoUnit, CubicReadWrapsBelowTheStartOfTheRing)
{
    // At position 0.5 the sample before index 0 is the last one of the ring.
    const std::vector<float> ring { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };
    // At 0.5 the four points are indices −1, 0, 1 and 2, and −1 wraps to index 7. The result
    // matches the half-sample weights −1/16, 9/16, 9/16, −1/16: at 6.5 the 1 at index 7 takes the
    // 9/16 weight, giving 0.5625.
    EXPECT_FLOAT_EQ (readCubic (ring, 0.5), -0.0625f);
    EXPECT_FLOAT_EQ (readCubic (ring, 6.5), 0.5625f); // x2 wraps to index 0
}
