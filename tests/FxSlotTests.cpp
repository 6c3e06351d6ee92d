/*
 * Checks the effect slot by passing stereo buffers one sample pair at a time through process,
 * which takes an effect type, two controls a and b, a mix and the samples per beat. The checks
 * look at the output and at the slot's own buffers, filters, gains and units. Each test builds its
 * own slot, because a slot keeps its state from one call to the next, and several checks depend on
 * that. The ECHO and SPACE units exist only after ensureUnit builds them. The last test calls
 * ensureUnit from two threads while a third thread keeps processing audio.
 */
#include <gtest/gtest.h>

#include "engine/FxSlot.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>
#include "TestSignals.h"

namespace
{
    constexpr double rate = 48000.0;
    constexpr double beat = 24000.0; // 120 bpm at 48 kHz
    constexpr double twoPi = 6.283185307179586;

    // Returns the slot on the heap and already prepared. Cases that need a slot that was never
    // prepared build an FxSlot directly.
    std::unique_ptr<FxSlot> preparedSlot (double sampleRate = rate)
    {
        auto slot = std::make_unique<FxSlot>();
        slot->prepare (sampleRate);
        return slot;
    }

    struct Stereo
    {
        std::vector<float> left, right;
    };

    // Works on a copy, so the caller's input is left intact for exact comparison. Every sample
    // gets the same parameters, and the slot's state carries on into the next call on it.
    Stereo run (FxSlot& slot, const Stereo& input, int type, float a, float b, float mix, double spb = beat)
    {
        Stereo out = input;
        for (size_t i = 0; i < out.left.size(); ++i)
            slot.process (out.left[i], out.right[i], type, a, b, mix, spb);
        return out;
    }

    // Both channels are identical and start at phase 0. The phase step always uses the file's 48
    // kHz rate.
    Stereo sine (double hz, int n, float amplitude = 0.5f)
    {
        Stereo s;
        for (int i = 0; i < n; ++i)
        {
            const float v = amplitude * (float) std::sin (twoPi * hz * i / rate);
            s.left.push_back (v);
            s.right.push_back (v);
        }
        return s;
    }

    // The fixed seed gives every run the same samples. Left and right take alternate draws, so the
    // two channels differ.
    Stereo noise (int n, unsigned seed = 7)
    {
        std::mt19937 gen (seed);
        std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
        Stereo s;
        for (int i = 0; i < n; ++i)
        {
            s.left.push_back (dist (gen));
            s.right.push_back (dist (gen));
        }
        return s;
    }

    // Covers the samples from index from up to, but not including, to. to must be greater than
    // from, or the division is by zero.
    double rms (const std::vector<float>& x, size_t from, size_t to)
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i)
            sum += (double) x[i] * x[i];
        return std::sqrt (sum / (double) (to - from));
    }

    // Power of one frequency (Goertzel) over a range of samples.
    double powerAt (const std::vector<float>& x, size_t from, size_t to, double hz)
    {
        return goertzelPower (x, from, to, hz, rate);
    }

    // Frequency of a periodic signal from the highest autocorrelation peak
    // between two periods, interpolated.
    double periodicFrequency (const std::vector<float>& x, size_t from, size_t to, int minLag, int maxLag)
    {
        // Sums only over the overlap, so a larger lag adds up fewer products.
        auto correlation = [&] (int lag)
        {
            double sum = 0.0;
            for (size_t i = from; i + (size_t) lag < to; ++i)
                sum += (double) x[i] * x[i + (size_t) lag];
            return sum;
        };

        // Keeps the first lag with the largest correlation, and each comparison computes both sums
        // again. The resonator check's lags of 120 to 250 cover about 192 to 400 Hz.
        int best = minLag;
        for (int lag = minLag; lag <= maxLag; ++lag)
            if (correlation (lag) > correlation (best))
                best = lag;

        // A parabola through the peak and its two neighbours gives a fraction of a sample. For
        // example, l = 0.8, c = 1 and r = 0.9 give 0.5 · (−0.1) / (−0.3) ≈ 0.17, so the lag is
        // best + 0.17.
        const double l = correlation (best - 1), c = correlation (best), r = correlation (best + 1);
        return rate / (best + 0.5 * (l - r) / (l - 2.0 * c + r));
    }

    // Frequency from rising zero crossings, interpolated.
    double frequencyOf (const std::vector<float>& x, size_t from, size_t to)
    {
        // The first rising crossing only starts the count, so crossings counts whole periods after
        // it.
        double first = -1.0, last = -1.0;
        int crossings = 0;
        for (size_t i = from + 1; i < to; ++i)
            if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            {
                // Interpolates where the line between the two samples crosses zero. For −0.2
                // followed by 0.6, t = (i − 1) + 0.25.
                const double t = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
                if (first < 0.0)
                    first = t;
                else
                    ++crossings;
                last = t;
            }
        // With fewer than two crossings the result is 0. A 200 Hz tone gives crossings 240 samples
        // apart, so 48000 · n / (240 · n) = 200.
        return crossings > 0 ? rate * crossings / (last - first) : 0.0;
    }
}

