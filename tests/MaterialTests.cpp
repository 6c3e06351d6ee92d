/*
 * Exercises the processor's whole-sound undo steps: parameter snapshots, material (chord, planets
 * text, texture file, preset name, program), random rolls and group resets, plus the
 * transaction-name format and the reset-group table. Helpers write a sine WAV into a temp folder,
 * apply a parameter snapshot and material together, and compare snapshots and material fields.
 * Most tests build a processor, change its state, then walk undo and redo and check that
 * parameters, material and the loaded texture sample come back together.
 */
#include "TestSupport.h"

#include "processor/Material.h"
#include "processor/ResetGroups.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <set>
#include "TestSignals.h"

namespace
{
    using Material = VeyraKestaProcessor::Material;

    // Writes a sine WAV at 44100 Hz with the given frame count into a shared temp folder, giving
    // tests a real file to load as a texture.
    juce::File writeTone (const juce::String& name, int frames)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veyra-material-tests");
        return writeSineWav (folder.getChildFile (name), 44100.0, frames, 0.4f, 0.02f);
    }

    // A whole-sound step as preset loading makes it: parameters and material
    // in one transaction.
    void applySound (VeyraKestaProcessor& p, const ParameterSnapshot& values, const Material& material, const juce::String& label)
    {
        // Material is captured before anything changes so the step added last can restore it on
        // undo; capturing after applyMaterial would give undo nothing to go back to for chord,
        // planets and texture.
        const auto before = p.captureMaterial();
        p.applyParameterSnapshot (values, makeTransactionName (label));
        p.applyMaterial (material);
        // Added after the parameter snapshot, so undo restores parameters and material together;
        // MaterialStepFirstPerformChangesNothing shows that adding the step does not apply the
        // material a second time.
        p.addMaterialStep (before);
    }

    // Relative tolerance of 1e-3 × (1 + |b|): for a cutoff of 2000 values within about 2.0 pass,
    // and for 0.7 within about 0.0017. Only a's length is walked, so both snapshots must have the
    // same parameter count.
    bool sameValues (const ParameterSnapshot& a, const ParameterSnapshot& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs (a[i] - b[i]) > 1e-3f * (1.0f + std::abs (b[i])))
                return false;
        return true;
    }

    // Texture is compared as a path string only, so this says nothing about whether a sample is
    // actually loaded.
    void expectMaterial (VeyraKestaProcessor& p, const Material& m)
    {
        const auto now = p.captureMaterial();
        EXPECT_EQ (now.chord, m.chord);
        EXPECT_EQ (now.orbit, m.orbit);
        EXPECT_EQ (now.texture, m.texture);
        EXPECT_EQ (now.presetName, m.presetName);
        EXPECT_EQ (now.program, m.program);
    }
}

TEST (TransactionNames, LabelAndTime)
{
    const auto before = juce::Time::currentTimeMillis();
    const auto name = makeTransactionName ("PRESET  Glass");
    const auto after = juce::Time::currentTimeMillis();

    ASSERT_TRUE (name.startsWith ("PRESET  Glass"));
    // "PRESET  Glass" is 13 characters, so the separator (character 31) sits at index 13 and the
    // digits of the stamp start at index 14.
    EXPECT_EQ (name[13], (juce::juce_wchar) 31);
    const auto stamp = name.substring (14).getLargeIntValue();
    EXPECT_TRUE (name.substring (14).containsOnly ("0123456789"));
    // Reading the clock before and after the call shows the stamp is the current time in
    // milliseconds.
    EXPECT_GE (stamp, before);
    EXPECT_LE (stamp, after);

    // transactionLabel keeps the text before the first separator. Input with no separator comes
    // back whole. An empty label, from empty input or from a leading separator, becomes CHANGE.
    const std::vector<std::pair<juce::String, juce::String>> cases {
        { name, "PRESET  Glass" },
        { "KNOB", "KNOB" },
        { juce::String::charToString (31) + "123", "CHANGE" },
        { "", "CHANGE" },
        { "A" + juce::String::charToString (31) + "B" + juce::String::charToString (31) + "1", "A" },
    };
    for (const auto& [in, label] : cases)
        EXPECT_EQ (transactionLabel (in), label) << in;
}

