/*
 * Turns the processor's state into a value tree and back, for host sessions and user preset files.
 * createStateTree puts the material as properties on a copy of the value-tree state;
 * getStateInformation appends the MIDI map and writes binary XML, and setStateInformation removes
 * map children, restores parameters through replaceParameterState and material through
 * materialFromTree and applyMaterial. User presets use the same tree without the map:
 * writeUserPreset replaces the file whole, readUserPreset loads it as one undo step. Parameter
 * children are matched to indices by their id.
 */
#include "processor/Material.h"
#include "processor/PluginProcessor.h"
#include "processor/SafeReading.h"
#include "processor/SafeWriting.h"

#include <array>
#include <cmath>
#include <map>

namespace
{
    using Lock = std::lock_guard<std::recursive_mutex>;

    // These names are the saved format; renaming one stops older states and presets from reading
    // back.
    const juce::Identifier stateType { "VEYRA_KESTA" };
    const juce::Identifier mapType { "MIDI_MAP" };
    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier presetNameId { "presetName" };
    const juce::Identifier versionId { "version" };
    const juce::Identifier chordId { "chord" };
    const juce::Identifier orbitId { "orbit" };
    const juce::Identifier textureId { "texture" };
    const juce::Identifier idId { "id" };
    const juce::Identifier valueId { "value" };

    const char* const productName = "VEYRA KESTA";
    const char* const presetExtension = ".veyrakesta";

    // Space-separated notes, e.g. count 3 with notes 60 64 67 gives "60 64 67", which
    // materialFromTree parses back.
    juce::String chordText (const ChordMemory& memory)
    {
        const int n = juce::jlimit (0, (int) ChordMemory::maxNotes, memory.count.load());
        juce::StringArray notes;
        for (int i = 0; i < n; ++i)
            notes.add (juce::String (memory.notes[(size_t) i].load()));
        return notes.joinIntoString (" ");
    }

    int parameterIndexForId (const juce::String& id)
    {
        // Built once on first use; if two table entries share an id, emplace keeps the first
        // index.
        static const std::map<juce::String, int> indices = []
        {
            std::map<juce::String, int> m;
            const auto& table = parameterTable();
            for (size_t i = 0; i < table.size(); ++i)
                m.emplace (table[i].id, (int) i);
            return m;
        }();

        const auto it = indices.find (id);
        return it != indices.end() ? it->second : -1;
    }
}

juce::ValueTree VeyraKestaProcessor::createStateTree()
{
    Lock lock (messageLock);

    auto tree = valueTreeState.copyState();
    tree.setProperty (presetNameId, presetName, nullptr);
    tree.setProperty (versionId, "0.1.241", nullptr);
    tree.setProperty (chordId, chordText (engine.chordMemory), nullptr);
    tree.setProperty (orbitId, planetsToString (orbitState.planets), nullptr);
    // The effective path, so a texture that failed to load is still saved.
    tree.setProperty (textureId, effectiveTexturePath(), nullptr);
    return tree;
}

