/*
 * Tests the factory preset table and what loading it into the processor does. The first tests
 * check the table itself: it must match a fixed list row by row, every value must be a legal plain
 * value of its parameter, and three presets are compared value for value. The loading tests run on
 * a JuceTest fixture. They check that INIT resets everything except the ORBIT parameters and
 * planets, that every preset lands on top of the defaults, and that each load is one undo step.
 * renderPreset then plays a chord through every preset, and the results must be audible, finite,
 * bounded and different from each other. A disabled test prints a per-preset sound report built
 * from the same renders.
 */
#include "TestSupport.h"
#include "processor/FactoryPresets.h"
#include "processor/Material.h"
#include "processor/ParameterTable.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <map>
#include <set>
#include "TestSignals.h"

namespace
{
// One row of the expected program list: the preset's name and category, how many value entries it
// carries, and its chord as MIDI note numbers (empty when the preset has none).
struct ExpectedRow
{
    const char* name;
    const char* category;
    // Compared with FactoryPreset::values.size(), so it counts entries, not distinct parameters. A
    // repeated index is caught separately in EveryValueIsAPlainValueOfItsParameter.
    size_t pairs;
    std::vector<int> chord;
};

// The program list as it must stand: names, categories, number of values and
// chords, in program order.
const std::vector<ExpectedRow>& expectedRows()
{
    // Built once on first call and returned by reference. Row order matters because row i is
    // compared with factoryPresets()[i]. For the list test to pass, the pairs column must sum to
    // 2027 and the categories must give the per-category counts checked there, so changing a row
    // means changing those numbers too.
    static const std::vector<ExpectedRow> rows {
        { "INIT", "INIT", 0, {} },
        { "Glass Bloom", "PAD", 32, {} },
        { "Warm Analog Pad", "PAD", 23, {} },
        { "Frozen Air", "PAD", 20, {} },
        { "Dark Drone", "PAD", 18, {} },
        { "Shimmer Strings", "PAD", 19, {} },
        { "Chord Memory Pad", "PAD", 18, { 48, 55, 58, 62, 65 } },
        { "Split Pluck + Pad", "PAD", 45, {} },
        { "Cut Lead", "LEAD", 33, {} },
        { "Sync Scream", "LEAD", 19, {} },
        { "Poly Brass", "LEAD", 16, {} },
        { "Glass Bell Keys", "KEYS", 22, {} },
        { "Pluck", "PLUCK", 18, {} },
        { "Super Arp", "PLUCK", 14, {} },
        { "Soft EP", "KEYS", 17, {} },
        { "FM Bell", "KEYS", 20, {} },
        { "Send Machine", "PLUCK", 25, {} },
        { "FM Bass", "BASS", 24, {} },
        { "Sub Bass", "BASS", 13, {} },
        { "Etch Line", "BASS", 18, {} },
        { "Undertow", "BASS", 16, {} },
        { "Wobble", "BASS", 17, {} },
        { "Motorik FM Bass", "BASS", 31, {} },
        { "Etch Squelch", "BASS", 21, {} },
        { "Concrete Rumble", "BASS", 20, {} },
        { "Circuit Square", "BASS", 21, {} },
        { "FM Growl", "BASS", 22, {} },
        { "Siren", "LEAD", 22, {} },
        { "Aurora Wall", "LEAD", 18, {} },
        { "FM Pluck Lead", "LEAD", 25, {} },
        { "FM Tines", "KEYS", 23, {} },
        { "FM Organ", "KEYS", 16, {} },
        { "Glass Marimba", "KEYS", 18, {} },
        { "Motorik Strings", "PAD", 20, {} },
        { "Fog Chord", "PAD", 20, { 48, 55, 58, 63 } },
        { "Deep Space Drone", "PAD", 19, {} },
        { "Fjord Choir", "PAD", 17, {} },
        { "Motorik Chord Stab", "PLUCK", 17, { 48, 55, 58, 63 } },
        { "Sparse Blip", "PLUCK", 20, {} },
        { "Hearth Organ Stab", "PLUCK", 15, {} },
        { "Laser Zap", "FX", 15, {} },
        { "Anvil Hit", "FX", 16, {} },
        { "Riptide", "BASS", 21, {} },
        { "Tremor Bass", "BASS", 23, {} },
        { "Sub Glide", "BASS", 23, {} },
        { "Halogen Bass", "BASS", 21, {} },
        { "Ladder Pluck Bass", "BASS", 16, {} },
        { "Sparse Click Bass", "BASS", 22, {} },
        { "Halogen Lead", "LEAD", 21, {} },
        { "Pixel Square", "LEAD", 21, {} },
        { "Screamer", "LEAD", 21, {} },
        { "Breath Whistle", "LEAD", 20, {} },
        { "Reed FM", "KEYS", 21, {} },
        { "Strike FM", "KEYS", 22, {} },
        { "Bell Pad Keys", "KEYS", 24, {} },
        { "Worn Keys", "KEYS", 17, {} },
        { "Halogen Pad", "PAD", 21, {} },
        { "Monolith Swell", "PAD", 19, {} },
        { "Warm Fifths", "PAD", 12, { 48, 55, 60 } },
        { "Shimmer Air", "PAD", 19, {} },
        { "Underwater", "PAD", 19, {} },
        { "Kalimba", "PLUCK", 19, {} },
        { "Fog Pluck", "PLUCK", 16, {} },
        { "Harp Pluck", "PLUCK", 16, {} },
        { "Arp Glass FM", "PLUCK", 20, {} },
        { "Sub Drop", "FX", 16, {} },
        { "Alarm", "FX", 12, {} },
        { "Radio Tuning", "FX", 22, {} },
        { "Orbit Glass", "ORBIT", 21, {} },
        { "Orbit Pluck", "ORBIT", 13, {} },
        { "Orbit Marimba", "ORBIT", 17, {} },
        { "Orbit Blip Cloud", "ORBIT", 17, {} },
        { "Orbit Bass Pulse", "ORBIT", 17, {} },
        { "Orbit Bell Choir", "ORBIT", 16, {} },
        { "Orbit Motorik Stab", "ORBIT", 17, {} },
        { "Orbit Kalimba Rain", "ORBIT", 20, {} },
        { "Hearth Bass", "BASS", 17, {} },
        { "Skip Wobble", "BASS", 16, {} },
        { "Motorik Rumble Sub", "BASS", 18, {} },
        { "Elastic Slap Bass", "BASS", 18, {} },
        { "Rubber FM Bass", "BASS", 23, {} },
        { "Distorted Saw Bass", "BASS", 14, {} },
        { "Lead Brass Saw", "LEAD", 17, {} },
        { "Pulse Lead PWM", "LEAD", 16, {} },
        { "Theremin Ghost", "LEAD", 19, {} },
        { "Etch Lead", "LEAD", 14, {} },
        { "Stadium Lead", "LEAD", 21, {} },
        { "Tine FM", "KEYS", 26, {} },
        { "Toy Piano", "KEYS", 20, {} },
        { "Poly Synth Keys", "KEYS", 16, {} },
        { "Vibes FM", "KEYS", 23, {} },
        { "Aurora", "PAD", 16, {} },
        { "Analog Strings 80s", "PAD", 13, {} },
        { "Glass Cathedral", "PAD", 18, {} },
        { "Dark Matter", "PAD", 19, {} },
        { "Warm Blanket", "PAD", 14, {} },
        { "Choir of Saws", "PAD", 15, {} },
        { "Minor Ninth Pad", "PAD", 10, { 48, 55, 58, 62, 65 } },
        { "Sus Chord Pad", "PAD", 10, { 48, 53, 55, 60 } },
        { "Pizzicato", "PLUCK", 13, {} },
        { "Bubble Pluck", "PLUCK", 17, {} },
        { "Prism Pluck", "PLUCK", 19, {} },
        { "Steel Drum", "PLUCK", 17, {} },
        { "Wind", "FX", 18, {} },
        { "Mainframe", "FX", 15, {} },
        { "Thunder Rumble", "FX", 18, {} },
        { "Riser FM", "FX", 18, {} },
        { "Noise Riser", "FX", 14, {} },
    };
    return rows;
}

using Pairs = std::vector<std::pair<int, float>>;

// Copies a preset's values into (index, value) pairs in their stored order. Vector equality
// therefore also checks order, and the lists in FullyGivenPresetsAreExact must follow the preset's
// own order, not a sorted one.
Pairs pairsOf (const FactoryPreset& preset)
{
    Pairs pairs;
    for (const auto& v : preset.values)
        pairs.emplace_back (v.index, v.value);
    return pairs;
}

// Linear search for an exact name match over factoryPresets(). Returns a pointer into that table
// for the first match, or nullptr when no preset has the name; callers ASSERT_NE before
// dereferencing.
const FactoryPreset* findPreset (const juce::String& name)
{
    for (const auto& preset : factoryPresets())
        if (preset.name == name)
            return &preset;
    return nullptr;
}
} // namespace

