// Note handling: MIDI dispatch, voice choice and stealing, voice starts,
// MONO and LEGATO, the sustain pedal, HOLD and the stops.
#include "engine/SynthEngine.h"

#include <algorithm>

namespace
{
// The voice_count choices 0..2 select 8, 16 or 32 voices; poly notes only use voices below that
// limit.
constexpr int voiceCounts[3] = { 8, 16, 32 };
// Stepped through by panCounter, one entry for each voice that starts from silence, so successive
// fresh voices alternate between left and right.
constexpr float panSpread[13] = { 0.0f, -0.6f, 0.6f, -0.3f, 0.3f, -0.9f, 0.9f,
                                  -0.15f, 0.15f, -0.75f, 0.75f, -0.45f, 0.45f };
// These limits match the fixed local arrays for chord notes and unison copies below.
constexpr int maxChordNotes = 8;
constexpr int maxUnison = 8;

enum VoiceMode
{
    modePoly = 0,
    modeMono = 1,
    modeLegato = 2
};

// True when the envelope, whichever of its two kinds is in use, is in its release stage.
bool isReleasing (const Envelope& e) noexcept
{
    return (e.isPunch ? e.punch.stage : e.smooth.stage) == envelopeRelease;
}
} // namespace

// Data bytes are masked to 7 bits and missing ones read as 0. The channel nibble is ignored, so
// every channel drives the engine.
void SynthEngine::handleMidiEvent (const juce::uint8* d, int numBytes)
{
    if (numBytes < 1)
        return;

    const int status = d[0] & 0xF0;
    const int d1 = numBytes > 1 ? (d[1] & 0x7F) : 0;
    const int d2 = numBytes > 2 ? (d[2] & 0x7F) : 0;

    switch (status)
    {
        case 0x90:
            if (numBytes < 3)
                return;
            // A note-on with velocity 0 acts as a note-off; velocity 127 maps to 1.0.
            if (d2 > 0)
                noteOn (d1, (float) d2 * (1.0f / 127.0f));
            else
                noteOff (d1);
            break;
        case 0x80:
            if (numBytes >= 3)
                noteOff (d1);
            break;
        // Polyphonic aftertouch sets the single global pressure, the same value channel pressure
        // sets; the key byte is not used.
        case 0xA0:
            if (numBytes >= 3)
                pressure = (float) d2 / 127.0f;
            break;
        case 0xB0:
            if (numBytes < 3)
                return;
            // CC 1 sets the mod wheel, CC 64 the sustain pedal, CC 120 stops all sound hard and CC
            // 123 releases all notes.
            if (d1 == 1)
                modWheel = (float) d2 / 127.0f;
            else if (d1 == 64)
                sustainPedal (d2);
            else if (d1 == 120)
                allNotesOff (true);
            else if (d1 == 123)
                allNotesOff (false);
            break;
        case 0xD0:
            if (numBytes >= 2)
                pressure = (float) d1 / 127.0f;
            break;
        case 0xE0:
            // 14-bit bend centred on 8192: a value of 0 gives -1, 8192 gives 0, and 16383 gives
            // 8191/8192, just under 1.
            if (numBytes >= 3)
                bend = juce::jlimit (-1.0f, 1.0f, (float) ((d2 * 128 + d1) - 8192) / 8192.0f);
            break;
        default:
            break;
    }
}

// Takes the voice out of the pedal and HOLD states. The new releaseStamp orders released voices,
// so allocation reuses the one released longest ago first.
void SynthEngine::releaseVoice (Voice& v) noexcept
{
    v.ampEnvA.release();
    v.filterEnvA.release();
    v.ampEnvB.release();
    v.filterEnvB.release();
    v.sustained = false;
    v.held = false;
    v.releaseStamp = ++voiceCounter;
}

