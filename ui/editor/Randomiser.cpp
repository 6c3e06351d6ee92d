/*
 * Builds random patches from a single juce::Random. TargetPatch fills a whole snapshot with
 * designed values, drawn in a fixed order. rollRandom then moves each ticked group's parameters
 * towards that target. Float parameters move a fraction of the way along their skewed 0..1 range
 * (rangeOf). Choice and switch parameters either jump to the target or stay put. The MOD group has
 * no parameter list: rewireModulation overwrites a few mod-matrix slots instead. The target is
 * drawn in full before any blending, so its draws do not depend on which groups are ticked.
 */
#include "ui/editor/Randomiser.h"

#include "processor/ResetGroups.h"

#include <array>

namespace veyra::kesta::ui
{
namespace
{
using P = int;
namespace I = ParamIndex;

// The pick is uniform over the entries, so repeated zeros weight it: octave stays 0 in 2 of 4
// draws.
constexpr std::array<float, 4> octaveChoices { 0.0f, 0.0f, -1.0f, 1.0f };
// Three of the seven entries are 0, so three in seven draws keep the semitone offset at 0.
constexpr std::array<float, 7> semitoneChoices { 0.0f, 0.0f, 0.0f, 7.0f, -5.0f, 12.0f, 5.0f };
// DRIVE, FOLD, LOFI, CHORUS, PHASER, FLANGER, RING, RESONATOR, FREQ SHIFT, FILTER.
constexpr std::array<float, 10> effectChoices { 1, 2, 3, 4, 5, 6, 7, 9, 11, 14 };
// LFO 1, LFO 2, ENV 2, VELOCITY, RANDOM, MOD WHEEL.
constexpr std::array<float, 6> modSourceChoices { 1, 2, 3, 4, 6, 7 };
// CUTOFF, A SHAPE, B SHAPE, PW, PAN, RESO, FM, DETUNE.
constexpr std::array<float, 8> modDestinationChoices { 11, 4, 5, 6, 15, 12, 7, 9 };

// The parameter's range from its table row, skewed so that the row's centre
// sits at the middle (float rows whose centre lies inside the range only).
juce::NormalisableRange<float> rangeOf (int index)
{
    // No bounds check: index must be a valid row of parameterTable().
    const auto& row = parameterTable()[(size_t) index];
    juce::NormalisableRange<float> range (row.minValue, row.maxValue);

    // Skew only when the centre lies strictly between the ends; a centre at either end is left
    // linear. Example: a row 20..20000 with centre 1000 maps position 0.5 to 1000.
    if (row.kind == ParameterKind::Float && row.minValue < row.skewCentre && row.skewCentre < row.maxValue)
        range.setSkewForCentre (row.skewCentre);

    return range;
}

int choiceCount (int index)
{
    // Used as the exclusive bound of nextInt, so a drawn choice is 0..count-1.
    return parameterTable()[(size_t) index].choices.size();
}

// Draws the designed target patch, one row after another, in a fixed order:
// a roll from a given generator state is reproducible only in this order.
class TargetPatch
{
public:
    // Holds references only: the snapshot and generator must outlive this object, and draw()
    // writes straight into the caller's snapshot.
    TargetPatch (ParameterSnapshot& target, juce::Random& generator) : t (target), r (generator) {}

