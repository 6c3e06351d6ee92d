#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// An immutable mono sample, handed to the audio thread by atomic pointer.
struct TextureSample
{
    std::vector<float> samples;
    double sampleRate = 0.0;
    juce::String name;
};

// A replaced sample waiting for the processor timer to delete it.
struct RetiredSample
{
    TextureSample* sample = nullptr;
    juce::uint32 stamp = 0;
};