// Cases in which a slot must leave the signal exactly as it is.
TEST (FxSlot, PassesTheSignalUnchangedWhereItMust)
{
    // prepare decides whether prepare(rate) is called, and withUnits whether the ECHO and SPACE
    // units are built first.
    struct Case
    {
        const char* name;
        int type;
        float a, b, mix;
        bool prepare, withUnits;
    };

    std::vector<Case> cases;
    // All 15 types with mix 0.
    for (int type = 1; type <= 15; ++type)
        cases.push_back ({ "mix 0", type, 0.7f, 0.7f, 0.0f, true, true });

    cases.push_back ({ "type OFF", fxOff, 0.7f, 0.7f, 1.0f, true, true });
    cases.push_back ({ "never prepared", fxDrive, 0.7f, 0.7f, 1.0f, false, false });
    cases.push_back ({ "type 16", 16, 0.7f, 0.7f, 1.0f, true, true });
    cases.push_back ({ "type 17", 17, 0.7f, 0.7f, 1.0f, true, true });
    // The slot is prepared but ensureUnit is never called, so no ECHO unit exists.
    cases.push_back ({ "ECHO before its unit", fxEcho, 0.5f, 0.7f, 1.0f, true, false });
    cases.push_back ({ "SPACE before its unit", fxSpace, 0.5f, 0.7f, 1.0f, true, false });
    // a = 0.5 is the filter's centre, and the filter state must stay at zero there.
    cases.push_back ({ "DJ FILTER centre", fxDjFilter, 0.5f, 1.0f, 1.0f, true, true });
    // With b at 0 and a fresh slot, the tape runs at speed from the start.
    cases.push_back ({ "TAPE STOP running", fxTapeStop, 0.3f, 0.0f, 1.0f, true, true });

    const auto input = noise (4000);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.name) + ", type " + std::to_string (c.type));
        // A fresh slot for each case, so no state passes from one case to the next.
        FxSlot slot;
        if (c.prepare)
            slot.prepare (rate);
        if (c.withUnits)
        {
            slot.ensureUnit (fxEcho);
            slot.ensureUnit (fxSpace);
        }

        const auto out = run (slot, input, c.type, c.a, c.b, c.mix);
        // Vector equality is exact: not a single bit may change.
        EXPECT_EQ (out.left, input.left);
        EXPECT_EQ (out.right, input.right);

        if (c.mix <= 0.0f)
        {
            // Nothing advanced: the buffers and units resume later from here.
            EXPECT_EQ (slot.shortIndex, 0);
            // Every mix-0 case has withUnits set, so both units exist to be dereferenced here.
            EXPECT_EQ (slot.echoUnit->writeIndex, 0);
            EXPECT_EQ (slot.spaceUnit->lineIndex[0], 0);
        }

        if (c.type == fxDjFilter)
        {
            EXPECT_EQ (slot.filterState[0][0], 0.0f);
        }
    }
}

