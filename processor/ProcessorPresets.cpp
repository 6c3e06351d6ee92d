#include "processor/FactoryPresets.h"
#include "processor/Material.h"
#include "processor/PluginProcessor.h"

// Loading a factory preset: one undo step with the preset's parameters on top
// of the defaults and its material (chord, no texture, name and program).

namespace
{
    using Lock = std::lock_guard<std::recursive_mutex>;
}

ParameterSnapshot VeyraKestaProcessor::factoryPresetValues (int index) const
{
    // Every load starts from the defaults, so nothing of the previous sound
    // stays behind; the ORBIT parameters keep what the user set.
    auto values = parameterDefaults();
    for (const auto& v : factoryPresets()[(size_t) index].values)
        if ((unsigned) v.index < (unsigned) numParameters)
            values[(size_t) v.index] = v.value;

    const auto current = currentParameterValues();
    for (int i = ParamIndex::orbitRun; i <= ParamIndex::orbitOctave; ++i)
        values[(size_t) i] = current[(size_t) i];

    return values;
}

void VeyraKestaProcessor::applyFactoryMaterial (int index)
{
    const auto& preset = factoryPresets()[(size_t) index];

    // The chord: count to 0 first and last, so the audio thread never pairs
    // the new count with stale notes.
    auto& chord = engine.chordMemory;
    chord.count.store (0);
    const int notes = juce::jmin ((int) ChordMemory::maxNotes, (int) preset.chord.size());
    for (int i = 0; i < notes; ++i)
        chord.notes[(size_t) i].store (juce::jlimit (0, 127, preset.chord[(size_t) i]));
    chord.count.store (notes);

    retireTexture();
    texturePath = {};
    missingTexturePath = {};

    presetName = preset.name;
    currentProgram = index;

    hasOriginal = false;
    atOriginal = false;
}

void VeyraKestaProcessor::loadFactoryPreset (int index)
{
    const auto& presets = factoryPresets();
    if ((unsigned) index >= (unsigned) presets.size())
        return;

    Lock lock (messageLock);

    const auto before = captureMaterial();
    applyParameterSnapshot (factoryPresetValues (index), makeTransactionName ("PRESET  " + presets[(size_t) index].name));
    applyFactoryMaterial (index);

    // Joins the transaction opened by applyParameterSnapshot, so even a load
    // that changes no parameter is one step in the history.
    addMaterialStep (before);
}

void VeyraKestaProcessor::loadFactoryPresetWithoutUndo (int index)
{
    if ((unsigned) index >= (unsigned) factoryPresets().size())
        return;

    Lock lock (messageLock);

    // The whole parameter set goes in as the value-tree state's new tree, like
    // a restored state: JUCE sets the parameters from it and clears the undo
    // history under its own lock, so its timer on the message thread never
    // records these changes into a step of the user's.
    const auto values = factoryPresetValues (index);
    const auto& table = parameterTable();
    juce::ValueTree tree ("VEYRA_KESTA");
    for (size_t i = 0; i < table.size(); ++i)
        tree.appendChild (juce::ValueTree ("PARAM", { { "id", table[i].id }, { "value", values[i] } }), nullptr);

    replaceParameterState (tree);
    applyFactoryMaterial (index);
}
