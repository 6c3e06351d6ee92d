#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// One row of the RESET table: a group of parameters that go back to their
// defaults together, or (material rows) a part of the sound that is cleared.
struct ResetGroup
{
    const char* name = "";
    const char* description = "";
    std::vector<int> params;
    bool material = false;
};

// The indices first..last (none when last < first), followed by extras.
std::vector<int> appendParamRange (int first, int last, std::vector<int> extras);

// The 17 RESET groups in display order; built on first use. The 14 parameter
// groups cover every parameter index exactly once.
const std::vector<ResetGroup>& resetGroups();
