/*
 * Tests OutputChain, which takes a stereo main bus plus eight send channels, processes them in
 * place in blocks and hands back the bus. In the fuzz test the sends are paired as left/right for
 * echo (0, 1), space (2, 3), send slot 1 (4, 5) and send slot 2 (6, 7). The helpers prepare a
 * chain at a rate, drive it block by block through render, and measure level in dB. A family of
 * allFinite overloads walks every state field of the chain and its units. The tests cover the
 * limiter's look-ahead and ceiling, bit-exact pass-through, mono bass, EQ, echo timing, reverb
 * freeze, routing, the tail stages, the scope ring and a seeded fuzz run.
 */
#include <gtest/gtest.h>

#include "engine/OutputChain.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
    constexpr double twoPi = 6.283185307179586;

    // A main bus and eight send channels.
    struct Buses
    {
        std::vector<float> left, right;
        std::vector<std::vector<float>> sends;

        explicit Buses (size_t n) : left (n, 0.0f), right (n, 0.0f), sends (8, std::vector<float> (n, 0.0f)) {}
    };

    // Everything neutral: no CUT, MONO BASS, inserts, ECHO, SPACE, EQ or tail colour.
    ParameterSnapshot neutralParams()
    {
        // Only these four parameters change; every other value comes from parameterDefaults.
        auto p = parameterDefaults();
        p[ParamIndex::cutAmount] = 0.0f;
        p[ParamIndex::cutMonoBass] = 0.0f;
        p[ParamIndex::echoMix] = 0.0f;
        p[ParamIndex::spaceMix] = 0.0f;
        return p;
    }

    // Returns a chain that is already prepared for `rate`; every test here prepares before its
    // first process call.
    std::unique_ptr<OutputChain> preparedChain (double rate = 48000.0)
    {
        auto chain = std::make_unique<OutputChain>();
        chain->prepare (rate);
        return chain;
    }

    // Runs the chain over the buses in pieces of `block` samples, in place.
    void render (OutputChain& chain, Buses& b, const ParameterSnapshot& params,
                 const OutputChainInputs& inputs = {}, int block = 480)
    {
        // The last piece can be shorter than `block`: 20000 samples at 480 give 41 full blocks and
        // one of 320. Each send pointer is advanced by the same `pos`, so every channel stays
        // aligned with the main bus.
        for (size_t pos = 0; pos < b.left.size(); pos += (size_t) block)
        {
            const int n = (int) std::min ((size_t) block, b.left.size() - pos);
            float* sends[8];
            for (int c = 0; c < 8; ++c)
                sends[c] = b.sends[(size_t) c].data() + pos;
            chain.process (b.left.data() + pos, b.right.data() + pos, n, sends, params, inputs);
        }
    }

    // 10 · log10(mean square) is the RMS level in dB. The 1e-30 floor makes silence read -300 dB
    // instead of minus infinity, and subtracting two such values gives a gain.
    double rmsDb (const std::vector<float>& x, size_t from, size_t to)
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i)
            sum += (double) x[i] * x[i];
        return 10.0 * std::log10 (sum / (double) (to - from) + 1.0e-30);
    }

    // A sign of -1 gives the inverted copy that turns a left/right pair into a pure side signal.
    void fillSine (std::vector<float>& x, double hz, double rate, float amplitude, float sign = 1.0f)
    {
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = sign * amplitude * (float) std::sin (twoPi * hz * (double) i / rate);
    }

    bool finite (float x) { return std::isfinite (x); }
    bool finite (double x) { return std::isfinite (x); }
    // The scalar overload lets the array template below recurse down to single floats.
    bool allFinite (float x) { return std::isfinite (x); }

    bool allFinite (const std::vector<float>& v)
    {
        for (float x : v)
            if (! finite (x))
                return false;
        return true;
    }

    // Checks each element through whichever overload matches it, so nested arrays and arrays of
    // filter or unit states are walked all the way down.
    template <typename T, size_t N>
    bool allFinite (const T (&a)[N])
    {
        for (const auto& x : a)
            if (! allFinite (x))
                return false;
        return true;
    }

    bool allFinite (const Biquad& b)
    {
        // Both channels of both state words.
        return finite (b.z1[0]) && finite (b.z1[1]) && finite (b.z2[0]) && finite (b.z2[1]);
    }

    bool allFinite (const EchoUnit& e)
    {
        return allFinite (e.lineLeft) && allFinite (e.lineRight) && finite (e.smoothedDelay)
            && allFinite (e.toneLow) && allFinite (e.lowCut) && allFinite (e.bucketLow);
    }

    bool allFinite (const SpaceUnit& s)
    {
        return allFinite (s.preDelayLine) && allFinite (s.diffusers) && allFinite (s.lines) && allFinite (s.lineLow)
            && finite (s.smoothedSize) && allFinite (s.springState) && finite (s.springLow) && finite (s.springBass)
            && allFinite (s.shimmerBuffer) && finite (s.lastOut) && finite (s.shimmerLow);
    }

    bool allFinite (const FxSlot& s)
    {
        return finite (s.dryMeanSquare) && finite (s.wetMeanSquare) && finite (s.matchGain) && allFinite (s.driveLow)
            && allFinite (s.foldLast) && allFinite (s.foldDc) && allFinite (s.lofiHeld) && allFinite (s.shortBuffer)
            && allFinite (s.flangerLast) && allFinite (s.phaserStage) && allFinite (s.phaserLast)
            && allFinite (s.longBuffer) && finite (s.tapeRead) && finite (s.tapeSpeed) && allFinite (s.filterState)
            && finite (s.cutoffLog) && finite (s.resonanceSmooth) && allFinite (s.resonatorLow)
            && allFinite (s.shifterHistory) && allFinite (s.shifterDelayed) && allFinite (s.shifterLast)
            && (s.echoUnit == nullptr || allFinite (*s.echoUnit))
            && (s.spaceUnit == nullptr || allFinite (*s.spaceUnit));
    }

    bool allFinite (const OutputChain& c)
    {
        // The sums of && stop at the first non-finite field, and the loops below keep the result
        // false once it is false.
        bool ok = allFinite (c.cutPeakLow) && allFinite (c.cutPeakHigh) && allFinite (c.monoBassFilter)
               && allFinite (c.cutBandState) && allFinite (c.limiter.delayLeft) && allFinite (c.limiter.delayRight)
               && allFinite (c.limiter.targets) && allFinite (c.limiter.averages) && finite (c.limiter.gain)
               && finite (c.limiter.minimum) && finite (c.limiter.averageSum) && allFinite (c.echo)
               && allFinite (c.space) && finite (c.glueEnvelope) && allFinite (c.tiltLow)
               && finite (c.volumeSmoothed);
        for (const auto& slot : c.fxSlots)
            ok = ok && allFinite (slot);
        // Every EQ section is checked, not just the first eqSectionCount.
        for (const auto& section : c.eqSections)
            ok = ok && allFinite (section);
        return ok;
    }
}

