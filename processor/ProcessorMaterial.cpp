/*
 * Moves the sound's material (chord, ORBIT planets, texture, preset name, program) and its
 * parameter set between states as undoable steps. applyParameterSnapshot opens a named
 * transaction; the material actions recorded after it (MaterialSwap through addMaterialStep,
 * MaterialReset in applyReset) join that transaction, so one undo restores both halves. Each entry
 * point takes messageLock, which is recursive because undoing a step calls applyMaterial again
 * while the lock is already held.
 */
#include "processor/Material.h"
#include "processor/PluginProcessor.h"
#include "processor/ResetGroups.h"

#include <cmath>

namespace
{
    using Lock = std::lock_guard<std::recursive_mutex>;

    // Splits a transaction name into its label and its time suffix; transactionLabel cuts at the
    // first occurrence.
    constexpr juce::juce_wchar transactionSeparator = 31;

    // Writes a chord: count to 0 first, the notes (at most 8, clamped to
    // 0..127), the count last, so the audio thread never sees a count with
    // stale notes.
    void storeChord (ChordMemory& memory, const std::vector<int>& chord)
    {
        memory.count.store (0);
        // A longer chord is cut, not rejected: 10 notes with a limit of 8 keeps the first 8.
        const int n = juce::jmin ((int) ChordMemory::maxNotes, (int) chord.size());
        for (int i = 0; i < n; ++i)
            memory.notes[(size_t) i].store (juce::jlimit (0, 127, chord[(size_t) i]));
        memory.count.store (n);
    }

    std::vector<int> readChord (const ChordMemory& memory)
    {
        // The count is clamped, so a stored count outside 0..maxNotes never indexes past the
        // array; a read during storeChord can see count 0 and return an empty chord.
        const int n = juce::jlimit (0, (int) ChordMemory::maxNotes, memory.count.load());
        std::vector<int> chord;
        chord.reserve ((size_t) n);
        for (int i = 0; i < n; ++i)
            chord.push_back (memory.notes[(size_t) i].load());
        return chord;
    }

    // Stops at the first active word; applyReset uses it so that resetting PLANETS with nothing
    // active adds no step.
    bool anyPlanetActive (const PlanetWords& planets)
    {
        for (const auto& word : planets)
            if (planetIsActive (word.load()))
                return true;
        return false;
    }

    // An undoable step of RESET: clears a part of the material, and puts back
    // what it saved when undone.
    struct MaterialReset final : public juce::UndoableAction
    {
        // undoManager.perform runs perform at once, so the clearing happens as the step is
        // recorded.
        MaterialReset (std::function<void()> performFn, std::function<void()> undoFn)
            : onPerform (std::move (performFn)), onUndo (std::move (undoFn)) {}

        bool perform() override { onPerform(); return true; }
        bool undo() override    { onUndo(); return true; }

        std::function<void()> onPerform, onUndo;
    };
}

// The result is the label, the separator and the decimal millisecond count.
juce::String makeTransactionName (const juce::String& label)
{
    const juce::int64 millis = juce::Time::currentTimeMillis();
    return label + juce::String::charToString (transactionSeparator) + juce::String (millis);
}

// Text before the first separator, or the whole name if there is none; an empty label, as from a
// name starting with the separator, reads as "CHANGE".
juce::String transactionLabel (const juce::String& name)
{
    const int separator = name.indexOfChar (transactionSeparator);
    const auto label = separator >= 0 ? name.substring (0, separator) : name;
    return label.isEmpty() ? juce::String ("CHANGE") : label;
}

//==============================================================================
juce::String VeyraKestaProcessor::effectiveTexturePath()
{
    Lock lock (messageLock);
    // A texture that failed to load still counts through missingTexturePath, so saves and undo
    // steps keep naming it.
    return texturePath.isNotEmpty() ? texturePath : missingTexturePath;
}

VeyraKestaProcessor::Material VeyraKestaProcessor::captureMaterial()
{
    Lock lock (messageLock);
    Material m;
    m.chord = readChord (engine.chordMemory);
    m.orbit = planetsToString (orbitState.planets);
    m.texture = effectiveTexturePath();
    m.presetName = presetName;
    m.program = currentProgram;
    return m;
}

ParameterSnapshot VeyraKestaProcessor::currentParameterValues() const
{
    ParameterSnapshot values {};
    for (size_t i = 0; i < (size_t) numParameters; ++i)
        values[i] = parameters[i]->convertFrom0to1 (parameters[i]->getValue());
    return values;
}

void VeyraKestaProcessor::applyParameterSnapshot (const ParameterSnapshot& values, const juce::String& transactionName)
{
    Lock lock (messageLock);

    // The value-tree state records parameter changes into the undo manager
    // from its own timer, later. Flushing here puts changes made before this
    // step into the transaction they belong to, and flushing after the values
    // are set puts exactly these changes into this one.
    valueTreeState.copyState();
    undoManager.beginNewTransaction (transactionName);

    const auto current = currentParameterValues();

    for (size_t i = 0; i < (size_t) numParameters; ++i)
    {
        // Unchanged parameters are skipped so they add no gesture or undo entry; a NaN target
        // leaves that parameter as it is.
        if (std::abs (values[i] - current[i]) > 1.0e-6f) // false for NaN
        {
            auto* param = parameters[i];
            // Each change is wrapped in its own begin/end gesture so the host records it as a user
            // edit.
            param->beginChangeGesture();
            param->setValueNotifyingHost (param->convertTo0to1 (values[i]));
            param->endChangeGesture();
        }
    }

    valueTreeState.copyState();
}

