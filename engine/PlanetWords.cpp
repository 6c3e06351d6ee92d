/*
 * Converts orbit planets between their packed atomic words and a text form, loads the built-in
 * layouts and silences ORBIT notes. Text goes out through planetsToString and comes back through
 * planetsFromString, which clears first and then fills slots in order. readField and the clamp in
 * makePlanetWord keep every parsed number inside its bit field. setDefaultPlanets also clears
 * before storing a table, so slots past the table's length end up inactive.
 */
#include "engine/PlanetWords.h"

#include "processor/OrbitState.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <climits>
#include <cstdlib>

namespace
{
struct PlanetEntry
{
    int rate, phase, step;
};

// Each entry is a rate, phase and step as passed to makePlanetWord; each table has fewer entries
// than numPlanets.
constexpr PlanetEntry pulsar[] { { 2, 0, 0 }, { 2, 16, 2 }, { 2, 32, 4 }, { 2, 48, 2 }, { 0, 16, 4 }, { 0, 48, 6 }, { 3, 0, 0 } };
constexpr PlanetEntry triplets[] { { 1, 0, 0 }, { 1, 21, 2 }, { 1, 43, 4 }, { 2, 0, 7 }, { 2, 32, 6 }, { 3, 0, 0 } };
constexpr PlanetEntry spiral[] { { 0, 0, 7 }, { 0, 32, 9 }, { 1, 8, 4 }, { 1, 40, 5 }, { 2, 16, 2 }, { 2, 48, 3 }, { 3, 24, 0 } };

// A decimal field read the way strtol reads it (leading white space, a sign,
// digits up to the first other character; nothing readable gives 0), narrowed
// to int with saturation so that the clamp afterwards stays correct.
int readField (const juce::String& field)
{
    const long value = std::strtol (field.toRawUTF8(), nullptr, 10);
    // Example: "  -7x" gives -7, which the later clamp turns into 0. A value beyond int range
    // becomes INT_MAX or INT_MIN instead of wrapping to an arbitrary int that could land inside
    // the clamp range.
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : (int) value);
}

template <size_t N>
void storeLayout (PlanetWords& planets, const PlanetEntry (&entries)[N])
{
    clearPlanets (planets);
    for (size_t i = 0; i < N && i < planets.size(); ++i)
        planets[i].store (makePlanetWord (entries[i].rate, entries[i].phase, entries[i].step));
}
} // namespace

void clearPlanets (PlanetWords& planets)
{
    for (auto& word : planets)
        word.store (0);
}

juce::String planetsToString (const PlanetWords& planets)
{
    juce::StringArray tokens;
    for (const auto& word : planets)
    {
        const auto w = word.load();
        if (planetIsActive (w))
            tokens.add (juce::String (planetRateIndex (w)) + "," + juce::String (planetPhase (w)) + ","
                        + juce::String (planetNoteStep (w)));
    }
    return tokens.joinIntoString (";");
}

void planetsFromString (PlanetWords& planets, const juce::String& text)
{
    clearPlanets (planets);

    juce::StringArray tokens;
    tokens.addTokens (text, ";", "");

    size_t slot = 0;
    for (const auto& token : tokens)
    {
        if (slot >= planets.size())
            break;

        juce::StringArray fields;
        fields.addTokens (token, ",", "");
        // A malformed token is skipped without using a slot, so "1,8,4;bad;2,3,0" fills slots 0
        // and 1.
        if (fields.size() != 3)
            continue;

        planets[slot++].store (makePlanetWord (readField (fields[0]), readField (fields[1]), readField (fields[2])));
    }
}

void setDefaultPlanets (PlanetWords& planets, int layout)
{
    if (layout == pulsarLayout)
        storeLayout (planets, pulsar);
    else if (layout == tripletsLayout)
        storeLayout (planets, triplets);
    else
        storeLayout (planets, spiral);
}

void flushOrbitNotes (OrbitState& state, juce::MidiBuffer& midi)
{
    for (int key = 0; key < 128; ++key)
    {
        if (state.soundingCount[(size_t) key] > 0)
        {
            // Note-off on MIDI channel 1 with velocity 0, sent once per key however high that
            // key's sounding count is.
            const juce::uint8 noteOff[3] { 0x80, (juce::uint8) key, 0 };
            midi.addEvent (noteOff, 3, 0);
        }
    }

    // Cleared only after the loop has read the counts; pending events are dropped by marking them
    // unused, not sent.
    state.soundingCount.fill (0);
    for (auto& event : state.pendingEvents)
        event.used = 0;
}
