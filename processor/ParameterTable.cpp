/*
 * Builds the table of every synth parameter once, on the first call of parameterTable, and formats
 * and parses the value texts shown for them. Each row holds an ID, display name, kind, range,
 * default, unit and choice texts. buildTable fills a vector pre-sized to numParameters by index,
 * so a row's position is the index that ParameterSnapshot, parameterDefaults and midiTargetName
 * use for it. formatParameterValue chooses its text from the row's unit and range.
 * parseParameterText reads such texts back, accepts unit suffixes and returns a value inside the
 * row's range.
 */
#include "ParameterTable.h"

#include <charconv>
#include <cmath>
#include <cstring>

// The LFO and echo division rows store a position in this list, so inserting a name in the middle
// shifts what every later index means.
const juce::StringArray lfoDivisionNames { "1/32", "1/16T", "1/16", "1/16D", "1/8T", "1/8", "1/8D",
                                           "1/4T", "1/4", "1/4D", "1/2", "1 BAR", "2 BARS", "4 BARS" };

// A choice row's value is the position in its list, 0 being OFF here and in modDestinationNames.
// Any stored value keeps pointing at whatever name sits at that position.
const juce::StringArray modSourceNames { "OFF", "LFO 1", "LFO 2", "ENV 2", "VELOCITY",
                                         "KEY", "RANDOM", "MOD WHEEL", "PRESSURE", "BEND" };

const juce::StringArray modDestinationNames { "OFF", "PITCH", "A PITCH", "B PITCH", "A SHAPE", "B SHAPE",
                                              "PW", "FM", "B LEVEL", "DETUNE", "NOISE", "CUTOFF", "RESO",
                                              "DRIVE", "AMP", "PAN", "LFO 1 RATE", "A CUTOFF", "B CUTOFF",
                                              "TEX POSITION", "FM B>A", "FEEDBACK" };

const juce::StringArray lfoWaveNames { "SINE", "TRI", "SAW", "SQUARE", "S&H", "DRIFT" };

// FX type names in index order. buildTable copies them into one list shared by FX 1, FX 2 and both
// send type rows, so the same index names the same effect in every slot.
const char* const FxTypeNames[16] = { "OFF", "DRIVE", "FOLD", "LOFI", "CHORUS", "PHASER", "FLANGER", "RING",
                                      "STUTTER", "RESONATOR", "TAPE STOP", "FREQ SHIFT", "ECHO", "SPACE",
                                      "FILTER", "DJ FILTER" };