    // Rows not written here keep the snapshot's existing values; rollRandom passes a copy of the
    // current sound, so those rows blend to no change.
    void draw()
    {
        oscillator (I::oscAShape);
        oscillator (I::oscBShape);

        // Oscillator B is on in 60% of rolls.
        t[I::oscBOn] = u() < 0.6f ? 1.0f : 0.0f;
        t[I::oscBFine] = -12.0f + 24.0f * u();
        t[I::oscBLevel] = 0.3f + 0.5f * u();
        t[I::oscBSync] = u() < 0.15f ? 1.0f : 0.0f;
        // Each FM amount is 0 in three rolls of four; otherwise squared gives 0..0.5, weighted
        // towards 0.
        t[I::oscBFm] = u() < 0.25f ? squared (0.5f) : 0.0f;
        t[I::fmBA] = u() < 0.25f ? squared (0.5f) : 0.0f;
        t[I::fmFeedbackA] = squared (0.3f);
        t[I::fmFeedbackB] = squared (0.3f);
        // Index 0 in 60% of rolls, else 1..10, since nextInt(10) gives 0..9.
        t[I::oscBRatio] = u() >= 0.6f ? (float) (1 + r.nextInt (10)) : 0.0f;

        // A ternary evaluates its test draw first and draws again only in the taken branch. Here
        // that is one draw when the first is >= 0.4 and two otherwise, so later values depend on
        // earlier outcomes.
        t[I::subLevel] = u() < 0.4f ? 0.2f + 0.4f * u() : 0.0f;
        t[I::subOct] = (float) r.nextInt (2);
        t[I::subShape] = (float) r.nextInt (2);
        t[I::noiseLevel] = u() < 0.3f ? squared (0.3f) : 0.0f;
        t[I::noiseColor] = u();
        t[I::drift] = squared (0.6f);

        filter (I::filterType);
        filter (I::filterBType);

        ampEnvelope (I::env1Attack);
        ampEnvelope (I::env1BAttack);
        filterEnvelope (I::env2Attack);
        filterEnvelope (I::env2BAttack);

        lfo (I::lfo1Wave);
        lfo (I::lfo2Wave);

        // Each of the five macros takes its own squared draw in 0..0.8.
        for (const P macro : { I::macroBloom, I::macroEvolve, I::macroWidth, I::macroGrit, I::macroAir })
            t[(size_t) macro] = squared (0.8f);
        t[I::macroTone] = 0.3f + 0.4f * u();

        // The gate is the chance of a non-OFF type: 50% for FX 1, 30% for FX 2 and SEND 1, 20% for
        // SEND 2. The knobs are written either way.
        effect (I::fx1Type, 0.5f);
        effect (I::fx2Type, 0.3f);
        effect (I::send1Type, 0.3f);
        effect (I::send2Type, 0.2f);

        t[I::echoMix] = u() < 0.5f ? 0.1f + 0.3f * u() : 0.0f;
        t[I::echoDiv] = (float) r.nextInt (choiceCount (I::echoDiv));
        t[I::echoFeedback] = 0.2f + 0.5f * u();
        t[I::echoTone] = 0.3f + 0.5f * u();
        t[I::echoWow] = squared (0.6f);
        t[I::echoPingPong] = r.nextBool() ? 1.0f : 0.0f;

        t[I::spaceMix] = 0.1f + 0.4f * u();
        t[I::spaceSize] = 0.3f + 0.7f * u();
        // The draw is a position along the skewed range, converted back: 0.2..0.75 of the knob's
        // travel, not of its plain values.
        t[I::spaceDecay] = fromNormalised (I::spaceDecay, 0.2f + 0.55f * u());
        t[I::spaceDamp] = 0.2f + 0.5f * u();
        // A plain value of 0..80, weighted towards 0.
        t[I::spacePre] = squared (80.0f);

        // Type 0 in half the rolls for echo and 40% for space; otherwise a uniform pick of 0..3 or
        // 0..5, which can still give 0.
        t[I::echoType] = u() >= 0.5f ? (float) r.nextInt (4) : 0.0f;
        t[I::spaceType] = u() >= 0.4f ? (float) r.nextInt (6) : 0.0f;
    }

private:
    // One uniform draw in [0, 1) from the shared generator.
    float u() { return r.nextFloat(); }

    // a * u * u with one draw of u.
    float squared (float a)
    {
        const float x = u();
        return a * x * x;
    }

    // Shape, pulse width, SUPER, detune, SUPER mix, octave, semitone.
    void oscillator (P shape)
    {
        t[(size_t) shape] = u();
        t[(size_t) shape + 1] = 0.15f + 0.7f * u();
        t[(size_t) shape + 2] = u() < 0.3f ? 1.0f : 0.0f;
        t[(size_t) shape + 3] = 0.1f + 0.5f * u();
        t[(size_t) shape + 4] = 0.3f + 0.5f * u();
        t[(size_t) shape + 5] = octaveChoices[(size_t) r.nextInt ((int) octaveChoices.size())];
        t[(size_t) shape + 6] = semitoneChoices[(size_t) r.nextInt ((int) semitoneChoices.size())];
    }

