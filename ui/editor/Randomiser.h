#pragma once

#include <juce_core/juce_core.h>

#include "processor/ParameterTable.h"

#include <vector>

namespace veyra::kesta::ui
{
// One chip of the RANDOM dock: a group of parameters that a roll moves
// together towards the designed target patch.
struct RandomGroup
{
    const char* name = "";
    const char* description = "";
    std::vector<int> params;
};

// The ten random groups in display order; built on first use, never changed.
// "MOD" has no parameters: it rewires modulation slots instead.
const std::vector<RandomGroup>& randomGroups();

// The plain value of a parameter at a position 0..1 (clamped) of its range,
// skewed as its table row says. The index is not range-tested.
float fromNormalised (int index, float position);

// A new sound from the current one: draws the full target patch from the
// generator, moves each ticked group towards it by the amount (0..1, clamped),
// rewires up to three modulation slots when "MOD" is ticked, and keeps
// oscillator A on and audible. summary receives the ticked groups' names in
// table order, joined by " + ". Pure apart from advancing the generator.
ParameterSnapshot rollRandom (ParameterSnapshot values, const juce::StringArray& ticked, float amount,
                              juce::Random& generator, juce::String& summary);
} // namespace veyra::kesta::ui