// Both sizes are asserted first, so the index loop below can read presets[i] and expected[i]
// without running past either vector.
TEST (FactoryPresets, ProgramListHasTheFixedNamesCategoriesCountsAndChords)
{
    const auto& presets = factoryPresets();
    const auto& expected = expectedRows();
    ASSERT_EQ (presets.size(), 108u);
    ASSERT_EQ (expected.size(), 108u);

    size_t total = 0;
    std::map<juce::String, int> perCategory;

    for (size_t i = 0; i < presets.size(); ++i)
    {
        // Traces the expected name, so a failure shows which row was meant even when the preset's
        // own name is the thing that is wrong.
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (presets[i].name, expected[i].name);
        EXPECT_EQ (presets[i].category, expected[i].category);
        EXPECT_EQ (presets[i].values.size(), expected[i].pairs);
        EXPECT_EQ (presets[i].chord, expected[i].chord);
        total += presets[i].values.size();
        ++perCategory[presets[i].category];
    }

    EXPECT_EQ (total, 2027u);
    // The counts add up to 108 (1 + 24 + 15 + 14 + 14 + 22 + 10 + 8), the same as the preset count
    // asserted above.
    const std::map<juce::String, int> categories { { "INIT", 1 }, { "PAD", 24 }, { "LEAD", 15 }, { "KEYS", 14 },
                                                   { "PLUCK", 14 }, { "BASS", 22 }, { "FX", 10 }, { "ORBIT", 8 } };
    EXPECT_EQ (perCategory, categories);
}

