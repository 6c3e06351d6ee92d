#pragma once

#include <juce_core/juce_core.h>
#include <vector>

struct PresetValue
{
    int index = 0;
    float value = 0.0f;
};

// One built-in sound: pairs of parameter index and plain value on top of the
// defaults, and an optional chord.
struct FactoryPreset
{
    juce::String name;
    juce::String category;
    std::vector<PresetValue> values;
    std::vector<int> chord;
};

// The 108 built-in sounds, in program order; built on first use.
const std::vector<FactoryPreset>& factoryPresets();
