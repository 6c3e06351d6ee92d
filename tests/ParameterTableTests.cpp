/*
 * Checks the shared parameter table and its text conversions as outside code sees them. The row()
 * helper finds a row by id, so tests can name rows instead of using indexes. The tests check
 * table-wide invariants and fixed counts, spot defaults and choice lists, and the exact text
 * formatParameterValue gives for chosen values. They also check that parseParameterText reads
 * those texts back to values that format the same, and that both directions give identical results
 * after the thread switches to a locale whose decimal separator is a comma.
 */
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <set>
#include <string>
#include <vector>

namespace
{
// Linear search by id that returns a reference into the table; an id no row has throws, so a
// misspelt id fails the calling test loudly.
const ParameterSpec& row (const char* id)
{
    for (const auto& paramRow : parameterTable())
        if (paramRow.id == id)
            return paramRow;
    throw std::runtime_error (std::string ("no row ") + id);
}
} // namespace

TEST (ParameterTable, InvariantsHoldForEveryRow)
{
    const auto& table = parameterTable();
    // Every later index and count here assumes exactly 194 rows, so a size mismatch stops the test
    // before a cascade of failures.
    ASSERT_EQ (table.size(), 194u);

    std::set<juce::String> ids, names;
    // Indexed by the kind's integer value, so the four kinds handled in the switch must map to
    // 0..3; the expected counts below add up to 121 + 8 + 17 + 48 = 194.
    int counts[4] = {};
    int skewed = 0;

    for (const auto& paramRow : table)
    {
        // set::insert reports false for a value already present, so a repeated id or display name
        // fails with that id or name in the message.
        EXPECT_TRUE (ids.insert (paramRow.id).second) << paramRow.id;
        EXPECT_TRUE (names.insert (paramRow.name).second) << paramRow.name;
        ++counts[(int) paramRow.kind];

        EXPECT_LE (paramRow.minValue, paramRow.defaultValue) << paramRow.id;
        EXPECT_GE (paramRow.maxValue, paramRow.defaultValue) << paramRow.id;

        switch (paramRow.kind)
        {
            case ParameterKind::Choice:
                EXPECT_EQ (paramRow.minValue, 0.0f) << paramRow.id;
                // A choice row's range is the index range of its list, e.g. fx1_type with maximum
                // 15 must have 16 choices.
                EXPECT_EQ (paramRow.maxValue, (float) paramRow.choices.size() - 1) << paramRow.id;
                EXPECT_EQ (paramRow.defaultValue, std::floor (paramRow.defaultValue)) << paramRow.id;
                break;
            case ParameterKind::Bool:
                EXPECT_EQ (paramRow.minValue, 0.0f);
                EXPECT_EQ (paramRow.maxValue, 1.0f);
                EXPECT_TRUE (paramRow.defaultValue == 0.0f || paramRow.defaultValue == 1.0f) << paramRow.id;
                break;
            case ParameterKind::Int:
                for (float v : { paramRow.minValue, paramRow.maxValue, paramRow.defaultValue })
                    EXPECT_EQ (v, std::floor (v)) << paramRow.id;
                break;
            case ParameterKind::Float:
                // A zero skewCentre counts as no skew; only nonzero centres are counted toward the
                // 22 expected below, and each must lie strictly between minimum and maximum.
                if (paramRow.skewCentre != 0.0f)
                {
                    ++skewed;
                    EXPECT_GT (paramRow.skewCentre, paramRow.minValue) << paramRow.id;
                    EXPECT_LT (paramRow.skewCentre, paramRow.maxValue) << paramRow.id;
                }
                break;
        }
        // Only choice rows may carry choice labels.
        if (paramRow.kind != ParameterKind::Choice)
        {
            EXPECT_TRUE (paramRow.choices.isEmpty()) << paramRow.id;
        }
    }

    EXPECT_EQ (counts[(int) ParameterKind::Float], 121);
    EXPECT_EQ (counts[(int) ParameterKind::Int], 8);
    EXPECT_EQ (counts[(int) ParameterKind::Bool], 17);
    EXPECT_EQ (counts[(int) ParameterKind::Choice], 48);
    EXPECT_EQ (skewed, 22);

    // These pin row order: the first row, both ends of the block from mod1_src to mod8_amt, and
    // the last row at index 193.
    EXPECT_EQ (table[0].id, "osc_a_on");
    EXPECT_EQ (table[66].id, "mod1_src");
    EXPECT_EQ (table[88].name, "Mod 8 Destination");
    EXPECT_EQ (table[89].id, "mod8_amt");
    EXPECT_EQ (table[193].id, "space_type");
    // Two calls must return the same object, so the table is built once rather than per call.
    EXPECT_EQ (&parameterTable(), &table);
}

