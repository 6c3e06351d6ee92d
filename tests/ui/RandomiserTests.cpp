// The randomiser: a pure function of the values, the ticks, the amount and
// the generator it is handed.
#include <gtest/gtest.h>

#include "processor/ParameterTable.h"
#include "ui/editor/Randomiser.h"

#include <set>

using veyra::kesta::ui::randomGroups;
using veyra::kesta::ui::rollRandom;

namespace
{
// The names are in group table order, which the group table test checks index by index.
const juce::StringArray allGroupNames { "OSC", "SUB", "FILTER", "ENV", "LFO", "MOD", "PAD", "FX", "ECHO", "SPACE" };

// A patch far from the defaults, the same in every run.
ParameterSnapshot variedPatch()
{
    // The fixed seed, every group and amount 1.0 from the defaults give the same far-off patch on
    // every run.
    juce::Random generator (777);
    juce::String summary;
    return rollRandom (parameterDefaults(), allGroupNames, 1.0f, generator, summary);
}

std::set<int> indicesOf (const juce::String& groupName)
{
    for (const auto& group : randomGroups())
        if (juce::String (group.name) == groupName)
            return { group.params.begin(), group.params.end() };
    return {};
}

// Tolerance for a float value passed through its skewed range position.
float roundTripTolerance (int index)
{
    const auto& row = parameterTable()[(size_t) index];
    // The tolerance is 2e-5 of the row's span, so for cutoff, with a span of 20 to 20000, it comes
    // to about 0.4.
    return 2.0e-5f * (row.maxValue - row.minValue);
}
} // namespace

TEST (Randomiser, GroupTableCoversTheRandomisableParametersOnce)
{
    const auto& groups = randomGroups();
    ASSERT_EQ (groups.size(), 10u);

    std::multiset<int> seen;
    for (size_t i = 0; i < groups.size(); ++i)
    {
        EXPECT_EQ (juce::String (groups[i].name), allGroupNames[(int) i]);
        seen.insert (groups[i].params.begin(), groups[i].params.end());
    }

    // The groups hold 106 indices between them, and each index may appear only once.
    EXPECT_EQ (seen.size(), 106u);
    for (const int index : seen)
        EXPECT_EQ (seen.count (index), 1u) << index;

    for (const int outside : { 0, 8, 9, 45, 55, 60, 61, 66, 89, 96, 100, 120, 128, 129, 147, 163, 168, 169, 174, 175, 180, 191 })
        EXPECT_EQ (seen.count (outside), 0u) << outside;

    // ECHO's list starts with 192, ahead of 109 to 114, and the comparison includes that order.
    EXPECT_EQ (groups[8].params, (std::vector<int> { 192, 109, 110, 111, 112, 113, 114 }));
    // MOD has no parameters here, because its modulation slots are rewired separately.
    EXPECT_TRUE (groups[5].params.empty());
}

