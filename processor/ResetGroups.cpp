/*
 * Builds the fixed table of RESET groups. appendParamRange turns an inclusive index range plus
 * loose extra indices into one list, and resetGroups assembles the rows from it once, then hands
 * out that same table by reference. Parameter rows carry their indices with the material flag
 * false; material rows carry no indices with the flag true.
 */
#include "processor/ResetGroups.h"

// The range comes first in ascending order and the extras follow as given, so nested calls chain
// ranges: appendParamRange (28, 34, appendParamRange (130, 136, {})) gives 28..34 then 130..136,
// fourteen indices.
std::vector<int> appendParamRange (int first, int last, std::vector<int> extras)
{
    std::vector<int> result;

    // Reserves only for a non-empty range; when last < first the loop adds nothing and the result
    // is just the extras.
    if (last >= first)
        result.reserve ((size_t) (last - first + 1) + extras.size());

    for (int i = first; i <= last; ++i)
        result.push_back (i);

    result.insert (result.end(), extras.begin(), extras.end());
    return result;
}

const std::vector<ResetGroup>& resetGroups()
{
    // A function-local static, so the table is built on the first call (with initialisation the
    // language makes thread-safe) and later calls return the same vector. The FX row, for example,
    // holds 101..108, then 164..175, then 147 and 148: 22 indices.
    static const std::vector<ResetGroup> groups {
        { "OSC", "OSC: A and B, shapes, SUPER, tuning, levels, sync, FM",
          appendParamRange (0, 21, { 176, 177, 178, 179 }), false },
        { "SUB", "SUB / NOISE / DRIFT", appendParamRange (22, 27, {}), false },
        { "FILTER", "FILTER (both layers): type, cutoff, resonance, drive, key, envelope, velocity",
          appendParamRange (28, 34, appendParamRange (130, 136, {})), false },
        { "ENV", "ENVELOPES: amp and filter (both layers)",
          appendParamRange (35, 44, appendParamRange (137, 146, {})), false },
        { "VOICE", "VOICE: level, velocity, POLY / MONO, voices, unison, glide, bend, layer B LINK, where SUB and NOISE play",
          appendParamRange (45, 55, { 129, 153, 154 }), false },
        { "LFO", "LFO 1 / 2: wave, rate, sync, division, retrigger, fade", appendParamRange (56, 65, {}), false },
        { "MOD", "MOD MATRIX: every slot empty", appendParamRange (66, 89, {}), false },
        { "PAD", "PAD: BLOOM, EVOLVE, WIDTH, TONE, GRIT, AIR; HOLD and FREEZE let go, CHORD off (the chord it learned stays)",
          appendParamRange (90, 98, {}), false },
        { "TEXTURE", "TEXTURE: level, layer, position, size, density, spray, scan, pitch (the sample stays)",
          appendParamRange (155, 163, {}), false },
        { "FX", "FX 1 / 2 and SEND 1 / 2: the effects, their knobs, where they sit",
          appendParamRange (101, 108, appendParamRange (164, 175, { 147, 148 })), false },
        { "ECHO", "ECHO: TAPE, mix, time, feedback, tone, wow, ping pong, the layer sends",
          appendParamRange (109, 114, { 149, 150, 192 }), false },
        { "SPACE", "SPACE: HALL, mix, size, decay, damp, pre-delay, the layer sends",
          appendParamRange (115, 119, { 151, 152, 193 }), false },
        { "OUTPUT", "OUTPUT: CUT, EQ, GLUE, TAPE, TILT, VOLUME",
          appendParamRange (99, 100, appendParamRange (120, 128, {})), false },
        { "ORBIT", "ORBIT: RUN off, rate, beams, gate, swing, gravity, keys / scale (the planets stay)",
          appendParamRange (180, 191, {}), false },
        { "PLANETS", "PLANETS: ORBIT's planets are CLEARED. UNDO brings them back", {}, true },
        { "CHORD", "CHORD: the chord PAD learned is forgotten. UNDO brings it back", {}, true },
        { "SAMPLE", "SAMPLE: the TEXTURE sample is unloaded. UNDO loads it again", {}, true },
    };

    return groups;
}