TEST (ResetTable, GroupsCoverEveryParameterOnce)
{
    const auto& groups = resetGroups();
    // There are seventeen groups in a fixed order. The last three (indices 14 to 16) are material
    // groups that own no parameters, and every other group owns at least one.
    ASSERT_EQ (groups.size(), 17u);

    const std::vector<juce::String> order { "OSC", "SUB", "FILTER", "ENV", "VOICE", "LFO", "MOD", "PAD", "TEXTURE",
                                            "FX", "ECHO", "SPACE", "OUTPUT", "ORBIT", "PLANETS", "CHORD", "SAMPLE" };
    std::multiset<int> seen;
    for (size_t i = 0; i < groups.size(); ++i)
    {
        EXPECT_EQ (juce::String (groups[i].name), order[i]);
        EXPECT_EQ (groups[i].material, i >= 14) << order[i];
        EXPECT_EQ (groups[i].params.empty(), groups[i].material) << order[i];
        seen.insert (groups[i].params.begin(), groups[i].params.end());
    }

    // A multiset catches duplicates: 194 entries, each counted once, means the parameter groups
    // split indices 0 to 193 exactly.
    ASSERT_EQ (seen.size(), 194u);
    for (int index = 0; index < 194; ++index)
        EXPECT_EQ (seen.count (index), 1u) << index;

    // The FX group starts from {147, 148}, then 164 to 175 is appended, then 101 to 108, so its
    // order is not ascending.
    EXPECT_EQ (groups[9].params, appendParamRange (101, 108, appendParamRange (164, 175, { 147, 148 })));
    // A range whose first index is above its last appends nothing and leaves the start vector as
    // it was.
    EXPECT_TRUE (appendParamRange (5, 4, { 9 }) == std::vector<int> { 9 });
}

using MaterialSteps = JuceTest;

TEST_F (MaterialSteps, TwoSnapshotsBackToBackUndoToTheirOwnSounds)
{
    auto p = makeProcessor();
    const auto tone = writeTone ("first.wav", 3000);

    const auto original = p->currentParameterValues();
    const auto originalMaterial = p->captureMaterial();

    auto first = parameterDefaults();
    first[ParamIndex::filterCutoff] = 2000.0f;
    first[ParamIndex::drift] = 0.7f;
    // Fields in order: chord notes, planets text, texture path, preset name, program.
    Material firstMaterial { { 60, 64 }, "1,2,3", tone.getFullPathName(), "First", 3 };

    auto second = parameterDefaults();
    second[ParamIndex::filterCutoff] = 300.0f;
    second[ParamIndex::glide] = 1.5f;
    Material secondMaterial { { 50 }, "0,0,1;3,3,3", "", "Second", 4 };

    // Within the value-tree state's timer window: no message loop runs here.
    applySound (*p, first, firstMaterial, "PRESET  First");
    // The two steps follow each other with no message loop between them, yet the undos below still
    // separate them, so each applySound forms its own step.
    applySound (*p, second, secondMaterial, "PRESET  Second");
    EXPECT_TRUE (sameValues (p->currentParameterValues(), second));

    ASSERT_TRUE (p->undoManager.undo());
    EXPECT_TRUE (sameValues (p->currentParameterValues(), first));
    expectMaterial (*p, firstMaterial);
    EXPECT_NE (p->engine.textureSample.load(), nullptr); // read again from its file

    // The second undo returns to the state before the first preset. The original had no texture,
    // so the sample is unloaded again.
    ASSERT_TRUE (p->undoManager.undo());
    EXPECT_TRUE (sameValues (p->currentParameterValues(), original));
    Material back = originalMaterial;
    expectMaterial (*p, back);
    EXPECT_EQ (p->engine.textureSample.load(), nullptr);

    // Redo reapplies the first preset's material, not the second's.
    ASSERT_TRUE (p->undoManager.redo());
    EXPECT_TRUE (sameValues (p->currentParameterValues(), first));
    expectMaterial (*p, firstMaterial);
}