void SynthEngine::noteOn (int key, float velocity)
{
    using namespace ParamIndex;

    // heldKeyCount only grows on a key's first press, so a repeated note-on for a key already down
    // does not count twice.
    if (heldKeys[(size_t) key] == 0)
        ++heldKeyCount;
    heldKeys[(size_t) key] = 1;
    keyDownFlags[(size_t) key].store (true);

    // With HOLD on, the first key pressed after all keys are up releases the voices still held
    // from the previous chord, so the new chord replaces the old one.
    if (readSwitch (padHold) && heldKeyCount == 1)
        for (auto& v : voices)
            if ((v.sustained || v.held) && ! v.gate)
                releaseVoice (v);

    // The notes of this key: the stored chord moved to the key, or the key alone.
    int notes[maxChordNotes];
    int numNotes = 0;
    // The stored chord is shifted so its first note lands on the key. Stored notes 60, 64 and 67
    // played from key 62 give 62, 66 and 69; any note outside 0..127 is dropped.
    const int chordCount = std::min (chordMemory.count.load(), maxChordNotes);
    if (chordCount > 0 && readSwitch (padChord))
    {
        const int root = chordMemory.notes[0].load();
        for (int i = 0; i < chordCount; ++i)
        {
            const int n = chordMemory.notes[(size_t) i].load() + key - root;
            if (n >= 0 && n <= 127)
                notes[numNotes++] = n;
        }
    }
    else
    {
        notes[numNotes++] = key;
    }

    const int mode = readChoice (voiceMode);
    // POLY allocates each chord note separately and leaves the note stack alone.
    if (mode == modePoly)
    {
        for (int i = 0; i < numNotes; ++i)
            allocatePolyNote (notes[i], key, velocity);
        return;
    }

    if (numNotes == 0)
        return; // every chord note fell outside the keyboard

    // The key moves to the top of the stack, replacing any earlier entry. MONO and LEGATO play
    // only notes[0], which is the key itself, and LEGATO applies only while another key is also
    // held.
    noteStack.erase (std::remove (noteStack.begin(), noteStack.end(), key), noteStack.end());
    noteStack.push_back (key);
    monoNoteOn (notes[0], key, velocity, mode == modeLegato && noteStack.size() >= 2);
}

void SynthEngine::allocatePolyNote (int note, int key, float velocity)
{
    using namespace ParamIndex;

    // A unison of 0 or 1 means one copy; larger values are capped at 8.
    const int raw = readChoice (unison);
    const int copies = std::min (raw >= 2 ? raw : 1, maxUnison);
    const int limit = voiceCounts[juce::jlimit (0, 2, readChoice (voiceCount))];

    int used[maxUnison];
    int numUsed = 0;
    // Voices already chosen for this note's copies are skipped, so two copies never share a voice.
    auto isUsed = [&] (int index)
    {
        for (int u = 0; u < numUsed; ++u)
            if (used[u] == index)
                return true;
        return false;
    };

    for (int c = 0; c < copies; ++c)
    {
        int chosen = -1;

        // A free voice.
        for (int i = 0; i < limit && chosen < 0; ++i)
        {
            // First choice: the lowest-numbered voice that is silent and not waiting.
            const auto& v = voices[(size_t) i];
            if (! isUsed (i) && ! v.isSounding() && ! v.pendingStart)
                chosen = i;
        }

        // The longest released voice.
        if (chosen < 0)
        {
            // Second choice: among voices that are not gated, sustained, held or waiting, the one
            // with the oldest releaseStamp.
            for (int i = 0; i < limit; ++i)
            {
                const auto& v = voices[(size_t) i];
                if (isUsed (i) || v.gate || v.sustained || v.held || v.pendingStart)
                    continue;
                if (chosen < 0 || v.releaseStamp < voices[(size_t) chosen].releaseStamp)
                    chosen = i;
            }
        }

        // Steal the quietest voice that is neither waiting nor the newest.
        if (chosen < 0)
        {
            // Stamps come from an incrementing counter, so the most recently started voice holds
            // the largest stamp and is never stolen.
            uint64_t newest = 0;
            for (int i = 0; i < limit; ++i)
                newest = std::max (newest, voices[(size_t) i].startStamp);

            float quietest = 1.0e9f;
            for (int i = 0; i < limit; ++i)
            {
                const auto& v = voices[(size_t) i];
                if (isUsed (i) || v.pendingStart || v.startStamp == newest)
                    continue;
                const float level = v.loudness();
                // The strict comparison keeps the lowest-numbered voice among equally quiet ones.
                if (level < quietest)
                {
                    quietest = level;
                    chosen = i;
                }
            }
        }

        if (chosen < 0)
            break; // the remaining copies are dropped

        used[numUsed++] = chosen;
        auto& v = voices[(size_t) chosen];
        // Copies spread evenly over -1..1 and detune scales with position: 3 copies sit at -1, 0
        // and 1, so the centre copy is not detuned.
        const float position = raw >= 2 ? 2.0f * (float) c / (float) (copies - 1) - 1.0f : 0.0f;
        const float detune = effective.unisonDetune * position;

        // A voice still louder than 0.001 is not cut off. The new note waits in the pending fields
        // while the voice fades over about 3 ms of internal samples (288 at 96 kHz), then
        // finishSteal starts it. A fade already running keeps its countdown.
        if (v.isSounding() && v.loudness() > 0.001f)
        {
            v.pendingStart = true;
            v.pendingNote = note;
            v.pendingKey = key;
            v.pendingVelocity = velocity;
            v.pendingDetune = detune;
            v.pendingSpread = position;
            v.gate = false;
            v.startStamp = ++voiceCounter;
            if (v.stealCountdown <= 0)
                v.stealCountdown = std::max (1, (int) (0.003 * internalRate));
        }
        else
        {
            startVoice (v, note, key, velocity, detune, position, false);
        }
    }

    // lastNote becomes the glide start for the next voice that starts from silence.
    lastNote = (float) note;
}