// For each preset value: the index must lie in [0, numParameters) and appear at most once. It must
// not fall in the ORBIT range. The value must be finite, within the row's min and max, and a whole
// number for any kind other than Float.
TEST (FactoryPresets, EveryValueIsAPlainValueOfItsParameter)
{
    const auto& table = parameterTable();

    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.name);
        std::set<int> seen;
        bool setsChord = false;

        for (const auto& v : preset.values)
        {
            // An out-of-range index is reported and then skipped, because table[] would otherwise
            // be indexed outside its bounds.
            if (v.index < 0 || v.index >= numParameters)
            {
                ADD_FAILURE() << "index " << v.index << " outside the table";
                continue;
            }

            const auto& paramRow = table[(size_t) v.index];
            SCOPED_TRACE (paramRow.id);

            // std::set::insert returns false in .second when the index is already in the set,
            // which marks a second entry for the same parameter.
            EXPECT_TRUE (seen.insert (v.index).second) << "named twice";
            // Treats every index from orbitRun through orbitOctave as an ORBIT parameter; presets
            // must not set these, and the loading tests below expect ORBIT settings to survive a
            // load.
            EXPECT_FALSE (v.index >= ParamIndex::orbitRun && v.index <= ParamIndex::orbitOctave) << "ORBIT parameter";
            EXPECT_TRUE (std::isfinite (v.value));
            EXPECT_GE (v.value, paramRow.minValue);
            EXPECT_LE (v.value, paramRow.maxValue);
            if (paramRow.kind != ParameterKind::Float)
            {
                EXPECT_EQ (v.value, std::round (v.value)) << "not a whole number";
            }

            // Only a padChord value of exactly 1.0 counts as switching CHORD on. If padChord
            // appeared twice, the last entry would win here, though the duplicate check above
            // already fails.
            if (v.index == ParamIndex::padChord)
                setsChord = (v.value == 1.0f);
        }

        // Exactly the presets that carry a chord switch CHORD on.
        EXPECT_EQ (setsChord, ! preset.chord.empty());
    }
}

