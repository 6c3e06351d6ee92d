/*
 * Turns the planets' rotation into timed MIDI notes for the engine, one host block at a time.
 * runOrbitGenerator takes the beat position from the host or from its own free-running clock. It
 * finds each active planet's beam crossings within the block and picks a note from a scale or from
 * the held keys. It then schedules a note-on and a later note-off in OrbitState's fixed list of
 * 128 pending events. emitDueEvents writes out what falls inside the block and carries the rest
 * forward, while soundingCount lets overlapping notes of one pitch share a single final note-off.
 */
#include "processor/OrbitGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr uint64_t lcgMask = (uint64_t (1) << 48) - 1;

// A uniform draw in [0, 1) from the 48-bit linear congruential generator.
float nextRandom (uint64_t& state) noexcept
{
    state = (state * 0x5DEECE66Dull + 11u) & lcgMask;
    // These are the top 32 of the 48 state bits, scaled by 2^-32. Float rounding can turn values
    // near 2^32 into exactly 1.0, hence the cap below 1.
    const auto bits = (uint32_t) (state >> 16);
    const float u = (float) bits * (1.0f / 4294967296.0f);
    return u < 0.9999999f ? u : 0.9999999f;
}

// True modulo: the result lies in [0, m) for negative r too.
int64_t modulo (int64_t r, int64_t m) noexcept
{
    // For r = -3 and m = 2, -3 % 2 is -1 in C++, and adding m gives 1, so odd negative beam
    // numbers still count as odd.
    const auto x = r % m;
    return x < 0 ? x + m : x;
}

int clampInt (int v, int lo, int hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }

// Positions further out than this are taken as a broken host report; beyond it
// the beam numbers would not fit the integer range.
constexpr double maxHostPosition = 1.0e9;

bool isUsablePosition (double ppq) noexcept { return std::isfinite (ppq) && std::abs (ppq) < maxHostPosition; }

void addNoteOn (juce::MidiBuffer& midi, int note, int velocity, int offset)
{
    const juce::uint8 bytes[3] { 0x90, (juce::uint8) note, (juce::uint8) velocity };
    midi.addEvent (bytes, 3, offset);
}

void addNoteOff (juce::MidiBuffer& midi, int note, int offset)
{
    const juce::uint8 bytes[3] { 0x80, (juce::uint8) note, 0 };
    midi.addEvent (bytes, 3, offset);
}

// Schedules a note and its note-off. Both take a slot or neither does, so a
// note-on never waits without the note-off that ends it.
void schedule (OrbitState& state, int offset, int note, float velocity, int gateLength)
{
    OrbitEvent* slots[2] {};
    int found = 0;
    for (auto& event : state.pendingEvents)
    {
        if (event.used == 0)
        {
            slots[found++] = &event;
            if (found == 2)
                break;
        }
    }

    // With fewer than two free entries among the 128, the note is dropped without a message.
    if (found < 2)
        return;

    *slots[0] = { offset, note, velocity, 1, 1 };
    *slots[1] = { offset + gateLength, note, 0.0f, 0, 1 };
}

void emitDueEvents (OrbitState& state, int numSamples, juce::MidiBuffer& midi)
{
    for (auto& event : state.pendingEvents)
    {
        if (event.used == 0)
            continue;

        // An event beyond this block is moved one block nearer, so offsets stay relative to the
        // start of the next block.
        if (event.offset >= numSamples)
        {
            event.offset -= numSamples;
            continue;
        }

        auto& count = state.soundingCount[(size_t) event.note];

        if (event.isNoteOn != 0)
        {
            // A pitch already sounding is ended first, so the new note-on retriggers it.
            if (count > 0)
                addNoteOff (midi, event.note, event.offset);

            const auto velocity = clampInt ((int) std::lround (event.velocity * 127.0f), 0, 127);
            addNoteOn (midi, event.note, velocity, event.offset);
            ++count;
        }
        else if (count > 0)
        {
            // The count ends a pitch only at its last note-off. Two overlapping notes on pitch 60
            // raise the count to 2, and the first note-off only lowers it to 1.
            if (--count == 0)
                addNoteOff (midi, event.note, event.offset);
        }

        event.used = 0;
    }
}
} // namespace