    // Type, cutoff, resonance, drive, key, envelope, velocity.
    void filter (P type)
    {
        t[(size_t) type] = u() >= 0.7f ? (float) r.nextInt (5) : (float) r.nextInt (2);
        t[(size_t) type + 1] = fromNormalised (type + 1, 0.35f + 0.6f * u());
        t[(size_t) type + 2] = squared (0.7f);
        t[(size_t) type + 3] = squared (0.6f);
        t[(size_t) type + 4] = 0.2f + 0.6f * u();
        t[(size_t) type + 5] = -0.4f + 1.2f * u();
        t[(size_t) type + 6] = 0.1f + 0.5f * u();
    }

    // Attack, decay, sustain, release, curve.
    void ampEnvelope (P attack)
    {
        t[(size_t) attack] = fromNormalised (attack, squared (0.55f));
        t[(size_t) attack + 1] = fromNormalised (attack + 1, 0.2f + 0.6f * u());
        t[(size_t) attack + 2] = 0.3f + 0.7f * u();
        t[(size_t) attack + 3] = fromNormalised (attack + 3, 0.15f + 0.6f * u());
        t[(size_t) attack + 4] = (float) r.nextInt (2);
    }

    // Like ampEnvelope, but attack reaches up to 70% of travel and sustain is 0..0.8.
    void filterEnvelope (P attack)
    {
        t[(size_t) attack] = fromNormalised (attack, squared (0.7f));
        t[(size_t) attack + 1] = fromNormalised (attack + 1, 0.15f + 0.7f * u());
        t[(size_t) attack + 2] = 0.8f * u();
        t[(size_t) attack + 3] = fromNormalised (attack + 3, 0.15f + 0.65f * u());
        t[(size_t) attack + 4] = (float) r.nextInt (2);
    }

    // Wave, rate, sync, division.
    void lfo (P wave)
    {
        t[(size_t) wave] = (float) r.nextInt (6);
        t[(size_t) wave + 1] = fromNormalised (wave + 1, 0.15f + 0.6f * u());
        t[(size_t) wave + 2] = r.nextBool() ? 1.0f : 0.0f;
        t[(size_t) wave + 3] = (float) r.nextInt (choiceCount (wave + 3));
    }

    // Type (OFF unless its gate opens), A, B, mix or return.
    void effect (P type, float gate)
    {
        t[(size_t) type] = u() < gate ? effectChoices[(size_t) r.nextInt ((int) effectChoices.size())] : 0.0f;
        t[(size_t) type + 1] = 0.15f + 0.7f * u();
        t[(size_t) type + 2] = 0.15f + 0.7f * u();
        t[(size_t) type + 3] = 0.3f + 0.5f * u();
    }