TEST (FxSlot, StutterRepeatsItsSegmentWithinTheBufferBounds)
{
    struct Case
    {
        double samplesPerBeat;
        float a;
        int expectedLength; // -1: the long buffer length minus 4
    };

    // The first case gives 24000 / 4 = 6000 samples for a = 0.5. The last case shows the 32-sample
    // floor with a = 0 and 10 samples per beat.
    const Case cases[] = {
        { beat, 0.5f, 6000 },   // a quarter beat at 120 bpm
        { 1.0e7, 1.0f, -1 },    // very slow tempo: limited by the buffer
        { 10.0, 0.0f, 32 },     // very fast tempo: never below 32 samples
    };

    for (const auto& c : cases)
    {
        auto slot = preparedSlot();
        // The long buffer's size is read only after prepare, because it depends on the sample
        // rate.
        const int expected = c.expectedLength < 0 ? (int) slot->longBuffer[0].size() - 4 : c.expectedLength;
        SCOPED_TRACE (expected);

        // The ramp rises by 1 per segment (right channel mirrored), so every sample is different
        // and a repeat can be told apart from live input. It runs for three segments.
        Stereo ramp;
        for (int i = 0; i < 3 * expected; ++i)
        {
            ramp.left.push_back ((float) i / (float) expected);
            ramp.right.push_back (-(float) i / (float) expected);
        }

        const auto out = run (*slot, ramp, fxStutter, c.a, 1.0f, 1.0f, c.samplesPerBeat);
        // ASSERT ends the case here, because the indices below depend on the length.
        ASSERT_EQ (slot->stutterLength, expected);

        // The live segment passes, the next one repeats it (outside the fades).
        const int fade = std::min (expected / 4, 64);
        // The first segment passes exactly as it came in.
        for (int i = 0; i < expected; ++i)
            ASSERT_EQ (out.left[(size_t) i], ramp.left[(size_t) i]);
        for (int i = fade; i <= expected - fade; ++i)
        {
            // The second segment equals the first, apart from rounding.
            ASSERT_NEAR (out.left[(size_t) (expected + i)], ramp.left[(size_t) i], 1.0e-6f);
            ASSERT_NEAR (out.right[(size_t) (expected + i)], ramp.right[(size_t) i], 1.0e-6f);
        }
    }
}

TEST (FxSlot, TapeStopStopsAndCatchesUpToTransparency)
{
    auto slot = preparedSlot();
    // b = 1 stops the tape. After 0.2 s (9600 samples) the output must be silent.
    const auto stopped = run (*slot, sine (220.0, (int) (0.4 * rate)), fxTapeStop, 0.0f, 1.0f, 1.0f);
    // A 50 ms stop: silent once the tape stands still.
    EXPECT_LT (rms (stopped.left, (size_t) (0.2 * rate), stopped.left.size()), 1.0e-6);

    const auto input = sine (220.0, (int) (3.0 * rate));
    // The same slot continues with b = 0, so the restart begins from the stopped tape.
    const auto restarted = run (*slot, input, fxTapeStop, 0.0f, 0.0f, 1.0f);
    // From 2.5 s (120000 samples) on, the output must equal the input exactly.
    const size_t last = (size_t) (2.5 * rate);
    EXPECT_NE (restarted.left[100], input.left[100]); // still lagging just after the restart
    for (size_t i = last; i < input.left.size(); ++i)
        ASSERT_EQ (restarted.left[i], input.left[i]);
}

