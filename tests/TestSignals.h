#pragma once

// Signals and measurements shared by the tests.

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <vector>

// Writes frames mono frames of amplitude * sin (step * i) as a 16-bit WAV file,
// creating its folder, and returns the file.
inline juce::File writeSineWav (const juce::File& file, double rate, int frames, float amplitude, float step)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();

    juce::AudioBuffer<float> buffer (1, frames);
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, amplitude * std::sin (step * (float) i));

    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 1, 16, {}, 0));
    if (writer != nullptr)
    {
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }
    return file;
}

// Power of one frequency over a range of samples (Goertzel).
inline double goertzelPower (const std::vector<float>& x, size_t from, size_t to, double hz, double rate)
{
    const double coeff = 2.0 * std::cos (2.0 * juce::MathConstants<double>::pi * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = from; i < to; ++i)
    {
        const double s0 = x[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}