void runOrbitGenerator (OrbitState& state, const ParameterSnapshot& params, const TransportInfo& transport,
                        int numSamples, juce::MidiBuffer& engineMidi)
{
    // Nothing renders a block without samples, so whatever this block would
    // send (a flush included) waits for the next one.
    if (numSamples <= 0)
        return;

    const auto n = numSamples;

    if (params[ParamIndex::orbitRun] < 0.5f)
    {
        if (state.running)
            flushOrbitNotes (state, engineMidi);
        state.running = false;
        return;
    }

    // Clock.
    const double hostBpm = transport.bpm;
    const double bpm = hostBpm >= 20.0 ? (hostBpm <= 400.0 ? hostBpm : 400.0) : 20.0; // a NaN tempo gives 20
    // k is beats per sample: 120 bpm at 48000 Hz gives 2 / 48000 ≈ 0.0000417, so a 512-sample
    // block spans about 0.0213 beats.
    const double k = bpm / 60.0 / state.sampleRate;
    // Without a playing transport or a usable position, the generator runs on ownPosition, which
    // each block advances to its own end.
    const double pos = transport.isPlaying && isUsablePosition (transport.ppqPosition) ? transport.ppqPosition
                                                                                       : state.ownPosition;
    const double end = pos + n * k;

    // Jump: a loop, a relocation or the host clock taking over.
    if (state.running && std::abs (pos - state.lastEndPosition) > 0.05)
        flushOrbitNotes (state, engineMidi);
    // Running is set only after the jump check, so the first block after a start or reset does not
    // flush. That block's lastEndPosition is stale.
    state.running = true;

    // Block constants.
    const int rateChoice = clampInt ((int) params[ParamIndex::orbitRate], 0, 4);
    const int beams = clampInt (roundHalfAway (params[ParamIndex::orbitBeams]), 1, 4);
    const double gate = juce::jlimit (0.05, 1.0, (double) params[ParamIndex::orbitGate]);
    const float swing = params[ParamIndex::orbitSwing];
    const float gravity = params[ParamIndex::orbitGravity];
    const float velocityAmount = params[ParamIndex::orbitVelocity];
    const bool fromScale = (int) params[ParamIndex::orbitSource] != 0;
    const int root = (int) params[ParamIndex::orbitRoot];
    const auto& scale = orbitScales[clampInt ((int) params[ParamIndex::orbitScale], 0, 11)];
    const int octave = roundHalfAway (params[ParamIndex::orbitOctave]);
    const double sampleRate = state.sampleRate;
    const auto beamCount = (int64_t) beams;

    for (int i = 0; i < numPlanets; ++i)
    {
        const auto word = state.planets[(size_t) i].load();
        if (! planetIsActive (word))
            continue;

        const int r = planetRateIndex (word);
        // ph is added to laps (P times beats), so the planet's phase word counts 64ths of a lap.
        const double ph = planetPhase (word) / 64.0;
        const int s = planetNoteStep (word);

        // Rate index 2 at 1x is one lap per bar, so P = 0.25; with 2 beams that makes 0.5 steps
        // per beat.
        const double P = planetRates[r] * orbitRateFactors[rateChoice] * 0.25; // laps per beat
        const double stepsPerBeat = P * (double) beams;
        // Swing delays odd beams by up to a third of a step. At 0.5 steps per beat, 120 bpm and
        // 48000 Hz a step is 48000 samples, so full swing adds 15840 samples and gate 0.5 lasts
        // 24000.
        const int swingOffset = (int) (swing * 0.33 / stepsPerBeat / k);
        const int gateLength = std::max (8, (int) (gate / stepsPerBeat / k));

        // One beam number wider on each side so that rounding loses no crossing.
        const auto first = (int64_t) std::ceil ((P * pos + ph) * (double) beams) - 1;
        const auto last = (int64_t) std::floor ((P * end + ph) * (double) beams) + 1;

        for (auto R = first; R <= last; ++R)
        {
            // Beam R is crossed when (P * t + ph) * beams equals R. Solving for t and turning the
            // beats after pos into samples gives the offset. Only rounded offsets in [0, n) are
            // kept, so each crossing belongs to one block as long as each block starts where the
            // last one ended.
            const double exact = (((double) R / (double) beams - ph) / P - pos) / k;
            const double rounded = std::floor (exact + 0.5);
            if (rounded < 0.0 || rounded >= (double) n)
                continue;

            auto offset = (int) rounded;

            if (swing > 0.0f && modulo (R, 2) == 1)
                offset += swingOffset;

            if (gravity > 0.0f)
            {
                const float u = nextRandom (state.randomState);
                // Gravity adds a random delay of less than 15 ms at full setting, under 720
                // samples at 48000 Hz. Offsets past the block wait in the pending list.
                offset += (int) ((float) sampleRate * u * gravity * 0.015f);
            }

            int note;
            if (fromScale)
            {
                // Steps past the scale's end climb by octaves. Step 9 in MAJOR (7 notes) takes
                // offsets[2] = 4 plus one octave, so root C gives 4 + 0 + 48 + 12 = 64 before the
                // ring and global octave shifts.
                note = scale.offsets[s % scale.count] + root + 48 + 12 * (s / scale.count);
            }
            else
            {
                const int held = state.heldCount;
                // In KEYS mode a step with no held key plays nothing; steps wrap over the held
                // list by octaves, as with the scale.
                if (held <= 0)
                    continue;
                note = state.heldList[(size_t) (s % held)] + 12 * (s / held);
            }

            note += 12 * (planetOctaves[r] + octave);
            if (note < 0 || note > 127)
                continue;

            const float u2 = nextRandom (state.randomState);
            const float accent = modulo (R, beamCount) == 0 ? beamAccents[0] : beamAccents[1];
            // Beams whose R is a multiple of beams keep accent 1, the others get 0.85. The default
            // velocity of 0.8 therefore gives 0.8 and 0.68, and gravity takes up to a further 35%
            // off at random.
            const float v = juce::jlimit (0.05f, 1.0f, accent * velocityAmount * (1.0f - 0.35f * gravity * u2));

            schedule (state, offset, note, v, gateLength);
            // Counted whether or not schedule found free entries.
            state.hitCounts[(size_t) i].fetch_add (1);
        }
    }

    emitDueEvents (state, n, engineMidi);

    // ownPosition continues the free clock from here, lastEndPosition feeds the next jump check,
    // and the display gets this block's start.
    state.ownPosition = end;
    state.lastEndPosition = end;
    state.displayPosition.store (pos);
}

