// Renders through the real processor at 48 kHz in 512-sample blocks and
// reports CPU load, block-time percentiles and cost per voice-sample.
// Run by hand: build/bench/veyra_bench
#include <juce_events/juce_events.h>

#include "BenchSupport.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using Settings = std::vector<std::pair<int, float>>;

using bench::setPlain;
using bench::threadCpuSeconds;

// One benchmark case: plain parameter values applied before preparing, the number of held notes,
// and the seconds timed after warm-up.
struct Scenario
{
    const char* name;
    Settings settings;
    int notes = 32;
    double seconds = 10.0;
    int bendEvery = 0;          // samples between pitch bends, 0 for none
    bool releaseFirst = false;  // render the silence after a release
};

void run (const Scenario& s)
{
    // A new processor for each scenario, so no voices or settings carry over from the previous
    // one.
    auto p = std::make_unique<VeyraKestaProcessor>();
    for (const auto& [index, value] : s.settings)
        setPlain (*p, index, value);
    p->setRateAndBufferSizeDetails (sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Reserves room up front, so adding events inside the timed loop does not grow the buffer.
    midi.ensureSize (8192);

    // Notes run upward from 36, so 32 notes cover 36 to 67, all at the first sample of the first
    // warm-up block.
    for (int i = 0; i < s.notes; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + i, 0.8f), 0);

    // Warm-up: one second, notes through their attacks.
    const int warmBlocks = (int) (sampleRate / blockSize);
    // 48000 / 512 = 93.75, truncated to 93 blocks.
    for (int b = 0; b < warmBlocks; ++b)
    {
        p->processBlock (buffer, midi);
        // Clearing after the first block sends the note-ons only once; later blocks get empty
        // MIDI.
        midi.clear();
    }

    if (s.releaseFirst)
    {
        for (int i = 0; i < s.notes; ++i)
            midi.addEvent (juce::MidiMessage::noteOff (1, 36 + i), 0);
        // One block carries every note-off, so the timed loop then renders the release tails and
        // the silence after them.
        p->processBlock (buffer, midi);
        midi.clear();
    }

    // Voices are counted once, before timing; with releaseFirst this is the count just after the
    // release block.
    const int voices = p->engine.activeVoiceCount.load();
    // For 10 s: 10 × 48000 / 512 = 937.5, so 937 blocks.
    const int blocks = (int) (s.seconds * sampleRate / blockSize);
    std::vector<double> times;
    times.reserve ((size_t) blocks);
    int bendValue = 0;
    long activeVoiceSamples = 0;
    const double cpuStart = threadCpuSeconds();

    for (int b = 0; b < blocks; ++b)
    {
        midi.clear();
        // With bendEvery 16, bends land at positions 0, 16, …, 496: 32 per block.
        if (s.bendEvery > 0)
            for (int pos = 0; pos < blockSize; pos += s.bendEvery)
            {
                // Steps of 611 modulo 16384 walk the whole 14-bit wheel range: 0, 611, 1222, and
                // so on, wrapping past 16383.
                bendValue = (bendValue + 611) % 16384;
                midi.addEvent (juce::MidiMessage::pitchWheel (1, bendValue), pos);
            }

        // Wall-clock time per block feeds the percentiles; the CPU figure uses thread time
        // instead.
        const auto t0 = std::chrono::steady_clock::now();
        p->processBlock (buffer, midi);
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back (std::chrono::duration<double> (t1 - t0).count());
        // Each block adds its voice count at the end of the block times 512.
        activeVoiceSamples += (long) p->engine.activeVoiceCount.load() * blockSize;
    }

    const double total = threadCpuSeconds() - cpuStart;
    std::vector<double> sorted = times;
    std::sort (sorted.begin(), sorted.end());
    // Index floor((n − 1) × 0.99): for 937 blocks, floor(926.64) = 926.
    const double p99 = sorted[(size_t) ((double) (sorted.size() - 1) * 0.99)];
    const double maximum = sorted.back();
    const double deadline = blockSize / sampleRate;
    // Seconds of audio rendered; CPU % is thread CPU time over this.
    const double audio = blocks * deadline;

    std::printf ("%-34s voices %2d  CPU %6.2f %%  p99 %6.3f ms  max %6.3f ms  (deadline %.3f ms)  ",
                 s.name, voices, 100.0 * total / audio, p99 * 1e3, maximum * 1e3, deadline * 1e3);
    // After a release the voice count falls off, so that case, or one with no voices, reports cost
    // per output sample instead.
    if (activeVoiceSamples > 0 && ! s.releaseFirst)
        std::printf ("%6.1f ns/voice-sample\n", total * 1e9 / (double) activeVoiceSamples);
    else
        std::printf ("%6.1f ns/sample\n", total * 1e9 / (blocks * (double) blockSize));
}
} // namespace