bool SynthEngine::finishSteal (Voice& v)
{
    using namespace ParamIndex;

    // The fading note's four envelopes are silenced whether or not a note is still waiting.
    v.ampEnvA.clear();
    v.filterEnvA.clear();
    v.ampEnvB.clear();
    v.filterEnvB.clear();

    if (! v.pendingStart)
        return false;

    v.pendingStart = false;
    startVoice (v, v.pendingNote, v.pendingKey, v.pendingVelocity, v.pendingDetune, v.pendingSpread, false);

    // Masking keeps the index inside the 128-entry table. A note whose key is no longer down, with
    // HOLD off and the pedal up, goes straight to release.
    if (heldKeys[(size_t) (v.key & 0x7F)] == 0 && ! readSwitch (padHold) && ! sustainOn)
        releaseVoice (v);

    return true;
}

void SynthEngine::monoNoteOn (int note, int key, float velocity, bool legato)
{
    using namespace ParamIndex;

    const int raw = readChoice (unison);
    const int copies = std::min (raw >= 2 ? raw : 1, maxUnison);

    // Unison copies use voices 0 to copies-1; any gated voice above them, for example one left
    // over from POLY or from a larger unison count, is released.
    for (int i = copies; i < numVoices; ++i)
    {
        auto& v = voices[(size_t) i];
        if ((v.isSounding() || v.pendingStart) && v.gate)
            releaseVoice (v);
    }

    // A copy plays legato only when legato is asked for and one of its amp envelopes is active and
    // not releasing; otherwise the copy restarts.
    auto legatoFor = [legato] (const Voice& v)
    {
        return legato && ((v.ampEnvA.isActive() && ! isReleasing (v.ampEnvA))
                          || (v.ampEnvB.isActive() && ! isReleasing (v.ampEnvB)));
    };

    if (raw < 2)
    {
        // Without unison, voice 0 alone plays, with no detune and a centred spread.
        auto& v = voices[0];
        startVoice (v, note, key, velocity, 0.0f, 0.0f, legatoFor (v));
    }
    else
    {
        for (int c = 0; c < copies; ++c)
        {
            auto& v = voices[(size_t) c];
            // 4 copies sit at -1, -1/3, 1/3 and 1.
            const float position = 2.0f * (float) c / (float) (copies - 1) - 1.0f;
            startVoice (v, note, key, velocity, effective.unisonDetune * position, position, legatoFor (v));
        }
    }

    lastNote = (float) note;
}