    // The snapshot draw() writes into, borrowed from the caller.
    ParameterSnapshot& t;
    // The caller's generator; every draw advances it.
    juce::Random& r;
};

// Makes 1..3 tries, each at one of eight slots of three rows from mod1Src: source, destination,
// amount. A try rewrites its slot only with probability amount. The slot is drawn before that
// test, and a slot drawn twice keeps the later try. Amount size is 0.1 up to 0.1 + 0.5*amount with
// a random sign; at amount 1 that is ±0.1..0.6.
void rewireModulation (ParameterSnapshot& values, float amount, juce::Random& r)
{
    const int tries = 1 + r.nextInt (3);

    for (int i = 0; i < tries; ++i)
    {
        const int slot = r.nextInt (8);
        if (r.nextFloat() >= amount)
            continue;

        const size_t source = (size_t) (I::mod1Src + 3 * slot);
        values[source] = modSourceChoices[(size_t) r.nextInt ((int) modSourceChoices.size())];
        values[source + 1] = modDestinationChoices[(size_t) r.nextInt ((int) modDestinationChoices.size())];
        const bool positive = r.nextBool();
        const float size = 0.1f + 0.5f * amount * r.nextFloat();
        values[source + 2] = positive ? size : -size;
    }
}
} // namespace

const std::vector<RandomGroup>& randomGroups()
{
    // Built on first call and shared afterwards. Entries are raw parameter indices. List order
    // matters: non-float parameters draw from the generator in this order during a roll.
    static const std::vector<RandomGroup> groups {
        { "OSC", "OSC: shapes, pulse width, SUPER, octave / semitone, B level, sync, FM",
          appendParamRange (1, 7, appendParamRange (10, 21, { 176, 177, 178, 179 })) },
        { "SUB", "SUB / NOISE / DRIFT", appendParamRange (22, 27, {}) },
        { "FILTER", "FILTER (both layers): type, cutoff, resonance, drive, key, envelope, velocity",
          appendParamRange (28, 34, appendParamRange (130, 136, {})) },
        { "ENV", "ENVELOPES: amp and filter (both layers)", appendParamRange (35, 44, appendParamRange (137, 146, {})) },
        { "LFO", "LFO 1 / 2: wave, rate, sync, division", appendParamRange (56, 59, appendParamRange (62, 65, {})) },
        { "MOD", "MOD MATRIX: sources, destinations, amounts", {} },
        { "PAD", "PAD: BLOOM, EVOLVE, WIDTH, TONE, GRIT, AIR", appendParamRange (90, 95, {}) },
        { "FX", "FX 1 / 2 and SEND 1 / 2: the effects and their knobs",
          appendParamRange (101, 108, appendParamRange (164, 167, appendParamRange (170, 173, {}))) },
        { "ECHO", "ECHO: type, mix, time, feedback, tone, wow, ping pong", { 192, 109, 110, 111, 112, 113, 114 } },
        { "SPACE", "SPACE: type, mix, size, decay, damp, pre-delay", { 193, 115, 116, 117, 118, 119 } },
    };

    return groups;
}

float fromNormalised (int index, float position)
{
    // Rebuilds the range on each call; convertFrom0to1 clamps position to 0..1 before mapping.
    return rangeOf (index).convertFrom0to1 (position);
}

ParameterSnapshot rollRandom (ParameterSnapshot values, const juce::StringArray& ticked, float amount,
                              juce::Random& generator, juce::String& summary)
{
    // target starts as the current values, so rows draw() leaves alone come out unchanged.
    auto target = values;
    TargetPatch (target, generator).draw();

    // Amounts outside 0..1 are clamped, so e cannot overshoot the target or move away from it.
    const float e = juce::jlimit (0.0f, 1.0f, amount);
    const auto& table = parameterTable();
    juce::StringArray names;

    for (const auto& group : randomGroups())
    {
        if (! ticked.contains (group.name))
            continue;

        names.add (group.name);

        for (const int index : group.params)
        {
            const auto i = (size_t) index;

            // Choices and switches are not interpolated. Each takes the target with probability e,
            // using one draw per parameter. At e=0 none change, since nextFloat() >= 0; at e=1 all
            // do, since nextFloat() < 1.
            if (table[i].kind != ParameterKind::Float)
            {
                if (e > generator.nextFloat())
                    values[i] = target[i];
                continue;
            }

            const auto range = rangeOf (index);
            // Blend in normalised space so skewed ranges move evenly along the knob. Example:
            // p=0.2, q=0.8, e=0.5 gives 0.5, then converted back; the jlimit keeps the result
            // within 0..1.
            const float p = range.convertTo0to1 (values[i]);
            const float q = range.convertTo0to1 (target[i]);
            values[i] = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p + (q - p) * e));
        }
    }

    // Runs after the groups, with the clamped amount.
    if (ticked.contains ("MOD"))
        rewireModulation (values, e, generator);

    // Applied last, over whatever the blend did. Example: a level of 0.25 becomes 0.4, while 0.7
    // stays.
    values[I::oscAOn] = 1.0f;
    values[I::oscALevel] = juce::jmax (0.4f, values[I::oscALevel]);

    // Names follow randomGroups() order, not the order in ticked.
    summary = names.joinIntoString (" + ");
    return values;
}
} // namespace veyra::kesta::ui