TEST (FxSlot, RingResonatorAndFreqShiftProduceTheirFrequencies)
{
    {
        SCOPED_TRACE ("RING carrier at 200 Hz");
        auto slot = preparedSlot();
        // A constant input makes the output follow the carrier alone, so its zero crossings give
        // the carrier frequency.
        Stereo dc { std::vector<float> (48000, 0.5f), std::vector<float> (48000, 0.5f) };
        const auto out = run (*slot, dc, fxRing, 0.5f, 0.0f, 1.0f);
        EXPECT_NEAR (frequencyOf (out.left, 0, out.left.size()), 200.0, 0.5);
    }
    {
        SCOPED_TRACE ("RESONATOR at note 60 rings at 261.6 Hz");
        auto slot = preparedSlot();
        Stereo impulse { std::vector<float> (24000, 0.0f), std::vector<float> (24000, 0.0f) };
        impulse.left[0] = impulse.right[0] = 1.0f;
        const auto out = run (*slot, impulse, fxResonator, 0.5f, 1.0f, 1.0f);
        // The first 2000 samples are skipped, so the onset after the impulse is not measured.
        const double left = periodicFrequency (out.left, 2000, 20000, 120, 250);
        const double right = periodicFrequency (out.right, 2000, 20000, 120, 250);
        EXPECT_NEAR (left, 261.63, 261.63 * 0.01);
        EXPECT_GT (right, left); // 0.12 semitone higher
        // 2^(0.12/12) ≈ 1.00696.
        EXPECT_NEAR (right / left, std::exp2 (0.12 / 12.0), 0.002);
    }
    {
        SCOPED_TRACE ("RESONATOR at note 24 fits its delay at 192 kHz");
        FxSlot slot;
        // Note 24 is about 32.7 Hz, which is a period of about 5871 samples at 192 kHz. One sample
        // through the slot must give a finite result.
        slot.prepare (192000.0);
        float l = 1.0f, r = 1.0f;
        slot.process (l, r, fxResonator, 0.0f, 1.0f, 1.0f, beat);
        EXPECT_TRUE (std::isfinite (l));
    }

    // a = 0.75 shifts up by 500 Hz, a = 0.25 shifts down by 500 Hz, and a = 1 shifts up by 1000
    // Hz.
    const struct
    {
        float a;
        double shiftHz;
    } shifts[] = { { 0.75f, 500.0 }, { 0.25f, -500.0 }, { 1.0f, 1000.0 } };

    for (const auto& s : shifts)
    {
        SCOPED_TRACE ("FREQ SHIFT by " + std::to_string (s.shiftHz) + " Hz");
        auto slot = preparedSlot();
        const auto out = run (*slot, sine (1500.0, 48000), fxFreqShift, s.a, 0.0f, 1.0f);
        // Measured from sample 8000 on, so the start-up is not counted.
        const double wanted = powerAt (out.left, 8000, 48000, 1500.0 + s.shiftHz);
        const double image = powerAt (out.left, 8000, 48000, 1500.0 - s.shiftHz);
        const double original = powerAt (out.left, 8000, 48000, 1500.0);
        EXPECT_GT (wanted, 1000.0 * image); // at least 30 dB image rejection
        // A power ratio of 100 is 20 dB.
        EXPECT_GT (wanted, 100.0 * original);
    }
}

