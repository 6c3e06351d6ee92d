/*
 * Tests the planet word store. planetsFromString parses semicolon-separated triples into packed
 * words, planetsToString writes the active words back out, and setDefaultPlanets and clearPlanets
 * reset the slots. readBack sends text through a parse and a reprint, so each case shows what
 * parsing keeps, clamps or drops. A last group checks that flushOrbitNotes turns sounding counts
 * into note-offs and empties the pending events.
 */
#include "TestSupport.h"

#include "engine/PlanetWords.h"
#include "processor/OrbitState.h"

#include <string>
#include <vector>

namespace
{
juce::String readBack (const juce::String& text)
{
    PlanetWords planets {};
    // Slot 5 is filled first, so any slot the parse failed to clear would appear in the output.
    planets[5].store (makePlanetWord (1, 1, 1)); // anything left over would show
    planetsFromString (planets, text);
    return planetsToString (planets);
}
} // namespace

TEST (PlanetWords, TextIsReadLikeStrtolAndClamped)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };

    // Builds 17 well-formed triples and the first 16 of them; parsing keeps only those 16.
    std::string seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen += (i > 0 ? ";" : "") + std::to_string (i % 4) + "," + std::to_string (i) + ",0";

    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += (i > 0 ? ";" : "") + std::to_string (i % 4) + "," + std::to_string (i) + ",0";

    // Fields are read like strtol: leading spaces and signs are accepted, trailing junk is ignored
    // ("7x" gives 7), letters give 0, and values clamp to 0..3, 0..63 and 0..15, so "9,70,20"
    // becomes "3,63,15". Entries without exactly three fields are dropped, and empty entries are
    // skipped.
    const Case cases[] {
        { "", "" },
        { "1,2,3", "1,2,3" },
        { "9,70,20", "3,63,15" },
        { "-1,5,5", "0,5,5" },
        { "1,2", "" },
        { "1,2,3,4", "" },
        { "1,2,3;;0,0,0", "1,2,3;0,0,0" },
        { "1,2;3,4,5", "3,4,5" },
        { "a,b,c", "0,0,0" },
        { " 2,\t7x,+3", "2,7,3" },
        { "1, -0 ,12abc", "1,0,12" },
        { "99999999999999999999,1,1;-99999999999,1,1", "3,1,1;0,1,1" },
        { "1,2,3;", "1,2,3" },
        { ";", "" },
        { seventeen.c_str(), sixteen.c_str() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readBack (c.text), juce::String (c.expected)) << "text: " << c.text;
}

TEST (PlanetWords, WordLayoutAndSlotOrder)
{
    PlanetWords planets {};
    planetsFromString (planets, "1,2,3");
    // The top bit is the active flag, the first field is shifted by 24, the second by 8 and the
    // third sits in the low bits, so 1,2,3 packs to 0x81000203.
    EXPECT_EQ (planets[0].load(), 0x80000000u | (1u << 24) | (2u << 8) | 3u);
    for (size_t i = 1; i < planets.size(); ++i)
        EXPECT_EQ (planets[i].load(), 0u);

    clearPlanets (planets);
    planets[3].store (makePlanetWord (3, 63, 15));
    planets[9].store (makePlanetWord (0, 1, 2));
    // The low bits hold the fields 0,2,3, but the top bit is clear, so the word is inactive.
    planets[12].store (0x00000203u); // not active: left out of the text
    const auto text = planetsToString (planets);
    EXPECT_EQ (text, "3,63,15;0,1,2");

    // Parsing packs the active entries into the leading slots in order, so the words from slots 3
    // and 9 land in slots 0 and 1.
    planetsFromString (planets, text);
    EXPECT_EQ (planets[0].load(), makePlanetWord (3, 63, 15));
    EXPECT_EQ (planets[1].load(), makePlanetWord (0, 1, 2));
    EXPECT_EQ (planets[3].load(), 0u);
    EXPECT_EQ (planets[9].load(), 0u);

    clearPlanets (planets);
    EXPECT_EQ (planetsToString (planets), "");
}

TEST (PlanetWords, DefaultLayouts)
{
    const juce::String pulsar = "2,0,0;2,16,2;2,32,4;2,48,2;0,16,4;0,48,6;3,0,0";
    const juce::String triplets = "1,0,0;1,21,2;1,43,4;2,0,7;2,32,6;3,0,0";
    const juce::String spiral = "0,0,7;0,32,9;1,8,4;1,40,5;2,16,2;2,48,3;3,24,0";

    const std::pair<int, juce::String> cases[] { { 0, pulsar }, { 1, triplets }, { 2, spiral }, { 7, spiral }, { -1, spiral } };

    // Layouts 0 to 2 select pulsar, triplets and spiral, and any other number (here 7 and -1)
    // falls back to spiral. The nine preloaded entries show that slots beyond a default's seven
    // are cleared.
    for (const auto& [layout, expected] : cases)
    {
        PlanetWords planets {};
        planetsFromString (planets, "0,0,0;0,0,0;0,0,0;0,0,0;0,0,0;0,0,0;0,0,0;0,0,0;0,0,0");
        setDefaultPlanets (planets, layout);
        EXPECT_EQ (planetsToString (planets), expected) << "layout " << layout;
    }
}

TEST (PlanetWords, FlushEndsEachSoundingKeyOnceAndDropsPendingEvents)
{
    OrbitState state;
    state.soundingCount[60] = 2;
    state.soundingCount[48] = 1;
    state.pendingEvents[0] = { 100, 60, 0.0f, 0, 1 };
    state.pendingEvents[7] = { 5, 72, 0.5f, 1, 1 };

    juce::MidiBuffer midi;
    // Key 60 has two sounding voices yet gets a single note-off. Offs come at sample 0 on channel
    // 1 in ascending key order, and the pending event for key 72 produces no message.
    flushOrbitNotes (state, midi);

    std::vector<std::pair<int, int>> offs;
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        EXPECT_TRUE (m.isNoteOff());
        EXPECT_EQ (meta.samplePosition, 0);
        offs.push_back ({ m.getNoteNumber(), m.getChannel() });
    }
    EXPECT_EQ (offs, (std::vector<std::pair<int, int>> { { 48, 1 }, { 60, 1 } }));

    for (const auto count : state.soundingCount)
        EXPECT_EQ (count, 0);
    for (const auto& event : state.pendingEvents)
        EXPECT_EQ (event.used, 0);
}

using PlanetWordsProcessor = JuceTest;

TEST_F (PlanetWordsProcessor, ProcessorStartsWithPulsar)
{
    auto p = makeProcessor();
    EXPECT_EQ (planetsToString (p->orbitState.planets), "2,0,0;2,16,2;2,32,4;2,48,2;0,16,4;0,48,6;3,0,0");
}
