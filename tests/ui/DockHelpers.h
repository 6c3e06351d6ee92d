#pragma once

// Helpers shared by the RANDOM dock's and the RESET panel's editor tests.

#include "EditorFixture.h"

#include "processor/Material.h"
#include "ui/editor/Randomiser.h"

namespace docktest
{
// The normalised values of all parameters: what undo must give back exactly.
inline std::vector<float> normalisedValues (VeyraKestaProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.parameters)
        values.push_back (param->getValue());
    return values;
}

// A sound far from the defaults in every parameter the randomiser reaches,
// plus a few it does not, applied as one step.
inline void applyVariedPatch (VeyraKestaProcessor& p, int seed = 777)
{
    juce::Random generator (seed);
    juce::String summary;
    auto values = veyra::kesta::ui::rollRandom (parameterDefaults(),
                                                { "OSC", "SUB", "FILTER", "ENV", "LFO", "MOD", "PAD", "FX", "ECHO", "SPACE" },
                                                1.0f, generator, summary);
    for (const int index : { (int) ParamIndex::ampLevel, (int) ParamIndex::unison, (int) ParamIndex::eqLow,
                             (int) ParamIndex::orbitRate, (int) ParamIndex::texLevel, (int) ParamIndex::padChord,
                             (int) ParamIndex::echoSendA, (int) ParamIndex::lfo1Fade })
    {
        const auto& row = parameterTable()[(size_t) index];
        values[(size_t) index] = row.defaultValue == row.maxValue ? row.minValue : row.maxValue;
    }
    p.applyParameterSnapshot (values, makeTransactionName ("SETUP"));
}

// BACK/ORIGINAL flips set plain values, and a plain value passed through a
// skewed range may come back one float step away: the same sound, not the
// same bits.
inline ::testing::AssertionResult sameSound (const ParameterSnapshot& actual, const ParameterSnapshot& expected)
{
    for (size_t i = 0; i < actual.size(); ++i)
        if (std::abs (actual[i] - expected[i]) > 1.0e-6f * (1.0f + std::abs (expected[i])))
            return ::testing::AssertionFailure() << "parameter " << i << ": " << actual[i] << " instead of " << expected[i];
    return ::testing::AssertionSuccess();
}

inline juce::StringArray undoLabels (VeyraKestaProcessor& p)
{
    juce::StringArray labels;
    for (const auto& name : editortest::flushedUndo (p).getUndoDescriptions())
        labels.add (transactionLabel (name));
    return labels;
}

// Writes a value into the editor settings file before an editor opens.
inline void storeSetting (const juce::String& key, const juce::String& value)
{
    juce::PropertiesFile settings (VeyraKestaEditor::settingsFileLocation(), VeyraKestaEditor::settingsOptions());
    settings.setValue (key, value);
    settings.saveIfNeeded();
}

// The settings file as another editor would read it now.
inline juce::String storedSetting (const juce::String& key)
{
    juce::PropertiesFile settings (VeyraKestaEditor::settingsFileLocation(), VeyraKestaEditor::settingsOptions());
    return settings.getValue (key, "<absent>");
}
} // namespace docktest