namespace
{
std::vector<ParameterSpec> buildTable()
{
    static std::vector<juce::String> modSlotIds;
    // Cleared first, so a second call of buildTable does not append the mod IDs behind the first
    // set.
    modSlotIds.clear();

    // Rows not set below keep ParameterSpec's initial values, and every index used must stay below
    // numParameters.
    std::vector<ParameterSpec> rows ((size_t) numParameters);

    // Copies its arguments as given, so each caller must keep defaultValue within minValue and
    // maxValue.
    auto row = [&rows] (int index, const char* id, const char* name, ParameterKind kind,
                        float minValue, float maxValue, float defaultValue, const char* unit, float skewCentre)
    {
        auto& r = rows[(size_t) index];
        r.id = id;
        r.name = name;
        r.unit = unit;
        r.kind = kind;
        r.minValue = minValue;
        r.maxValue = maxValue;
        r.defaultValue = defaultValue;
        r.skewCentre = skewCentre;
    };

    // A choice row stores an index, ranging from 0 to choices.size() - 1 with defaultIndex as its
    // default; unit and skewCentre keep their initial values. For example, voice_count with { "8",
    // "16", "32" } and default 1 spans 0 to 2 and starts at "16".
    auto choiceRow = [&rows] (int index, const char* id, const char* name, int defaultIndex,
                              const juce::StringArray& choices)
    {
        auto& r = rows[(size_t) index];
        r.id = id;
        r.name = name;
        r.kind = ParameterKind::Choice;
        r.choices = choices;
        r.minValue = 0.0f;
        r.maxValue = (float) (choices.size() - 1);
        r.defaultValue = (float) defaultIndex;
    };

    juce::StringArray fx;
    for (auto* n : FxTypeNames)
        fx.add (n);

    // wave and div refer to the global lists; ratio, notes and scales are local lists copied into
    // their rows by choiceRow.
    const juce::StringArray& wave = lfoWaveNames;
    const juce::StringArray& div = lfoDivisionNames;
    const juce::StringArray ratio { "FREE", "x0.5", "x1", "x1.5", "x2", "x3", "x4", "x5", "x6", "x7", "x8" };
    const juce::StringArray notes { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The order matches orbitScales, which runOrbitGenerator indexes with the orbit_scale value
    // clamped to 0..11, so the two lists must stay aligned.
    const juce::StringArray scales { "MAJOR", "MINOR", "DORIAN", "PHRYGIAN", "LYDIAN", "MIXOLYDIAN",
                                     "HARMONIC MINOR", "MINOR PENTA", "MAJOR PENTA", "BLUES", "WHOLE TONE",
                                     "CHROMATIC" };

    // Bool rows span 0 to 1; a default of 1, as here, starts switched on.
    row (0, "osc_a_on", "A On", ParameterKind::Bool, 0.0f, 1.0f, 1.0f, "", 0.0f);
    row (1, "osc_a_shape", "A Shape", ParameterKind::Float, 0.0f, 1.0f, 0.6666667f, "", 0.0f);
    row (2, "osc_a_pw", "A PW", ParameterKind::Float, 0.05f, 0.95f, 0.5f, "", 0.0f);
    row (3, "osc_a_super", "A Super", ParameterKind::Bool, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (4, "osc_a_detune", "A Detune", ParameterKind::Float, 0.0f, 1.0f, 0.35f, "", 0.0f);
    row (5, "osc_a_super_mix", "A Super Mix", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (6, "osc_a_oct", "A Octave", ParameterKind::Int, -3.0f, 3.0f, 0.0f, "", 0.0f);
    row (7, "osc_a_semi", "A Semi", ParameterKind::Int, -12.0f, 12.0f, 0.0f, "st", 0.0f);
    row (8, "osc_a_fine", "A Fine", ParameterKind::Float, -100.0f, 100.0f, 0.0f, "ct", 0.0f);
    row (9, "osc_a_level", "A Level", ParameterKind::Float, 0.0f, 1.0f, 0.8f, "", 0.0f);
    row (10, "osc_b_on", "B On", ParameterKind::Bool, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (11, "osc_b_shape", "B Shape", ParameterKind::Float, 0.0f, 1.0f, 0.6666667f, "", 0.0f);
    row (12, "osc_b_pw", "B PW", ParameterKind::Float, 0.05f, 0.95f, 0.5f, "", 0.0f);
    row (13, "osc_b_super", "B Super", ParameterKind::Bool, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (14, "osc_b_detune", "B Detune", ParameterKind::Float, 0.0f, 1.0f, 0.35f, "", 0.0f);
    row (15, "osc_b_super_mix", "B Super Mix", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (16, "osc_b_oct", "B Octave", ParameterKind::Int, -3.0f, 3.0f, 0.0f, "", 0.0f);
    row (17, "osc_b_semi", "B Semi", ParameterKind::Int, -12.0f, 12.0f, 0.0f, "st", 0.0f);
    row (18, "osc_b_fine", "B Fine", ParameterKind::Float, -100.0f, 100.0f, 7.0f, "ct", 0.0f);
    row (19, "osc_b_level", "B Level", ParameterKind::Float, 0.0f, 1.0f, 0.7f, "", 0.0f);
    row (20, "osc_b_sync", "B Sync", ParameterKind::Bool, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (21, "osc_b_fm", "FM A>B", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (22, "sub_level", "Sub Level", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    choiceRow (23, "sub_oct", "Sub Octave", 0, juce::StringArray { "-1", "-2" });
    choiceRow (24, "sub_shape", "Sub Shape", 0, juce::StringArray { "SINE", "SQUARE" });
    row (25, "noise_level", "Noise", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (26, "noise_color", "Noise Color", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (27, "drift", "Drift", ParameterKind::Float, 0.0f, 1.0f, 0.25f, "", 0.0f);
    choiceRow (28, "filter_type", "Filter Type", 0, juce::StringArray { "LP 24", "LP 12", "BP 12", "HP 12", "HP 24" });
    // Rows like this one pass a nonzero skewCentre as the last argument; most rows pass 0.
    row (29, "filter_cutoff", "Cutoff", ParameterKind::Float, 20.0f, 20000.0f, 6000.0f, "Hz", 1000.0f);
    row (30, "filter_reso", "Resonance", ParameterKind::Float, 0.0f, 1.0f, 0.15f, "", 0.0f);
    row (31, "filter_drive", "Drive", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (32, "filter_key", "Key Track", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (33, "filter_env", "Env Amount", ParameterKind::Float, -1.0f, 1.0f, 0.25f, "", 0.0f);
    row (34, "filter_vel", "Velocity", ParameterKind::Float, 0.0f, 1.0f, 0.3f, "", 0.0f);
    // The range is 0 to 20 s with a default of 0.004 s, which formatParameterValue shows as "4
    // ms".
    row (35, "env1_attack", "Amp Attack", ParameterKind::Float, 0.0f, 20.0f, 0.004f, "s", 0.5f);
    row (36, "env1_decay", "Amp Decay", ParameterKind::Float, 0.001f, 20.0f, 0.5f, "s", 0.8f);
    row (37, "env1_sustain", "Amp Sustain", ParameterKind::Float, 0.0f, 1.0f, 0.85f, "", 0.0f);
    row (38, "env1_release", "Amp Release", ParameterKind::Float, 0.001f, 30.0f, 0.3f, "s", 1.0f);
    choiceRow (39, "env1_curve", "Amp Curve", 0, juce::StringArray { "SMOOTH", "PUNCH" });
    row (40, "env2_attack", "Filter Attack", ParameterKind::Float, 0.0f, 20.0f, 0.002f, "s", 0.5f);
    row (41, "env2_decay", "Filter Decay", ParameterKind::Float, 0.001f, 20.0f, 0.6f, "s", 0.8f);
    row (42, "env2_sustain", "Filter Sustain", ParameterKind::Float, 0.0f, 1.0f, 0.3f, "", 0.0f);
    row (43, "env2_release", "Filter Release", ParameterKind::Float, 0.001f, 30.0f, 0.4f, "s", 1.0f);
    choiceRow (44, "env2_curve", "Filter Curve", 1, juce::StringArray { "SMOOTH", "PUNCH" });
    row (45, "amp_level", "Level", ParameterKind::Float, 0.0f, 1.0f, 0.7f, "", 0.0f);
    row (46, "amp_vel", "Amp Velocity", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    choiceRow (47, "voice_mode", "Voice Mode", 0, juce::StringArray { "POLY", "MONO", "LEGATO" });
    choiceRow (48, "voice_count", "Voices", 1, juce::StringArray { "8", "16", "32" });
    row (49, "unison", "Unison", ParameterKind::Int, 1.0f, 8.0f, 1.0f, "", 0.0f);
    row (50, "unison_detune", "Unison Detune", ParameterKind::Float, 0.0f, 100.0f, 12.0f, "ct", 20.0f);
    row (51, "unison_spread", "Unison Spread", ParameterKind::Float, 0.0f, 1.0f, 0.7f, "", 0.0f);
    row (52, "voice_spread", "Voice Spread", ParameterKind::Float, 0.0f, 1.0f, 0.3f, "", 0.0f);
    row (53, "glide", "Glide", ParameterKind::Float, 0.0f, 5.0f, 0.0f, "s", 0.3f);
    choiceRow (54, "glide_mode", "Glide Mode", 0, juce::StringArray { "ALWAYS", "LEGATO" });
    row (55, "bend_range", "Bend Range", ParameterKind::Int, 0.0f, 24.0f, 2.0f, "st", 0.0f);
    choiceRow (56, "lfo1_wave", "LFO 1 Wave", 0, wave);
    row (57, "lfo1_rate", "LFO 1 Rate", ParameterKind::Float, 0.01f, 40.0f, 5.0f, "Hz", 2.0f);
    row (58, "lfo1_sync", "LFO 1 Sync", ParameterKind::Bool, 0.0f, 1.0f, 0.0f, "", 0.0f);
    // Default 8 selects "1/4" in lfoDivisionNames; lfo2_div's 11 is "1 BAR" and echo_div's 6 is
    // "1/8D".
    choiceRow (59, "lfo1_div", "LFO 1 Division", 8, div);
    row (60, "lfo1_retrig", "LFO 1 Retrigger", ParameterKind::Bool, 0.0f, 1.0f, 1.0f, "", 0.0f);
    row (61, "lfo1_fade", "LFO 1 Fade In", ParameterKind::Float, 0.0f, 5.0f, 0.0f, "s", 0.5f);
    // Default 1 selects "TRI" from lfoWaveNames.
    choiceRow (62, "lfo2_wave", "LFO 2 Wave", 1, wave);
    row (63, "lfo2_rate", "LFO 2 Rate", ParameterKind::Float, 0.01f, 40.0f, 0.5f, "Hz", 2.0f);
    row (64, "lfo2_sync", "LFO 2 Sync", ParameterKind::Bool, 0.0f, 1.0f, 0.0f, "", 0.0f);
    choiceRow (65, "lfo2_div", "LFO 2 Division", 11, div);
    // Indices 66 to 89 are skipped here; the mod slot loop below fills them.
    row (90, "macro_bloom", "BLOOM", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (91, "macro_evolve", "EVOLVE", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (92, "macro_width", "WIDTH", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (93, "macro_tone", "TONE", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (94, "macro_grit", "GRIT", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (95, "macro_air", "AIR", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (96, "pad_hold", "Hold", ParameterKind::Bool, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (97, "pad_freeze", "Freeze", ParameterKind::Bool, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (98, "pad_chord", "Chord", ParameterKind::Bool, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (99, "cut_amount", "CUT", ParameterKind::Float, 0.0f, 1.0f, 0.3f, "", 0.0f);
    row (100, "cut_mono_bass", "Mono Bass", ParameterKind::Bool, 0.0f, 1.0f, 1.0f, "", 0.0f);
    choiceRow (101, "fx1_type", "FX 1 Type", 0, fx);
    row (102, "fx1_a", "FX 1 A", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (103, "fx1_b", "FX 1 B", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (104, "fx1_mix", "FX 1 Mix", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    choiceRow (105, "fx2_type", "FX 2 Type", 0, fx);
    row (106, "fx2_a", "FX 2 A", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (107, "fx2_b", "FX 2 B", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (108, "fx2_mix", "FX 2 Mix", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (109, "echo_mix", "Echo", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    choiceRow (110, "echo_div", "Echo Time", 6, div);
    row (111, "echo_feedback", "Echo Feedback", ParameterKind::Float, 0.0f, 1.0f, 0.35f, "", 0.0f);
    row (112, "echo_tone", "Echo Tone", ParameterKind::Float, 0.0f, 1.0f, 0.6f, "", 0.0f);
    row (113, "echo_wow", "Echo Wow", ParameterKind::Float, 0.0f, 1.0f, 0.15f, "", 0.0f);
    row (114, "echo_pingpong", "Ping Pong", ParameterKind::Bool, 0.0f, 1.0f, 1.0f, "", 0.0f);
    row (115, "space_mix", "Space", ParameterKind::Float, 0.0f, 1.0f, 0.12f, "", 0.0f);
    row (116, "space_size", "Space Size", ParameterKind::Float, 0.0f, 1.0f, 0.55f, "", 0.0f);
    row (117, "space_decay", "Space Decay", ParameterKind::Float, 0.2f, 30.0f, 3.0f, "s", 3.0f);
    row (118, "space_damp", "Space Damp", ParameterKind::Float, 0.0f, 1.0f, 0.4f, "", 0.0f);
    row (119, "space_pre", "Space Pre-delay", ParameterKind::Float, 0.0f, 250.0f, 20.0f, "ms", 0.0f);
    row (120, "eq_low", "EQ Low", ParameterKind::Float, -15.0f, 15.0f, 0.0f, "dB", 0.0f);
    row (121, "eq_low_mid", "EQ Low Mid", ParameterKind::Float, -15.0f, 15.0f, 0.0f, "dB", 0.0f);
    row (122, "eq_high_mid", "EQ High Mid", ParameterKind::Float, -15.0f, 15.0f, 0.0f, "dB", 0.0f);
    row (123, "eq_high", "EQ High", ParameterKind::Float, -15.0f, 15.0f, 0.0f, "dB", 0.0f);
    row (124, "eq_low_cut", "Low Cut", ParameterKind::Float, 20.0f, 500.0f, 20.0f, "Hz", 80.0f);
    row (125, "master_glue", "Glue", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (126, "master_tape", "Tape", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (127, "master_tilt", "Tilt", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    // The range reaches 1.5, which formatParameterValue still shows as a percentage, so 1.0 reads
    // "100%".
    row (128, "master_volume", "Volume", ParameterKind::Float, 0.0f, 1.5f, 1.0f, "", 0.0f);
    row (129, "layer_b_link", "B Link", ParameterKind::Bool, 0.0f, 1.0f, 1.0f, "", 0.0f);
    choiceRow (130, "filter_b_type", "B Filter Type", 0, juce::StringArray { "LP 24", "LP 12", "BP 12", "HP 12", "HP 24" });
    row (131, "filter_b_cutoff", "B Cutoff", ParameterKind::Float, 20.0f, 20000.0f, 6000.0f, "Hz", 1000.0f);
    row (132, "filter_b_reso", "B Resonance", ParameterKind::Float, 0.0f, 1.0f, 0.15f, "", 0.0f);
    row (133, "filter_b_drive", "B Drive", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (134, "filter_b_key", "B Key Track", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (135, "filter_b_env", "B Env Amount", ParameterKind::Float, -1.0f, 1.0f, 0.25f, "", 0.0f);
    row (136, "filter_b_vel", "B Velocity", ParameterKind::Float, 0.0f, 1.0f, 0.3f, "", 0.0f);
    row (137, "env1_b_attack", "B Amp Attack", ParameterKind::Float, 0.0f, 20.0f, 0.004f, "s", 0.5f);
    row (138, "env1_b_decay", "B Amp Decay", ParameterKind::Float, 0.001f, 20.0f, 0.5f, "s", 0.8f);
    row (139, "env1_b_sustain", "B Amp Sustain", ParameterKind::Float, 0.0f, 1.0f, 0.85f, "", 0.0f);
    row (140, "env1_b_release", "B Amp Release", ParameterKind::Float, 0.001f, 30.0f, 0.3f, "s", 1.0f);
    choiceRow (141, "env1_b_curve", "B Amp Curve", 0, juce::StringArray { "SMOOTH", "PUNCH" });
    row (142, "env2_b_attack", "B Filter Attack", ParameterKind::Float, 0.0f, 20.0f, 0.002f, "s", 0.5f);
    row (143, "env2_b_decay", "B Filter Decay", ParameterKind::Float, 0.001f, 20.0f, 0.6f, "s", 0.8f);
    row (144, "env2_b_sustain", "B Filter Sustain", ParameterKind::Float, 0.0f, 1.0f, 0.3f, "", 0.0f);
    row (145, "env2_b_release", "B Filter Release", ParameterKind::Float, 0.001f, 30.0f, 0.4f, "s", 1.0f);
    choiceRow (146, "env2_b_curve", "B Filter Curve", 1, juce::StringArray { "SMOOTH", "PUNCH" });
    choiceRow (147, "fx1_target", "FX 1 On", 0, juce::StringArray { "MASTER", "LAYER A", "LAYER B" });
    choiceRow (148, "fx2_target", "FX 2 On", 0, juce::StringArray { "MASTER", "LAYER A", "LAYER B" });
    row (149, "echo_send_a", "A Echo Send", ParameterKind::Float, 0.0f, 1.0f, 1.0f, "", 0.0f);
    row (150, "echo_send_b", "B Echo Send", ParameterKind::Float, 0.0f, 1.0f, 1.0f, "", 0.0f);
    row (151, "space_send_a", "A Space Send", ParameterKind::Float, 0.0f, 1.0f, 1.0f, "", 0.0f);
    row (152, "space_send_b", "B Space Send", ParameterKind::Float, 0.0f, 1.0f, 1.0f, "", 0.0f);
    choiceRow (153, "sub_layer", "Sub Layer", 0, juce::StringArray { "SUB > A", "SUB > B" });
    choiceRow (154, "noise_layer", "Noise Layer", 0, juce::StringArray { "NOISE > A", "NOISE > B" });
    row (155, "tex_level", "Texture Level", ParameterKind::Float, 0.0f, 1.0f, 0.7f, "", 0.0f);
    choiceRow (156, "tex_layer", "Texture Layer", 0, juce::StringArray { "TEXTURE > A", "TEXTURE > B" });
    row (157, "tex_position", "Texture Position", ParameterKind::Float, 0.0f, 1.0f, 0.3f, "", 0.0f);
    row (158, "tex_size", "Grain Size", ParameterKind::Float, 10.0f, 500.0f, 90.0f, "ms", 80.0f);
    row (159, "tex_density", "Grain Density", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (160, "tex_spray", "Grain Spray", ParameterKind::Float, 0.0f, 1.0f, 0.15f, "", 0.0f);
    row (161, "tex_scan", "Texture Scan", ParameterKind::Float, -1.0f, 1.0f, 0.0f, "", 0.0f);
    row (162, "tex_pitch", "Texture Pitch", ParameterKind::Float, -24.0f, 24.0f, 0.0f, "st", 0.0f);
    row (163, "tex_keytrack", "Texture Keytrack", ParameterKind::Bool, 0.0f, 1.0f, 1.0f, "", 0.0f);
    choiceRow (164, "send1_type", "Send 1 Type", 0, fx);
    row (165, "send1_a", "Send 1 A", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (166, "send1_b", "Send 1 B", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (167, "send1_return", "Send 1 Return", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (168, "send1_send_a", "A Send 1", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (169, "send1_send_b", "B Send 1", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    choiceRow (170, "send2_type", "Send 2 Type", 0, fx);
    row (171, "send2_a", "Send 2 A", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (172, "send2_b", "Send 2 B", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (173, "send2_return", "Send 2 Return", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (174, "send2_send_a", "A Send 2", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (175, "send2_send_b", "B Send 2", ParameterKind::Float, 0.0f, 1.0f, 0.5f, "", 0.0f);
    row (176, "fm_b_a", "FM B>A", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (177, "fm_feedback_a", "Feedback A", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (178, "fm_feedback_b", "Feedback B", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    choiceRow (179, "osc_b_ratio", "B Ratio", 0, ratio);
    // The orbit rows feed runOrbitGenerator, which clamps them again. orbit_rate's five choices
    // index orbitRateFactors, orbit_beams 1 to 4 and orbit_gate from 0.05 match its own limits,
    // and any nonzero orbit_source means SCALE.
    row (180, "orbit_run", "Orbit Run", ParameterKind::Bool, 0.0f, 1.0f, 0.0f, "", 0.0f);
    choiceRow (181, "orbit_rate", "Orbit Rate", 2, juce::StringArray { "1/4x", "1/2x", "1x", "2x", "4x" });
    row (182, "orbit_beams", "Orbit Beams", ParameterKind::Int, 1.0f, 4.0f, 1.0f, "", 0.0f);
    row (183, "orbit_gate", "Orbit Gate", ParameterKind::Float, 0.05f, 1.0f, 0.5f, "", 0.0f);
    row (184, "orbit_swing", "Orbit Swing", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (185, "orbit_gravity", "Orbit Gravity", ParameterKind::Float, 0.0f, 1.0f, 0.0f, "", 0.0f);
    row (186, "orbit_velocity", "Orbit Velocity", ParameterKind::Float, 0.0f, 1.0f, 0.8f, "", 0.0f);
    choiceRow (187, "orbit_source", "Orbit Source", 1, juce::StringArray { "KEYS", "SCALE" });
    row (188, "orbit_latch", "Orbit Latch", ParameterKind::Bool, 0.0f, 1.0f, 1.0f, "", 0.0f);
    // The root index is added as semitones, so "E" at index 4 raises every scale note by 4.
    choiceRow (189, "orbit_root", "Orbit Root", 0, notes);
    choiceRow (190, "orbit_scale", "Orbit Scale", 1, scales);
    // Each step of orbit_octave shifts ORBIT notes by 12 semitones, on top of the ring's own
    // octave.
    row (191, "orbit_octave", "Orbit Octave", ParameterKind::Int, -2.0f, 2.0f, 0.0f, "", 0.0f);
    choiceRow (192, "echo_type", "Echo Type", 0, juce::StringArray { "TAPE", "DIGITAL", "BUCKET", "REVERSE" });
    choiceRow (193, "space_type", "Space Type", 0, juce::StringArray { "HALL", "ROOM", "PLATE", "SPRING", "SHIMMER", "CLOUD" });

    for (int k = 1; k <= 8; ++k)
    {
        // Slot k takes three consecutive rows from 66: slot 1 uses 66 to 68, slot 3 uses 72 to 74,
        // and slot 8 ends at 89, just before macro_bloom at 90.
        const int n = 66 + 3 * (k - 1);
        const juce::String slot (k);

        // row and choiceRow take const char* texts, so the slot's rows are made with empty texts;
        // their id and name, built from the slot number, are set afterwards.
        choiceRow (n, "", "", 0, modSourceNames);
        rows[(size_t) n].id = "mod" + slot + "_src";
        rows[(size_t) n].name = "Mod " + slot + " Source";

        choiceRow (n + 1, "", "", 0, modDestinationNames);
        rows[(size_t) n + 1].id = "mod" + slot + "_dst";
        rows[(size_t) n + 1].name = "Mod " + slot + " Destination";

        row (n + 2, "", "", ParameterKind::Float, -1.0f, 1.0f, 0.0f, "", 0.0f);
        rows[(size_t) n + 2].id = "mod" + slot + "_amt";
        rows[(size_t) n + 2].name = "Mod " + slot + " Amount";

        // Collects the 24 mod IDs, source, destination and amount for each of the 8 slots, in row
        // order.
        for (int j = 0; j < 3; ++j)
            modSlotIds.push_back (rows[(size_t) (n + j)].id);
    }

    return rows;
}

// Numbers in value texts always use a point, whatever locale the host set:
// std::to_chars and std::from_chars ignore the C locale.
juce::String fixed (double v, int decimals)
{
    // to_chars writes no terminator, so the String is built from the written length. When the text
    // would not fit in the 64 bytes, the result is empty.
    char buffer[64];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), v, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

// Only positive values get a "+". Negatives carry their own minus and zero gets no sign, so 0 dB
// reads "0.0 dB".
juce::String sign (float v) { return v > 0.0f ? "+" : ""; }
} // namespace

const std::vector<ParameterSpec>& parameterTable()
{
    // Built on the first call; C++ initialises a function-local static exactly once, even when
    // several threads call at the same time.
    static const std::vector<ParameterSpec> table = buildTable();
    return table;
}

ParameterSnapshot parameterDefaults()
{
    ParameterSnapshot snapshot {};
    const auto& table = parameterTable();
    // Snapshot index i takes row i's default, so index 29 gets the 6000 Hz cutoff.
    for (size_t i = 0; i < (size_t) numParameters; ++i)
        snapshot[i] = table[i].defaultValue;
    return snapshot;
}

juce::String formatParameterValue (const ParameterSpec& paramRow, float v, int /*maximumLength*/)
{
    const auto& unit = paramRow.unit;

    // 6000 reads "6.00 kHz" and 440 reads "440 Hz"; the switch happens at 1000, which reads "1.00
    // kHz".
    if (unit == "Hz")
    {
        if (v >= 1000.0f)
            return fixed ((double) (v / 1000.0f), 2) + " kHz";
        return juce::String (roundHalfAway (v)) + " Hz";
    }
    if (unit == "s")
    {
        // Times under one second are shown in milliseconds: a 0.5 s decay reads "500 ms", and a 30
        // s release reads "30.00 s".
        if (v < 1.0f)
            return juce::String (roundHalfAway (v * 1000.0f)) + " ms";
        return fixed ((double) v, 2) + " s";
    }
    if (unit == "ms")
        return juce::String (roundHalfAway (v)) + " ms";
    // dB and ct keep one decimal and a sign: +3 dB reads "+3.0 dB", -3 reads "-3.0 dB", and
    // osc_b_fine's 7 reads "+7.0 ct".
    if (unit == "dB")
        return sign (v) + fixed ((double) v, 1) + " dB";
    if (unit == "ct")
        return sign (v) + fixed ((double) v, 1) + " ct";

    // Any other row reaching below 0 shows a signed percentage: filter_env's 0.25 reads "+25%" and
    // -0.5 reads "-50%". Rows ending at 1.5 or less read 0.15 as "15%".
    if (paramRow.minValue < 0.0f)
        return sign (v) + juce::String (roundHalfAway (v * 100.0f)) + "%";
    if (paramRow.maxValue <= 1.5f)
        return juce::String (roundHalfAway (v * 100.0f)) + "%";
    // Everything else, such as unison's 4 on its 1 to 8 range, is a plain number with two
    // decimals: "4.00".
    return fixed ((double) v, 2);
}

float parseParameterText (const ParameterSpec& paramRow, const juce::String& text)
{
    // Case and spaces are dropped first, so "6 kHz", "6KHZ" and "6khz" all read alike.
    auto t = text.trim().toLowerCase().removeCharacters (" ");
    const auto& unit = paramRow.unit;
    // Rows whose unit is none of Hz, s, ms, dB or ct read a bare number as a percentage.
    const bool percentRow = ! (unit == "Hz" || unit == "s" || unit == "ms" || unit == "dB" || unit == "ct");

    double scale = 1.0;
    auto strip = [&t] (const char* suffix)
    {
        if (! t.endsWith (suffix))
            return false;
        t = t.dropLastCharacters ((int) std::strlen (suffix));
        return true;
    };

    // Longer suffixes are tried first, "khz" before "k" and "ms" before "s"; otherwise "6khz"
    // would be read as 6 and "250ms" would lose only its "s". On a Hz row "6khz" and "6k" give
    // 6000. On an s row "250ms" gives 0.25, and on an ms row "0.1s" gives 100. On a percentage row
    // "50" and "50%" both give 0.5, while a "%" on any other row scales by 1.
    if (strip ("khz") || strip ("k"))
        scale = 1000.0;
    else if (strip ("hz") || strip ("db") || strip ("ct") || strip ("st"))
        scale = 1.0;
    else if (strip ("ms"))
        scale = unit == "s" ? 0.001 : 1.0;
    else if (strip ("s"))
        scale = unit == "ms" ? 1000.0 : 1.0;
    else if (strip ("%") || percentRow)
        scale = percentRow ? 0.01 : 1.0;

    const auto utf8 = t.toStdString();
    const char* first = utf8.c_str();
    const char* last = first + utf8.size();
    // std::from_chars rejects a leading '+', so a single one is skipped. "+-3" and "++3" keep it,
    // fail to parse and fall back to the default.
    if (last - first >= 2 && first[0] == '+' && first[1] != '-' && first[1] != '+')
        ++first; // from_chars takes no plus sign
    double number = 0.0;
    // from_chars stops at the first character that does not belong to a number, so trailing text
    // is ignored. Only text with no number at its start, a number beyond double range, or an
    // infinite or NaN result gives the default value.
    const auto result = std::from_chars (first, last, number);
    if (result.ec != std::errc() || ! std::isfinite (number))
        return paramRow.defaultValue;

    const auto value = (float) (number * scale);
    // The scaled value is clamped, so "50khz" on the cutoff row gives 20000.
    return juce::jlimit (paramRow.minValue, paramRow.maxValue, value);
}