// INIT must be the first preset and carry no values and no chord. Three presets are then compared
// in full, with order included.
TEST (FactoryPresets, FullyGivenPresetsAreExact)
{
    const auto* init = findPreset ("INIT");
    ASSERT_NE (init, nullptr);
    EXPECT_EQ (init, &factoryPresets().front());
    EXPECT_TRUE (init->values.empty());
    EXPECT_TRUE (init->chord.empty());

    // Raw parameter indices in the preset's own order; Glass Bloom lists 19 before 18, so the
    // lists are not sorted. Values are compared with ==, so fractions such as 0.6666667f are
    // written with enough digits to produce the same float. The list lengths (32, 18, 21) match
    // the rows in expectedRows().
    const std::vector<std::pair<const char*, Pairs>> given {
        { "Glass Bloom", { { 1, 0.15f }, { 10, 1.0f }, { 11, 0.6666667f }, { 16, 1.0f }, { 19, 0.35f }, { 18, 6.0f },
                           { 28, 1.0f }, { 29, 3500.0f }, { 30, 0.25f }, { 33, 0.2f }, { 35, 1.2f }, { 36, 2.0f },
                           { 37, 0.85f }, { 38, 4.0f }, { 40, 1.5f }, { 41, 3.0f }, { 42, 0.5f }, { 44, 0.0f },
                           { 27, 0.35f }, { 49, 2.0f }, { 50, 8.0f }, { 52, 0.6f }, { 90, 0.4f }, { 91, 0.5f },
                           { 92, 0.6f }, { 95, 0.5f }, { 115, 0.3f }, { 116, 0.8f }, { 117, 6.0f }, { 109, 0.15f },
                           { 110, 9.0f }, { 99, 0.35f } } },
        { "Chord Memory Pad", { { 3, 1.0f }, { 4, 0.3f }, { 10, 1.0f }, { 11, 0.33333334f }, { 16, 1.0f }, { 19, 0.3f },
                                { 29, 1800.0f }, { 33, 0.25f }, { 44, 0.0f }, { 40, 0.4f }, { 41, 2.0f }, { 42, 0.5f },
                                { 35, 0.4f }, { 38, 3.0f }, { 98, 1.0f }, { 92, 0.5f }, { 95, 0.4f }, { 99, 0.4f } } },
        { "Orbit Glass", { { 1, 0.0f }, { 11, 0.0f }, { 179, 6.0f }, { 176, 0.2f }, { 66, 3.0f }, { 67, 20.0f },
                           { 68, 0.35f }, { 44, 1.0f }, { 41, 0.12f }, { 42, 0.0f }, { 33, 0.0f }, { 28, 1.0f },
                           { 29, 11000.0f }, { 39, 1.0f }, { 36, 0.4f }, { 37, 0.0f }, { 38, 0.3f }, { 109, 0.25f },
                           { 110, 6.0f }, { 115, 0.3f }, { 117, 5.0f } } },
    };

    for (const auto& [name, pairs] : given)
    {
        SCOPED_TRACE (name);
        const auto* preset = findPreset (name);
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (pairsOf (*preset), pairs);
    }
}