TEST (ParameterTable, DefaultsAndChoiceRanges)
{
    const auto defaults = parameterDefaults();
    const std::pair<int, float> expected[] = { { 0, 1.0f }, { 18, 7.0f }, { 48, 1.0f }, { 59, 8.0f }, { 65, 11.0f },
                                               { 110, 6.0f }, { 128, 1.0f }, { 190, 1.0f } };
    for (auto [index, value] : expected)
        EXPECT_EQ (defaults[(size_t) index], value) << index;
    // Defaults follow table order, so indexes 66 to 89 are the rows from mod1_src to mod8_amt, all
    // defaulting to 0.
    for (int i = 66; i <= 89; ++i)
        EXPECT_EQ (defaults[(size_t) i], 0.0f) << i;

    const std::pair<const char*, float> maxima[] = { { "fx1_type", 15 }, { "lfo1_div", 13 }, { "mod1_dst", 21 },
                                                     { "osc_b_ratio", 10 }, { "orbit_root", 11 }, { "sub_oct", 1 } };
    for (auto [id, max] : maxima)
        EXPECT_EQ (row (id).maxValue, max) << id;

    EXPECT_EQ (row ("fx1_type").choices[11], "FREQ SHIFT");
    EXPECT_EQ (row ("orbit_scale").choices[6], "HARMONIC MINOR");
    EXPECT_EQ (row ("lfo2_div").choices[13], "4 BARS");
}

