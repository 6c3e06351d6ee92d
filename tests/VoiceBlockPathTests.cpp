// The block-wise voice rendering (envelope runs, the lone-oscillator run, the
// ladders of four voices side by side) must give exactly the samples of the
// sample-by-sample rendering, over random patches, notes, steals, pedal,
// bend and parameter changes.
#include <gtest/gtest.h>

#include "engine/SynthEngine.h"

#include <cstring>
#include <memory>
#include <optional>
#include <random>

namespace
{
// `blockSize` is both the size given to `prepare` and the upper bound of each random block length.
struct PathCase
{
    unsigned seed;
    double rate;
    int blockSize;
    bool texture;
    bool flushDenormals;
};

const TextureSample& noiseTexture()
{
    // Built once, from a fixed seed, so both renders of a case and all cases read the same 30000
    // samples.
    static const TextureSample texture = []
    {
        TextureSample t;
        t.sampleRate = 44100.0;
        std::mt19937 random (5);
        std::uniform_real_distribution<float> value (-0.8f, 0.8f);
        for (int i = 0; i < 30000; ++i)
            t.samples.push_back (value (random));
        return t;
    }();
    return texture;
}

// The four layer channels at the host rate, block after block.
std::vector<float> renderLayers (const PathCase& c, bool sampleBySample)
{
    // The guard lives until the function returns, so it covers the whole render. It exists only
    // when `flushDenormals` is set.
    std::optional<juce::ScopedNoDenormals> noDenormals;
    if (c.flushDenormals)
        noDenormals.emplace();

    auto engine = std::make_unique<SynthEngine>();
    engine->renderVoicesSampleBySample = sampleBySample;
    // Both paths start the engine's own generator from the same seed, so any random draws inside
    // the engine match.
    engine->random.setSeed (1234);
    if (c.texture)
        engine->textureSample.store (const_cast<TextureSample*> (&noiseTexture()));

    std::mt19937 random (c.seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto& table = parameterTable();

    // Float parameters take any value in their range. Others are rounded: a range of 0 to 3 with v
    // = 2.6 gives 3.
    auto randomValue = [&] (size_t i)
    {
        const auto& paramRow = table[i];
        const float v = paramRow.minValue + unit (random) * (paramRow.maxValue - paramRow.minValue);
        return paramRow.kind == ParameterKind::Float ? v : std::round (v);
    };

    // Each parameter leaves its default with a probability of its own per case.
    const float changed = 0.6f * unit (random);
    // Both renders of a case draw this same sequence from `random`, so the patch, the blocks and
    // the events come out identical.
    for (size_t i = 0; i < table.size(); ++i)
        if (unit (random) < changed)
            engine->params[i] = randomValue (i);

    engine->prepare (c.rate, c.blockSize);

    std::vector<float> layers;
    juce::MidiBuffer midi;
    std::uniform_int_distribution<int> key (30, 90);

    for (int block = 0; block < 50; ++block)
    {
        // Gives 1 to `blockSize` samples, because unit stays below 1. With 37 and unit 0.999, n =
        // 1 + 36 = 37.
        const int n = 1 + (int) (unit (random) * (float) c.blockSize);
        midi.clear();
        // Gives 0 to 4 events per block.
        const int events = (int) (unit (random) * 5.0f);

        for (int e = 0; e < events; ++e)
        {
            const int position = (int) (unit (random) * (float) n);
            const float kind = unit (random);
            // Split of the event kinds: 50% note on, 30% note off, 8% pitch bend, 6% sustain pedal
            // on or off, and 6% CC 1.
            if (kind < 0.5f)
                midi.addEvent (juce::MidiMessage::noteOn (1, key (random), (juce::uint8) (1 + unit (random) * 126.0f)), position);
            else if (kind < 0.8f)
                midi.addEvent (juce::MidiMessage::noteOff (1, key (random)), position);
            else if (kind < 0.88f)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, (int) (unit (random) * 16383.0f)), position);
            else if (kind < 0.94f)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, unit (random) < 0.5f ? 0 : 127), position);
            else
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (int) (unit (random) * 127.0f)), position);
        }

        if (unit (random) < 0.1f)
        {
            const auto i = (size_t) (unit (random) * (float) (table.size() - 1));
            engine->params[i] = randomValue (i);
        }

        TransportInfo transport;
        // The position advances 0.1 per block whatever n is, and plays only for odd seeds.
        transport.ppqPosition = block * 0.1;
        transport.isPlaying = (c.seed & 1) != 0;

        juce::AudioBuffer<float> out (2, n);
        engine->render (out, midi, transport);

        // The four layer channels are collected, not the stereo output, one channel after another
        // for each block.
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < n; ++i)
                layers.push_back (engine->layerOut.getSample (ch, i));
    }

    return layers;
}
} // namespace

TEST (VoiceBlockPath, GivesTheSamplesOfTheSampleBySamplePath)
{
    int audible = 0;

    for (unsigned seed = 1; seed <= 24; ++seed)
    {
        // Even seeds run at 44.1 kHz and odd seeds at 96 kHz. Every fourth seed uses block 37.
        // Multiples of 3 add the texture, and multiples of 5 leave denormals unflushed.
        const PathCase c { seed, seed % 2 == 0 ? 44100.0 : 96000.0, seed % 4 == 0 ? 37 : 256,
                           seed % 3 == 0, seed % 5 != 0 };
        const auto blockWise = renderLayers (c, false);
        const auto reference = renderLayers (c, true);
        ASSERT_EQ (blockWise.size(), reference.size());

        // `memcmp` compares bit patterns, so -0 against +0 fails too. This is stricter than `==`.
        for (size_t i = 0; i < reference.size(); ++i)
            ASSERT_EQ (std::memcmp (&blockWise[i], &reference[i], sizeof (float)), 0)
                << "seed " << seed << " value " << i << ": " << blockWise[i] << " against " << reference[i];

        double energy = 0.0;
        for (float x : reference)
            energy += (double) x * x;
        // A case counts as audible once its summed square exceeds 1e-3. More than 12 of the 24
        // cases are required so that the comparisons are not mostly of silence.
        audible += energy > 1.0e-3 ? 1 : 0;
    }

    EXPECT_GT (audible, 12); // most cases make sound
}
