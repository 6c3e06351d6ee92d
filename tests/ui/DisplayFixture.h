#pragma once

// Helpers of the displays' tests: audio through the real processor, pictures
// of a single component, and where the pages put the displays.

#include "EditorFixture.h"

#include "processor/OrbitGenerator.h"

#include <vector>

namespace displaytest
{
// Renders blocks through the processor and returns the mono output
// (L + R) / 2, the signal the scope shows. Events of `midi` go into the
// first block.
inline std::vector<float> render (VeyraKestaProcessor& p, int blocks, int blockSize, const juce::MidiBuffer& midi = {})
{
    std::vector<float> mono;
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer events;
        if (b == 0)
            events = midi;
        p.processBlock (buffer, events);
        for (int i = 0; i < blockSize; ++i)
            mono.push_back ((buffer.getSample (0, i) + buffer.getSample (1, i)) * 0.5f);
    }
    return mono;
}

inline juce::MidiBuffer noteOn (int note, float velocity = 0.9f)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0);
    return midi;
}

// C3 G3 C4 E4 at velocity 0.8, as the displays' tests play them.
inline juce::MidiBuffer chordOn()
{
    juce::MidiBuffer chord;
    for (const int note : { 48, 55, 60, 64 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
    return chord;
}

// ORBIT running from its planets (the spiral layout) with three beams.
inline void runOrbit (VeyraKestaProcessor& p)
{
    using namespace ParamIndex;
    editortest::setPlainValue (p, orbitRun, 1.0f);
    editortest::setPlainValue (p, orbitSource, 1.0f);
    editortest::setPlainValue (p, orbitBeams, 3.0f);
    setDefaultPlanets (p.orbitState.planets, spiralLayout);
}

inline juce::Image paintOf (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& match)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += match (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// A WAV file in the scratch folder, one channel at 48 kHz.
inline juce::File writeWav (const juce::String& name, int frames, const std::function<float (int)>& sampleAt)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    file.deleteFile();
    juce::AudioBuffer<float> data (1, frames);
    for (int i = 0; i < frames; ++i)
        data.setSample (0, i, sampleAt (i));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (data, 0, frames);
    return file;
}

// Where the pages place the displays, in page units.
inline juce::Rectangle<int> xyPadBounds() { return { 0, 0, 452, 452 }; }
inline juce::Rectangle<int> keyboardBounds() { return { 0, 470, 952, 82 }; }
inline juce::Rectangle<int> orreryBounds() { return { 0, 0, 552, 552 }; }
inline juce::Rectangle<int> textureBounds() { return { 14, 100, 924, 122 }; }
inline juce::Rectangle<int> waveBounds() { return { 14, 100, 138, 102 }; }

// Counts the change gestures of one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~GestureCounter() override { param.removeListener (this); }

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }

    bool open() const { return begun > ended; }

    juce::AudioProcessorParameter& param;
    int begun = 0, ended = 0;
};
} // namespace displaytest