void SynthEngine::noteOff (int key)
{
    using namespace ParamIndex;

    // heldKeyCount drops only if the key was down, and never goes below 0.
    if (heldKeys[(size_t) key] == 1)
        heldKeyCount = std::max (0, heldKeyCount - 1);
    heldKeys[(size_t) key] = 0;
    keyDownFlags[(size_t) key].store (false);

    // The stack holds only keys that are down, in every mode: a key that went
    // up while POLY played must not come back when MONO plays again.
    const bool wasLast = ! noteStack.empty() && noteStack.back() == key;
    noteStack.erase (std::remove (noteStack.begin(), noteStack.end(), key), noteStack.end());

    const int mode = readChoice (voiceMode);
    if (mode == modePoly || ! wasLast)
    {
        // In MONO and LEGATO a key that is not the last one has no voice of
        // its own, unless it was started before the mode or the unison count
        // changed: those voices end with their key.
        releaseKey (key);
        return;
    }

    // When the released key was on top of the stack, the previous held key sounds again. It takes
    // the velocity of the first voice still showing the released key, or 0.8 if there is none.
    if (! noteStack.empty())
    {
        const int previous = noteStack.back();
        float velocity = 0.8f;
        for (const auto& v : voices)
        {
            if (v.key == key)
            {
                velocity = v.velocity;
                break;
            }
        }
        monoNoteOn (previous, previous, velocity, mode == modeLegato);
    }
    else
    {
        // When the last key goes up, the mono voices are released the same way a POLY key is.
        releaseKey (key);
    }
}

void SynthEngine::releaseKey (int key)
{
    using namespace ParamIndex;

    const bool hold = readSwitch (padHold);

    for (auto& v : voices)
    {
        // Any steal still waiting to start this key is cancelled, so that note never sounds.
        if (v.pendingStart && v.pendingKey == key)
            v.pendingStart = false;

        if (v.key == key && v.gate)
        {
            v.gate = false;
            // The pedal takes precedence over HOLD; a voice is released only when neither is on.
            if (sustainOn)
                v.sustained = true;
            else if (hold)
                v.held = true;
            else
                releaseVoice (v);
        }
    }
}

void SynthEngine::sustainPedal (int value)
{
    // Lifting the pedal releases only the voices it was sustaining whose key is up; voices kept by
    // HOLD stay.
    if (value < 64 && sustainOn)
        for (auto& v : voices)
            if (v.sustained && ! v.gate)
                releaseVoice (v);

    sustainOn = value >= 64;
}

void SynthEngine::releaseHeldAfterHoldOff()
{
    // Runs when HOLD turns off; it releases voices kept by the pedal as well as those kept by
    // HOLD.
    for (auto& v : voices)
        if ((v.sustained || v.held) && ! v.gate)
            releaseVoice (v);
}

void SynthEngine::allNotesOff (bool hard)
{
    for (auto& v : voices)
    {
        v.gate = false;
        v.pendingStart = false;

        // A hard stop clears the envelopes at once and cancels any steal fade; a soft stop
        // releases the voices that are sounding. sustainOn is left as it is.
        if (hard)
        {
            v.ampEnvA.clear();
            v.filterEnvA.clear();
            v.ampEnvB.clear();
            v.filterEnvB.clear();
            v.stealCountdown = 0;
        }
        else if (v.isSounding())
        {
            releaseVoice (v);
        }
    }

    heldKeys.fill (0);
    for (auto& flag : keyDownFlags)
        flag.store (false);
    noteStack.clear();
    heldKeyCount = 0;
}