//==============================================================================
namespace
{
// Plain values survive the trip through the normalised parameter only up to
// float rounding of the range.
void expectPlainValues (VeyraKestaProcessor& p, const ParameterSnapshot& expected)
{
    // Checks every parameter, not just the ones a preset names. The tolerance scales with the
    // range: a 0 to 1 parameter allows 1e-5, and a parameter spanning 20000 allows 0.2.
    const auto& table = parameterTable();
    const auto actual = p.currentParameterValues();
    for (size_t i = 0; i < (size_t) numParameters; ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-5f * (table[i].maxValue - table[i].minValue)) << table[i].id;
}

std::vector<int> chordOf (VeyraKestaProcessor& p)
{
    // Reads the chord through captureMaterial() rather than from any processor field directly.
    return p.captureMaterial().chord;
}

juce::String lastStepLabel (VeyraKestaProcessor& p)
{
    // Runs the newest undo description through transactionLabel. The tests expect "PRESET", two
    // spaces, then the preset name.
    return transactionLabel (p.undoManager.getUndoDescription());
}

juce::File writeTestWav()
{
    // A fixed file name in the temp directory, so every call writes to the same path.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veyra-preset-tests.wav");
    return writeSineWav (file, 48000.0, 2000, 0.5f, 0.03f);
}

// A value for each ORBIT parameter that differs from its default.
const std::vector<std::pair<int, float>> orbitSettings {
    { ParamIndex::orbitRun, 1.0f }, { ParamIndex::orbitRate, 4.0f }, { ParamIndex::orbitBeams, 3.0f },
    { ParamIndex::orbitGate, 0.3f }, { ParamIndex::orbitSwing, 0.4f }, { ParamIndex::orbitGravity, 0.5f },
    { ParamIndex::orbitVelocity, 0.6f }, { ParamIndex::orbitSource, 0.0f }, { ParamIndex::orbitLatch, 0.0f },
    { ParamIndex::orbitRoot, 5.0f }, { ParamIndex::orbitScale, 6.0f }, { ParamIndex::orbitOctave, -1.0f },
};
} // namespace

using FactoryPresetLoading = JuceTest;

// Builds up a changed state first: a chord preset, a preset with many values, a new master volume,
// every ORBIT setting, a planet layout, a loaded texture and both original flags. It then loads
// program 0 and expects defaults everywhere except ORBIT and planets.
TEST_F (FactoryPresetLoading, InitRestoresEveryDefaultButOrbitAndUnloadsTheSample)
{
    auto p = makeProcessor();
    p->loadFactoryPreset (6); // a chord preset
    p->loadFactoryPreset (7); // many values on both layers
    setPlain (*p, ParamIndex::masterVolume, 0.4f);
    for (const auto& [index, value] : orbitSettings)
        setPlain (*p, index, value);
    planetsFromString (p->orbitState.planets, "1,2,3;3,63,15");
    // The planet layout is captured as a string after parsing, so the comparison after INIT uses
    // the same text form.
    const auto planets = planetsToString (p->orbitState.planets);
    ASSERT_TRUE (p->loadTextureFile (writeTestWav()));
    // Both flags are set true so the test can see INIT clear them.
    p->hasOriginal = p->atOriginal = true;

    p->loadFactoryPreset (0);

    // Expected state is the defaults with the ORBIT values laid over them, because loading a
    // preset keeps the ORBIT parameters.
    auto expected = parameterDefaults();
    for (const auto& [index, value] : orbitSettings)
        expected[(size_t) index] = value;
    expectPlainValues (*p, expected);

    EXPECT_TRUE (chordOf (*p).empty());
    EXPECT_EQ (planetsToString (p->orbitState.planets), planets);
    // The engine's atomic sample pointer and the processor's own sample must both be null, and
    // both path strings must be empty.
    EXPECT_EQ (p->engine.textureSample.load(), nullptr);
    EXPECT_EQ (p->textureSample, nullptr);
    EXPECT_TRUE (p->texturePath.isEmpty());
    EXPECT_TRUE (p->missingTexturePath.isEmpty());
    EXPECT_EQ (p->presetName, "INIT");
    EXPECT_EQ (p->currentProgram, 0);
    EXPECT_EQ (lastStepLabel (*p), "PRESET  INIT");
    EXPECT_FALSE (p->hasOriginal);
    EXPECT_FALSE (p->atOriginal);
}