TEST (ParameterTable, ValueTexts)
{
    struct Case { const char* id; float value; const char* text; };
    // The unit switch follows the value itself, so 999.5 Hz prints as "1000 Hz" while 1000 Hz
    // gives "1.00 kHz", and likewise 0.9996 s gives "1000 ms" but 1.0 s gives "1.00 s". Any
    // positive value gets a plus sign even when it rounds to zero (0.004 gives "+0%"), while a
    // small negative value prints with no sign ("0%").
    const Case cases[] = {
        { "filter_cutoff", 6000.0f, "6.00 kHz" }, { "filter_cutoff", 1000.0f, "1.00 kHz" },
        { "filter_cutoff", 999.4f, "999 Hz" },    { "filter_cutoff", 999.5f, "1000 Hz" },
        { "filter_cutoff", 20.0f, "20 Hz" },      { "lfo2_rate", 0.5f, "1 Hz" },
        { "lfo2_rate", 0.01f, "0 Hz" },           { "lfo1_rate", 5.0f, "5 Hz" },
        { "env1_attack", 0.004f, "4 ms" },        { "env1_attack", 0.0f, "0 ms" },
        { "env1_attack", 0.9996f, "1000 ms" },    { "env1_attack", 1.0f, "1.00 s" },
        { "env1_release", 30.0f, "30.00 s" },     { "space_pre", 20.0f, "20 ms" },
        { "tex_size", 90.0f, "90 ms" },           { "eq_low", 0.0f, "0.0 dB" },
        { "eq_low", 3.0f, "+3.0 dB" },            { "eq_low", -15.0f, "-15.0 dB" },
        { "eq_low", 0.04f, "+0.0 dB" },           { "osc_b_fine", 7.0f, "+7.0 ct" },
        { "osc_a_fine", -100.0f, "-100.0 ct" },   { "unison_detune", 12.0f, "+12.0 ct" },
        { "filter_env", 0.25f, "+25%" },          { "filter_env", -1.0f, "-100%" },
        { "filter_env", 0.0f, "0%" },             { "filter_env", 0.004f, "+0%" },
        { "filter_env", -0.004f, "0%" },          { "amp_level", 0.7f, "70%" },
        { "osc_a_shape", 0.6666667f, "67%" },     { "master_volume", 1.5f, "150%" },
        { "osc_a_pw", 0.05f, "5%" },              { "tex_pitch", 12.0f, "+1200%" },
        { "tex_pitch", -24.0f, "-2400%" },        { "tex_pitch", 0.0f, "0%" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatParameterValue (row (c.id), c.value, 100), juce::String (c.text)) << c.id << " " << c.value;

    // A maximum length of 2 still yields the full text, so the length argument does not cut these
    // texts short.
    EXPECT_EQ (formatParameterValue (row ("filter_cutoff"), 6000.0f, 2), "6.00 kHz");
}

TEST (ParameterTable, EveryFloatTextReadsBackToItsValue)
{
    // A value typed into a host exactly as it is displayed lands where it was,
    // within the precision of the text.
    for (const auto& paramRow : parameterTable())
    {
        if (paramRow.kind != ParameterKind::Float)
            continue;

        // Five points along each float row's linear range, ends included; t = 0.5 on a 20..20000
        // range gives v = 10010.
        for (float t : { 0.0f, 0.13f, 0.5f, 0.77f, 1.0f })
        {
            const float v = paramRow.minValue + t * (paramRow.maxValue - paramRow.minValue);
            const auto text = formatParameterValue (paramRow, v, 100);
            const float back = parseParameterText (paramRow, text);
            // Texts are compared, not floats: the text has lost precision, so parsing only has to
            // land on a value that displays the same, as 999.4 does for "999 Hz".
            EXPECT_EQ (formatParameterValue (paramRow, back, 100), text) << paramRow.id << " " << v << " " << text;
        }
    }

    struct Case { const char* id; const char* text; float value; };
    // Hand-typed texts: a bare number is read in the displayed unit ("35" for a percentage gives
    // 0.35, "440" for cutoff gives 440 Hz), times accept both "ms" and "s", and "999%" for
    // master_volume comes back as 1.5, the value shown as "150%".
    const Case typed[] = { { "filter_cutoff", "6.00 kHz", 6000.0f }, { "filter_cutoff", "440", 440.0f },
                           { "env1_attack", "250 ms", 0.25f },       { "env1_attack", "2 s", 2.0f },
                           { "amp_level", "70%", 0.7f },             { "amp_level", "35", 0.35f },
                           { "eq_low", "-3.5 dB", -3.5f },           { "filter_env", "+25%", 0.25f },
                           { "master_volume", "999%", 1.5f },        { "osc_b_fine", "+7.0 ct", 7.0f } };
    for (const auto& c : typed)
        EXPECT_NEAR (parseParameterText (row (c.id), c.text), c.value, 1e-5f) << c.id << " " << c.text;
}

namespace
{
// Switches the calling thread to a locale whose decimal separator is a comma,
// as a host may do for the whole process, and back at the end of the scope.
struct ScopedCommaLocale
{
    ScopedCommaLocale()
    {
        // Tries German and French locale names in turn and keeps the first one newlocale can
        // create; if none exists, locale stays null and nothing is switched.
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR" })
            if ((locale = ::newlocale (LC_ALL_MASK, name, (locale_t) 0)) != (locale_t) 0)
                break;
        // uselocale changes only this thread's locale and returns the one it replaces, which the
        // destructor restores before freeing the new one.
        if (locale != (locale_t) 0)
            previous = ::uselocale (locale);
    }

    ~ScopedCommaLocale()
    {
        if (locale != (locale_t) 0)
        {
            ::uselocale (previous);
            ::freelocale (locale);
        }
    }

    bool active() const
    {
        char text[16];
        // Formatting 1.5 through the C library shows whether the comma separator is really in
        // effect, not just whether a locale object exists.
        std::snprintf (text, sizeof (text), "%.1f", 1.5);
        return locale != (locale_t) 0 && std::string (text) == "1,5";
    }

    locale_t locale = (locale_t) 0;
    locale_t previous = (locale_t) 0;
};
} // namespace

TEST (ParameterTable, TextsAreTheSameInACommaLocale)
{
    struct Text { const ParameterSpec* paramRow; float value; juce::String text; };
    std::vector<Text> expected;
    // Expected texts are made before the switch, so they are the default-locale texts that every
    // later call must reproduce.
    for (const auto& paramRow : parameterTable())
        if (paramRow.kind == ParameterKind::Float)
            for (float t : { 0.0f, 0.13f, 0.77f, 1.0f })
            {
                const float v = paramRow.minValue + t * (paramRow.maxValue - paramRow.minValue);
                expected.push_back ({ &paramRow, v, formatParameterValue (paramRow, v, 100) });
            }

    ScopedCommaLocale comma;
    if (! comma.active())
        GTEST_SKIP() << "no comma locale here (scripts/install-deps.sh generates de_DE.UTF-8)";

    EXPECT_EQ (formatParameterValue (row ("filter_cutoff"), 6000.0f, 100), "6.00 kHz");
    EXPECT_EQ (formatParameterValue (row ("env1_release"), 1.5f, 100), "1.50 s");
    EXPECT_FLOAT_EQ (parseParameterText (row ("env1_release"), "1.50 s"), 1.5f);
    EXPECT_FLOAT_EQ (parseParameterText (row ("eq_low"), "+2.5 dB"), 2.5f);

    // Each text must come out unchanged and parse back to a value that formats to the same text,
    // so neither direction may depend on the locale's separator.
    for (const auto& e : expected)
    {
        EXPECT_EQ (formatParameterValue (*e.paramRow, e.value, 100), e.text) << e.paramRow->id;
        EXPECT_EQ (formatParameterValue (*e.paramRow, parseParameterText (*e.paramRow, e.text), 100), e.text)
            << e.paramRow->id;
    }
}