void SynthEngine::startVoice (Voice& v, int note, int key, float velocity, float detune, float spread, bool legato)
{
    using namespace ParamIndex;

    // A voice quieter than 1e-4 counts as silent. Only a silent voice resets its oscillators,
    // filters, grains, drift, pan and LFO phase, so a voice that is already sounding restarts
    // without a jump.
    const bool wasSilent = ! v.isSounding() || v.loudness() < 1.0e-4f;

    v.key = key;
    v.gate = true;
    v.sustained = false;
    v.held = false;
    v.detuneCents = detune;
    v.spreadPosition = spread;
    v.targetPitch = (float) note;
    v.startStamp = ++voiceCounter;

    // A direct start supersedes any steal fade still counting on this voice,
    // so a fade left over from a cancelled steal cannot cut the new note.
    v.stealCountdown = 0;
    v.pendingStart = false;

    const float glide = read (ParamIndex::glide);

    // Legato changes only the note and its target, plus the pitch when there is no glide;
    // velocity, envelopes and phases carry on unchanged.
    if (legato)
    {
        if (glide <= 0.0f)
            v.pitch = (float) note;
        v.note = note;
        return;
    }

    // Glide mode 0 always glides; any other mode glides only while two or more keys are held. A
    // silent voice starts its glide from lastNote, while a sounding voice glides from its current
    // pitch.
    if (glide > 0.0f && (readChoice (glideMode) == 0 || heldKeyCount >= 2))
    {
        if (wasSilent)
            v.pitch = lastNote >= 0.0f ? lastNote : (float) note;
    }
    else
    {
        v.pitch = (float) note;
    }

    v.note = note;
    v.velocity = velocity;
    // Drawn from the voice's own seeded sequence, giving a value in -1..1.
    v.noteRandom = 2.0f * v.random.nextFloat() - 1.0f;

    const bool retrigger = readSwitch (lfo1Retrig);

    if (wasSilent)
    {
        startOscillatorsFresh (v.osc, v.random);
        v.subPhase = 0.0f;
        v.layerFilterA.resetState();
        v.layerFilterB.resetState();
        v.texture.startFresh();

        v.staticDrift = 2.0f * v.random.nextFloat() - 1.0f;
        for (int k = 0; k < 4; ++k)
        {
            v.driftValues[k] = 2.0f * v.random.nextFloat() - 1.0f;
            v.driftTargets[k] = v.driftValues[k];
        }
        for (auto& phase : v.driftPhases)
            phase = v.random.nextFloat();

        v.panLeft = v.panRight = 0.0f;
        v.firstControlUpdate = true;
        v.panOffset = panSpread[panCounter];
        panCounter = (panCounter + 1) % 13;

        // With retrigger on, LFO 1 starts at phase 0, otherwise at a random phase. A sounding
        // voice keeps its phase unless retriggered.
        v.lfo1Phase = retrigger ? 0.0f : v.random.nextFloat();
    }
    else if (retrigger)
    {
        v.lfo1Phase = 0.0f;
    }

    // Every start draws new sample-and-hold and drift endpoints for LFO 1 and restarts its fade-in
    // from zero.
    v.lfo1Hold = v.lfo1DriftFrom = 2.0f * v.random.nextFloat() - 1.0f;
    v.lfo1DriftTo = 2.0f * v.random.nextFloat() - 1.0f;
    v.lfo1FadeTime = 0.0f;

    // The control update runs before the envelopes trigger, so the first samples already use the
    // new note's values. The samples-per-beat value 0.5 x internalRate equals 120 bpm at the
    // internal rate, and 16 is one control block.
    updateVoiceControl (v, 0.5 * internalRate, 16);

    v.ampEnvA.trigger();
    v.filterEnvA.trigger();
    // With layer B linked, its own envelopes are cleared and stay silent; when unlinked, both
    // layers' envelopes trigger.
    if (effective.layerBLinked)
    {
        v.ampEnvB.clear();
        v.filterEnvB.clear();
    }
    else
    {
        v.ampEnvB.trigger();
        v.filterEnvB.trigger();
    }
}