//==============================================================================
TEST (OutputChain, LimiterHoldsAFullScaleSquareAtItsCeilingAfterItsLookAhead)
{
    const struct
    {
        double rate;
        int lookahead;
    } cases[] = { { 44100.0, 66 }, { 48000.0, 72 }, { 96000.0, 144 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        auto chain = preparedChain (c.rate);
        ASSERT_EQ (chain->limiter.lookahead, c.lookahead);

        const size_t silence = 1000, n = 40000;
        Buses b (n);
        for (size_t i = silence; i < n; ++i)
            b.left[i] = b.right[i] = ((i / 50) % 2) == 0 ? 1.0f : -1.0f;

        render (*chain, b, neutralParams());

        // Silence stays exactly 0 until the first square sample emerges from the look-ahead delay.
        // From then on every sample sits at 0.84, so the gain is fully down before the first peak
        // leaves the delay.
        const size_t first = silence + (size_t) c.lookahead;
        for (size_t i = 0; i < first; ++i)
            ASSERT_EQ (b.left[i], 0.0f) << i;
        for (size_t i = first; i < n; ++i)
        {
            ASSERT_NEAR (std::abs (b.left[i]), 0.84f, 1.0e-6f) << i;
            ASSERT_NEAR (std::abs (b.right[i]), 0.84f, 1.0e-6f) << i;
        }
    }
}

TEST (OutputChain, NeutralChainOnlyDelaysTheSignal)
{
    auto chain = preparedChain();
    const int lookahead = chain->limiter.lookahead;
    std::mt19937 gen (5);
    // Keeping the noise within ±0.8, below the 0.84 ceiling, means the limiter never reduces the
    // gain, so the output can be compared bit for bit.
    std::uniform_real_distribution<float> dist (-0.8f, 0.8f);

    Buses b (20000);
    for (size_t i = 0; i < b.left.size(); ++i)
    {
        b.left[i] = dist (gen);
        b.right[i] = dist (gen);
    }
    const auto inLeft = b.left, inRight = b.right;

    render (*chain, b, neutralParams());

    for (size_t i = 0; i + (size_t) lookahead < b.left.size(); ++i)
    {
        ASSERT_EQ (b.left[i + (size_t) lookahead], inLeft[i]);
        ASSERT_EQ (b.right[i + (size_t) lookahead], inRight[i]);
    }

    // The EQ is bypassed, and the echo and space write positions are still 0, so neither unit
    // advanced while its mix was 0.
    EXPECT_TRUE (chain->eqBypass);
    EXPECT_EQ (chain->echo.writeIndex, 0);
    EXPECT_EQ (chain->space.lineIndex[0], 0);
}

TEST (OutputChain, MonoBassKeepsMonoAndRemovesLowSide)
{
    auto params = neutralParams();
    params[ParamIndex::cutMonoBass] = 1.0f;
    const double rate = 48000.0;

    {
        SCOPED_TRACE ("mono passes unchanged");
        auto chain = preparedChain();
        Buses b (9600);
        fillSine (b.left, 60.0, rate, 0.5f);
        b.right = b.left;
        const auto input = b.left;
        render (*chain, b, params);
        const size_t l = (size_t) chain->limiter.lookahead;
        // An identical left and right contain no side signal, so the output is the input delayed
        // by the look-ahead, bit for bit.
        for (size_t i = 0; i + l < input.size(); ++i)
            ASSERT_EQ (b.left[i + l], input[i]);
        EXPECT_EQ (b.left, b.right);
    }

    const struct
    {
        double hz;
        double minDb, maxDb;
    } sides[] = { { 40.0, -100.0, -18.0 }, { 1000.0, -0.2, 0.2 } };

    for (const auto& s : sides)
    {
        SCOPED_TRACE ("side at " + std::to_string (s.hz) + " Hz");
        auto chain = preparedChain();
        Buses b (48000);
        fillSine (b.left, s.hz, rate, 0.5f);
        fillSine (b.right, s.hz, rate, 0.5f, -1.0f);
        const auto input = b.left;
        render (*chain, b, params);
        // Only the second half-second is measured, which leaves the filters time to settle. The
        // low side at 40 Hz must drop by at least 18 dB, while side content at 1000 Hz stays
        // within ±0.2 dB.
        const double gain = rmsDb (b.left, 24000, 48000) - rmsDb (input, 24000, 48000);
        EXPECT_GE (gain, s.minDb);
        EXPECT_LE (gain, s.maxDb);
    }
}

TEST (OutputChain, EqShapesItsBandsAndKeepsStateOnlyForAnUnchangedSectionCount)
{
    const double rate = 48000.0;
    const struct
    {
        int index;
        float value;
        double hz;
        double expectedDb, tolerance;
    } bands[] = {
        { ParamIndex::eqLow, 12.0f, 30.0, 12.0, 1.0 },
        { ParamIndex::eqLowMid, 6.0f, 400.0, 6.0, 0.3 },
        { ParamIndex::eqHighMid, -6.0f, 2500.0, -6.0, 0.3 },
        { ParamIndex::eqHigh, -12.0f, 18000.0, -12.0, 1.0 },
        { ParamIndex::eqLowCut, 200.0f, 50.0, -48.0, 3.0 },
        { ParamIndex::eqLowCut, 21.0f, 25.0, 0.0, 0.05 }, // the low cut starts above 21 Hz
    };

    for (const auto& band : bands)
    {
        SCOPED_TRACE (band.index);
        auto chain = preparedChain();
        auto params = neutralParams();
        params[(size_t) band.index] = band.value;
        Buses b (48000);
        // An amplitude of 0.05 keeps the signal far from the limiter, so the measured change comes
        // from the EQ alone.
        fillSine (b.left, band.hz, rate, 0.05f);
        b.right = b.left;
        const auto input = b.left;
        render (*chain, b, params);
        EXPECT_NEAR (rmsDb (b.left, 24000, 48000) - rmsDb (input, 24000, 48000), band.expectedDb, band.tolerance);
    }

    // Redesigns: states stay when the number of sections stays.
    auto chain = preparedChain();
    auto params = neutralParams();
    params[ParamIndex::eqLow] = 6.0f;
    params[ParamIndex::eqHigh] = -3.0f;
    Buses b (4800);
    fillSine (b.left, 100.0, rate, 0.5f);
    b.right = b.left;
    render (*chain, b, params);
    // Low and high shelves set give two sections; a zero z1 here would mean the signal never
    // reached section 0.
    ASSERT_EQ (chain->eqSectionCount, 2);
    const double z = chain->eqSections[0].z1[0];
    ASSERT_NE (z, 0.0);

    // A zero-length process call with null send pointers only takes in the new parameters; no
    // samples are read or written.
    float* sends[8] = {};
    float l = 0.0f, r = 0.0f;
    params[ParamIndex::eqLow] = 7.0f;
    chain->process (&l, &r, 0, sends, params, {});
    EXPECT_EQ (chain->eqSectionCount, 2);
    // Redesigning with the section count unchanged keeps the filter state exactly.
    EXPECT_EQ (chain->eqSections[0].z1[0], z);

    params[ParamIndex::eqLowCut] = 22.0f; // adds the two low-cut sections
    chain->process (&l, &r, 0, sends, params, {});
    // Changing the count from 2 to 4 clears every section's state.
    EXPECT_EQ (chain->eqSectionCount, 4);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ (chain->eqSections[(size_t) s].z1[0], 0.0) << s;
}

TEST (OutputChain, EchoQuarterAt120BpmRepeatsAfter24000Samples)
{
    auto chain = preparedChain();
    auto params = neutralParams();
    params[ParamIndex::echoDiv] = 8.0f; // "1/4"
    params[ParamIndex::echoType] = 1.0f; // DIGITAL
    params[ParamIndex::echoFeedback] = 0.0f;
    params[ParamIndex::echoWow] = 0.0f;
    params[ParamIndex::echoTone] = 1.0f;

    OutputChainInputs inputs;
    inputs.echoMix = 1.0f;
    // 0.5 s per beat at 120 bpm is 24000 samples at 48 kHz. The mix arrives through
    // inputs.echoMix, while the echoMix parameter from neutralParams stays 0.
    inputs.samplesPerBeat = 60.0 / 120.0 * 48000.0;

    Buses b (30000);
    // A single 0.5 impulse on the echo send pair at sample 0; with feedback 0 it should come back
    // exactly once.
    b.sends[0][0] = b.sends[1][0] = 0.5f;
    render (*chain, b, params, inputs);

    size_t peak = 0;
    for (size_t i = 0; i < b.left.size(); ++i)
        if (std::abs (b.left[i]) > std::abs (b.left[peak]))
            peak = i;

    // The repeat appears one quarter note later, plus the limiter's look-ahead, and at full
    // height.
    EXPECT_EQ (peak, 24000u + (size_t) chain->limiter.lookahead);
    EXPECT_FLOAT_EQ (b.left[peak], 0.5f);
}

TEST (OutputChain, ReverbRunsWhenFrozenEvenWithoutAmount)
{
    auto chain = preparedChain();
    auto params = neutralParams();
    Buses b (480);

    render (*chain, b, params);
    // With spaceMix at 0 the reverb line has not advanced.
    EXPECT_EQ (chain->space.lineIndex[0], 0);

    params[ParamIndex::padFreeze] = 1.0f;
    render (*chain, b, params);
    // After freeze is set, the line advances by the 480 samples of one block even though the space
    // mix is still 0.
    EXPECT_EQ (chain->space.lineIndex[0], 480);
}

TEST (OutputChain, SendReturnsAndLayerInsertsUseTheirOwnChannels)
{
    const double rate = 48000.0;
    auto chain = preparedChain();
    auto params = neutralParams();
    params[ParamIndex::send2Type] = (float) fxRing;
    params[ParamIndex::send2A] = 0.5f; // 200 Hz
    params[ParamIndex::send2B] = 1.0f; // square carrier
    params[ParamIndex::send2Return] = 0.5f;

    Buses b (9600);
    for (size_t i = 0; i < b.left.size(); ++i)
    {
        // 100 on the send slot 1 pair would show up at once if that slot were heard.
        b.sends[4][i] = b.sends[5][i] = 100.0f; // SEND 1 is OFF: never heard
        b.sends[6][i] = b.sends[7][i] = 0.25f;
    }

    render (*chain, b, params);
    const size_t l = (size_t) chain->limiter.lookahead;
    for (size_t i = l; i < b.left.size(); ++i)
        ASSERT_FLOAT_EQ (std::abs (b.left[i]), 0.125f) << i;

    // FX 1 on layer B leaves layer A alone.
    params[ParamIndex::fx1Type] = (float) fxRing;
    params[ParamIndex::fx1A] = 0.5f;
    params[ParamIndex::fx1B] = 1.0f;
    params[ParamIndex::fx1Mix] = 1.0f;
    params[ParamIndex::fx1Target] = 2.0f;
    std::vector<std::vector<float>> layers (4, std::vector<float> (480, 0.25f));
    float* channels[4] = { layers[0].data(), layers[1].data(), layers[2].data(), layers[3].data() };
    // The fourth argument is rate / 2, which is 24000 samples per beat. Target 2 selects channels
    // 2 and 3, which are layer B's pair.
    chain->processLayerInserts (channels, 480, params, rate / 2.0);
    EXPECT_EQ (layers[0], std::vector<float> (480, 0.25f));
    EXPECT_EQ (layers[1], std::vector<float> (480, 0.25f));
    // 48000 / 200 is a 240-sample carrier period, so samples 60 and 180 fall well inside the high
    // and low halves.
    EXPECT_EQ (layers[2][60], 0.25f);   // first half of the 240-sample square carrier
    EXPECT_EQ (layers[2][180], -0.25f); // second half
    EXPECT_EQ (layers[2], layers[3]);
}

TEST (OutputChain, TailStagesShapeTheLevel)
{
    const double rate = 48000.0;
    const struct
    {
        const char* name;
        int index;
        float value;
        double hz;
        float amplitude;
        double expectedDb, tolerance;
    } cases[] = {
        { "TILT up, lows", ParamIndex::masterTilt, 1.0f, 30.0, 0.1f, -6.0, 0.5 },
        { "TILT up, highs", ParamIndex::masterTilt, 1.0f, 18000.0, 0.1f, 6.0, 0.5 },
        { "TILT down, lows", ParamIndex::masterTilt, 0.0f, 30.0, 0.1f, 6.0, 0.5 },
        { "VOLUME half", ParamIndex::masterVolume, 0.5f, 1000.0, 0.5f, -6.02, 0.05 },
        { "GLUE makeup below threshold", ParamIndex::masterGlue, 1.0f, 1000.0, 0.01f, 9.0, 0.1 },
        { "GLUE compresses a loud signal", ParamIndex::masterGlue, 1.0f, 1000.0, 0.5f, -6.0, 3.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto chain = preparedChain();
        auto params = neutralParams();
        params[(size_t) c.index] = c.value;
        Buses b (48000);
        fillSine (b.left, c.hz, rate, c.amplitude);
        b.right = b.left;
        const auto input = b.left;
        render (*chain, b, params);
        EXPECT_NEAR (rmsDb (b.left, 24000, 48000) - rmsDb (input, 24000, 48000), c.expectedDb, c.tolerance);
    }
}

TEST (OutputChain, ScopeIndexWrapsWithoutAJumpInTheRing)
{
    std::vector<float> ring (OutputChain::scopeSize, 0.0f);
    // Starting 10 below the wrap point, 20 writes carry the index to (wrap + 10) - wrap, which is
    // 10.
    std::atomic<int> index { OutputChain::scopeIndexWrap - 10 };
    std::vector<float> left (20), right (20);
    for (int i = 0; i < 20; ++i)
    {
        left[(size_t) i] = (float) i;
        right[(size_t) i] = (float) i + 2.0f;
    }

    OutputChain::writeScope (left.data(), right.data(), 20, ring.data(), index);
    EXPECT_EQ (index.load(), 10);
    const int start = (OutputChain::scopeIndexWrap - 10) % OutputChain::scopeSize;
    // Each ring entry is the mean of left and right, (i + (i + 2)) / 2 = i + 1. The entries sit at
    // consecutive ring positions across the index wrap.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (ring[(size_t) ((start + i) % OutputChain::scopeSize)], (float) i + 1.0f);
}

//==============================================================================
// Random values for every parameter, every effect type in every slot, both
// units in all their types, note-like signals on every bus: the output stays
// finite and within -1..1 and no state holds a NaN or infinity.
TEST (OutputChain, SeededFuzzKeepsOutputBoundedAndStateFinite)
{
    const auto& table = parameterTable();
    // A fixed seed makes every round, and so any failure, reproducible.
    std::mt19937 gen (0x5eed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    auto chain = preparedChain (44100.0);
    const double rate = 44100.0;
    const int rounds = 48;

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE (round);
        ParameterSnapshot params;
        for (size_t i = 0; i < table.size(); ++i)
        {
            const auto& paramRow = table[i];
            const float u = unit (gen);
            // One value in ten lands exactly on the minimum and one in ten on the maximum, to
            // exercise the edges; the rest are uniform in the range.
            float v = u < 0.1f ? paramRow.minValue : (u > 0.9f ? paramRow.maxValue : paramRow.minValue + unit (gen) * (paramRow.maxValue - paramRow.minValue));
            if (paramRow.kind != ParameterKind::Float)
                v = std::round (v);
            params[i] = v;
        }

        // Every type in every slot, every unit character.
        params[ParamIndex::fx1Type] = (float) (round % 16);
        params[ParamIndex::fx2Type] = (float) ((round + 5) % 16);
        params[ParamIndex::send1Type] = (float) ((round + 9) % 16);
        params[ParamIndex::send2Type] = (float) ((round + 13) % 16);
        params[ParamIndex::fx1Target] = (float) ((round / 16) % 3);
        params[ParamIndex::fx2Target] = (float) ((round / 16 + 1) % 3);
        params[ParamIndex::echoType] = (float) (round % 4);
        params[ParamIndex::spaceType] = (float) (round % 6);

        OutputChainInputs inputs;
        inputs.cutAmount = unit (gen);
        inputs.tapeAmount = unit (gen);
        inputs.echoMix = 0.2f + 0.8f * unit (gen);
        inputs.spaceMix = 0.2f + 0.8f * unit (gen);
        inputs.spaceSize = unit (gen);
        inputs.spaceDecay = 0.2f + 29.8f * unit (gen);
        inputs.samplesPerBeat = 60.0 / (20.0 + 280.0 * unit (gen)) * rate;

        // Prepares the units each slot's type needs before the slot processes any audio.
        chain->prepareSlotUnits ({ (int) params[ParamIndex::fx1Type], (int) params[ParamIndex::fx2Type],
                                   (int) params[ParamIndex::send1Type], (int) params[ParamIndex::send2Type] });

        // Notes: decaying saws at random pitches and levels on both layers.
        const size_t n = 11025;
        std::vector<std::vector<float>> layers (4, std::vector<float> (n, 0.0f));
        for (int voice = 0; voice < 4; ++voice)
        {
            // The pitch lies between 40 Hz and 40 · 2^7 = 5120 Hz. A level of up to 3 pushes well
            // past full scale, so the limiter is exercised.
            const double hz = 40.0 * std::exp2 (7.0 * unit (gen));
            const float level = 3.0f * unit (gen);
            const size_t start = (size_t) (unit (gen) * (float) (n / 2));
            // Voices 0 and 2 go to layer A and voices 1 and 3 to layer B. The right channel is
            // scaled by 1 - 0.3 · voice / 4, so left and right differ.
            const int layer = voice % 2;
            for (size_t i = start; i < n; ++i)
            {
                const double t = (double) (i - start) / rate;
                const float saw = (float) (2.0 * std::fmod (hz * t, 1.0) - 1.0) * level * (float) std::exp (-3.0 * t);
                layers[(size_t) (layer * 2)][i] += saw;
                layers[(size_t) (layer * 2 + 1)][i] += saw * (1.0f - 0.3f * (float) voice / 4.0f);
            }
        }

        // Layer inserts and buses as the engine forms them.
        float* channels[4] = { layers[0].data(), layers[1].data(), layers[2].data(), layers[3].data() };
        chain->processLayerInserts (channels, (int) n, params, inputs.samplesPerBeat);

        Buses b (n);
        auto amount = [&params] (int index) { return params[(size_t) index]; };
        for (size_t i = 0; i < n; ++i)
        {
            const float al = layers[0][i], ar = layers[1][i], bl = layers[2][i], br = layers[3][i];
            b.left[i] = al + bl;
            b.right[i] = ar + br;
            b.sends[0][i] = al * amount (ParamIndex::echoSendA) + bl * amount (ParamIndex::echoSendB);
            b.sends[1][i] = ar * amount (ParamIndex::echoSendA) + br * amount (ParamIndex::echoSendB);
            b.sends[2][i] = al * amount (ParamIndex::spaceSendA) + bl * amount (ParamIndex::spaceSendB);
            b.sends[3][i] = ar * amount (ParamIndex::spaceSendA) + br * amount (ParamIndex::spaceSendB);
            b.sends[4][i] = al * amount (ParamIndex::send1SendA) + bl * amount (ParamIndex::send1SendB);
            b.sends[5][i] = ar * amount (ParamIndex::send1SendA) + br * amount (ParamIndex::send1SendB);
            b.sends[6][i] = al * amount (ParamIndex::send2SendA) + bl * amount (ParamIndex::send2SendB);
            b.sends[7][i] = ar * amount (ParamIndex::send2SendA) + br * amount (ParamIndex::send2SendB);
        }

        // The block size varies from 1 to 511 samples per round, which exercises uneven block
        // edges.
        render (*chain, b, params, inputs, 1 + (int) (unit (gen) * 511.0f));

        for (size_t i = 0; i < n; ++i)
        {
            ASSERT_TRUE (std::isfinite (b.left[i]) && std::isfinite (b.right[i])) << i;
            ASSERT_LE (std::abs (b.left[i]), 1.0f) << i;
            ASSERT_LE (std::abs (b.right[i]), 1.0f) << i;
        }

        ASSERT_TRUE (allFinite (*chain));
    }

    // After all rounds every slot holds both an echo unit and a space unit.
    for (const auto& slot : chain->fxSlots)
    {
        EXPECT_NE (slot.echoUnit, nullptr);
        EXPECT_NE (slot.spaceUnit, nullptr);
    }
}
