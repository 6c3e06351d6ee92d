/*
 * Tests deriveEffectiveValues, which reads a full parameter array and fills an EffectiveValues
 * record. Each test starts from parameterDefaults, changes a few entries by ParamIndex name,
 * derives, and checks the derived fields against offsets and limits computed from the same
 * parameters.
 */
#include "TestSupport.h"

#include "engine/SynthEngine.h"

using namespace ParamIndex;

TEST (EffectiveValues, MacrosShapeTheDerivedValues)
{
    auto params = parameterDefaults();
    EffectiveValues e;

    // With every macro at full, derived times gain fixed offsets, so the expectations are written
    // as default plus offset rather than as absolute numbers.
    params[macroBloom] = 1.0f;
    params[macroWidth] = 1.0f;
    params[macroGrit] = 1.0f;
    params[macroAir] = 1.0f;
    params[macroTone] = 0.0f;
    params[spaceDecay] = 20.0f;
    deriveEffectiveValues (params, e);

    EXPECT_FLOAT_EQ (e.ampAttackA, params[env1Attack] + 4.0f);
    EXPECT_FLOAT_EQ (e.ampAttackB, params[env1BAttack] + 4.0f);
    EXPECT_FLOAT_EQ (e.ampReleaseA, params[env1Release] + 6.0f);
    EXPECT_FLOAT_EQ (e.filterAttackB, params[env2BAttack] + 3.0f);
    EXPECT_FLOAT_EQ (e.filterReleaseA, params[env2Release] + 4.0f);
    EXPECT_FLOAT_EQ (e.driveA, std::min (1.0f, params[filterDrive] + 0.7f));
    EXPECT_EQ (e.voiceSpread, 1.0f);
    EXPECT_FLOAT_EQ (e.unisonDetune, params[unisonDetune] * 1.5f);
    EXPECT_FLOAT_EQ (e.toneOctaves, -3.0f);
    EXPECT_FLOAT_EQ (e.spaceMix, std::min (1.0f, params[spaceMix] + 0.85f));
    // 20 s tripled gives 60 s, which is capped at 30.
    EXPECT_EQ (e.spaceDecay, 30.0f); // 20 s x 3, limited

    params = parameterDefaults();
    params[spaceDecay] = 0.0f;
    params[macroBloom] = -1.0f; // out-of-range macros count as 0
    deriveEffectiveValues (params, e);
    // A requested decay of 0 comes back as the 0.2 lower limit, and a bloom macro of −1 adds
    // nothing to the attack.
    EXPECT_EQ (e.spaceDecay, 0.2f);
    EXPECT_FLOAT_EQ (e.ampAttackA, params[env1Attack]);
}

TEST (EffectiveValues, LayerBTakesItsOwnPathOnlyWhenItMustTellApart)
{
    const struct
    {
        float link, fx1Target, fx2Target, echoB, spaceB;
        bool ownPath;
    } cases[] = {
        { 1.0f, 0.0f, 0.0f, -1.0f, -1.0f, false }, // -1: same as layer A
        { 0.0f, 0.0f, 0.0f, -1.0f, -1.0f, true },
        { 1.0f, 1.0f, 0.0f, -1.0f, -1.0f, true },
        { 1.0f, 0.0f, 2.0f, -1.0f, -1.0f, true },
        { 1.0f, 0.0f, 0.0f, 0.5f, -1.0f, true },
        { 1.0f, 0.0f, 0.0f, -1.0f, 0.25f, true },
    };

    // Layer A's sends are fixed at 0.3 and 0.4. Layer B needs its own path when it is unlinked,
    // when either effect target is nonzero, or when either of its sends differs from A's.
    for (const auto& c : cases)
    {
        auto params = parameterDefaults();
        params[layerBLink] = c.link;
        params[fx1Target] = c.fx1Target;
        params[fx2Target] = c.fx2Target;
        params[echoSendA] = 0.3f;
        params[spaceSendA] = 0.4f;
        params[echoSendB] = c.echoB < 0.0f ? 0.3f : c.echoB;
        params[spaceSendB] = c.spaceB < 0.0f ? 0.4f : c.spaceB;

        EffectiveValues e;
        deriveEffectiveValues (params, e);
        // Link counts as on from 0.5 upward.
        EXPECT_EQ (e.layerBLinked, c.link >= 0.5f);
        EXPECT_EQ (e.layerBOwnPath, c.ownPath) << c.link << " " << c.fx1Target << " " << c.fx2Target << " " << c.echoB << " " << c.spaceB;
    }
}
