/*
 * Turns a parameter index into its tooltip text. parameterHelpText rejects indices outside 0..193
 * and builds the texts of the modulation slots, both filters and the four envelopes from shared
 * pieces. Every other index goes through sharedTextIndex, which folds the second of a pair onto
 * the first, and fixedText then looks it up in one switch. With these ranges, each index from 0 to
 * 193 reaches either a builder or a case of the switch.
 */
#include "ui/controls/HelpTexts.h"

namespace veyra::kesta::ui
{
namespace
{
// The second of a pair of layer or slot parameters reads the text of the
// first: oscillator B as A, LFO 2 as LFO 1, FX 2 as FX 1, SEND 2 as SEND 1
// and the FX 2 target as the FX 1 target.
int sharedTextIndex (int index)
{
    // Oscillator B's ten controls read oscillator A's: index 12 becomes 2, the PW text.
    if (index >= 10 && index <= 19) return index - 10;
    // LFO 2's first four controls read LFO 1's WAVE, RATE, SYNC and DIV texts at 56 to 59.
    if (index >= 62 && index <= 65) return index - 6;
    // The FX 2 slot's effect, A, B and MIX read the FX 1 texts at 101 to 104.
    if (index >= 105 && index <= 108) return index - 4;
    // SEND 2's six controls read SEND 1's texts at 164 to 169.
    if (index >= 170 && index <= 175) return index - 6;
    // The FX 2 target reads the FX 1 target text.
    if (index == 148) return 147;
    return index;
}

const char* fixedText (int index)
{
    // Only indices that no builder in parameterHelpText covers and that sharedTextIndex leaves in
    // place have a case; the empty default is never reached from parameterHelpText.
    switch (index)
    {
        // Cases 0 to 9 are oscillator A's controls; oscillator B's arrive here too, through
        // sharedTextIndex.
        case 0:   return "ON / OFF: the oscillator sounds or not; every setting stays.";
        case 1:   return "SHAPE: one knob through the classic waves, sine > triangle > saw > square.";
        case 2:   return "PW: the width of the square wave; away from the middle it gets thin and nasal.";
        case 3:   return "SUPER: seven detuned saws instead of one: the big trance and pad sound.";
        case 4:   return "DETUNE: how far apart the SUPER saws are tuned: a little = lush, a lot = wild.";
        case 5:   return "MIX: the outer SUPER saws against the middle one: more = wider and brighter.";
        case 6:   return "OCTAVE: the oscillator up or down in whole octaves.";
        case 7:   return "SEMI: up or down in semitones (7 = a fifth, 12 = an octave).";
        case 8:   return "FINE: up or down in cents. A few cents between A and B = a fat, moving sound.";
        case 9:   return "LEVEL: how loud this oscillator is in the layer.";
        case 20:  return "SYNC: B restarts with every cycle of A. Move B's pitch for the screaming sync lead.";
        case 21:  return "FM A>B: A wobbles B's pitch at audio speed: bells, glass, metal.";
        case 22:  return "SUB: a wave one or two octaves under oscillator A: weight under the sound.";
        case 23:  return "SUB OCTAVE: one (-1) or two (-2) octaves under oscillator A.";
        case 24:  return "SUB SHAPE: SINE (round and clean) or SQUARE (hollow, with more body).";
        case 25:  return "NOISE: hiss mixed in: breath for pads, a chiff at the start of plucks.";
        case 26:  return "NOISE COLOR: a dark rumble (left) to a bright hiss (right).";
        case 27:  return "DRIFT: every voice wanders a little in pitch on its own, as an analog poly does. Chords come alive.";
        // Cases 45 to 55 cover the voice settings, between the envelope range ending at 44 and the
        // LFO texts from 56.
        case 45:  return "LEVEL: how loud the voices are, before the effects.";
        case 46:  return "VELOCITY: harder playing = louder notes (0: every note the same).";
        case 47:  return "POLY: chords. MONO: one note at a time. LEGATO: one note, and the envelopes don't restart while you hold.";
        case 48:  return "VOICES: how many notes can sound at once; fewer = lighter on the computer.";
        case 49:  return "UNISON: how many copies each note plays, detuned and spread: thicker and wider.";
        case 50:  return "UNISON DETUNE: how far apart the unison copies are tuned, in cents.";
        case 51:  return "UNISON SPREAD: how far the unison copies spread from left to right.";
        case 52:  return "SPREAD: every new note lands somewhere else left to right, so chords get wide without a chorus.";
        case 53:  return "GLIDE: how long a note takes to slide to the next one's pitch (0 = no slide).";
        case 54:  return "GLIDE MODE: ALWAYS slides, LEGATO only slides when you play a note before letting go of the last.";
        case 55:  return "BEND: how far the pitch wheel bends, in semitones up and down.";
        case 56:  return "WAVE: the LFO's shape. S&H = random steps, DRIFT = a slow random wander.";
        case 57:  return "RATE: how fast the LFO moves, in cycles per second.";
        case 58:  return "SYNC: the LFO follows the DAW's tempo (DIV sets how long one cycle is).";
        // Cases 90 to 100 are the macro and performance controls; TONE and EVOLVE here are the XY
        // pad's two values.
        case 59:  return "DIV: how long one LFO cycle is while SYNC is on (1/4 = one beat).";
        case 60:  return "RETRIG: the LFO starts its cycle again with every new note (off: it runs on freely).";
        case 61:  return "FADE IN: the LFO comes in slowly after each note, for a vibrato that starts late.";
        case 90:  return "BLOOM: how the sound opens. Slower swells, longer tails, more SPACE.";
        case 91:  return "EVOLVE: slow motion that never repeats: every voice's shape, cutoff and place drift on their own.";
        case 92:  return "WIDTH: wider. Voices and unison spread out and the SUPER sides come up.";
        case 93:  return "TONE: dark (left) to bright (right); the middle is the patch as it is.";
        case 94:  return "GRIT: dirt. More filter drive, CUT and tape.";
        case 95:  return "AIR: more ECHO and a bigger, longer SPACE.";
        case 96:  return "HOLD: notes keep sounding after you let go, until the next chord. Press again: let go.";
        case 97:  return "FREEZE: the SPACE tail holds forever; what you play keeps going into it. Press again: let go.";
        // Cases 101 to 104 serve both FX slots, which is why their A and B texts do not name an
        // effect.
        case 98:  return "CHORD: one key plays the stored chord (hold a chord, press LEARN), moved to the key you press.";
        case 99:  return "CUT: helps the synth sit in a mix: less mud around 300 Hz, more presence and bite up top.";
        case 100: return "MONO BASS: everything under 120 Hz in mono, so wide sounds stay solid on a club system.";
        case 101: return "The effect in this slot (DRIVE, LOFI, CHORUS, PHASER ...). Its A and B knobs are named after it.";
        case 102: return "A: the effect's first control (its name changes with the effect).";
        case 103: return "B: the effect's second control (its name changes with the effect).";
        case 104: return "MIX: how much of the effect you hear against the dry sound.";
        case 109: return "ECHO: how loud the repeats are (0 = no echo).";
        case 110: return "ECHO TIME, in time with the music.";
        case 111: return "FEEDBACK: how many repeats; high = they go on and on.";
        case 112: return "TONE: the repeats darker (left) or brighter (right).";
        case 113: return "WOW: the repeats wobble in pitch like an old tape machine.";
        case 114: return "PING PONG: the repeats bounce between left and right.";
        case 115: return "SPACE: how much reverb you hear (0 = none).";
        case 116: return "SIZE: how big the room is, from a small booth to a huge hall.";
        case 117: return "DECAY: how long the reverb tail lasts.";
        case 118: return "DAMP: how fast the tail gets darker; high = a soft, warm room.";
        case 119: return "PRE: a short gap before the reverb starts, so the note itself stays clear.";
        case 120: return "LOW: the bottom, up or down. Double-click: flat.";
        case 121: return "LOW MID: the body and warmth, up or down. Double-click: flat.";
        case 122: return "HIGH MID: the presence and bite, up or down. Double-click: flat.";
        case 123: return "HIGH: the air and sparkle on top, up or down. Double-click: flat.";
        case 124: return "LOW CUT: takes away the rumble under this frequency.";
        case 125: return "GLUE: a gentle compressor on everything that pulls the sound together.";
        case 126: return "TAPE: warm tape saturation on the whole sound.";
        case 127: return "TILT: everything darker (left) or brighter (right); the middle is flat.";
        case 128: return "VOLUME: the output level of the synth.";
        case 129: return "LINK: layer B uses layer A's filter and envelopes. Off: B gets its own (starting from A's).";
        case 147: return "Where the effect sits: on everything (MASTER) or on layer A or B only.";
        case 149: return "How much of layer A goes to the ECHO.";
        case 150: return "How much of layer B goes to the ECHO.";
        case 151: return "How much of layer A goes to the SPACE.";
        case 152: return "How much of layer B goes to the SPACE.";
        case 153: return "Which layer the SUB plays in (and so which filter and envelopes it goes through).";
        case 154: return "Which layer the NOISE plays in (and so which filter and envelopes it goes through).";
        case 155: return "TEXTURE: how loud the sample's grain cloud is (drop a sample on the TEXTURE display).";
        case 156: return "Which layer the TEXTURE plays in (and so which filter and envelopes it goes through).";
        case 157: return "POSITION: where in the sample the grains are read, from its start (left) to its end (right).";
        case 158: return "SIZE: how long each grain is: short = buzzy and glassy, long = smooth and smeared.";
        case 159: return "DENSITY: how many grains play at once, from a sparse crackle to a thick cloud.";
        case 160: return "SPRAY: how far the grains scatter around the POSITION.";
        case 161: return "SCAN: the POSITION moves through the sample by itself, forward (+) or backward (-).";
        case 162: return "PITCH: the texture up or down in semitones.";
        case 163: return "KEY: the texture follows the notes you play (off: one pitch for every key).";
        case 164: return "SEND: any VEYRA effect fed from the layers and mixed back (OFF: none).";
        case 165: return "A: the send effect's first control (its name changes with the effect).";
        case 166: return "B: the send effect's second control (its name changes with the effect).";
        case 167: return "RETURN: how loud the send effect comes back into the mix.";
        case 168: return "How much of layer A goes to this send.";
        case 169: return "How much of layer B goes to this send.";
        case 176: return "FM B>A: B wobbles A's pitch at audio speed: growls, gongs and clangs.";
        case 177: return "FEEDBACK A: oscillator A moves its own pitch, from a warm edge to a harsh noise.";
        case 178: return "FEEDBACK B: oscillator B moves its own pitch, from a warm edge to a harsh noise.";
        case 179: return "RATIO: B locked to a multiple of A's pitch (x2 = an octave up), the FM way. FREE: B's own tuning.";
        case 180: return "RUN: ORBIT plays (with the DAW's transport, or on its own clock when the DAW is stopped).";
        case 181: return "RATE: how fast the planets circle, from a quarter of the tempo to four times it.";
        case 182: return "BEAMS: how many beams a lap has. A planet plays each time it crosses one.";
        case 183: return "GATE: how long each planet's note lasts: short = staccato, long = legato.";
        case 184: return "SWING: every second beam plays a little late, for a shuffle.";
        case 185: return "GRAVITY: the planets get human: notes come a little late and softer, at random.";
        case 186: return "VELOCITY: how hard the planets play their notes.";
        case 187: return "KEYS: the planets play the notes you hold (like an arpeggiator). SCALE: steps of ROOT + SCALE.";
        case 188: return "LATCH: the planets keep playing the last keys after you let go (off: they stop).";
        case 189: return "ROOT: the key note of the SCALE the planets play in.";
        case 190: return "SCALE: which notes the planets pick from in SCALE mode (MAJOR, MINOR, BLUES ...).";
        case 191: return "OCTAVE: every planet note up or down in octaves.";
        // Adjacent string literals join into one text at compile time, so these long texts stay a
        // single return value.
        case 192: return "ECHO TYPE: TAPE (warm, wobbling), DIGITAL (clean, exact), BUCKET (dark and gritty, an old analog chip), "
                         "REVERSE (each repeat plays backwards).";
        case 193: return "SPACE TYPE: HALL, ROOM (small, close), PLATE (dense, bright), SPRING (the drip of an amp tank), "
                         "SHIMMER (an octave rises in the tail), CLOUD (long, smeared, moving).";
        default:  return "";
    }
}
} // namespace

juce::String filterHelpText (int item, const juce::String& suffix)
{
    struct Item
    {
        const char* name;
        const char* explanation;
    };
    // One row per filter control in parameter order, so item 0 is the filter kind and item 6 is
    // VEL; the same table serves both filters.
    static constexpr Item items[] = {
        { "FILTER", ": its kind. LP = darker, HP = thinner, BP = a band, COMB = a metallic ring. LP 24 is the ladder: every note drives its own." },
        { "CUTOFF", ": where the filter cuts." },
        { "RESO", ": the peak at the cutoff; high = it sings." },
        { "DRIVE", ": warmth and grit inside the filter, every note on its own." },
        { "KEY", ": the cutoff follows the keyboard, so high notes stay as bright as low ones." },
        { "ENV", ": how far the FILTER envelope moves the cutoff, up (+) or down (-)." },
        { "VEL", ": harder playing opens the filter more." },
    };

    // Out-of-range items clamp to the nearest row, so -1 reads FILTER and 9 reads VEL.
    const auto& row = items[juce::jlimit (0, 6, item)];
    // The suffix goes between name and explanation: item 1 with " B" gives "CUTOFF B: where the
    // filter cuts."
    return juce::String (row.name) + suffix + row.explanation;
}

juce::String envelopeHelpText (int stage, bool amp, const juce::String& suffix)
{
    // Names the envelope once for all stages, for example "FILTER B envelope".
    const juce::String envelope = juce::String (amp ? "AMP" : "FILTER") + suffix + " envelope";

    // Stages clamp to 0..4, so any stage past RELEASE reads the CURVE text.
    switch (juce::jlimit (0, 4, stage))
    {
        // Only the amp attack gets the swell hint; the filter attack ends with a plain full stop.
        case 0:  return "ATTACK: how fast the " + envelope + " rises" + (amp ? " (slow = the note swells in)." : ".");
        case 1:  return "DECAY: how fast the " + envelope + " falls to the sustain.";
        case 2:  return "SUSTAIN: where the " + envelope + " stays while you hold the key.";
        case 3:  return "RELEASE: how long the " + envelope + " takes to fall after you let go (pads: long).";
        // The CURVE text names no envelope, so all four envelopes share it word for word.
        default: return "CURVE: SMOOTH (soft, for pads) or PUNCH (a fast front edge with a snap, for plucks, basses and leads).";
    }
}

juce::String parameterHelpText (int index)
{
    // Indices outside the table get an empty string, which leaves the control without a tooltip
    // text.
    if (index < 0 || index > 193)
        return {};

    // 24 indices make eight slots of three fields each, in the order source, destination, amount.
    if (index >= 66 && index <= 89)
    {
        static constexpr const char* fields[] = {
            " SOURCE: what moves it (an LFO, the FILTER envelope, velocity, the key, a new random value per note, "
            "the mod wheel, pressure, bend).",
            " DESTINATION: what it moves (pitch, shape, cutoff, level, pan ...).",
            " AMOUNT: how far, up (+) or down (-). Double-click: 0.",
        };
        // Index 70 is offset 4, which gives slot 4 / 3 + 1 = 2 and field 4 % 3 = 1: "MOD 2
        // DESTINATION: ...".
        return "MOD " + juce::String ((index - 66) / 3 + 1) + fields[(index - 66) % 3];
    }

    // Layer A's filter controls take the table as it is, and layer B's take it with " B" after
    // each name.
    if (index >= 28 && index <= 34)
        return filterHelpText (index - 28, {});
    if (index >= 130 && index <= 136)
        return filterHelpText (index - 130, " B");

    // Amp and filter envelopes of layer A, then the same of layer B, five stages each in the order
    // of envelopeHelpText.
    if (index >= 35 && index <= 39)
        return envelopeHelpText (index - 35, true, {});
    if (index >= 40 && index <= 44)
        return envelopeHelpText (index - 40, false, {});
    if (index >= 137 && index <= 141)
        return envelopeHelpText (index - 137, true, " B");
    if (index >= 142 && index <= 146)
        return envelopeHelpText (index - 142, false, " B");

    // Every range above is checked before the fold, and none of them overlaps an index that
    // sharedTextIndex moves.
    return fixedText (sharedTextIndex (index));
}
} // namespace veyra::kesta::ui
