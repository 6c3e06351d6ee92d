#include "processor/FactoryPresets.h"
#include "processor/Material.h"
#include "processor/PluginProcessor.h"

// Loading a factory preset: one undo step with the preset's parameters on top
// of the defaults and its material (chord, no texture, name and program).

void VeyraKestaProcessor::loadFactoryPreset (int index)
{
    const auto& presets = factoryPresets();
    if ((unsigned) index >= (unsigned) presets.size())
        return;

    const auto& preset = presets[(size_t) index];

    std::lock_guard<std::recursive_mutex> lock (messageLock);

    // Every load starts from the defaults, so nothing of the previous sound
    // stays behind; the ORBIT parameters keep what the user set.
    auto values = parameterDefaults();
    for (const auto& v : preset.values)
        if ((unsigned) v.index < (unsigned) numParameters)
            values[(size_t) v.index] = v.value;

    const auto current = currentParameterValues();
    for (int i = ParamIndex::orbitRun; i <= ParamIndex::orbitOctave; ++i)
        values[(size_t) i] = current[(size_t) i];

    const auto before = captureMaterial();
    applyParameterSnapshot (values, makeTransactionName ("PRESET  " + preset.name));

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

    // Joins the transaction opened by applyParameterSnapshot, so even a load
    // that changes no parameter is one step in the history.
    addMaterialStep (before);

    hasOriginal = false;
    atOriginal = false;
}