TEST (FxSlot, FiltersPassTheirBandAndRemoveTheOther)
{
    const struct
    {
        const char* name;
        int type;
        float a;
        double passHz, stopHz;
    } cases[] = {
        { "FILTER low-pass at 40 Hz", fxFilter, 0.0f, 20.0, 4000.0 },
        { "DJ FILTER low-pass at 60 Hz", fxDjFilter, 0.0f, 20.0, 4000.0 },
        { "DJ FILTER high-pass at 8 kHz", fxDjFilter, 1.0f, 16000.0, 200.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Separate slots, so the filter state left by one tone cannot colour the other.
        auto passSlot = preparedSlot();
        auto stopSlot = preparedSlot();
        const auto pass = run (*passSlot, sine (c.passHz, 48000, 0.1f), c.type, c.a, 0.0f, 1.0f);
        const auto stop = run (*stopSlot, sine (c.stopHz, 48000, 0.1f), c.type, c.a, 0.0f, 1.0f);
        // Dividing by the input's RMS (0.1/√2 ≈ 0.0707) makes 1 mean unchanged. Only the second
        // half is measured, once the filter has settled.
        const double passLevel = rms (pass.left, 24000, 48000) / (0.1 / std::sqrt (2.0));
        const double stopLevel = rms (stop.left, 24000, 48000) / (0.1 / std::sqrt (2.0));
        EXPECT_GT (passLevel, 0.5);
        // 0.01 is −40 dB.
        EXPECT_LT (stopLevel, 0.01);
    }
}

TEST (FxSlot, LoudnessMatchFollowsTheDryLevelWithinItsLimits)
{
    // Heavy DRIVE is brought back to the dry loudness.
    auto drive = preparedSlot();
    const auto input = sine (220.0, (int) (4.0 * rate), 0.1f);
    const auto driven = run (*drive, input, fxDrive, 1.0f, 0.5f, 1.0f);
    // The last second, from sample 144000 on, once the gain has settled.
    const size_t from = (size_t) (3.0 * rate), to = input.left.size();
    EXPECT_NEAR (20.0 * std::log10 (rms (driven.left, from, to) / rms (input.left, from, to)), 0.0, 1.0);

    // Silence afterwards holds the gain.
    const float gain = drive->matchGain;
    run (*drive, Stereo { std::vector<float> (48000, 0.0f), std::vector<float> (48000, 0.0f) },
         fxDrive, 1.0f, 0.5f, 1.0f);
    EXPECT_NEAR (drive->matchGain, gain, gain * 0.01f);

    // A wet signal far quieter than the dry one (only the highs of a 20 Hz
    // sine) is lifted by 4 at most.
    auto thin = preparedSlot();
    run (*thin, sine (20.0, (int) (4.0 * rate), 0.1f), fxDrive, 0.0f, 1.0f, 1.0f);
    // The gain must have reached the top of its range, not merely be rising towards it.
    EXPECT_GT (thin->matchGain, 3.9f);
    EXPECT_LE (thin->matchGain, 4.0f);
}

TEST (FxSlot, MixAboveOneActsAsOne)
{
    auto one = preparedSlot();
    auto more = preparedSlot();
    const auto input = noise (2000);
    // Two fresh slots, so the only difference between the runs is the mix value.
    EXPECT_EQ (run (*one, input, fxFold, 0.8f, 0.2f, 1.0f).left, run (*more, input, fxFold, 0.8f, 0.2f, 5.0f).left);
}

TEST (FxSlot, UnitsAreBuiltOnceAndPublishedWhileAudioRuns)
{
    auto slot = preparedSlot();
    std::atomic<bool> stop { false };
    std::atomic<bool> heardEcho { false };

    // The audio thread plays an impulse train through ECHO while units appear.
    std::thread audio ([&]
    {
        // One impulse every 4800 samples, matching the 4800 samples per beat given to ECHO.
        int i = 0;
        while (! stop.load())
        {
            float l = (i++ % 4800) == 0 ? 1.0f : 0.0f, r = l;
            const float in = l;
            slot->process (l, r, fxEcho, 0.0f, 0.5f, 1.0f, 4800.0);
            // Output on a sample whose input was zero can only come from the echo.
            if (in == 0.0f && std::abs (l) > 1.0e-3f)
                heardEcho = true;
        }
    });

    // Two message-side threads (the timer and a host's preparing thread).
    std::thread timer ([&] { for (int k = 0; k < 50; ++k) { slot->ensureUnit (fxEcho); slot->ensureUnit (fxSpace); } });
    // This thread calls ensureUnit in the opposite order to the timer thread, so both threads race
    // for both units.
    std::thread host ([&] { for (int k = 0; k < 50; ++k) { slot->ensureUnit (fxSpace); slot->ensureUnit (fxEcho); } });
    timer.join();
    host.join();

    // Up to 15 s: a busy machine may give the audio thread little time.
    for (int k = 0; k < 3000 && ! heardEcho.load(); ++k)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    // The audio thread is stopped before join, whether or not the echo was heard.
    stop = true;
    audio.join();

    ASSERT_NE (slot->echoUnit, nullptr);
    ASSERT_NE (slot->spaceUnit, nullptr);
    // The pointers that the audio thread loads must be the units the slot owns.
    EXPECT_EQ (slot->echoForAudio.load(), slot->echoUnit.get());
    EXPECT_EQ (slot->spaceForAudio.load(), slot->spaceUnit.get());
    // The unit is built at the rate the slot was prepared with.
    EXPECT_EQ (slot->echoUnit->sampleRate, rate);
    EXPECT_TRUE (heardEcho.load());

    // Other types build nothing.
    auto plain = preparedSlot();
    // Covers −1, 16 and 17 as well, so values outside the types must not build a unit either.
    for (int type = -1; type <= 17; ++type)
        if (type != fxEcho && type != fxSpace)
            plain->ensureUnit (type);
    EXPECT_EQ (plain->echoUnit, nullptr);
    EXPECT_EQ (plain->spaceUnit, nullptr);
}
