// The parameters' help texts.
#include <gtest/gtest.h>

#include "processor/ParameterTable.h"
#include "ui/controls/HelpTexts.h"

using veyra::kesta::ui::envelopeHelpText;
using veyra::kesta::ui::filterHelpText;
using veyra::kesta::ui::parameterHelpText;

// Each index from 0 to numParameters - 1 is checked on its own; streaming the index (and the text)
// into each failure names the parameter that broke a rule.
TEST (HelpTexts, EveryParameterHasOneShortLineAndNothingElseHasAny)
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto text = parameterHelpText (i);
        EXPECT_TRUE (text.isNotEmpty()) << i;
        // containsAnyOf fails on either a carriage return or a line feed, so a text can never
        // break a tooltip onto a second line.
        EXPECT_FALSE (text.containsAnyOf ("\r\n")) << i;
        EXPECT_TRUE (text.endsWithChar ('.')) << i << ": " << text;
        // Texts that list every choice or source run longer; the rest fit
        // one tooltip line.
        const bool list = i == ParamIndex::echoType || i == ParamIndex::spaceType || i == ParamIndex::filterType
                          || i == ParamIndex::filterBType || (i >= 66 && i <= 89 && (i - 66) % 3 == 0);
        // Exempt are the four type choices and every third index from 66 to 89. For example, 66
        // gives 0 % 3 == 0 and is exempt (it is MOD 1 SOURCE, quoted below), while 79 gives 13 % 3
        // == 1 and must fit in 110 characters.
        if (! list)
        {
            EXPECT_LE (text.length(), 110) << i << ": " << text;
        }
    }

    // A negative index and 194, one past 193 (the highest index quoted below), must both yield an
    // empty string rather than any text.
    EXPECT_TRUE (parameterHelpText (-1).isEmpty());
    EXPECT_TRUE (parameterHelpText (194).isEmpty());
}

// The whole strings are compared, so rewording any of these texts means changing the case here
// too. The two texts split over two source lines rely on adjacent literals being joined.
TEST (HelpTexts, QuotedTextsReadWordForWord)
{
    struct Case
    {
        int index;
        const char* text;
    };
    const Case cases[] = {
        { 0, "ON / OFF: the oscillator sounds or not; every setting stays." },
        { 11, "SHAPE: one knob through the classic waves, sine > triangle > saw > square." },
        { 27, "DRIFT: every voice wanders a little in pitch on its own, as an analog poly does. Chords come alive." },
        { 35, "ATTACK: how fast the AMP envelope rises (slow = the note swells in)." },
        { 47, "POLY: chords. MONO: one note at a time. LEGATO: one note, and the envelopes don't restart while you hold." },
        { 64, "SYNC: the LFO follows the DAW's tempo (DIV sets how long one cycle is)." },
        { 66, "MOD 1 SOURCE: what moves it (an LFO, the FILTER envelope, velocity, the key, a new random value per note, "
              "the mod wheel, pressure, bend)." },
        { 79, "MOD 5 DESTINATION: what it moves (pitch, shape, cutoff, level, pan ...)." },
        { 89, "MOD 8 AMOUNT: how far, up (+) or down (-). Double-click: 0." },
        { 105, "The effect in this slot (DRIVE, LOFI, CHORUS, PHASER ...). Its A and B knobs are named after it." },
        { 110, "ECHO TIME, in time with the music." },
        { 131, "CUTOFF B: where the filter cuts." },
        { 135, "ENV B: how far the FILTER envelope moves the cutoff, up (+) or down (-)." },
        { 142, "ATTACK: how fast the FILTER B envelope rises." },
        { 143, "DECAY: how fast the FILTER B envelope falls to the sustain." },
        { 148, "Where the effect sits: on everything (MASTER) or on layer A or B only." },
        { 170, "SEND: any VEYRA effect fed from the layers and mixed back (OFF: none)." },
        { 187, "KEYS: the planets play the notes you hold (like an arpeggiator). SCALE: steps of ROOT + SCALE." },
        { 193, "SPACE TYPE: HALL, ROOM (small, close), PLATE (dense, bright), SPRING (the drip of an amp tank), "
               "SHIMMER (an octave rises in the tail), CLOUD (long, smeared, moving)." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parameterHelpText (c.index), juce::String (c.text)) << c.index;
}

TEST (HelpTexts, LayerAndSlotPairsShareTheirTexts)
{
    struct Pair
    {
        int first, second, count;
    };
    // Each triple compares count consecutive indices pairwise. For example, { 0, 10, 10 } checks 0
    // against 10, 1 against 11, and so on up to 9 against 19, while { 147, 148, 1 } checks only
    // 147 against 148.
    const Pair pairs[] = { { 0, 10, 10 }, { 56, 62, 4 }, { 101, 105, 4 }, { 164, 170, 6 }, { 147, 148, 1 } };
    for (const auto& pair : pairs)
        for (int k = 0; k < pair.count; ++k)
            EXPECT_EQ (parameterHelpText (pair.first + k), parameterHelpText (pair.second + k)) << pair.first + k;

    // These four indices must all read one identical CURVE text, word for word.
    const int curves[] = { 39, 44, 141, 146 };
    for (int index : curves)
        EXPECT_EQ (parameterHelpText (index),
                   "CURVE: SMOOTH (soft, for pads) or PUNCH (a fast front edge with a snap, for plucks, basses and leads).");

    // Each key word starts its parameter's text.
    const std::pair<int, const char*> keyWords[] = { { 20, "SYNC: " }, { 21, "FM A>B: " }, { 49, "UNISON: " },
                                                     { 55, "BEND: " }, { 99, "CUT: " }, { 120, "LOW: " },
                                                     { 129, "LINK: " }, { 176, "FM B>A: " }, { 185, "GRAVITY: " },
                                                     { 191, "OCTAVE: " } };
    // Only the prefix is checked, so the rest of each of these texts may change freely.
    for (const auto& [index, word] : keyWords)
        EXPECT_TRUE (parameterHelpText (index).startsWith (word)) << index;
}

// An item index past the last one reads as the last. Filter item 9 matches item 6, and envelope
// item 7 with true and no suffix matches item 4 with false and " B".
TEST (HelpTexts, FilterAndEnvelopeItemsBeyondTheLastReadAsTheLast)
{
    EXPECT_EQ (filterHelpText (9, " B"), filterHelpText (6, " B"));
    EXPECT_EQ (filterHelpText (6, {}), "VEL: harder playing opens the filter more.");
    EXPECT_EQ (envelopeHelpText (7, true, {}), envelopeHelpText (4, false, " B"));
    // The suffix " B" appears inside the text, after the envelope's name, giving "AMP B envelope".
    EXPECT_EQ (envelopeHelpText (3, true, " B"),
               "RELEASE: how long the AMP B envelope takes to fall after you let go (pads: long).");
}