TEST_F (FactoryPresetLoading, EveryPresetAppliesItsValuesOnTopOfTheDefaults)
{
    auto p = makeProcessor();
    for (const auto& [index, value] : orbitSettings)
        setPlain (*p, index, value);

    // In an order that puts chord and chord-less presets next to each other.
    const auto& presets = factoryPresets();
    for (int step = 0; step < (int) presets.size(); ++step)
    {
        // Stepping by 37 modulo 108 reaches every index exactly once, because 37 and 108 share no
        // factor: 0, 37, 74, 3, 40 and so on. This puts presets of different kinds side by side,
        // chord and chord-less ones included.
        const int index = (step * 37) % (int) presets.size();
        const auto& preset = presets[(size_t) index];
        SCOPED_TRACE (preset.name);

        // Set before every load, so the test can see that each factory load clears it.
        p->missingTexturePath = "/nowhere/gone.wav";
        p->loadFactoryPreset (index);

        auto expected = parameterDefaults();
        for (const auto& v : preset.values)
            expected[(size_t) v.index] = v.value;
        for (const auto& [orbitIndex, value] : orbitSettings)
            expected[(size_t) orbitIndex] = value;
        expectPlainValues (*p, expected);

        EXPECT_EQ (chordOf (*p), preset.chord);
        // Reads the raw atomic value, so CHORD counts as on at 0.5 or above.
        EXPECT_EQ (p->rawParameterValues[ParamIndex::padChord]->load() >= 0.5f, ! preset.chord.empty());
        EXPECT_TRUE (p->missingTexturePath.isEmpty());
        EXPECT_EQ (p->presetName, preset.name);
        EXPECT_EQ (p->currentProgram, index);
        EXPECT_EQ (lastStepLabel (*p), "PRESET  " + preset.name);
    }
}

// Loading the same program twice still records two steps. getUndoDescriptions() lists the newest
// first, so index 0 is the last Pluck load.
TEST_F (FactoryPresetLoading, EachLoadIsOneUndoStepEvenWhenNothingDiffers)
{
    auto p = makeProcessor();
    p->loadFactoryPreset (6);  // "Chord Memory Pad"
    p->loadFactoryPreset (12); // "Pluck"
    p->loadFactoryPreset (12);

    const auto descriptions = p->undoManager.getUndoDescriptions();
    ASSERT_EQ (descriptions.size(), 3);
    EXPECT_EQ (transactionLabel (descriptions[0]), "PRESET  Pluck");
    EXPECT_EQ (transactionLabel (descriptions[1]), "PRESET  Pluck");
    EXPECT_EQ (transactionLabel (descriptions[2]), "PRESET  Chord Memory Pad");

    // Outside the table: nothing changes and nothing is recorded.
    for (int index : { -1, 108 })
    {
        // -1 and 108 (one past the last preset) are both ignored: no undo step, no change of name
        // or program.
        p->loadFactoryPreset (index);
        EXPECT_EQ (p->undoManager.getUndoDescriptions().size(), 3);
        EXPECT_EQ (p->presetName, "Pluck");
        EXPECT_EQ (p->currentProgram, 12);
    }

    // The first undo goes back to the state after the first Pluck load, so name and program stay
    // Pluck. The second undo restores Chord Memory Pad with its chord and its 1800 cutoff.
    ASSERT_TRUE (p->undoManager.undo());
    EXPECT_EQ (p->presetName, "Pluck");
    EXPECT_EQ (p->currentProgram, 12);

    ASSERT_TRUE (p->undoManager.undo());
    EXPECT_EQ (p->presetName, "Chord Memory Pad");
    EXPECT_EQ (p->currentProgram, 6);
    EXPECT_EQ (chordOf (*p), (std::vector<int> { 48, 55, 58, 62, 65 }));
    EXPECT_NEAR (p->rawParameterValues[ParamIndex::filterCutoff]->load(), 1800.0f, 0.05f);

    // Redo applies Pluck again, which clears the chord and brings the cutoff to 500.
    ASSERT_TRUE (p->undoManager.redo());
    EXPECT_EQ (p->presetName, "Pluck");
    EXPECT_TRUE (chordOf (*p).empty());
    EXPECT_NEAR (p->rawParameterValues[ParamIndex::filterCutoff]->load(), 500.0f, 0.05f);
}

