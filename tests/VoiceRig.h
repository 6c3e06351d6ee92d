/*
 * Wraps a prepared processor so tests can drive it in plain sample counts. The constructor applies
 * settings before `prepareToPlay`. `render` then cuts each request into calls of at most `block`
 * samples and hands each call the events that fall inside it. After every call it appends the
 * engine's layer output to `left` and `right`, so those vectors grow across all `render` calls.
 * `peak` and `frequency` read that history by absolute sample index.
 */
#pragma once

#include "TestSupport.h"

#include <cmath>
#include <utility>
#include <vector>

// A prepared processor that renders whole blocks (one engine piece each) and
// keeps the main bus, the sum of both layers at the host rate, as played.
struct VoiceRig
{
    explicit VoiceRig (double rate = 48000.0, int blockSize = 256,
                       std::initializer_list<std::pair<int, float>> settings = {})
        : processor (makeProcessor()), block (blockSize), sampleRate (rate)
    {
        // Drift is set before the caller's settings, so a test can still turn it back on.
        set (ParamIndex::drift, 0.0f);
        for (const auto& [index, value] : settings)
            set (index, value);
        // Every setting is in place before prepare, so preparation sees the final patch.
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        midi.ensureSize (4096);
    }

    void set (int index, float value) { setPlain (*processor, index, value); }

    SynthEngine& engine() { return processor->engine; }
    Voice& voice (int i) { return processor->engine.voices[(size_t) i]; }
    // For example, 1.2 s at 48000 Hz gives 57600 samples.
    int samplesFor (double seconds) const { return (int) std::lround (seconds * sampleRate); }

    // Renders numSamples, with events at positions counted from now.
    void render (int numSamples, const std::vector<std::pair<int, juce::MidiMessage>>& events = {})
    {
        // The last piece may be shorter: 100 samples with block 64 render as 64, then 36. An event
        // at or past `numSamples` is never sent.
        for (int done = 0; done < numSamples; done += block)
        {
            const int n = std::min (block, numSamples - done);
            midi.clear();
            for (const auto& [position, message] : events)
                if (position >= done && position < done + n)
                    midi.addEvent (message, position - done);

            juce::AudioBuffer<float> buffer (2, n);
            processor->processBlock (buffer, midi);

            const auto& layers = processor->engine.layerOut;
            for (int i = 0; i < n; ++i)
            {
                // Channels 0 and 2 are summed to the left side and 1 and 3 to the right, giving
                // one stereo sum of both layers.
                left.push_back (layers.getSample (0, i) + layers.getSample (2, i));
                right.push_back (layers.getSample (1, i) + layers.getSample (3, i));
            }
        }
    }

    float peak (int from, int to) const
    {
        float m = 0.0f;
        // Indices past what has been recorded are ignored, so a range that runs long just stops
        // early.
        for (int i = from; i < to && i < (int) left.size(); ++i)
            m = std::max ({ m, std::abs (left[(size_t) i]), std::abs (right[(size_t) i]) });
        return m;
    }

    // Frequency from the rising zero crossings of the left channel in [from, to).
    double frequency (int from, int to) const
    {
        double first = -1.0, last = -1.0;
        int crossings = 0;
        // Starting at 1 or later keeps `i - 1` a valid index.
        for (int i = std::max (from, 1); i < to && i < (int) left.size(); ++i)
        {
            const float a = left[(size_t) i - 1], b = left[(size_t) i];
            if (a < 0.0f && b >= 0.0f)
            {
                // Places the crossing by linear interpolation. For example, with a = -0.2 and b =
                // 0.6 at i = 10, t = 9 + 0.2 / 0.8 = 9.25.
                const double t = (i - 1) + (double) a / (double) (a - b);
                if (first < 0.0)
                    first = t;
                last = t;
                ++crossings;
            }
        }
        // There are crossings - 1 whole periods between the first and last crossing. Five
        // crossings spanning 436.4 samples at 48 kHz give 4 × 48000 / 436.4 ≈ 440 Hz. Fewer than
        // two crossings give 0.
        return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
    }

    std::unique_ptr<VeyraKestaProcessor> processor;
    int block;
    double sampleRate;
    juce::MidiBuffer midi;
    std::vector<float> left, right;
};

inline juce::MidiMessage noteOn (int key, float velocity = 0.8f) { return juce::MidiMessage::noteOn (1, key, velocity); }
inline juce::MidiMessage noteOff (int key) { return juce::MidiMessage::noteOff (1, key); }
inline juce::MidiMessage cc (int controller, int value) { return juce::MidiMessage::controllerEvent (1, controller, value); }
