#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

#include <memory>

// Headless JUCE for tests that build a processor or a component.
struct JuceTest : public ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
};

inline std::unique_ptr<VeyraKestaProcessor> makeProcessor()
{
    return std::make_unique<VeyraKestaProcessor>();
}

inline void setPlain (VeyraKestaProcessor& p, int index, float plainValue)
{
    auto* param = p.parameters[(size_t) index];
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}