//==============================================================================
namespace
{
constexpr double renderRate = 48000.0;
constexpr int renderBlock = 512;
// 0.8 s × 48000 = 38400 samples.
constexpr int holdSamples = 38400; // 0.8 s of held chord
// 1.5 s in total, leaving 33600 samples (0.7 s) of release. The render loop writes whole blocks,
// so it runs 141 blocks and the vectors hold 141 × 512 = 72192 samples.
constexpr int totalSamples = 72000; // then 0.7 s of release

struct Rendering
{
    // Both channels of a whole render, concatenated block by block.
    std::vector<float> left, right;
};

// Loads a preset into a fresh processor and plays C3 G3 C4 E4 at velocity
// 100 for 0.8 s, then lets it ring out.
Rendering renderPreset (int index)
{
    // A new processor for each preset, so no voice, undo or parameter state carries over from the
    // previous render.
    auto p = makeProcessor();
    p->loadFactoryPreset (index);
    // Prepared after the preset is loaded, at the render rate and block size used below.
    p->prepareToPlay (renderRate, renderBlock);

    const int notes[] = { 48, 55, 60, 64 };
    Rendering r;
    r.left.reserve ((size_t) totalSamples);
    r.right.reserve ((size_t) totalSamples);

    // The same two-channel buffer goes into every block, and its contents are copied out after
    // each processBlock call.
    juce::AudioBuffer<float> buffer (2, renderBlock);
    juce::MidiBuffer midi;
    for (int start = 0; start < totalSamples; start += renderBlock)
    {
        midi.clear();
        // All four note-ons sit at offset 0 of the first block only.
        if (start == 0)
            for (int note : notes)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        // Finds the block that contains sample 38400. Since 38400 = 75 × 512, the block starting
        // at 38400 receives the note-offs at offset 0.
        if (start <= holdSamples && holdSamples < start + renderBlock)
            for (int note : notes)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), holdSamples - start);

        p->processBlock (buffer, midi);
        r.left.insert (r.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + renderBlock);
        r.right.insert (r.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + renderBlock);
    }
    return r;
}

// RMS over both channels for samples [from, to): the summed squares are divided by twice the
// sample count.
double rms (const Rendering& r, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) r.left[(size_t) i] * r.left[(size_t) i] + (double) r.right[(size_t) i] * r.right[(size_t) i];
    return std::sqrt (sum / (2.0 * (to - from)));
}

// The 1e-12 keeps log10 finite for silence, so a silent window reads about -240 dB instead of
// minus infinity.
double decibels (double level) { return 20.0 * std::log10 (level + 1.0e-12); }
} // namespace