VeyraKestaProcessor::Material VeyraKestaProcessor::materialFromTree (const juce::ValueTree& tree, const Material& base)
{
    Material m = base;

    // An absent chord property reads as empty text and so gives an empty chord.
    m.chord.clear();
    juce::StringArray pieces;
    pieces.addTokens (tree[chordId].toString(), " ", "");
    for (const auto& piece : pieces)
    {
        // Tokens are only range-limited here; storeChord later clamps each to 0..127, so "60 200"
        // is stored as 60 and 127.
        if (piece.isNotEmpty())
            m.chord.push_back (parseLeadingIntegerClamped (piece, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
    }

    // Without the property the base's orbit stays; present but empty, applyMaterial ignores it.
    if (tree.hasProperty (orbitId))
        m.orbit = tree[orbitId].toString();

    // Always taken: an absent property clears the texture.
    m.texture = tree[textureId].toString();
    m.presetName = tree.getProperty (presetNameId, "INIT").toString();
    return m;
}

juce::File VeyraKestaProcessor::presetsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Tessary Labs")
        .getChildFile (productName)
        .getChildFile ("Presets");
}

void VeyraKestaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    Lock lock (messageLock);

    auto tree = createStateTree();
    // The MIDI map goes only into the host state, not into user presets.
    tree.appendChild (midiMap->toTree(), nullptr);

    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void VeyraKestaProcessor::replaceParameterState (juce::ValueTree tree)
{
    // JUCE's replaceState gives every parameter that no child names (by its
    // "id", whatever the child's type) its default, and so a named one without
    // a value; it reads "nan" as NaN and would hand that on to the sound. Each
    // of these keeps its current value instead.
    std::array<bool, numParameters> named {};
    for (auto child : tree)
    {
        // Children of any type count as long as their id names a parameter.
        const int index = parameterIndexForId (child[idId].toString());
        if (index < 0)
            continue;

        named[(size_t) index] = true;
        // child is a handle onto the tree's own child, so this edit changes the tree handed to
        // replaceState.
        if (! child.hasProperty (valueId) || std::isnan ((double) child[valueId]))
            child.setProperty (valueId, rawParameterValues[(size_t) index]->load(), nullptr);
    }

    const auto& table = parameterTable();
    // Unnamed parameters get a child with their current value so replaceState does not reset them
    // to defaults.
    for (size_t i = 0; i < table.size(); ++i)
        if (! named[i])
            tree.appendChild (juce::ValueTree (paramType, { { idId, table[i].id },
                                                           { valueId, rawParameterValues[i]->load() } }),
                              nullptr);

    valueTreeState.replaceState (tree);
}

void VeyraKestaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = parseStateBlock (data, sizeInBytes);
    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    // Locked only after parsing, so a bad block never waits on the lock.
    Lock lock (messageLock);

    // The format holds one map, the last child. Of several, the last is read;
    // none stays in the tree, where the next save would write it out again.
    juce::ValueTree map;
    // Walking backwards keeps removals from shifting unvisited children and makes the first map
    // found the last child.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        if (tree.getChild (i).hasType (mapType))
        {
            if (! map.isValid())
                map = tree.getChild (i);
            tree.removeChild (i, nullptr);
        }
    }

    // A tree of another root type changes no parameters or material, but a map in it is still
    // read.
    if (tree.hasType (stateType))
    {
        // A MIDI program change or learned preset action that arrived before
        // this restore waits for the timer: it must not land after it.
        midiMap->pendingProgram.store (-1);
        midiMap->pendingAction.store (-1);

        replaceParameterState (tree);
        presetName = tree.getProperty (presetNameId, "INIT").toString();

        const auto base = captureMaterial();
        applyMaterial (materialFromTree (tree, base));

        // The RANDOM dock forgets its original after a restore.
        hasOriginal = false;
        atOriginal = false;
    }

    if (map.isValid())
        midiMap->readTree (map, true);
}

bool VeyraKestaProcessor::writeUserPreset (const juce::File& chosenFile)
{
    if (chosenFile == juce::File())
        return false;

    // An existing extension is replaced: "pad.xml" becomes "pad.veyrakesta".
    const auto file = chosenFile.withFileExtension (presetExtension);
    const auto name = file.getFileNameWithoutExtension();

    Lock lock (messageLock);

    auto tree = createStateTree();
    tree.setProperty (presetNameId, name, nullptr);

    // Replaced whole or not at all.
    const auto xml = tree.createXml();
    // Fails for a directory at that path or a parent folder that cannot be created.
    if (xml == nullptr || file.isDirectory() || ! file.getParentDirectory().createDirectory()
        || ! replaceFileWithXml (file, *xml))
        return false;

    presetName = name;
    return true;
}

bool VeyraKestaProcessor::readUserPreset (const juce::File& file)
{
    auto xml = readXmlFile (file);
    if (xml == nullptr)
        return false;

    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.hasType (stateType))
        return false;

    // Unlike a host restore, parameters the file leaves out get their defaults.
    auto values = parameterDefaults();
    for (const auto& child : tree)
    {
        // Children lacking an id or a value are skipped.
        if (! child.hasProperty (idId) || ! child.hasProperty (valueId))
            continue;

        // Text that is no number, "nan" included, reads as 0.
        const int index = parameterIndexForId (child[idId].toString());
        const double value = child[valueId].toString().getDoubleValue();
        if (index >= 0)
            values[(size_t) index] = std::isnan (value) ? 0.0f : (float) value;
    }

    const auto name = file.getFileNameWithoutExtension();

    Lock lock (messageLock);

    const auto before = captureMaterial();
    applyParameterSnapshot (values, makeTransactionName ("PRESET  " + name));

    // The orbit falls back to the current one when the file has none; the file name overrides any
    // stored name.
    auto material = materialFromTree (tree, before);
    material.presetName = name;
    applyMaterial (material);
    addMaterialStep (before);

    hasOriginal = false;
    atOriginal = false;
    return true;
}