void VeyraKestaProcessor::addMaterialStep (const Material& before)
{
    // Moves the material between two states. Recorded after the caller has
    // put the new material in place, so its first perform does nothing.
    struct MaterialSwap final : public juce::UndoableAction
    {
        MaterialSwap (VeyraKestaProcessor& p, Material b, Material a)
            : processor (p), before (std::move (b)), after (std::move (a)) {}

        bool perform() override
        {
            // The first perform is the one undoManager.perform runs right now, with the new
            // material already in place; later performs are redos and reapply it.
            if (! firstPerform)
                processor.applyMaterial (after);
            firstPerform = false;
            return true;
        }

        bool undo() override
        {
            // applyMaterial takes messageLock again, which the recursive mutex allows when the
            // editor holds it around undo.
            processor.applyMaterial (before);
            return true;
        }

        VeyraKestaProcessor& processor;
        Material before, after;
        bool firstPerform = true;
    };

    Lock lock (messageLock);
    // captureMaterial here gives the after state, so the caller must capture before ahead of its
    // changes.
    undoManager.perform (new MaterialSwap (*this, before, captureMaterial()));
}

void VeyraKestaProcessor::applyMaterial (const Material& m)
{
    Lock lock (messageLock);

    // The chord is always replaced: an empty one clears it.
    storeChord (engine.chordMemory, m.chord);

    // An empty orbit string leaves the planets as they are.
    if (m.orbit.isNotEmpty())
        planetsFromString (orbitState.planets, m.orbit);

    // Only a different path triggers work: if m.texture equals the current missing path, no load
    // is retried.
    if (m.texture != effectiveTexturePath())
    {
        if (m.texture.isNotEmpty())
        {
            // Paths come from shared files: only absolute ones are opened.
            const bool loaded = juce::File::isAbsolutePath (m.texture) && loadTextureFile (juce::File (m.texture));

            // On failure the old sample is retired and the path kept as missing, so the state
            // still names it.
            if (! loaded)
            {
                retireTexture();
                texturePath = {};
                missingTexturePath = m.texture;
            }
        }
        else
        {
            retireTexture();
            texturePath = {};
            missingTexturePath = {};
        }
    }

    presetName = m.presetName;
    currentProgram = m.program;
}

void VeyraKestaProcessor::applyRandomRoll (const ParameterSnapshot& rolled, const juce::String& summary)
{
    Lock lock (messageLock);

    // The original is captured only on the first roll or when back at it: values A, roll B, roll C
    // keeps A as the original.
    if (! hasOriginal || atOriginal)
    {
        originalValues = currentParameterValues();
        hasOriginal = true;
    }

    applyParameterSnapshot (rolled, makeTransactionName ("RANDOM  " + summary));

    lastRoll = rolled;
    atOriginal = false;
}

juce::StringArray VeyraKestaProcessor::applyReset (const juce::StringArray& groups)
{
    Lock lock (messageLock);

    auto values = currentParameterValues();
    const auto defaults = parameterDefaults();
    juce::StringArray names;

    for (const auto& row : resetGroups())
    {
        // Parameter groups are always reported once asked for, even if already at defaults;
        // material rows are handled below by name.
        if (row.material || ! groups.contains (row.name))
            continue;

        names.add (row.name);
        for (int index : row.params)
            values[(size_t) index] = defaults[(size_t) index];
    }

    // A material group counts only when there is something to clear: an active planet, a non-empty
    // chord, a sample or a missing path.
    const bool wantPlanets = groups.contains ("PLANETS") && anyPlanetActive (orbitState.planets);

    std::vector<int> chordNotes;
    if (groups.contains ("CHORD"))
        chordNotes = readChord (engine.chordMemory);
    const bool wantChord = ! chordNotes.empty();

    const bool wantSample = groups.contains ("SAMPLE")
                            && (textureSample != nullptr || missingTexturePath.isNotEmpty());

    if (wantPlanets) names.add ("PLANETS");
    if (wantChord)   names.add ("CHORD");
    if (wantSample)  names.add ("SAMPLE");

    // Nothing to reset: no transaction is opened.
    if (names.isEmpty())
        return names;

    // Parameters go first so the transaction is open; the MaterialReset actions below join it and
    // one undo restores everything.
    applyParameterSnapshot (values, "RESET  " + names.joinIntoString (" "));

    if (wantPlanets)
    {
        const auto saved = planetsToString (orbitState.planets);
        undoManager.perform (new MaterialReset ([this] { clearPlanets (orbitState.planets); },
                                                [this, saved] { planetsFromString (orbitState.planets, saved); }));
    }

    if (wantChord)
    {
        // Clearing only zeroes the count; undo writes the copied notes back through storeChord.
        undoManager.perform (new MaterialReset ([this] { engine.chordMemory.count.store (0); },
                                                [this, chordNotes] { storeChord (engine.chordMemory, chordNotes); }));
    }

    if (wantSample)
    {
        // The effective path, so a missing texture is restored as missing.
        const auto saved = effectiveTexturePath();
        undoManager.perform (new MaterialReset (
            [this]
            {
                Lock l (messageLock);
                retireTexture();
                texturePath = {};
                missingTexturePath = {};
            },
            [this, saved]
            {
                Lock l (messageLock);
                // A relative or unloadable path is not opened but comes back as the missing path.
                const bool loaded = juce::File::isAbsolutePath (saved) && loadTextureFile (juce::File (saved));
                if (! loaded)
                    missingTexturePath = saved;
            }));
    }

    return names;
}