// Optional arguments: a scenario letter to run alone and its length in
// seconds (for profiling, e.g. under callgrind: veyra_bench a 1).
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Only the first character counts, matched against the letter inside "(a)"; 'd' runs all three
    // (d) rows.
    const char only = argc > 1 ? argv[1][0] : 0;
    const double seconds = argc > 2 ? std::atof (argv[2]) : 10.0;
    using namespace ParamIndex;

    Settings heavy { { voiceCount, 2.0f }, { layerBLink, 0.0f }, { oscBOn, 1.0f }, { oscASuper, 1.0f }, { oscBSuper, 1.0f },
                     { subLevel, 0.5f }, { noiseLevel, 0.2f } };
    // All eight matrix slots in use.
    const int sources[8] = { 1, 2, 3, 4, 5, 6, 7, 9 };
    const int destinations[8] = { 4, 5, 11, 15, 6, 17, 18, 1 };
    for (int k = 0; k < 8; ++k)
    {
        // Each matrix slot takes three consecutive indices from mod1Src: source, destination,
        // amount; slot 2 uses mod1Src + 6 to + 8.
        heavy.push_back ({ mod1Src + 3 * k, (float) sources[k] });
        heavy.push_back ({ mod1Src + 3 * k + 1, (float) destinations[k] });
        heavy.push_back ({ mod1Src + 3 * k + 2, 0.1f });
    }

    const Settings poly32 { { voiceCount, 2.0f } };

    // The heavy voices through every effect path at once: FREQ SHIFT on
    // layer A, PHASER on layer B, SEND 1 SPACE, SEND 2 ECHO, master ECHO and
    // a CLOUD SPACE.
    Settings effects = heavy;
    effects.insert (effects.end(), { { fx1Type, 11.0f }, { fx1Target, 1.0f }, { fx1Mix, 0.5f },
                                     { fx2Type, 5.0f }, { fx2Target, 2.0f }, { fx2Mix, 0.5f },
                                     { send1Type, 13.0f }, { send2Type, 12.0f },
                                     { echoMix, 0.3f }, { spaceType, 5.0f }, { spaceMix, 0.4f } });

    // Fields in order: name, settings, notes, seconds, then bendEvery and releaseFirst where
    // given.
    const Scenario scenarios[] = {
        { "(a) default patch, 32 notes", poly32, 32, seconds },
        { "(b) heavy voices, 32 notes", heavy, 32, seconds },
        { "(c) (a) with a bend every 16 samples", poly32, 32, seconds, 16 },
        { "(d) 8 voices", { { voiceCount, 0.0f } }, 8, seconds },
        { "(d) 16 voices", { { voiceCount, 1.0f } }, 16, seconds },
        { "(d) 32 voices", poly32, 32, seconds },
        { "(e) silence after release", poly32, 32, seconds, 0, true },
        { "(f) (b) with every effect path", effects, 32, seconds },
    };

    for (const auto& s : scenarios)
        if (only == 0 || s.name[1] == only)
            run (s);
    return 0;
}