TEST_F (MaterialSteps, ApplyingMaterial)
{
    auto p = makeProcessor();
    const auto tone = writeTone ("apply.wav", 3000);
    const auto pulsar = planetsToString (p->orbitState.planets);

    // An empty planets text leaves the planets; a texture that fails is kept as missing.
    p->applyMaterial ({ {}, "", "/no/such/file.wav", "Gone", 2 });
    EXPECT_EQ (planetsToString (p->orbitState.planets), pulsar);
    EXPECT_EQ (p->missingTexturePath, "/no/such/file.wav");
    EXPECT_TRUE (p->texturePath.isEmpty());
    EXPECT_EQ (p->presetName, "Gone");
    EXPECT_EQ (p->currentProgram, 2);

    // The same (missing) path again does nothing to the sample.
    ASSERT_TRUE (p->loadTextureFile (tone));
    // Cleared so the next apply starts from a loaded texture that is not marked missing.
    p->missingTexturePath = {};
    auto* loaded = p->engine.textureSample.load();
    // Same path as the loaded file: the sample pointer stays and nothing goes to retiredSamples.
    p->applyMaterial ({ { 1 }, "", tone.getFullPathName(), "Same", 0 });
    EXPECT_EQ (p->engine.textureSample.load(), loaded);
    EXPECT_TRUE (p->retiredSamples.empty());

    // Chord: first eight, clamped; empty clears.
    p->applyMaterial ({ { -5, 130, 60, 61, 62, 63, 64, 65, 66 }, "", tone.getFullPathName(), "C", 0 });
    // Only the first eight notes are kept, and each is clamped to 0..127: -5 becomes 0, 130
    // becomes 127, and 66 is dropped.
    EXPECT_EQ (p->captureMaterial().chord, (std::vector<int> { 0, 127, 60, 61, 62, 63, 64, 65 }));
    p->applyMaterial ({ {}, "", tone.getFullPathName(), "C", 0 });
    EXPECT_EQ (p->engine.chordMemory.count.load(), 0);

    // An empty texture unloads.
    p->applyMaterial ({ {}, "", "", "C", 0 });
    EXPECT_EQ (p->engine.textureSample.load(), nullptr);
    EXPECT_TRUE (p->texturePath.isEmpty() && p->missingTexturePath.isEmpty());
    // Unloading moves the old sample into retiredSamples instead of dropping it: one entry for the
    // one texture that was loaded.
    EXPECT_EQ (p->retiredSamples.size(), 1u);
}

TEST_F (MaterialSteps, MaterialStepFirstPerformChangesNothing)
{
    auto p = makeProcessor();
    const auto before = p->captureMaterial();
    // Material is applied before the step is added, as applySound does; the step records the state
    // before the change and the state now.
    p->applyMaterial ({ { 70 }, "2,2,2", "", "After", 9 });
    // This changes the name after the apply but before the step is added. If adding the step
    // applied the material again, this name would be overwritten.
    p->presetName = "Edited meanwhile";
    p->addMaterialStep (before);

    EXPECT_EQ (p->presetName, "Edited meanwhile");
    EXPECT_EQ (p->captureMaterial().chord, (std::vector<int> { 70 }));
    ASSERT_TRUE (p->undoManager.undo());
    expectMaterial (*p, before);
}

TEST_F (MaterialSteps, RandomRollKeepsTheOriginal)
{
    auto p = makeProcessor();
    setPlain (*p, ParamIndex::drift, 0.2f);
    const auto start = p->currentParameterValues();

    auto roll1 = start;
    roll1[ParamIndex::drift] = 0.5f;
    // The first roll stores the values showing just before it as the original and the roll itself
    // as lastRoll. Its undo label is RANDOM followed by the text passed in.
    p->applyRandomRoll (roll1, "OSC + FILTER");
    EXPECT_TRUE (p->hasOriginal);
    EXPECT_FALSE (p->atOriginal);
    EXPECT_EQ (p->originalValues, start);
    EXPECT_EQ (p->lastRoll, roll1);
    EXPECT_EQ (transactionLabel (p->undoManager.getUndoDescription()), "RANDOM  OSC + FILTER");

    // A second roll keeps the first original.
    auto roll2 = start;
    roll2[ParamIndex::drift] = 0.8f;
    p->applyRandomRoll (roll2, "X");
    EXPECT_EQ (p->originalValues, start);

    // While the original is showing, a roll takes what shows as the new original.
    auto showing = start;
    showing[ParamIndex::drift] = 0.1f;
    p->applyParameterSnapshot (showing, makeTransactionName ("ORIGINAL"));
    // Marks the original as showing. A roll then takes the current drift of 0.1 as the new
    // original instead of keeping the 0.2 from start.
    p->atOriginal = true;
    p->applyRandomRoll (roll1, "Y");
    EXPECT_NEAR (p->originalValues[ParamIndex::drift], 0.1f, 1e-6f);
    EXPECT_FALSE (p->atOriginal);
}

TEST_F (MaterialSteps, SnapshotTouchesOnlyChangedParametersInOneNamedStep)
{
    auto p = makeProcessor();
    // Counts listener callbacks from every parameter to see exactly which parameters the snapshot
    // touches.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        int changes = 0, gestures = 0;
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override { ++gestures; }
    } counter;
    for (auto* param : p->parameters)
        param->addListener (&counter);

    auto values = p->currentParameterValues();
    // Three candidates: a real change to glide, a NaN for drift, and a change of 1e-7 to the
    // cutoff. Only glide should move.
    values[ParamIndex::glide] = 1.0f;
    values[ParamIndex::drift] = std::numeric_limits<float>::quiet_NaN();
    values[ParamIndex::filterCutoff] += 1e-7f;
    p->applyParameterSnapshot (values, "NAMED");

    // One value change plus a begin and an end gesture, all for glide. The NaN and the tiny cutoff
    // change produce no callback, and drift keeps a finite value.
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (counter.gestures, 2);
    // The name passed in becomes the undo description as given, with no stamp added.
    EXPECT_EQ (p->undoManager.getUndoDescription(), "NAMED");
    EXPECT_FALSE (std::isnan (p->rawParameterValues[ParamIndex::drift]->load()));

    // Listeners are removed before counter goes out of scope.
    for (auto* param : p->parameters)
        param->removeListener (&counter);
}