TEST_F (FactoryPresetLoading, EveryPresetPlaysAudiblyFinitelyBoundedAndDistinctly)
{
    const auto& presets = factoryPresets();
    std::vector<Rendering> renders;

    for (int index = 0; index < (int) presets.size(); ++index)
    {
        SCOPED_TRACE (presets[(size_t) index].name);
        renders.push_back (renderPreset (index));
        const auto& r = renders.back();

        bool finite = true;
        float peak = 0.0f;
        // Scans both channels; every sample must be finite and within ±1.
        for (const auto* channel : { &r.left, &r.right })
            for (float x : *channel)
            {
                finite = finite && std::isfinite (x);
                peak = std::max (peak, std::abs (x));
            }

        EXPECT_TRUE (finite);
        EXPECT_LE (peak, 1.0f);
        // 0.003 RMS is about -50.5 dB over the held part.
        EXPECT_GT (rms (r, 0, holdSamples), 0.003) << "inaudible";
    }

    // Compares the left channels of every pair, 108 × 107 / 2 = 5778 pairs. The inner loop stops
    // as soon as the difference exceeds 1e-3, so it only runs to the end for pairs that look
    // alike.
    for (size_t a = 0; a < renders.size(); ++a)
        for (size_t b = a + 1; b < renders.size(); ++b)
        {
            float difference = 0.0f;
            for (size_t i = 0; i < renders[a].left.size() && difference <= 1.0e-3f; ++i)
                difference = std::max (difference, std::abs (renders[a].left[i] - renders[b].left[i]));
            EXPECT_GT (difference, 1.0e-3f) << presets[a].name << " and " << presets[b].name << " sound the same";
        }
}

// A sound designer's report, run on demand with --gtest_also_run_disabled_tests:
// level, share of energy below 120 Hz and above 2 kHz, and the envelope
// (early, late in the hold, and in the release) of every preset.
TEST_F (FactoryPresetLoading, DISABLED_SoundReport)
{
    // Coefficients are built once and shared. Each preset gets fresh filter objects, so no filter
    // state carries over from the previous render.
    const auto lowPass = juce::dsp::IIR::Coefficients<float>::makeLowPass (renderRate, 120.0f);
    const auto highPass = juce::dsp::IIR::Coefficients<float>::makeHighPass (renderRate, 2000.0f);

    const auto& presets = factoryPresets();
    std::printf ("%-20s %-6s %7s %6s %6s %6s %7s %7s %7s\n", "preset", "cat", "rms dB", "peak", "<120", ">2k",
                 "early", "late", "tail");
    for (int index = 0; index < (int) presets.size(); ++index)
    {
        const auto r = renderPreset (index);

        juce::dsp::IIR::Filter<float> low (lowPass), high (highPass);
        double total = 0.0, lowEnergy = 0.0, highEnergy = 0.0;
        float peak = 0.0f;
        for (int i = 0; i < holdSamples; ++i)
        {
            // Measures the mono mid signal, the average of both channels. The low-pass and
            // high-pass outputs give the energy shares below 120 Hz and above 2 kHz, and the peak
            // still uses both channels separately.
            const float mid = 0.5f * (r.left[(size_t) i] + r.right[(size_t) i]);
            const float l = low.processSample (mid), h = high.processSample (mid);
            total += mid * mid;
            lowEnergy += l * l;
            highEnergy += h * h;
            peak = std::max ({ peak, std::abs (r.left[(size_t) i]), std::abs (r.right[(size_t) i]) });
        }

        // At 48 kHz, "early" covers 30 ms to 130 ms (samples 1440 to 6240). "late" is the last 100
        // ms of the hold, and "tail" is the last 100 ms of the render.
        std::printf ("%-20s %-6s %7.1f %6.2f %6.2f %6.2f %7.1f %7.1f %7.1f\n",
                     presets[(size_t) index].name.toRawUTF8(), presets[(size_t) index].category.toRawUTF8(),
                     decibels (rms (r, 0, holdSamples)), peak, lowEnergy / (total + 1e-12), highEnergy / (total + 1e-12),
                     decibels (rms (r, 1440, 6240)), decibels (rms (r, holdSamples - 4800, holdSamples)),
                     decibels (rms (r, totalSamples - 4800, totalSamples)));
    }
}