TEST (Randomiser, SkewedPositionsFollowTheParameterTable)
{
    using veyra::kesta::ui::fromNormalised;
    // Cutoff 20 Hz .. 20 kHz with 1 kHz at the middle; a linear row; an
    // integer row whose centre field is ignored.
    EXPECT_NEAR (fromNormalised (ParamIndex::filterCutoff, 0.5f), 1000.0f, 0.05f);
    EXPECT_FLOAT_EQ (fromNormalised (ParamIndex::filterCutoff, 0.0f), 20.0f);
    // Positions above 1 clamp to the top of the range, so 1.5 gives 20 kHz.
    EXPECT_FLOAT_EQ (fromNormalised (ParamIndex::filterCutoff, 1.5f), 20000.0f);
    EXPECT_FLOAT_EQ (fromNormalised (ParamIndex::oscAPw, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ (fromNormalised (ParamIndex::spacePre, 0.25f), 62.5f);
    EXPECT_FLOAT_EQ (fromNormalised (ParamIndex::oscASemi, 0.75f), 6.0f);
}

TEST (Randomiser, WorkedExampleFromSeed12345)
{
    // The expected numbers are pinned to this seed, so any change in the order or number of draws
    // breaks them.
    const auto defaults = parameterDefaults();

    // The first rows of the target patch, seen through OSC at full amount.
    {
        juce::Random generator (12345);
        juce::String summary;
        const auto v = rollRandom (defaults, { "OSC" }, 1.0f, generator, summary);
        EXPECT_EQ (summary, "OSC");

        const std::pair<int, float> expected[] = {
            { ParamIndex::oscAShape, 0.10588f }, { ParamIndex::oscAPw, 0.70878f }, { ParamIndex::oscASuper, 1.0f },
            { ParamIndex::oscADetune, 0.43202f }, { ParamIndex::oscASuperMix, 0.32147f }, { ParamIndex::oscAOct, 1.0f },
            { ParamIndex::oscASemi, 12.0f }, { ParamIndex::oscBShape, 0.21772f }, { ParamIndex::oscBPw, 0.34362f },
            { ParamIndex::oscBSuper, 0.0f },
        };
        for (const auto& [index, value] : expected)
            EXPECT_NEAR (v[(size_t) index], value, 5e-6f) << index;
    }

    // Stage 1 alone takes 113 steps of the generator.
    {
        juce::Random generator (12345), reference (12345);
        juce::String summary;
        // Even with nothing ticked the generator moves 113 steps, so the whole target patch is
        // drawn every time and the ticks do not change it.
        rollRandom (defaults, {}, 1.0f, generator, summary);
        for (int i = 0; i < 113; ++i)
            reference.nextInt();
        EXPECT_EQ (generator.getSeed(), reference.getSeed());
        EXPECT_TRUE (summary.isEmpty());
    }

    // The whole roll with OSC and MOD: two slots rewired, the rest untouched.
    {
        juce::Random generator (12345);
        juce::String summary;
        const auto v = rollRandom (defaults, { "MOD", "OSC" }, 1.0f, generator, summary);
        // The summary follows table order (OSC before MOD), whatever order the names are ticked
        // in.
        EXPECT_EQ (summary, "OSC + MOD");

        // Each slot is three values from mod1Src on (source, destination, amount), so slots 2 and
        // 5 begin at 6 and 15 past it.
        const int slot3 = ParamIndex::mod1Src + 3 * 2, slot6 = ParamIndex::mod1Src + 3 * 5;
        EXPECT_EQ (v[(size_t) slot3], 2.0f);
        EXPECT_EQ (v[(size_t) slot3 + 1], 6.0f);
        EXPECT_NEAR (v[(size_t) slot3 + 2], -0.45279f, 5e-6f);
        EXPECT_EQ (v[(size_t) slot6], 2.0f);
        EXPECT_EQ (v[(size_t) slot6 + 1], 15.0f);
        EXPECT_NEAR (v[(size_t) slot6 + 2], 0.49634f, 5e-6f);

        for (int slot : { 0, 1, 3, 4, 6, 7 })
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ (v[(size_t) (ParamIndex::mod1Src + 3 * slot + k)], defaults[(size_t) (ParamIndex::mod1Src + 3 * slot + k)]);
    }
}

// Every group alone and a pair, at amounts 0, a half and 1 (and outside
// 0..1): only the ticked groups' parameters move; at 0 nothing moves; at 1
// each takes the target patch, the same target whatever else is ticked.
TEST (Randomiser, OnlyTickedGroupsMoveByTheAmount)
{
    const auto start = variedPatch();
    constexpr int seed = 4242;

    juce::Random fullGenerator (seed);
    juce::String fullSummary;
    // Ticking every group at full amount with the same seed gives the target that each partial
    // roll is measured against.
    const auto target = rollRandom (start, allGroupNames, 1.0f, fullGenerator, fullSummary);
    EXPECT_EQ (fullSummary, "OSC + SUB + FILTER + ENV + LFO + MOD + PAD + FX + ECHO + SPACE");

    std::vector<juce::StringArray> tickSets;
    for (const auto& name : allGroupNames)
        tickSets.push_back ({ name });
    tickSets.push_back ({ "SPACE", "OSC" });

    for (const auto& ticked : tickSets)
    {
        std::set<int> moving;
        for (const auto& name : ticked)
            moving.merge (indicesOf (name));
        const bool mod = ticked.contains ("MOD");
        if (mod)
            for (int i = ParamIndex::mod1Src; i < ParamIndex::mod1Src + 24; ++i)
                moving.insert (i);

        // The amounts -0.5 and 1.5 test clamping: below 0 nothing moves, and 1.5 must match the
        // target like 1.0 does.
        for (const float amount : { -0.5f, 0.0f, 0.5f, 1.0f, 1.5f })
        {
            SCOPED_TRACE (ticked.joinIntoString (" ") + " at " + juce::String (amount));
            juce::Random generator (seed);
            juce::String summary;
            const auto v = rollRandom (start, ticked, amount, generator, summary);

            int moved = 0;
            for (int i = 0; i < numParameters; ++i)
            {
                const auto index = (size_t) i;
                // Unmoved floats are allowed the round-trip tolerance because they pass through
                // their skewed position; choices and integers must match exactly.
                if (moving.count (i) == 0 || amount <= 0.0f)
                {
                    if (parameterTable()[index].kind == ParameterKind::Float)
                        EXPECT_NEAR (v[index], start[index], roundTripTolerance (i)) << i;
                    else
                        EXPECT_EQ (v[index], start[index]) << i;
                }
                else if (amount >= 1.0f && ! mod)
                {
                    EXPECT_NEAR (v[index], target[index], roundTripTolerance (i)) << i;
                }
                moved += std::abs (v[index] - start[index]) > roundTripTolerance (i) ? 1 : 0;
            }

            // Any positive amount must move at least one parameter by more than its tolerance.
            if (amount > 0.0f)
            {
                EXPECT_GT (moved, 0);
            }
        }
    }

    // A float moves by the amount along its skewed range, not in plain units.
    juce::Random generator (seed);
    juce::String summary;
    // The same seed gives the same target, so half the amount lands halfway in skewed position:
    // with positions of 0.2 at the start and 0.6 at the target, it lands at 0.4.
    const auto half = rollRandom (start, { "FILTER" }, 0.5f, generator, summary);
    juce::NormalisableRange<float> cutoff (20.0f, 20000.0f);
    cutoff.setSkewForCentre (1000.0f);
    const float from = cutoff.convertTo0to1 (start[ParamIndex::filterCutoff]);
    const float to = cutoff.convertTo0to1 (target[ParamIndex::filterCutoff]);
    EXPECT_NEAR (cutoff.convertTo0to1 (half[ParamIndex::filterCutoff]), 0.5f * (from + to), 1e-5f);
}

TEST (Randomiser, SummaryAndCorrectionsWhateverIsTicked)
{
    // The start breaks the rules enforced after every roll: OSC A is switched off and its level is
    // low, while its fine setting should survive.
    auto start = parameterDefaults();
    start[ParamIndex::oscAOn] = 0.0f;
    start[ParamIndex::oscALevel] = 0.1f;
    start[ParamIndex::oscAFine] = 33.0f;

    struct Case
    {
        juce::StringArray ticked;
        juce::String summary;
    };
    const Case cases[] = {
        { {}, "" },
        { { "NOPE", "osc" }, "" },
        { { "SPACE", "OSC" }, "OSC + SPACE" },
        { { "OSC", "OSC" }, "OSC" },
        { { "MOD" }, "MOD" },
    };

    for (const auto& c : cases)
    {
        juce::Random generator (99);
        // The summary is overwritten, not added to, so the "left over" text must disappear.
        juce::String summary = "left over";
        const auto v = rollRandom (start, c.ticked, 0.7f, generator, summary);
        EXPECT_EQ (summary, c.summary);
        // Whatever is ticked, even nothing or only unknown names, OSC A is switched back on and
        // its level is raised to 0.4, while fine stays at 33.
        EXPECT_EQ (v[ParamIndex::oscAOn], 1.0f);
        EXPECT_EQ (v[ParamIndex::oscALevel], 0.4f);
        EXPECT_EQ (v[ParamIndex::oscAFine], 33.0f);
    }

    // A name ticked twice is rolled once: the same values, the same draws.
    juce::Random once (5), twice (5);
    juce::String s1, s2;
    // A name ticked twice is rolled once, so both the values and the number of draws used must
    // match a single tick.
    EXPECT_EQ (rollRandom (start, { "OSC" }, 0.5f, once, s1), rollRandom (start, { "OSC", "OSC" }, 0.5f, twice, s2));
    EXPECT_EQ (once.getSeed(), twice.getSeed());
}

TEST (Randomiser, ModulationRewiringStaysWithinItsLists)
{
    // A slot source of 0 means the slot is unused; any other source and destination must come from
    // these lists.
    const std::set<float> sources { 1, 2, 3, 4, 6, 7 }, destinations { 11, 4, 5, 6, 15, 12, 7, 9 };
    const auto start = parameterDefaults();
    // One generator serves all 200 rolls, so each roll sees different draws.
    juce::Random generator (31);

    for (int roll = 0; roll < 200; ++roll)
    {
        // The amount cycles through 0, 0.25, 0.5, 0.75 and 1.
        const float amount = (float) (roll % 5) / 4.0f;
        juce::String summary;
        const auto v = rollRandom (start, { "MOD" }, amount, generator, summary);

        int rewired = 0;
        for (int slot = 0; slot < 8; ++slot)
        {
            const auto source = (size_t) (ParamIndex::mod1Src + 3 * slot);
            if (v[source] == 0.0f)
                continue;
            ++rewired;
            EXPECT_EQ (sources.count (v[source]), 1u);
            EXPECT_EQ (destinations.count (v[source + 1]), 1u);
            EXPECT_GE (std::abs (v[source + 2]), 0.1f);
            // The slot amount's size stays between 0.1 and 0.1 + 0.5 × amount: at 0.5 that is at
            // most 0.35.
            EXPECT_LE (std::abs (v[source + 2]), 0.1f + 0.5f * amount + 1e-6f);
        }
        // A roll rewires at most three slots, and at amount 0 it rewires none.
        EXPECT_LE (rewired, 3);
        if (amount == 0.0f)
        {
            EXPECT_EQ (rewired, 0);
        }
    }
}