void updateOrbitHeldList (OrbitState& state, bool latch)
{
    int count = 0;
    // Entries past heldCount keep old keys but are never read, since notes index the list modulo
    // heldCount.
    for (int key = 0; key < 128 && count < (int) state.heldList.size(); ++key)
        if (state.inputKeys[(size_t) key] == 1)
            state.heldList[(size_t) count++] = key;

    if (count > 0)
        state.heldCount = count;
    else if (! latch)
        state.heldCount = 0;
}

void releaseKeysTakenByOrbit (OrbitState& state, bool keysFeedOrbitOnly, juce::MidiBuffer& engineMidi)
{
    // Only the switch into keys-only feeding sends note-offs; later blocks that stay keys-only
    // send none.
    if (keysFeedOrbitOnly && ! state.keysFeedOrbitOnly)
        for (int key = 0; key < 128; ++key)
            if (state.inputKeys[(size_t) key] == 1)
                addNoteOff (engineMidi, key, 0);

    state.keysFeedOrbitOnly = keysFeedOrbitOnly;
}

void resetOrbitGenerator (OrbitState& state, double hostSampleRate)
{
    // A rate of 0 or less keeps the previous one, so k is never computed with a zero rate.
    if (hostSampleRate > 0.0)
        state.sampleRate = hostSampleRate;

    for (auto& event : state.pendingEvents)
        event = {};

    state.soundingCount.fill (0);
    state.inputKeys.fill (0);
    state.heldCount = 0;
    state.ownPosition = 0.0;
    state.lastEndPosition = -1.0;
    state.running = false;
    state.keysFeedOrbitOnly = false;
}