TEST_F (MaterialSteps, ResetClearsGroupsAndMaterialAsOneStep)
{
    auto p = makeProcessor();
    const auto tone = writeTone ("reset.wav", 3000);

    // Only material groups with nothing to clear: nothing happens.
    planetsFromString (p->orbitState.planets, "");
    const int undoBefore = p->undoManager.getNumActionsInCurrentTransaction();
    // An empty result comes with no undo action, neither as a new step nor inside the open
    // transaction.
    EXPECT_TRUE (p->applyReset ({ "PLANETS", "CHORD", "SAMPLE" }).isEmpty());
    EXPECT_FALSE (p->undoManager.canUndo());
    EXPECT_EQ (p->undoManager.getNumActionsInCurrentTransaction(), undoBefore);

    // A group at its defaults is still listed; names follow the table order.
    EXPECT_EQ (p->applyReset ({ "LFO", "OSC", "NOPE" }), (juce::StringArray { "OSC", "LFO" }));

    planetsFromString (p->orbitState.planets, "1,1,1;2,2,2");
    p->applyMaterial ({ { 60, 67 }, "", "", "X", 0 });
    ASSERT_TRUE (p->loadTextureFile (tone));
    setPlain (*p, ParamIndex::filterCutoff, 900.0f);
    setPlain (*p, ParamIndex::drift, 0.6f);
    const auto before = p->currentParameterValues();

    // Resets one parameter group and three material groups. Drift is outside FILTER, so it must
    // keep 0.6.
    const auto names = p->applyReset ({ "SAMPLE", "FILTER", "CHORD", "PLANETS" });
    EXPECT_EQ (names, (juce::StringArray { "FILTER", "PLANETS", "CHORD", "SAMPLE" }));
    // applyReset leaves naming to the caller; the label then reads RESET followed by the group
    // names.
    p->undoManager.setCurrentTransactionName (makeTransactionName ("RESET  " + names.joinIntoString (" ")));

    EXPECT_NEAR (p->rawParameterValues[ParamIndex::filterCutoff]->load(), parameterDefaults()[ParamIndex::filterCutoff], 1e-2f);
    EXPECT_NEAR (p->rawParameterValues[ParamIndex::drift]->load(), 0.6f, 1e-6f);
    EXPECT_EQ (planetsToString (p->orbitState.planets), "");
    EXPECT_EQ (p->engine.chordMemory.count.load(), 0);
    EXPECT_EQ (p->engine.textureSample.load(), nullptr);
    EXPECT_TRUE (p->texturePath.isEmpty() && p->missingTexturePath.isEmpty());
    EXPECT_EQ (transactionLabel (p->undoManager.getUndoDescription()), "RESET  FILTER PLANETS CHORD SAMPLE");

    // A single undo brings back the cutoff, planets, chord and the texture reloaded from its file.
    ASSERT_TRUE (p->undoManager.undo());
    EXPECT_TRUE (sameValues (p->currentParameterValues(), before));
    EXPECT_EQ (planetsToString (p->orbitState.planets), "1,1,1;2,2,2");
    EXPECT_EQ (p->captureMaterial().chord, (std::vector<int> { 60, 67 }));
    EXPECT_NE (p->engine.textureSample.load(), nullptr);
    EXPECT_EQ (p->texturePath, tone.getFullPathName());

    ASSERT_TRUE (p->undoManager.redo());
    EXPECT_EQ (planetsToString (p->orbitState.planets), "");
    EXPECT_EQ (p->engine.textureSample.load(), nullptr);

    // A sample that went missing meanwhile is remembered on undo.
    ASSERT_TRUE (p->undoManager.undo());
    ASSERT_TRUE (p->undoManager.redo());
    // Deleting the file after the redo means the next undo cannot reload it.
    tone.deleteFile();
    ASSERT_TRUE (p->undoManager.undo());
    EXPECT_EQ (p->engine.textureSample.load(), nullptr);
    // The failed reload keeps the path as missing, and a SAMPLE reset still counts it as something
    // to clear.
    EXPECT_EQ (p->missingTexturePath, tone.getFullPathName());
    EXPECT_EQ (p->applyReset ({ "SAMPLE" }), (juce::StringArray { "SAMPLE" }));
}
