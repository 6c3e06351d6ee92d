/*
 * Builds the list of built-in presets once and hands it out by const reference. Each preset is
 * written as a name, a category, a list of parameter ids with plain values and an optional chord.
 * The add lambda in buildPresets turns each id into its position in parameterTable() through
 * indexOfParameter, so stored presets hold table indices rather than ids. factoryPresets() runs
 * buildPresets on its first call through a function-local static and returns the same vector after
 * that, so parameterTable() must be usable by the time presets are first asked for.
 */
#include "FactoryPresets.h"

#include "processor/ParameterTable.h"

// The built-in sounds. Each preset is a list of (parameter id, plain value)
// pairs applied on top of the defaults; choice parameters take the index of
// their choice text (given in the comment), switches 0 or 1. Presets never
// touch the ORBIT parameters, so loading one keeps the generator running as
// the user set it.

namespace
{
// One entry of a preset as written in the source: a parameter id and its plain value. It is used
// only while building; the stored preset keeps the table index in place of the id.
struct NamedValue
{
    // Each entry here points at a string literal. It is read only inside buildPresets and is not
    // stored in the finished preset.
    const char* id;
    // Stored as float, so double literals such as 0.15 are narrowed. Braced initialisation accepts
    // this because each literal is a constant within float range. Whole numbers serve both as
    // choice indices and as switch states.
    float value;
};

// Maps an id to its position in parameterTable() by scanning from the front and returning the
// first match. The cost grows with table size times the number of preset entries, but it is paid
// only once, when factoryPresets() first builds the list.
int indexOfParameter (const char* id)
{
    // Bound by reference, so the scan reads the table returned by parameterTable() without copying
    // it.
    const auto& table = parameterTable();
    // The index uses the table's size type and is cast to int only on return. That cast assumes
    // the table has fewer entries than an int can hold.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].id == id)
            return (int) i;

    // Reached only when no entry matches. jassertfalse halts a debug build in the debugger here;
    // in a release build it does nothing and execution continues.
    jassertfalse; // a misspelt id; the preset table tests report it
    // The -1 is returned and stored beside the value in the preset. Code that applies presets
    // therefore receives an index outside the table for that entry.
    return -1;
}

// Assembles every built-in preset in the order written. That order becomes the order of the
// returned vector, so INIT is at position 0.
std::vector<FactoryPreset> buildPresets()
{
    // Filled by the add lambda below and returned by value into the static in factoryPresets().
    std::vector<FactoryPreset> presets;
    // A capacity hint only. As long as the presets fit in 108 entries, no reallocation happens
    // while adding; beyond that the vector simply grows as usual.
    presets.reserve (108);

    // Captures presets by reference, so each call appends one preset. Entries keep the order given
    // and are not merged, so a repeated id would appear twice in the stored list. chord defaults
    // to an empty vector, which is what every preset without a chord list gets.
    const auto add = [&presets] (const char* name, const char* category,
                                 std::initializer_list<NamedValue> values, std::vector<int> chord = {})
    {
        // Aggregate order is name, category, values, chord. values starts empty and is filled
        // below. The by-value chord parameter belongs to this call, so it can be moved in.
        FactoryPreset preset { name, category, {}, std::move (chord) };
        // Each written entry becomes exactly one stored entry, so reserving the list's size lets
        // the loop below allocate at most once.
        preset.values.reserve (values.size());
        // Each id is resolved against the parameter table here. A misspelt id becomes index -1
        // through indexOfParameter instead of stopping the build.
        for (const auto& v : values)
            preset.values.push_back ({ indexOfParameter (v.id), v.value });
        // Moved into the list, so preset must not be used after this line.
        presets.push_back (std::move (preset));
    };

    //==========================================================================
    add ("INIT", "INIT", {});

    // Sets four macro_ values (bloom 0.4, evolve 0.5, width 0.6, air 0.5) on top of a slow
    // envelope pair. env1 releases over 4; env2 decays over 3 and keeps its default release.
    // Detune comes from three settings at once: osc_b_fine 6, unison 2 with unison_detune 8, and
    // drift 0.35. echo_div 9 selects the dotted quarter.
    add ("Glass Bloom", "PAD", {
        { "osc_a_shape", 0.15 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.6666667 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.35 }, { "osc_b_fine", 6 },
        { "filter_type", 1 /* LP 12 */ }, { "filter_cutoff", 3500 }, { "filter_reso", 0.25 }, { "filter_env", 0.2 },
        { "env1_attack", 1.2 }, { "env1_decay", 2 }, { "env1_sustain", 0.85 }, { "env1_release", 4 },
        { "env2_attack", 1.5 }, { "env2_decay", 3 }, { "env2_sustain", 0.5 }, { "env2_curve", 0 /* SMOOTH */ },
        { "drift", 0.35 }, { "unison", 2 }, { "unison_detune", 8 }, { "voice_spread", 0.6 },
        { "macro_bloom", 0.4 }, { "macro_evolve", 0.5 }, { "macro_width", 0.6 }, { "macro_air", 0.5 },
        { "space_mix", 0.3 }, { "space_size", 0.8 }, { "space_decay", 6 },
        { "echo_mix", 0.15 }, { "echo_div", 9 /* 1/4D */ }, { "cut_amount", 0.35 },
    });

    // Mod slot 1 sends LFO 1 at rate 0.35 to the cutoff at only 0.06, a slow and shallow movement
    // around the 1400 cutoff. B sits at fine -9, and fx1 is the chorus, choice 4. Only attack and
    // release are set for env1; its decay and sustain keep their defaults.
    add ("Warm Analog Pad", "PAD", {
        { "osc_b_on", 1 }, { "osc_b_shape", 0.8 }, { "osc_b_fine", -9 }, { "osc_b_level", 0.6 },
        { "sub_level", 0.25 }, { "drift", 0.5 },
        { "filter_cutoff", 1400 }, { "filter_reso", 0.2 }, { "filter_env", 0.15 },
        { "env1_attack", 0.9 }, { "env1_release", 2.8 },
        { "env2_attack", 1.2 }, { "env2_decay", 2.5 }, { "env2_sustain", 0.6 }, { "env2_curve", 0 /* SMOOTH */ },
        { "lfo1_rate", 0.35 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 11 /* CUTOFF */ }, { "mod1_amt", 0.06 },
        { "fx1_type", 4 /* CHORUS */ },
        { "space_mix", 0.28 }, { "space_decay", 4.5 }, { "voice_spread", 0.5 },
    });

    // Uses space type 4 with space_size 0.85, space_decay 8 and a low space_damp of 0.25.
    // noise_level 0.15 at noise_color 0.85 adds a little noise to the two oscillators. filter_env
    // is 0, and no env2_ value is set, so env2 stays at its defaults.
    add ("Frozen Air", "PAD", {
        { "osc_a_shape", 0.3 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.1 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.4 },
        { "noise_level", 0.15 }, { "noise_color", 0.85 },
        { "filter_type", 1 /* LP 12 */ }, { "filter_cutoff", 5200 }, { "filter_reso", 0.3 }, { "filter_env", 0 },
        { "env1_attack", 2.2 }, { "env1_release", 5 },
        { "macro_air", 0.7 }, { "macro_width", 0.5 },
        { "space_type", 4 /* SHIMMER */ }, { "space_mix", 0.35 }, { "space_size", 0.85 }, { "space_decay", 8 },
        { "space_damp", 0.25 },
    });

    // Both oscillators are set one octave down (osc_a_oct and osc_b_oct at -1), with sub_level 0.4
    // under them. LFO 1 uses wave 5 at the very low rate of 0.12 and moves the 420 cutoff through
    // slot 1 at 0.15. env1 attack 2.5 and release 6 give the slow start and long tail.
    add ("Dark Drone", "PAD", {
        { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 1 }, { "osc_b_oct", -1 }, { "osc_b_level", 0.6 },
        { "sub_level", 0.4 },
        { "filter_cutoff", 420 }, { "filter_reso", 0.35 }, { "filter_env", 0 },
        { "env1_attack", 2.5 }, { "env1_release", 6 },
        { "lfo1_wave", 5 /* DRIFT */ }, { "lfo1_rate", 0.12 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 11 /* CUTOFF */ }, { "mod1_amt", 0.15 },
        { "macro_evolve", 0.6 }, { "space_mix", 0.3 },
    });

    // osc_a_super 1 puts A into its super mode with detune 0.3 and super mix 0.6. LFO 1 at rate
    // 5.5, with lfo1_fade 1.2, reaches the pitch through slot 1 at a tiny 0.012. filter_env 0.1 on
    // a 4200 cutoff keeps the filter nearly fixed.
    add ("Shimmer Strings", "PAD", {
        { "osc_a_super", 1 }, { "osc_a_detune", 0.3 }, { "osc_a_super_mix", 0.6 },
        { "osc_b_on", 1 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.25 },
        { "filter_type", 1 /* LP 12 */ }, { "filter_cutoff", 4200 }, { "filter_env", 0.1 },
        { "env1_attack", 0.6 }, { "env1_release", 2.5 },
        { "lfo1_rate", 5.5 }, { "lfo1_fade", 1.2 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.012 },
        { "space_type", 4 /* SHIMMER */ }, { "space_mix", 0.3 }, { "space_decay", 6 },
    });

    // The chord list 48, 55, 58, 62, 65 lies 7, 10, 14 and 17 above its first number; Minor Ninth
    // Pad passes the same list. pad_chord is set to 1 alongside it, as in every preset here that
    // passes a chord list. env2_curve comes before env2_attack in the list, which matters only for
    // the order of stored entries.
    add ("Chord Memory Pad", "PAD", {
        { "osc_a_super", 1 }, { "osc_a_detune", 0.3 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.33333334 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.3 },
        { "filter_cutoff", 1800 }, { "filter_env", 0.25 },
        { "env2_curve", 0 /* SMOOTH */ }, { "env2_attack", 0.4 }, { "env2_decay", 2 }, { "env2_sustain", 0.5 },
        { "env1_attack", 0.4 }, { "env1_release", 3 },
        { "pad_chord", 1 }, { "macro_width", 0.5 }, { "macro_air", 0.4 }, { "cut_amount", 0.4 },
    }, { 48, 55, 58, 62, 65 });

    // Layer A plays a short pluck, layer B a slow pad under it.
    add ("Split Pluck + Pad", "PAD", {
        { "osc_a_shape", 0.55 }, { "osc_a_level", 0.75 },
        { "osc_b_on", 1 }, { "osc_b_super", 1 }, { "osc_b_detune", 0.4 }, { "osc_b_super_mix", 0.65 },
        { "osc_b_oct", -1 }, { "osc_b_level", 0.55 },
        { "layer_b_link", 0 },
        { "filter_type", 1 /* LP 12 */ }, { "filter_cutoff", 900 }, { "filter_reso", 0.3 }, { "filter_env", 0.5 },
        { "filter_vel", 0.5 },
        { "env1_attack", 0.001 }, { "env1_decay", 0.45 }, { "env1_sustain", 0 }, { "env1_release", 0.35 },
        { "env1_curve", 1 /* PUNCH */ },
        { "env2_decay", 0.3 }, { "env2_sustain", 0 },
        { "filter_b_cutoff", 1600 }, { "filter_b_reso", 0.2 }, { "filter_b_env", 0.15 },
        { "env1_b_attack", 0.8 }, { "env1_b_decay", 1.5 }, { "env1_b_sustain", 0.8 }, { "env1_b_release", 2.5 },
        { "env2_b_attack", 1 }, { "env2_b_decay", 2 }, { "env2_b_sustain", 0.5 }, { "env2_b_curve", 0 /* SMOOTH */ },
        { "fx2_type", 4 /* CHORUS */ }, { "fx2_target", 2 /* LAYER B */ }, { "fx2_mix", 0.4 },
        { "echo_mix", 0.2 }, { "echo_feedback", 0.4 }, { "echo_send_b", 0.15 },
        { "space_send_a", 0.4 }, { "space_mix", 0.3 }, { "space_decay", 4.5 },
        { "voice_count", 2 /* 32 */ }, { "amp_vel", 0.4 }, { "voice_spread", 0.5 }, { "macro_width", 0.3 },
    });

    // voice_mode 2 and glide_mode 1 are both the legato choice, paired with glide 0.06 and
    // bend_range 7. Two mod slots are used: LFO 1 at rate 5.8 with fade 0.6 goes to pitch at
    // 0.008, and the mod wheel (choice 7) goes to the cutoff at 0.25. unison 3 with detune 14 and
    // spread 0.5 sits alongside fx1 as drive (choice 1) at mix 0.3.
    add ("Cut Lead", "LEAD", {
        { "osc_a_shape", 0.7 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.9 }, { "osc_b_fine", 12 }, { "osc_b_level", 0.6 },
        { "sub_level", 0.2 },
        { "filter_cutoff", 3200 }, { "filter_reso", 0.35 }, { "filter_drive", 0.35 }, { "filter_env", 0.3 },
        { "filter_vel", 0.4 },
        { "env1_sustain", 1 }, { "env2_decay", 0.35 }, { "env2_sustain", 0.45 },
        { "voice_mode", 2 /* LEGATO */ }, { "unison", 3 }, { "unison_detune", 14 }, { "unison_spread", 0.5 },
        { "glide", 0.06 }, { "glide_mode", 1 /* LEGATO */ }, { "bend_range", 7 },
        { "lfo1_rate", 5.8 }, { "lfo1_fade", 0.6 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.008 },
        { "mod2_src", 7 /* MOD WHEEL */ }, { "mod2_dst", 11 /* CUTOFF */ }, { "mod2_amt", 0.25 },
        { "echo_mix", 0.22 }, { "echo_div", 9 /* 1/4D */ },
        { "fx1_type", 1 /* DRIVE */ }, { "fx1_mix", 0.3 },
    });

    // Oscillator B hard-synced to A; the filter envelope sweeps B's pitch and
    // the mod wheel pushes it further.
    add ("Sync Scream", "LEAD", {
        { "osc_a_level", 0.35 },
        { "osc_b_on", 1 }, { "osc_b_sync", 1 }, { "osc_b_shape", 0.75 }, { "osc_b_semi", 7 }, { "osc_b_level", 0.8 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 3 /* B PITCH */ }, { "mod1_amt", 0.5 },
        { "mod2_src", 7 /* MOD WHEEL */ }, { "mod2_dst", 3 /* B PITCH */ }, { "mod2_amt", 0.6 },
        { "env2_decay", 1.2 }, { "env2_sustain", 0.2 },
        { "filter_cutoff", 7000 }, { "filter_drive", 0.5 },
        { "voice_mode", 1 /* MONO */ }, { "glide", 0.05 }, { "echo_mix", 0.18 },
    });

    // env2 has attack 0.06, decay 0.7, sustain 0.45 and curve 0, feeding filter_env 0.45 above a
    // 900 cutoff, and filter_vel 0.5 adds velocity on top. No mod slot is set; drift 0.4 and a
    // chorus in fx1 at mix 0.25 supply the movement.
    add ("Poly Brass", "LEAD", {
        { "osc_b_on", 1 }, { "osc_b_fine", -8 }, { "osc_b_level", 0.75 },
        { "filter_cutoff", 900 }, { "filter_reso", 0.1 }, { "filter_env", 0.45 }, { "filter_vel", 0.5 },
        { "env1_attack", 0.04 },
        { "env2_attack", 0.06 }, { "env2_decay", 0.7 }, { "env2_sustain", 0.45 }, { "env2_curve", 0 /* SMOOTH */ },
        { "drift", 0.4 }, { "fx1_type", 4 /* CHORUS */ }, { "fx1_mix", 0.25 }, { "space_mix", 0.18 },
    });

    // Sine carrier, oscillator B five times higher as a quiet partial and as
    // the modulator; the strike brightens with velocity and fades with ENV 2.
    add ("Glass Bell Keys", "KEYS", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 7 /* x5 */ }, { "osc_b_level", 0.12 },
        { "fm_b_a", 0.25 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.35 },
        { "mod2_src", 4 /* VELOCITY */ }, { "mod2_dst", 20 /* FM B>A */ }, { "mod2_amt", 0.2 },
        { "env2_decay", 0.8 }, { "env2_sustain", 0 },
        { "filter_cutoff", 9000 },
        { "env1_decay", 2.5 }, { "env1_sustain", 0.2 }, { "env1_release", 1.2 }, { "env1_curve", 1 /* PUNCH */ },
        { "amp_vel", 0.7 }, { "space_mix", 0.22 }, { "space_type", 2 /* PLATE */ },
    });

    // The pluck comes from env1: attack 0.001, decay 0.45, sustain 0 and curve 1. env2 decays even
    // faster, 0.25 to sustain 0, under a strong filter_env of 0.55 on a low cutoff of 500. amp_vel
    // 0.6 and filter_vel 0.5 tie both level and filter to velocity.
    add ("Pluck", "PLUCK", {
        { "osc_b_on", 1 }, { "osc_b_shape", 1 }, { "osc_b_level", 0.4 },
        { "filter_cutoff", 500 }, { "filter_reso", 0.3 }, { "filter_env", 0.55 }, { "filter_vel", 0.5 },
        { "env1_attack", 0.001 }, { "env1_decay", 0.45 }, { "env1_sustain", 0 }, { "env1_release", 0.4 },
        { "env1_curve", 1 /* PUNCH */ },
        { "env2_decay", 0.25 }, { "env2_sustain", 0 },
        { "amp_vel", 0.6 }, { "echo_mix", 0.15 }, { "space_mix", 0.18 }, { "voice_spread", 0.45 },
    });

    // A alone is in super mode (detune 0.4, mix 0.55); osc_b_on is not set, so B keeps its
    // default. env1 sustain 0.1 and env2 sustain 0.05 leave a small held part after the short
    // decays. echo_div 5 sets the echo to eighths.
    add ("Super Arp", "PLUCK", {
        { "osc_a_super", 1 }, { "osc_a_detune", 0.4 }, { "osc_a_super_mix", 0.55 },
        { "filter_cutoff", 1200 }, { "filter_env", 0.4 }, { "filter_reso", 0.2 },
        { "env1_decay", 0.35 }, { "env1_sustain", 0.1 }, { "env1_release", 0.2 },
        { "env2_decay", 0.22 }, { "env2_sustain", 0.05 },
        { "echo_mix", 0.25 }, { "echo_div", 5 /* 1/8 */ }, { "space_mix", 0.2 },
    });

    // Oscillator B runs silent at the same pitch and only modulates A;
    // velocity adds the bark.
    add ("Soft EP", "KEYS", {
        { "osc_a_shape", 0.05 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 2 /* x1 */ }, { "osc_b_level", 0 },
        { "fm_b_a", 0.15 },
        { "mod1_src", 4 /* VELOCITY */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.3 },
        { "filter_cutoff", 3500 },
        { "env1_decay", 3 }, { "env1_sustain", 0.25 }, { "env1_release", 0.5 }, { "env1_curve", 1 /* PUNCH */ },
        { "amp_vel", 0.75 }, { "fx1_type", 4 /* CHORUS */ }, { "fx1_mix", 0.3 },
    });

    // Modulator about 3.07 times the carrier: an inharmonic, bell-like spectrum.
    add ("FM Bell", "KEYS", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_oct", 1 }, { "osc_b_semi", 7 }, { "osc_b_fine", 41 },
        { "osc_b_level", 0.1 },
        { "fm_b_a", 0.35 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.3 },
        { "env2_decay", 1.5 }, { "env2_sustain", 0.1 },
        { "env1_decay", 4 }, { "env1_sustain", 0 }, { "env1_release", 3 }, { "env1_curve", 1 /* PUNCH */ },
        { "filter_cutoff", 12000 }, { "space_mix", 0.3 }, { "space_decay", 5 },
    });

    // A dry pluck feeding a tempo echo on SEND 1 and a tuned resonator on SEND 2.
    add ("Send Machine", "PLUCK", {
        { "osc_a_shape", 0.85 }, { "osc_a_pw", 0.3 },
        { "filter_cutoff", 1100 }, { "filter_reso", 0.45 }, { "filter_env", 0.5 },
        { "env1_decay", 0.3 }, { "env1_sustain", 0 }, { "env1_curve", 1 /* PUNCH */ },
        { "env2_decay", 0.2 }, { "env2_sustain", 0 },
        { "send1_type", 12 /* ECHO */ }, { "send1_b", 0.45 }, { "send1_return", 0.6 },
        { "send1_send_a", 0.7 },
        { "send2_type", 9 /* RESONATOR */ }, { "send2_a", 0.5417 }, { "send2_b", 0.6 }, { "send2_return", 0.35 },
        { "send2_send_a", 0.4 },
        { "space_type", 2 /* PLATE */ }, { "eq_low_cut", 40 },
        { "lfo2_sync", 1 },
        { "mod1_src", 2 /* LFO 2 */ }, { "mod1_dst", 11 /* CUTOFF */ }, { "mod1_amt", 0.12 },
    });

    //==========================================================================
    add ("FM Bass", "BASS", {
        { "osc_a_shape", 0 }, { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 2 /* x1 */ }, { "osc_b_level", 0 },
        { "fm_b_a", 0.45 }, { "fm_feedback_b", 0.3 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.35 },
        { "env2_decay", 0.35 }, { "env2_sustain", 0.15 },
        { "sub_level", 0.35 },
        { "filter_cutoff", 2500 }, { "filter_env", 0.1 },
        { "env1_decay", 0.8 }, { "env1_sustain", 0.7 }, { "env1_release", 0.12 },
        { "voice_mode", 1 /* MONO */ }, { "glide", 0.03 },
        { "space_mix", 0.03 }, { "amp_vel", 0.3 }, { "master_glue", 0.3 },
    });

    // space_mix 0 and cut_amount 0 are set explicitly to zero, overriding whatever defaults those
    // two have. A is one octave down at shape 0.08. B is at shape 0.33333334, the float nearest
    // 1/3, with level 0.15. voice_mode and glide_mode are both legato with glide 0.04, and
    // amp_level is 0.9.
    add ("Sub Bass", "BASS", {
        { "osc_a_shape", 0.08 }, { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.33333334 }, { "osc_b_level", 0.15 },
        { "filter_cutoff", 800 }, { "filter_env", 0 },
        { "amp_level", 0.9 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.04 }, { "glide_mode", 1 /* LEGATO */ },
        { "space_mix", 0 }, { "cut_amount", 0 },
    });

    // A single oscillator one octave down runs through a low 350 cutoff with reso 0.65, filter_env
    // 0.55 and drive 0.3. env2, which the Sync Scream comment calls the filter envelope, decays in
    // 0.22 to 0. Voice and glide modes are both legato with glide 0.06, and fx1 is drive with
    // fx1_a 0.3.
    add ("Etch Line", "BASS", {
        { "osc_a_oct", -1 },
        { "filter_cutoff", 350 }, { "filter_reso", 0.65 }, { "filter_env", 0.55 }, { "filter_drive", 0.3 },
        { "filter_vel", 0.6 },
        { "env2_decay", 0.22 }, { "env2_sustain", 0 },
        { "env1_sustain", 0.6 }, { "env1_release", 0.08 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.06 }, { "glide_mode", 1 /* LEGATO */ },
        { "sub_level", 0.25 }, { "space_mix", 0 }, { "cut_amount", 0.45 },
        { "fx1_type", 1 /* DRIVE */ }, { "fx1_a", 0.3 },
    });

    // Two saws a few cents apart an octave down: a slow, pulling beat.
    add ("Undertow", "BASS", {
        { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_oct", -1 }, { "osc_b_fine", -18 }, { "osc_b_level", 0.8 },
        { "sub_level", 0.35 },
        { "filter_cutoff", 380 }, { "filter_reso", 0.25 }, { "filter_env", 0.1 },
        { "lfo1_sync", 1 }, { "lfo1_div", 10 /* 1/2 */ },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 11 /* CUTOFF */ }, { "mod1_amt", 0.12 },
        { "voice_mode", 1 /* MONO */ }, { "space_mix", 0.04 },
    });

    // lfo1_sync 1 locks LFO 1 to the tempo at lfo1_div 4, the eighth triplet. Slot 1 sends it to
    // the 250 cutoff at 0.4 while filter_env stays at 0. B uses shape 1, one octave down at level
    // 0.6, and mono voice mode with space_mix 0 keeps the bass dry.
    add ("Wobble", "BASS", {
        { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 1 }, { "osc_b_oct", -1 }, { "osc_b_level", 0.6 },
        { "sub_level", 0.4 },
        { "filter_cutoff", 250 }, { "filter_reso", 0.5 }, { "filter_drive", 0.35 }, { "filter_env", 0 },
        { "lfo1_sync", 1 }, { "lfo1_div", 4 /* 1/8T */ },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 11 /* CUTOFF */ }, { "mod1_amt", 0.4 },
        { "voice_mode", 1 /* MONO */ }, { "space_mix", 0 },
    });

    // B at ratio 4 (x2) modulates A through fm_b_a 0.35, and fm_feedback_a is 0.15. ENV 2 in slot
    // 1 at 0.45 and velocity in slot 2 at 0.2 both target FM B>A. env1 is short: attack 0.001,
    // decay 0.28, sustain 0.35, release 0.07, with the punch curve. Voice mode is mono.
    add ("Motorik FM Bass", "BASS", {
        { "osc_a_shape", 0.2 }, { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 4 /* x2 */ }, { "osc_b_level", 0.2 },
        { "fm_b_a", 0.35 }, { "fm_feedback_a", 0.15 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.45 },
        { "mod2_src", 4 /* VELOCITY */ }, { "mod2_dst", 20 /* FM B>A */ }, { "mod2_amt", 0.2 },
        { "env2_decay", 0.18 }, { "env2_sustain", 0.05 },
        { "env1_attack", 0.001 }, { "env1_decay", 0.28 }, { "env1_sustain", 0.35 }, { "env1_release", 0.07 },
        { "env1_curve", 1 /* PUNCH */ },
        { "filter_cutoff", 1800 }, { "filter_reso", 0.2 }, { "filter_env", 0.3 }, { "filter_vel", 0.5 },
        { "sub_level", 0.45 }, { "voice_mode", 1 /* MONO */ }, { "amp_vel", 0.25 },
        { "cut_amount", 0.5 }, { "master_glue", 0.35 }, { "space_mix", 0.05 },
    });

    // filter_reso 0.78 is the highest resonance set in the file. Velocity reaches the resonance
    // directly (slot 1, destination 12, at 0.15) as well as the filter through filter_vel 0.7.
    // filter_key is 0.3 and master_tape is 0.25. Voice mode is legato with glide 0.08, but
    // glide_mode keeps its default.
    add ("Etch Squelch", "BASS", {
        { "osc_a_shape", 0.9 }, { "osc_a_pw", 0.4 }, { "osc_a_oct", -1 },
        { "filter_cutoff", 280 }, { "filter_reso", 0.78 }, { "filter_drive", 0.45 }, { "filter_env", 0.6 },
        { "filter_vel", 0.7 }, { "filter_key", 0.3 },
        { "env2_decay", 0.16 }, { "env2_sustain", 0 },
        { "env1_decay", 0.3 }, { "env1_sustain", 0.5 }, { "env1_release", 0.06 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.08 },
        { "mod1_src", 4 /* VELOCITY */ }, { "mod1_dst", 12 /* RESO */ }, { "mod1_amt", 0.15 },
        { "space_mix", 0.03 }, { "master_tape", 0.25 },
    });

    // A goes two octaves down (osc_a_oct -2) and B one, with B at fine -12 and a little dark noise
    // (0.12, color 0.15) on top. filter_drive 0.6 and macro_grit 0.4 are set together with fx1 as
    // fold (choice 2), using fx1_a 0.25 and mix 0.35. Voice mode is mono.
    add ("Concrete Rumble", "BASS", {
        { "osc_a_oct", -2 }, { "osc_a_shape", 0.8 },
        { "osc_b_on", 1 }, { "osc_b_oct", -1 }, { "osc_b_shape", 1 }, { "osc_b_fine", -12 }, { "osc_b_level", 0.5 },
        { "noise_level", 0.12 }, { "noise_color", 0.15 },
        { "filter_cutoff", 320 }, { "filter_reso", 0.3 }, { "filter_drive", 0.6 }, { "filter_env", 0.15 },
        { "sub_level", 0.45 }, { "macro_grit", 0.4 }, { "voice_mode", 1 /* MONO */ },
        { "fx1_type", 2 /* FOLD */ }, { "fx1_a", 0.25 }, { "fx1_mix", 0.35 },
        { "space_mix", 0.05 },
    });

    // LFO 1 at rate 0.6 reaches the PW destination (choice 6) at 0.2, starting from osc_a_pw 0.35.
    // B is also at shape 1, one octave down at level 0.4 and fine -6. eq_low_cut is set to 28, and
    // voice mode is mono.
    add ("Circuit Square", "BASS", {
        { "osc_a_shape", 1 }, { "osc_a_pw", 0.35 }, { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 1 }, { "osc_b_oct", -1 }, { "osc_b_level", 0.4 }, { "osc_b_fine", -6 },
        { "lfo1_rate", 0.6 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 6 /* PW */ }, { "mod1_amt", 0.2 },
        { "filter_cutoff", 900 }, { "filter_reso", 0.25 }, { "filter_env", 0.35 },
        { "env2_decay", 0.25 }, { "env2_sustain", 0.2 },
        { "eq_low_cut", 28 }, { "voice_mode", 1 /* MONO */ }, { "space_mix", 0.02 }, { "sub_level", 0.25 },
    });

    // One tempo-synced LFO 1 on eighths (lfo1_div 5) drives two slots: FM B>A at 0.3 and the
    // cutoff at 0.15, so the FM amount and the filter share one source. B runs at ratio 3 (x1.5)
    // with fm_b_a 0.5 and fm_feedback_a 0.3. filter_env is 0, with drive 0.5 on a 700 cutoff.
    add ("FM Growl", "BASS", {
        { "osc_a_shape", 0.5 }, { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_ratio", 3 /* x1.5 */ }, { "osc_b_shape", 0.33333334 }, { "osc_b_level", 0.1 },
        { "fm_b_a", 0.5 }, { "fm_feedback_a", 0.3 },
        { "lfo1_sync", 1 }, { "lfo1_div", 5 /* 1/8 */ },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.3 },
        { "mod2_src", 1 /* LFO 1 */ }, { "mod2_dst", 11 /* CUTOFF */ }, { "mod2_amt", 0.15 },
        { "filter_cutoff", 700 }, { "filter_reso", 0.4 }, { "filter_drive", 0.5 }, { "filter_env", 0 },
        { "voice_mode", 1 /* MONO */ }, { "sub_level", 0.35 },
    });

    //==========================================================================
    add ("Siren", "LEAD", {
        { "osc_a_shape", 0.85 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.5 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.35 },
        { "lfo1_wave", 1 /* TRI */ }, { "lfo1_rate", 0.7 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.25 },
        { "mod2_src", 7 /* MOD WHEEL */ }, { "mod2_dst", 16 /* LFO 1 RATE */ }, { "mod2_amt", 0.5 },
        { "filter_cutoff", 4500 }, { "filter_reso", 0.3 }, { "filter_drive", 0.4 },
        { "voice_mode", 1 /* MONO */ }, { "glide", 0.1 },
        { "echo_mix", 0.25 }, { "echo_feedback", 0.45 }, { "space_mix", 0.2 }, { "unison", 2 },
    });

    // Both oscillators are in super mode. A uses detune 0.45 and mix 0.7; B sits one octave up at
    // level 0.4 and keeps its default super detune and mix. Voice mode is legato with glide 0.05.
    // The echo runs on the dotted quarter (echo_div 9), and master_glue is 0.25.
    add ("Aurora Wall", "LEAD", {
        { "osc_a_super", 1 }, { "osc_a_detune", 0.45 }, { "osc_a_super_mix", 0.7 },
        { "osc_b_on", 1 }, { "osc_b_super", 1 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.4 },
        { "filter_cutoff", 4800 }, { "filter_env", 0.15 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.05 },
        { "macro_width", 0.6 },
        { "echo_mix", 0.22 }, { "echo_div", 9 /* 1/4D */ },
        { "space_mix", 0.25 }, { "space_size", 0.75 },
        { "env1_release", 0.45 }, { "master_glue", 0.25 },
    });

    // Two mod slots do different jobs. Slot 1 sends ENV 2 (decay 0.3, sustain 0.1) to FM B>A at
    // 0.4; slot 2 sends LFO 1 (rate 5.5, fade 0.8) to pitch at 0.008. B runs at ratio 4 (x2),
    // audible at level 0.15. Voice mode is legato with glide 0.04.
    add ("FM Pluck Lead", "LEAD", {
        { "osc_a_shape", 0.1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 4 /* x2 */ }, { "osc_b_level", 0.15 },
        { "fm_b_a", 0.4 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.4 },
        { "env2_decay", 0.3 }, { "env2_sustain", 0.1 },
        { "env1_decay", 0.6 }, { "env1_sustain", 0.65 }, { "env1_release", 0.25 }, { "env1_curve", 1 /* PUNCH */ },
        { "filter_cutoff", 7000 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.04 }, { "amp_level", 0.9 },
        { "lfo1_rate", 5.5 }, { "lfo1_fade", 0.8 },
        { "mod2_src", 1 /* LFO 1 */ }, { "mod2_dst", 1 /* PITCH */ }, { "mod2_amt", 0.008 },
        { "echo_mix", 0.25 },
    });

    //==========================================================================
    add ("FM Tines", "KEYS", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 10 /* x8 */ }, { "osc_b_level", 0.04 },
        { "fm_b_a", 0.05 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.3 },
        { "mod2_src", 4 /* VELOCITY */ }, { "mod2_dst", 20 /* FM B>A */ }, { "mod2_amt", 0.25 },
        { "env2_decay", 0.12 }, { "env2_sustain", 0 },
        { "env1_decay", 3.5 }, { "env1_sustain", 0.15 }, { "env1_release", 0.6 }, { "env1_curve", 1 /* PUNCH */ },
        { "amp_vel", 0.7 },
        { "lfo1_rate", 4.5 },
        { "mod3_src", 1 /* LFO 1 */ }, { "mod3_dst", 15 /* PAN */ }, { "mod3_amt", 0.35 },
    });

    // Drawbar-like: sine, the third harmonic from B and a sub an octave down.
    add ("FM Organ", "KEYS", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 5 /* x3 */ }, { "osc_b_level", 0.45 },
        { "fm_feedback_a", 0.2 }, { "sub_level", 0.35 },
        { "env1_sustain", 1 }, { "env1_release", 0.08 }, { "amp_level", 0.55 },
        { "fx1_type", 4 /* CHORUS */ }, { "fx1_a", 0.75 }, { "fx1_b", 0.3 },
        { "amp_vel", 0 }, { "space_type", 1 /* ROOM */ }, { "master_tape", 0.2 },
    });

    // B at ratio 6 (x4) is both audible at level 0.3 and the FM source through fm_b_a 0.12. ENV 2,
    // with decay 0.06 and sustain 0, adds FM B>A at 0.25 for only the first moments of a note.
    // env1 has attack 0, decay 0.7 and sustain 0.
    add ("Glass Marimba", "KEYS", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 6 /* x4 */ }, { "osc_b_level", 0.3 },
        { "env1_attack", 0 }, { "env1_decay", 0.7 }, { "env1_sustain", 0 }, { "env1_release", 0.5 },
        { "env1_curve", 1 /* PUNCH */ },
        { "fm_b_a", 0.12 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.25 },
        { "env2_decay", 0.06 }, { "env2_sustain", 0 },
        { "amp_vel", 0.6 }, { "space_mix", 0.18 },
    });

    //==========================================================================
    // A string ensemble chopped into eighths by LFO 2 on the tempo.
    add ("Motorik Strings", "PAD", {
        { "osc_a_super", 1 }, { "osc_a_detune", 0.25 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.8 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.35 },
        { "filter_cutoff", 2600 }, { "filter_env", 0 },
        { "env1_attack", 0.25 }, { "env1_release", 1.2 },
        { "lfo2_wave", 2 /* SAW */ }, { "lfo2_sync", 1 }, { "lfo2_div", 5 /* 1/8 */ },
        { "mod1_src", 2 /* LFO 2 */ }, { "mod1_dst", 14 /* AMP */ }, { "mod1_amt", 0.35 },
        { "fx1_type", 4 /* CHORUS */ }, { "fx1_mix", 0.35 }, { "space_mix", 0.25 }, { "drift", 0.35 },
    });

    // The chord list 48, 55, 58, 63 lies 7, 10 and 15 above its first number; Motorik Chord Stab
    // passes the same list. It uses space type 5 with space_damp 0.6, noise_level 0.06 at color
    // 0.3, and voice_count choice 2, shown as 32.
    add ("Fog Chord", "PAD", {
        { "pad_chord", 1 },
        { "osc_a_shape", 0.5 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.2 }, { "osc_b_oct", -1 }, { "osc_b_level", 0.4 },
        { "noise_level", 0.06 }, { "noise_color", 0.3 },
        { "filter_cutoff", 1100 }, { "filter_env", 0.08 },
        { "env1_attack", 0.7 }, { "env1_release", 3.5 },
        { "drift", 0.45 }, { "macro_bloom", 0.2 }, { "macro_evolve", 0.4 },
        { "space_mix", 0.35 }, { "space_size", 0.8 }, { "space_type", 5 /* CLOUD */ }, { "space_damp", 0.6 },
        { "voice_count", 2 /* 32 */ },
    }, { 48, 55, 58, 63 });

    // B is at osc_b_semi 7 and level 0.5 while A is one octave down, with sub 0.3 and faint noise.
    // LFO 1 uses wave 5 at rate 0.08 and moves the 700 cutoff through slot 1 at 0.2. env1 attack 3
    // and release 8 pair with space type 5 and a space_decay of 12.
    add ("Deep Space Drone", "PAD", {
        { "osc_a_oct", -1 }, { "osc_a_shape", 0.4 },
        { "osc_b_on", 1 }, { "osc_b_semi", 7 }, { "osc_b_level", 0.5 },
        { "sub_level", 0.3 }, { "noise_level", 0.04 },
        { "filter_cutoff", 700 }, { "filter_reso", 0.45 },
        { "lfo1_wave", 5 /* DRIFT */ }, { "lfo1_rate", 0.08 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 11 /* CUTOFF */ }, { "mod1_amt", 0.2 },
        { "env1_attack", 3 }, { "env1_release", 8 },
        { "space_type", 5 /* CLOUD */ }, { "space_mix", 0.45 }, { "space_decay", 12 },
    });

    // Unison saws through a band-pass: a vowel-like choir.
    add ("Fjord Choir", "PAD", {
        { "osc_b_on", 1 }, { "osc_b_fine", -10 },
        { "filter_type", 2 /* BP 12 */ }, { "filter_cutoff", 1000 }, { "filter_reso", 0.3 }, { "filter_env", 0 },
        { "env1_attack", 0.8 }, { "env1_release", 2.5 },
        { "unison", 3 }, { "unison_detune", 10 }, { "voice_count", 2 /* 32 */ },
        { "lfo1_rate", 4.8 }, { "lfo1_fade", 1.5 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.006 },
        { "space_mix", 0.35 },
    });

    //==========================================================================
    add ("Motorik Chord Stab", "PLUCK", {
        { "pad_chord", 1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 1 }, { "osc_b_level", 0.45 },
        { "filter_cutoff", 700 }, { "filter_reso", 0.3 }, { "filter_env", 0.5 },
        { "env1_decay", 0.25 }, { "env1_sustain", 0 }, { "env1_release", 0.15 }, { "env1_curve", 1 /* PUNCH */ },
        { "env2_decay", 0.18 }, { "env2_sustain", 0 },
        { "echo_mix", 0.25 }, { "echo_div", 5 /* 1/8 */ }, { "echo_feedback", 0.45 },
        { "voice_count", 2 /* 32 */ },
    }, { 48, 55, 58, 63 });

    // A is one octave up, and B sits at ratio 6 (x4) with level 0.15; no fm_b_a entry is given.
    // env1 decays in just 0.14 to 0. The echo then carries much of the sound: mix 0.35, feedback
    // 0.5, type 1 (digital) on dotted sixteenths (echo_div 3).
    add ("Sparse Blip", "PLUCK", {
        { "osc_a_shape", 0.1 }, { "osc_a_oct", 1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 6 /* x4 */ }, { "osc_b_level", 0.15 },
        { "env1_attack", 0 }, { "env1_decay", 0.14 }, { "env1_sustain", 0 }, { "env1_release", 0.08 },
        { "env1_curve", 1 /* PUNCH */ },
        { "filter_cutoff", 9000 }, { "filter_env", 0 },
        { "echo_mix", 0.35 }, { "echo_div", 3 /* 1/16D */ }, { "echo_feedback", 0.5 }, { "echo_type", 1 /* DIGITAL */ },
        { "space_mix", 0.25 }, { "space_size", 0.7 }, { "amp_level", 0.95 },
    });

    // A is at shape 1, and B at shape 0 sits one octave up at level 0.5, with sub 0.3. env1 decays
    // in 0.35 to sustain 0.1, so the stab still holds a little. It adds an fx1 chorus, master_tape
    // 0.3 and space type 1 (room).
    add ("Hearth Organ Stab", "PLUCK", {
        { "osc_a_shape", 1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.5 },
        { "sub_level", 0.3 },
        { "filter_cutoff", 2200 }, { "filter_env", 0.2 },
        { "env1_decay", 0.35 }, { "env1_sustain", 0.1 }, { "env1_release", 0.12 },
        { "fx1_type", 4 /* CHORUS */ }, { "master_tape", 0.3 },
        { "space_type", 1 /* ROOM */ }, { "space_mix", 0.2 },
    });

    //==========================================================================
    // ENV 2 on the pitch through two slots: a fall of two octaves in 150 ms.
    add ("Laser Zap", "FX", {
        { "osc_a_shape", 0.85 }, { "osc_a_oct", 1 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 1 },
        { "mod2_src", 3 /* ENV 2 */ }, { "mod2_dst", 1 /* PITCH */ }, { "mod2_amt", 1 },
        { "env2_decay", 0.15 }, { "env2_sustain", 0 },
        { "env1_decay", 0.45 }, { "env1_sustain", 0 }, { "env1_curve", 1 /* PUNCH */ },
        { "echo_mix", 0.3 }, { "echo_type", 1 /* DIGITAL */ },
    });

    // B is tuned osc_b_oct 1, semi 6, fine 23 and sets osc_b_fm 0.5, an id distinct from the
    // fm_b_a used by the FM presets. fx1 is the resonator (choice 9) with fx1_a 0.6, fx1_b 0.7 and
    // mix 0.4. env1 decays over 1.2 to 0 with the punch curve, and noise_level is 0.2.
    add ("Anvil Hit", "FX", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_oct", 1 }, { "osc_b_semi", 6 }, { "osc_b_fine", 23 },
        { "osc_b_level", 0.5 }, { "osc_b_fm", 0.5 },
        { "env1_decay", 1.2 }, { "env1_sustain", 0 }, { "env1_curve", 1 /* PUNCH */ },
        { "noise_level", 0.2 },
        { "fx1_type", 9 /* RESONATOR */ }, { "fx1_a", 0.6 }, { "fx1_b", 0.7 }, { "fx1_mix", 0.4 },
    });

    //==========================================================================
    add ("Riptide", "BASS", {
        { "osc_a_oct", -1 }, { "osc_a_super", 1 }, { "osc_a_detune", 0.2 }, { "osc_a_super_mix", 0.4 },
        { "osc_b_on", 1 }, { "osc_b_oct", -1 }, { "osc_b_fine", -15 },
        { "sub_level", 0.45 },
        { "filter_cutoff", 600 }, { "filter_reso", 0.3 }, { "filter_drive", 0.3 }, { "filter_env", 0.05 },
        { "fx1_type", 5 /* PHASER */ }, { "fx1_a", 0.25 }, { "fx1_b", 0.55 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.05 }, { "drift", 0.4 },
        { "space_mix", 0.03 }, { "cut_amount", 0.4 }, { "master_glue", 0.3 },
    });

    // Tempo-synced LFO 1 on sixteenths (lfo1_div 2) drives AMP at 0.5 from slot 1 and the cutoff
    // at 0.1 from slot 2. B is two octaves down (osc_b_oct -2) at shape 0 while A is one octave
    // down. Voice mode is mono with release 0.1.
    add ("Tremor Bass", "BASS", {
        { "osc_a_oct", -1 }, { "osc_a_shape", 0.8 },
        { "osc_b_on", 1 }, { "osc_b_oct", -2 }, { "osc_b_shape", 0 }, { "osc_b_level", 0.6 },
        { "filter_cutoff", 900 }, { "filter_reso", 0.3 }, { "filter_env", 0.2 },
        { "env2_decay", 0.4 }, { "env2_sustain", 0.2 },
        { "lfo1_sync", 1 }, { "lfo1_div", 2 /* 1/16 */ },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 14 /* AMP */ }, { "mod1_amt", 0.5 },
        { "mod2_src", 1 /* LFO 1 */ }, { "mod2_dst", 11 /* CUTOFF */ }, { "mod2_amt", 0.1 },
        { "voice_mode", 1 /* MONO */ }, { "env1_release", 0.1 }, { "space_mix", 0.04 }, { "cut_amount", 0.45 },
    });

    // Uses a long glide of 0.18 and bend_range 12. voice_mode is legato, but glide_mode keeps its
    // default. env1 has attack 0.002 and decays over 1.6 to sustain 0.3 with the punch curve. fx1
    // is drive with fx1_a 0.25, fx1_b 0.35 and mix 0.3, and cut_amount is 0.2.
    add ("Sub Glide", "BASS", {
        { "osc_a_shape", 0.05 }, { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.33333334 }, { "osc_b_level", 0.2 },
        { "env1_attack", 0.002 }, { "env1_decay", 1.6 }, { "env1_sustain", 0.3 }, { "env1_release", 0.25 },
        { "env1_curve", 1 /* PUNCH */ },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.18 }, { "bend_range", 12 },
        { "filter_cutoff", 1500 }, { "filter_env", 0.05 }, { "filter_drive", 0.25 },
        { "fx1_type", 1 /* DRIVE */ }, { "fx1_a", 0.25 }, { "fx1_b", 0.35 }, { "fx1_mix", 0.3 },
        { "space_mix", 0 }, { "cut_amount", 0.2 }, { "master_glue", 0.25 },
    });

    // B is synced (osc_b_sync 1) and set at osc_b_semi 5. ENV 2 pushes B PITCH (destination 3) at
    // 0.25 while decaying in 0.3 to 0.1, the same routing Sync Scream uses at a larger amount.
    // Voice mode is mono with glide 0.03, sub 0.4 and cut_amount 0.5.
    add ("Halogen Bass", "BASS", {
        { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_sync", 1 }, { "osc_b_semi", 5 }, { "osc_b_level", 0.45 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 3 /* B PITCH */ }, { "mod1_amt", 0.25 },
        { "env2_decay", 0.3 }, { "env2_sustain", 0.1 },
        { "sub_level", 0.4 },
        { "filter_cutoff", 1400 }, { "filter_reso", 0.2 }, { "filter_env", 0.35 }, { "filter_vel", 0.5 },
        { "voice_mode", 1 /* MONO */ }, { "glide", 0.03 }, { "env1_release", 0.1 },
        { "amp_vel", 0.3 }, { "space_mix", 0.03 }, { "cut_amount", 0.5 },
    });

    // A alone, one octave down at shape 0.8, runs through a 220 cutoff with reso 0.55 and
    // filter_env 0.55. env2 decays in 0.25 to 0 and env1 in 0.45 to 0, so both fall away after
    // each note starts. filter_vel is 0.6 and cut_amount is 0.4.
    add ("Ladder Pluck Bass", "BASS", {
        { "osc_a_oct", -1 }, { "osc_a_shape", 0.8 },
        { "filter_cutoff", 220 }, { "filter_reso", 0.55 }, { "filter_env", 0.55 }, { "filter_drive", 0.25 },
        { "filter_vel", 0.6 },
        { "env2_decay", 0.25 }, { "env2_sustain", 0 },
        { "env1_decay", 0.45 }, { "env1_sustain", 0 }, { "env1_release", 0.1 }, { "env1_curve", 1 /* PUNCH */ },
        { "sub_level", 0.35 }, { "space_mix", 0.02 }, { "cut_amount", 0.4 },
    });

    // The click is a 20 ms burst of bright noise driven by ENV 2.
    add ("Sparse Click Bass", "BASS", {
        { "osc_a_shape", 0.3 }, { "osc_a_oct", -1 },
        { "sub_level", 0.7 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 10 /* NOISE */ }, { "mod1_amt", 0.7 },
        { "noise_color", 0.9 },
        { "env2_decay", 0.02 }, { "env2_sustain", 0 },
        { "filter_cutoff", 1200 }, { "filter_reso", 0.2 }, { "filter_env", 0.3 },
        { "env1_attack", 0 }, { "env1_decay", 0.4 }, { "env1_sustain", 0.5 }, { "env1_release", 0.06 },
        { "env1_curve", 1 /* PUNCH */ },
        { "voice_mode", 1 /* MONO */ }, { "amp_vel", 0.25 },
        { "space_mix", 0 }, { "cut_amount", 0.35 }, { "master_glue", 0.3 },
    });

    //==========================================================================
    add ("Halogen Lead", "LEAD", {
        { "osc_a_shape", 0.85 },
        { "osc_b_on", 1 }, { "osc_b_sync", 1 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.5 },
        { "lfo1_rate", 0.3 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 3 /* B PITCH */ }, { "mod1_amt", 0.2 },
        { "filter_cutoff", 5000 }, { "filter_reso", 0.3 }, { "filter_drive", 0.45 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.05 }, { "unison", 2 }, { "unison_detune", 9 },
        { "bend_range", 7 }, { "env1_release", 0.2 },
        { "echo_mix", 0.2 }, { "echo_div", 9 /* 1/4D */ }, { "space_mix", 0.15 },
    });

    // A square at shape 1 with a narrow osc_a_pw of 0.25 runs through a 14000 cutoff into fx1 lofi
    // (choice 3), using fx1_a 0.55, fx1_b 0.25 and mix 0.6. drift is set explicitly to 0. Voice
    // mode is mono with glide 0.02, and LFO 1 (rate 6, fade 0.3) reaches pitch at 0.01.
    add ("Pixel Square", "LEAD", {
        { "osc_a_shape", 1 }, { "osc_a_pw", 0.25 },
        { "filter_cutoff", 14000 }, { "eq_low_cut", 40 },
        { "env1_attack", 0 }, { "env1_sustain", 0.7 }, { "env1_release", 0.05 },
        { "voice_mode", 1 /* MONO */ }, { "glide", 0.02 }, { "drift", 0 },
        { "lfo1_rate", 6 }, { "lfo1_fade", 0.3 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.01 },
        { "fx1_type", 3 /* LOFI */ }, { "fx1_a", 0.55 }, { "fx1_b", 0.25 }, { "fx1_mix", 0.6 },
        { "echo_mix", 0.2 }, { "echo_type", 1 /* DIGITAL */ },
    });

    // Stacks filter_reso 0.7 and filter_drive 0.8 with macro_grit 0.5, plus an fx1 drive with
    // fx1_a, fx1_b and mix all at 0.6. Voice mode is legato with glide 0.07. LFO 1 at rate 6 with
    // fade 0.7 reaches pitch at 0.012.
    add ("Screamer", "LEAD", {
        { "osc_a_shape", 0.75 },
        { "osc_b_on", 1 }, { "osc_b_shape", 1 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.4 },
        { "filter_cutoff", 2500 }, { "filter_reso", 0.7 }, { "filter_drive", 0.8 },
        { "macro_grit", 0.5 },
        { "fx1_type", 1 /* DRIVE */ }, { "fx1_a", 0.6 }, { "fx1_b", 0.6 }, { "fx1_mix", 0.6 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.07 },
        { "lfo1_rate", 6 }, { "lfo1_fade", 0.7 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.012 },
        { "echo_mix", 0.2 },
    });

    // A sine with breath noise; ENV 2 adds a chiff of noise at the start.
    add ("Breath Whistle", "LEAD", {
        { "osc_a_shape", 0 }, { "osc_a_oct", 1 },
        { "noise_level", 0.2 }, { "noise_color", 0.7 },
        { "filter_type", 1 /* LP 12 */ }, { "filter_cutoff", 4000 }, { "filter_key", 1 }, { "filter_env", 0 },
        { "env1_attack", 0.08 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.09 },
        { "lfo1_rate", 5.2 }, { "lfo1_fade", 0.5 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.01 },
        { "mod2_src", 3 /* ENV 2 */ }, { "mod2_dst", 10 /* NOISE */ }, { "mod2_amt", 0.2 },
        { "space_mix", 0.22 },
    });

    //==========================================================================
    // Modulator at twice the carrier: odd harmonics, a reedy tone.
    add ("Reed FM", "KEYS", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 4 /* x2 */ }, { "osc_b_level", 0 },
        { "fm_b_a", 0.4 },
        { "mod1_src", 4 /* VELOCITY */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.2 },
        { "mod2_src", 3 /* ENV 2 */ }, { "mod2_dst", 20 /* FM B>A */ }, { "mod2_amt", 0.15 },
        { "env2_attack", 0.05 }, { "env2_decay", 0.4 }, { "env2_sustain", 0.5 },
        { "env1_attack", 0.03 }, { "env1_sustain", 0.95 }, { "env1_release", 0.15 },
        { "amp_vel", 0.3 }, { "fx1_type", 4 /* CHORUS */ }, { "fx1_mix", 0.3 },
    });

    // B at ratio 2 (x1) is audible at level 0.1, with fm_feedback_b 0.4. ENV 2 in slot 1 at 0.5
    // and velocity in slot 2 at 0.3 both target FM B>A over a base fm_b_a of 0.2. env2 decays in
    // 0.5 to 0. amp_vel is 0.8, and the space uses the plate, choice 2.
    add ("Strike FM", "KEYS", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 2 /* x1 */ }, { "osc_b_level", 0.1 },
        { "fm_b_a", 0.2 }, { "fm_feedback_b", 0.4 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.5 },
        { "mod2_src", 4 /* VELOCITY */ }, { "mod2_dst", 20 /* FM B>A */ }, { "mod2_amt", 0.3 },
        { "env2_decay", 0.5 }, { "env2_sustain", 0 },
        { "env1_decay", 2.2 }, { "env1_sustain", 0.1 }, { "env1_release", 0.4 }, { "env1_curve", 1 /* PUNCH */ },
        { "amp_vel", 0.8 }, { "filter_cutoff", 10000 }, { "space_type", 2 /* PLATE */ },
    });

    // Layer A: an FM bell that dies away; layer B: a soft pad an octave up
    // that swells in under it.
    add ("Bell Pad Keys", "KEYS", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_ratio", 4 /* x2 */ }, { "osc_b_level", 0.5 },
        { "fm_b_a", 0.1 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.4 },
        { "layer_b_link", 0 },
        { "env1_decay", 1.5 }, { "env1_sustain", 0 }, { "env1_release", 1 }, { "env1_curve", 1 /* PUNCH */ },
        { "env2_decay", 0.7 }, { "env2_sustain", 0 },
        { "filter_cutoff", 9000 },
        { "filter_b_type", 1 /* LP 12 */ }, { "filter_b_cutoff", 1200 }, { "filter_b_env", 0 },
        { "env1_b_attack", 0.6 }, { "env1_b_release", 2.5 },
        { "space_mix", 0.3 }, { "space_decay", 4.5 }, { "amp_vel", 0.6 },
    });

    // drift 0.7 pairs with master_tape 0.4 and an fx1 lofi using fx1_a 0.3, fx1_b 0.2 and mix 0.4;
    // no mod slot is set. env1 decays over 2.5 to 0.2 with the punch curve. B sits one octave up
    // at shape 0 and level 0.2.
    add ("Worn Keys", "KEYS", {
        { "osc_a_shape", 0.2 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.2 },
        { "drift", 0.7 },
        { "env1_decay", 2.5 }, { "env1_sustain", 0.2 }, { "env1_release", 0.4 }, { "env1_curve", 1 /* PUNCH */ },
        { "filter_cutoff", 2800 }, { "filter_env", 0.1 },
        { "master_tape", 0.4 },
        { "fx1_type", 3 /* LOFI */ }, { "fx1_a", 0.3 }, { "fx1_b", 0.2 }, { "fx1_mix", 0.4 },
    });

    //==========================================================================
    add ("Halogen Pad", "PAD", {
        { "osc_a_shape", 0.8 },
        { "osc_b_on", 1 }, { "osc_b_sync", 1 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.35 },
        { "lfo1_rate", 0.15 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 3 /* B PITCH */ }, { "mod1_amt", 0.15 },
        { "filter_cutoff", 1800 }, { "filter_reso", 0.35 }, { "filter_env", 0.3 },
        { "env2_attack", 1.5 }, { "env2_decay", 2 }, { "env2_curve", 0 /* SMOOTH */ },
        { "env1_attack", 0.5 }, { "env1_release", 2.2 },
        { "space_mix", 0.3 }, { "space_size", 0.7 },
        { "fx1_type", 5 /* PHASER */ }, { "fx1_a", 0.2 },
    });

    // env2 rises over 3 and decays over 4 to 0.6 with curve 0, driving filter_env 0.5 from a low
    // 600 cutoff, while env1 attacks over 2.5. Both oscillators are in super mode, with B one
    // octave down at level 0.5. macro_bloom is 0.3 and master_glue is 0.3.
    add ("Monolith Swell", "PAD", {
        { "osc_a_super", 1 }, { "osc_a_detune", 0.5 }, { "osc_a_super_mix", 0.65 },
        { "osc_b_on", 1 }, { "osc_b_super", 1 }, { "osc_b_oct", -1 }, { "osc_b_level", 0.5 },
        { "filter_cutoff", 600 }, { "filter_env", 0.5 },
        { "env2_attack", 3 }, { "env2_decay", 4 }, { "env2_sustain", 0.6 }, { "env2_curve", 0 /* SMOOTH */ },
        { "env1_attack", 2.5 }, { "env1_release", 4 },
        { "macro_bloom", 0.3 }, { "space_mix", 0.35 }, { "space_decay", 7 }, { "master_glue", 0.3 },
    });

    // The chord list 48, 55, 60 lies 7 and 12 above its first number: three notes, where every
    // other chord list here has four or five. It adds voice_count choice 2 (32), an fx1 chorus and
    // drift 0.4.
    add ("Warm Fifths", "PAD", {
        { "pad_chord", 1 },
        { "osc_a_shape", 0.55 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.4 }, { "osc_b_level", 0.5 },
        { "filter_cutoff", 1300 },
        { "env1_attack", 0.6 }, { "env1_release", 2.5 },
        { "drift", 0.4 }, { "fx1_type", 4 /* CHORUS */ }, { "space_mix", 0.28 }, { "voice_count", 2 /* 32 */ },
    }, { 48, 55, 60 });

    // filter type 3 (HP 12) sits at 400 with filter_env 0. A is one octave up and B two octaves up
    // (osc_b_oct 2) at level 0.2. Space type 4 uses mix 0.45, size 0.9 and decay 9, and noise is
    // 0.08 at color 0.9.
    add ("Shimmer Air", "PAD", {
        { "osc_a_shape", 0.2 }, { "osc_a_oct", 1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.4 }, { "osc_b_oct", 2 }, { "osc_b_level", 0.2 },
        { "noise_level", 0.08 }, { "noise_color", 0.9 },
        { "filter_type", 3 /* HP 12 */ }, { "filter_cutoff", 400 }, { "filter_env", 0 },
        { "env1_attack", 1.5 }, { "env1_release", 4 },
        { "space_type", 4 /* SHIMMER */ }, { "space_mix", 0.45 }, { "space_size", 0.9 }, { "space_decay", 9 },
        { "macro_air", 0.4 }, { "macro_width", 0.5 },
    });

    // Two LFOs drive different targets. LFO 1 at rate 0.25 moves the 450 cutoff through slot 1 at
    // 0.12. LFO 2 keeps its default rate and wave and reaches pitch through slot 2 at 0.008. fx1
    // is a chorus with fx1_b 0.85.
    add ("Underwater", "PAD", {
        { "osc_a_shape", 0.45 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.1 }, { "osc_b_oct", -1 }, { "osc_b_level", 0.5 },
        { "filter_cutoff", 450 }, { "filter_reso", 0.45 },
        { "lfo1_rate", 0.25 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 11 /* CUTOFF */ }, { "mod1_amt", 0.12 },
        { "mod2_src", 2 /* LFO 2 */ }, { "mod2_dst", 1 /* PITCH */ }, { "mod2_amt", 0.008 },
        { "env1_attack", 0.8 }, { "env1_release", 2.5 },
        { "fx1_type", 4 /* CHORUS */ }, { "fx1_b", 0.85 }, { "space_mix", 0.3 },
    });

    //==========================================================================
    // A sine with a detuned partial near the sixth harmonic that only sounds
    // while ENV 2 is up.
    add ("Kalimba", "PLUCK", {
        { "osc_a_shape", 0.05 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_oct", 2 }, { "osc_b_semi", 7 }, { "osc_b_fine", -30 },
        { "osc_b_level", 0 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 8 /* B LEVEL */ }, { "mod1_amt", 0.3 },
        { "env2_decay", 0.12 }, { "env2_sustain", 0 },
        { "env1_attack", 0 }, { "env1_decay", 0.9 }, { "env1_sustain", 0 }, { "env1_release", 0.5 },
        { "env1_curve", 1 /* PUNCH */ },
        { "filter_cutoff", 8000 }, { "space_mix", 0.2 },
    });

    // env1 attack is 0.008, then decay 0.9 to 0 with release 0.8. env2 decays in 0.5 to 0 under
    // filter_env 0.35 on a 700 cutoff. Space type 5 uses mix 0.4 and space_damp 0.65.
    add ("Fog Pluck", "PLUCK", {
        { "osc_a_shape", 0.4 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.1 }, { "osc_b_fine", -12 }, { "osc_b_level", 0.5 },
        { "filter_cutoff", 700 }, { "filter_env", 0.35 },
        { "env1_attack", 0.008 }, { "env1_decay", 0.9 }, { "env1_sustain", 0 }, { "env1_release", 0.8 },
        { "env2_decay", 0.5 }, { "env2_sustain", 0 },
        { "space_type", 5 /* CLOUD */ }, { "space_mix", 0.4 }, { "space_damp", 0.65 },
    });

    // filter_key 0.8 is set with a 1500 cutoff and filter_env 0.3. env1 decays over 1.6 to 0 with
    // release 1.2 and the punch curve; env2 decays over 0.4 to 0.1. No space_ value is set, so the
    // space keeps its defaults.
    add ("Harp Pluck", "PLUCK", {
        { "osc_a_shape", 0.4 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.25 },
        { "filter_cutoff", 1500 }, { "filter_env", 0.3 }, { "filter_key", 0.8 },
        { "env1_attack", 0.001 }, { "env1_decay", 1.6 }, { "env1_sustain", 0 }, { "env1_release", 1.2 },
        { "env1_curve", 1 /* PUNCH */ },
        { "env2_decay", 0.4 }, { "env2_sustain", 0.1 },
        { "amp_vel", 0.65 },
    });

    // B at ratio 5 (x3) has level 0.08 and fm_b_a 0.2, and ENV 2 adds FM B>A at 0.35 while
    // decaying in 0.15 to 0. The echo runs on dotted sixteenths (echo_div 3) at mix 0.3, with
    // voice_spread 0.6.
    add ("Arp Glass FM", "PLUCK", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 5 /* x3 */ }, { "osc_b_level", 0.08 },
        { "fm_b_a", 0.2 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.35 },
        { "env2_decay", 0.15 }, { "env2_sustain", 0 },
        { "env1_decay", 0.35 }, { "env1_sustain", 0 }, { "env1_release", 0.35 }, { "env1_curve", 1 /* PUNCH */ },
        { "filter_cutoff", 10000 },
        { "echo_mix", 0.3 }, { "echo_div", 3 /* 1/16D */ }, { "space_mix", 0.2 }, { "voice_spread", 0.6 },
    });

    //==========================================================================
    // A sine boom that falls two octaves over about a second.
    add ("Sub Drop", "FX", {
        { "osc_a_shape", 0.05 }, { "osc_a_oct", -2 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 1 },
        { "mod2_src", 3 /* ENV 2 */ }, { "mod2_dst", 1 /* PITCH */ }, { "mod2_amt", 1 },
        { "env2_decay", 1.4 }, { "env2_sustain", 0 }, { "env2_curve", 0 /* SMOOTH */ },
        { "env1_decay", 2.5 }, { "env1_sustain", 0 },
        { "space_mix", 0.25 }, { "space_decay", 5 }, { "master_tape", 0.3 },
    });

    // LFO 1 with wave 3 (square) at rate 2.5 moves pitch at 0.2, switching between two pitch
    // levels. A is at shape 1, one octave up, in mono voice mode, with a digital echo and the room
    // space.
    add ("Alarm", "FX", {
        { "osc_a_shape", 1 }, { "osc_a_oct", 1 },
        { "lfo1_wave", 3 /* SQUARE */ }, { "lfo1_rate", 2.5 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.2 },
        { "voice_mode", 1 /* MONO */ },
        { "echo_mix", 0.25 }, { "echo_type", 1 /* DIGITAL */ },
        { "space_type", 1 /* ROOM */ }, { "space_mix", 0.2 },
    });

    // Noise through a drifting band-pass, a whistle jumping in random steps,
    // ring modulation and a little bit reduction.
    add ("Radio Tuning", "FX", {
        { "osc_a_shape", 0 }, { "osc_a_oct", 1 },
        { "noise_level", 0.35 }, { "noise_color", 0.6 },
        { "filter_type", 2 /* BP 12 */ }, { "filter_cutoff", 1500 }, { "filter_reso", 0.6 }, { "filter_env", 0 },
        { "lfo1_wave", 4 /* S&H */ }, { "lfo1_rate", 6 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.5 },
        { "lfo2_wave", 5 /* DRIFT */ }, { "lfo2_rate", 0.6 },
        { "mod2_src", 2 /* LFO 2 */ }, { "mod2_dst", 11 /* CUTOFF */ }, { "mod2_amt", 0.3 },
        { "fx1_type", 7 /* RING */ }, { "fx1_a", 0.7 }, { "fx1_mix", 0.4 },
        { "fx2_type", 3 /* LOFI */ },
    });

    //==========================================================================
    add ("Orbit Glass", "ORBIT", {
        { "osc_a_shape", 0 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 6 /* x4 */ }, { "fm_b_a", 0.2 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.35 },
        { "env2_curve", 1 /* PUNCH */ }, { "env2_decay", 0.12 }, { "env2_sustain", 0 },
        { "filter_env", 0 }, { "filter_type", 1 /* LP 12 */ }, { "filter_cutoff", 11000 },
        { "env1_curve", 1 /* PUNCH */ }, { "env1_decay", 0.4 }, { "env1_sustain", 0 }, { "env1_release", 0.3 },
        { "echo_mix", 0.25 }, { "echo_div", 6 /* 1/8D */ }, { "space_mix", 0.3 }, { "space_decay", 5 },
    });

    // B is at shape 1 and level 0.3, with filter_env 0.45 on a 1400 cutoff. env1 decays in 0.25 to
    // 0 with the punch curve and env2 in 0.15 to 0. Echo and space are both at 0.2.
    add ("Orbit Pluck", "ORBIT", {
        { "osc_b_on", 1 }, { "osc_b_shape", 1 }, { "osc_b_level", 0.3 },
        { "filter_cutoff", 1400 }, { "filter_env", 0.45 },
        { "env1_decay", 0.25 }, { "env1_sustain", 0 }, { "env1_release", 0.2 }, { "env1_curve", 1 /* PUNCH */ },
        { "env2_decay", 0.15 }, { "env2_sustain", 0 },
        { "echo_mix", 0.2 }, { "space_mix", 0.2 },
    });

    // As in Glass Marimba, B at ratio 6 (x4) is the FM source. Here fm_b_a is 0.1 with no mod
    // slot, the cutoff is lower at 4000 with filter_env 0.1, and env2 decays in 0.08. The space
    // uses type 1 (room).
    add ("Orbit Marimba", "ORBIT", {
        { "osc_a_shape", 0.05 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 6 /* x4 */ }, { "osc_b_level", 0.2 },
        { "fm_b_a", 0.1 },
        { "env1_attack", 0 }, { "env1_decay", 0.45 }, { "env1_sustain", 0 }, { "env1_release", 0.35 },
        { "env1_curve", 1 /* PUNCH */ },
        { "filter_cutoff", 4000 }, { "filter_env", 0.1 },
        { "env2_decay", 0.08 }, { "env2_sustain", 0 },
        { "space_mix", 0.18 }, { "space_type", 1 /* ROOM */ },
    });

    // A only, one octave up, with env1 decaying in 0.12 to 0. voice_spread is 0.9, and space type
    // 5 uses mix 0.5, size 0.85 and decay 8. The echo runs on eighth triplets (echo_div 4).
    add ("Orbit Blip Cloud", "ORBIT", {
        { "osc_a_shape", 0.15 }, { "osc_a_oct", 1 },
        { "env1_attack", 0 }, { "env1_decay", 0.12 }, { "env1_sustain", 0 }, { "env1_release", 0.1 },
        { "env1_curve", 1 /* PUNCH */ },
        { "filter_cutoff", 7000 }, { "filter_env", 0 },
        { "voice_spread", 0.9 }, { "amp_level", 0.95 },
        { "space_type", 5 /* CLOUD */ }, { "space_mix", 0.5 }, { "space_size", 0.85 }, { "space_decay", 8 },
        { "echo_mix", 0.2 }, { "echo_div", 4 /* 1/8T */ },
    });

    // A is one octave down at shape 0.75 with sub 0.35. env2 decays in 0.15 to 0 under filter_env
    // 0.45 and drive 0.3 on a 400 cutoff, and env1 decays in 0.25 to 0. The echo runs on eighths
    // at 0.12, and cut_amount is 0.4.
    add ("Orbit Bass Pulse", "ORBIT", {
        { "osc_a_oct", -1 }, { "osc_a_shape", 0.75 },
        { "sub_level", 0.35 },
        { "filter_cutoff", 400 }, { "filter_reso", 0.4 }, { "filter_env", 0.45 }, { "filter_drive", 0.3 },
        { "env2_decay", 0.15 }, { "env2_sustain", 0 },
        { "env1_decay", 0.25 }, { "env1_sustain", 0 }, { "env1_release", 0.1 }, { "env1_curve", 1 /* PUNCH */ },
        { "space_mix", 0.04 }, { "echo_mix", 0.12 }, { "echo_div", 5 /* 1/8 */ }, { "cut_amount", 0.4 },
    });

    // ENV 2 feeds FM B>A at 0.2, but no env2_ value is set, so that FM follows env2's defaults. B
    // runs at ratio 5 (x3) with fm_b_a 0.18. env1 decays over 2.5 to 0 with release 2, and space
    // type 4 uses decay 6.
    add ("Orbit Bell Choir", "ORBIT", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 5 /* x3 */ }, { "osc_b_level", 0.15 },
        { "fm_b_a", 0.18 },
        { "env1_decay", 2.5 }, { "env1_sustain", 0 }, { "env1_release", 2 }, { "env1_curve", 1 /* PUNCH */ },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.2 },
        { "space_type", 4 /* SHIMMER */ }, { "space_mix", 0.35 }, { "space_decay", 6 },
    });

    // A is in super mode with detune 0.3, and B is at shape 1 with level 0.35. Both envelopes fall
    // to 0 quickly (env1 decay 0.2, env2 decay 0.12). The echo runs on eighths with feedback 0.3.
    add ("Orbit Motorik Stab", "ORBIT", {
        { "osc_a_super", 1 }, { "osc_a_detune", 0.3 },
        { "osc_b_on", 1 }, { "osc_b_shape", 1 }, { "osc_b_level", 0.35 },
        { "filter_cutoff", 1300 }, { "filter_reso", 0.25 }, { "filter_env", 0.45 },
        { "env1_decay", 0.2 }, { "env1_sustain", 0 }, { "env1_release", 0.12 }, { "env1_curve", 1 /* PUNCH */ },
        { "env2_decay", 0.12 }, { "env2_sustain", 0 },
        { "echo_mix", 0.22 }, { "echo_div", 5 /* 1/8 */ }, { "echo_feedback", 0.3 },
    });

    // Uses the same oscillator settings as Kalimba (osc_b_oct 2, semi 7, fine -30, level 0). ENV 2
    // reaches B LEVEL at 0.35 instead of 0.3, and env2_decay is 0.1 instead of 0.12. Echo feedback
    // 0.45 and voice_spread 0.8 are added.
    add ("Orbit Kalimba Rain", "ORBIT", {
        { "osc_a_shape", 0.05 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_oct", 2 }, { "osc_b_semi", 7 }, { "osc_b_fine", -30 },
        { "osc_b_level", 0 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 8 /* B LEVEL */ }, { "mod1_amt", 0.35 },
        { "env2_decay", 0.1 }, { "env2_sustain", 0 },
        { "env1_decay", 0.7 }, { "env1_sustain", 0 }, { "env1_release", 0.4 }, { "env1_curve", 1 /* PUNCH */ },
        { "echo_mix", 0.3 }, { "echo_feedback", 0.45 }, { "space_mix", 0.25 }, { "voice_spread", 0.8 },
    });

    //==========================================================================
    add ("Hearth Bass", "BASS", {
        { "osc_a_shape", 0.5 }, { "osc_a_oct", -1 },
        { "sub_level", 0.6 },
        { "filter_cutoff", 700 }, { "filter_reso", 0.2 }, { "filter_env", 0.2 },
        { "env2_decay", 0.4 },
        { "env1_decay", 0.8 }, { "env1_sustain", 0.7 }, { "env1_release", 0.12 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.03 },
        { "master_tape", 0.35 }, { "master_glue", 0.25 }, { "eq_low", 2 },
        { "space_mix", 0.03 }, { "cut_amount", 0.15 },
    });

    // LFO 1 uses wave 2 (saw), synced on dotted sixteenths (lfo1_div 3), into the 300 cutoff at
    // 0.35. Wobble, by contrast, leaves the wave at its default and uses eighth triplets. B is one
    // octave down at fine -10 and level 0.75, and filter_env is 0.
    add ("Skip Wobble", "BASS", {
        { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_oct", -1 }, { "osc_b_fine", -10 }, { "osc_b_level", 0.75 },
        { "sub_level", 0.4 },
        { "filter_cutoff", 300 }, { "filter_reso", 0.55 }, { "filter_env", 0 },
        { "lfo1_wave", 2 /* SAW */ }, { "lfo1_sync", 1 }, { "lfo1_div", 3 /* 1/16D */ },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 11 /* CUTOFF */ }, { "mod1_amt", 0.35 },
        { "voice_mode", 1 /* MONO */ },
    });

    // LFO 2 as a synced saw on eighths drives AMP at 0.4, the same LFO 2 setup Motorik Strings
    // uses at 0.35. A is one octave down at shape 0.6 with sub 0.5 and faint dark noise.
    // master_glue is 0.4 and cut_amount 0.45.
    add ("Motorik Rumble Sub", "BASS", {
        { "osc_a_oct", -1 }, { "osc_a_shape", 0.6 },
        { "sub_level", 0.5 }, { "noise_level", 0.05 }, { "noise_color", 0.1 },
        { "filter_cutoff", 350 }, { "filter_drive", 0.4 }, { "filter_env", 0.1 },
        { "lfo2_wave", 2 /* SAW */ }, { "lfo2_sync", 1 }, { "lfo2_div", 5 /* 1/8 */ },
        { "mod1_src", 2 /* LFO 2 */ }, { "mod1_dst", 14 /* AMP */ }, { "mod1_amt", 0.4 },
        { "voice_mode", 1 /* MONO */ }, { "space_mix", 0.02 }, { "master_glue", 0.4 }, { "cut_amount", 0.45 },
    });

    // Bright saw and square with a snapping filter and a small upward pitch
    // flick from ENV 2.
    add ("Elastic Slap Bass", "BASS", {
        { "osc_a_shape", 0.7 }, { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_level", 0.3 },
        { "filter_cutoff", 450 }, { "filter_reso", 0.35 }, { "filter_env", 0.6 }, { "filter_vel", 0.7 },
        { "env2_decay", 0.12 }, { "env2_sustain", 0.05 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.03 },
        { "env1_decay", 0.6 }, { "env1_sustain", 0.3 }, { "env1_release", 0.08 }, { "env1_curve", 1 /* PUNCH */ },
        { "amp_vel", 0.4 },
    });

    // ENV 2 drives two destinations from separate slots, FM B>A at 0.35 and PITCH at 0.06, while
    // it decays in 0.2 to 0.1. B is silent (level 0) at ratio 2 (x1) with fm_b_a 0.3. Voice mode
    // is legato with glide 0.08.
    add ("Rubber FM Bass", "BASS", {
        { "osc_a_shape", 0 }, { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 2 /* x1 */ }, { "osc_b_level", 0 },
        { "fm_b_a", 0.3 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.35 },
        { "mod2_src", 3 /* ENV 2 */ }, { "mod2_dst", 1 /* PITCH */ }, { "mod2_amt", 0.06 },
        { "env2_decay", 0.2 }, { "env2_sustain", 0.1 },
        { "env1_sustain", 0.6 }, { "env1_release", 0.1 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.08 },
        { "sub_level", 0.45 }, { "filter_cutoff", 2000 }, { "filter_env", 0.1 }, { "space_mix", 0.02 },
    });

    // filter_drive 0.7 pairs with an fx1 drive using fx1_a 0.55, fx1_b 0.4 and mix 0.7. Both
    // oscillators are one octave down with B at fine -8; osc_b_level keeps its default. Voice mode
    // is mono, and space_mix is 0.
    add ("Distorted Saw Bass", "BASS", {
        { "osc_a_oct", -1 },
        { "osc_b_on", 1 }, { "osc_b_oct", -1 }, { "osc_b_fine", -8 },
        { "sub_level", 0.35 },
        { "filter_cutoff", 900 }, { "filter_reso", 0.3 }, { "filter_drive", 0.7 },
        { "fx1_type", 1 /* DRIVE */ }, { "fx1_a", 0.55 }, { "fx1_b", 0.4 }, { "fx1_mix", 0.7 },
        { "voice_mode", 1 /* MONO */ }, { "space_mix", 0 },
    });

    //==========================================================================
    add ("Lead Brass Saw", "LEAD", {
        { "osc_b_on", 1 }, { "osc_b_fine", -10 }, { "osc_b_shape", 0.75 },
        { "filter_cutoff", 1700 }, { "filter_env", 0.4 },
        { "env2_attack", 0.08 }, { "env2_decay", 0.5 }, { "env2_sustain", 0.5 }, { "env2_curve", 0 /* SMOOTH */ },
        { "env1_attack", 0.03 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.04 },
        { "lfo1_rate", 5.2 }, { "amp_level", 0.9 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.007 },
    });

    // LFO 1 at rate 0.8 moves the PW destination at 0.5, starting from osc_a_pw 0.4, and
    // eq_low_cut is 40. B is at shape 1 and fine -9. Voice mode is legato with glide 0.05, unison
    // 2 and echo 0.18.
    add ("Pulse Lead PWM", "LEAD", {
        { "osc_a_shape", 1 }, { "osc_a_pw", 0.4 },
        { "lfo1_rate", 0.8 }, { "eq_low_cut", 40 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 6 /* PW */ }, { "mod1_amt", 0.5 },
        { "osc_b_on", 1 }, { "osc_b_shape", 1 }, { "osc_b_fine", -9 },
        { "filter_cutoff", 3500 }, { "filter_reso", 0.25 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.05 }, { "unison", 2 }, { "echo_mix", 0.18 },
    });

    // A alone at shape 0.03, with osc_b_on left unset. glide 0.35 pairs with bend_range 12. LFO 1
    // at rate 5.5 with fade 0.6 reaches pitch at 0.025, and drift is 0.6. The echo runs on
    // quarters (echo_div 8), and space_decay is 4.5.
    add ("Theremin Ghost", "LEAD", {
        { "osc_a_shape", 0.03 },
        { "filter_cutoff", 3000 }, { "filter_env", 0 },
        { "env1_attack", 0.15 }, { "env1_release", 0.6 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.35 }, { "bend_range", 12 },
        { "lfo1_rate", 5.5 }, { "lfo1_fade", 0.6 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.025 },
        { "drift", 0.6 }, { "amp_level", 0.8 },
        { "space_mix", 0.35 }, { "space_decay", 4.5 }, { "echo_mix", 0.15 }, { "echo_div", 8 /* 1/4 */ },
    });

    // A narrow pulse through a high-pass: thin and cutting.
    add ("Etch Lead", "LEAD", {
        { "osc_a_shape", 1 }, { "osc_a_pw", 0.15 },
        { "filter_type", 3 /* HP 12 */ }, { "filter_cutoff", 500 }, { "filter_reso", 0.3 }, { "filter_env", 0 },
        { "voice_mode", 1 /* MONO */ }, { "glide", 0.03 },
        { "fx1_type", 1 /* DRIVE */ }, { "fx1_a", 0.35 }, { "fx1_b", 0.7 },
        { "echo_mix", 0.2 }, { "echo_div", 5 /* 1/8 */ }, { "space_mix", 0.15 },
    });

    // A is in super mode (detune 0.4, mix 0.6), and B is at shape 1, one octave up. Voice mode is
    // legato with glide 0.06. LFO 1 at rate 5.5 with fade 0.8 reaches pitch at 0.01. The echo runs
    // on the dotted quarter, with space_size 0.85 and macro_width 0.5.
    add ("Stadium Lead", "LEAD", {
        { "osc_a_super", 1 }, { "osc_a_detune", 0.4 }, { "osc_a_super_mix", 0.6 },
        { "osc_b_on", 1 }, { "osc_b_shape", 1 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.35 },
        { "filter_cutoff", 5000 },
        { "voice_mode", 2 /* LEGATO */ }, { "glide", 0.06 },
        { "lfo1_rate", 5.5 }, { "lfo1_fade", 0.8 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.01 },
        { "echo_mix", 0.25 }, { "echo_div", 9 /* 1/4D */ },
        { "space_mix", 0.3 }, { "space_size", 0.85 }, { "space_decay", 4 }, { "macro_width", 0.5 },
    });

    //==========================================================================
    add ("Tine FM", "KEYS", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 2 /* x1 */ }, { "osc_b_level", 0 },
        { "fm_b_a", 0.12 }, { "fm_feedback_b", 0.2 },
        { "mod1_src", 4 /* VELOCITY */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.3 },
        { "mod2_src", 3 /* ENV 2 */ }, { "mod2_dst", 20 /* FM B>A */ }, { "mod2_amt", 0.25 },
        { "env2_decay", 0.35 }, { "env2_sustain", 0.1 },
        { "env1_decay", 4 }, { "env1_sustain", 0.2 }, { "env1_release", 0.5 }, { "env1_curve", 1 /* PUNCH */ },
        { "amp_vel", 0.75 }, { "filter_cutoff", 5500 },
        { "lfo1_rate", 4.2 },
        { "mod3_src", 1 /* LFO 1 */ }, { "mod3_dst", 14 /* AMP */ }, { "mod3_amt", 0.12 },
        { "fx1_type", 4 /* CHORUS */ },
    });

    // A is one octave up; B is tuned osc_b_oct 1, semi 11, fine 40 and sets osc_b_fm 0.25 instead
    // of fm_b_a. env1 has attack 0, decays in 0.9 to 0 and releases over 0.25. filter_env is 0 and
    // drift is 0.1.
    add ("Toy Piano", "KEYS", {
        { "osc_a_shape", 0.15 }, { "osc_a_oct", 1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_oct", 1 }, { "osc_b_semi", 11 }, { "osc_b_fine", 40 },
        { "osc_b_level", 0.3 }, { "osc_b_fm", 0.25 },
        { "env1_attack", 0 }, { "env1_decay", 0.9 }, { "env1_sustain", 0 }, { "env1_release", 0.25 },
        { "env1_curve", 1 /* PUNCH */ },
        { "filter_cutoff", 7000 }, { "filter_env", 0 },
        { "amp_vel", 0.6 }, { "space_type", 1 /* ROOM */ }, { "space_mix", 0.18 }, { "drift", 0.1 },
    });

    // A keeps its default shape, while B is at shape 0.85 and fine -6. filter_env 0.35 and
    // filter_vel 0.5 act on an 1800 cutoff. env2 decays in 0.8 to 0.25 and env1 in 1.2 to 0.5. fx1
    // is a chorus at mix 0.3.
    add ("Poly Synth Keys", "KEYS", {
        { "osc_b_on", 1 }, { "osc_b_shape", 0.85 }, { "osc_b_fine", -6 },
        { "filter_cutoff", 1800 }, { "filter_reso", 0.2 }, { "filter_env", 0.35 }, { "filter_vel", 0.5 },
        { "env1_decay", 1.2 }, { "env1_sustain", 0.5 }, { "env1_release", 0.4 },
        { "env2_decay", 0.8 }, { "env2_sustain", 0.25 },
        { "amp_vel", 0.6 }, { "fx1_type", 4 /* CHORUS */ }, { "fx1_mix", 0.3 }, { "space_mix", 0.15 },
    });

    // The fourth harmonic rings only at the strike; LFO 1 is the motor tremolo.
    add ("Vibes FM", "KEYS", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 6 /* x4 */ }, { "osc_b_level", 0 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 8 /* B LEVEL */ }, { "mod1_amt", 0.3 },
        { "fm_b_a", 0.08 },
        { "env2_decay", 0.5 }, { "env2_sustain", 0 },
        { "env1_decay", 3.5 }, { "env1_sustain", 0 }, { "env1_release", 1.5 }, { "env1_curve", 1 /* PUNCH */ },
        { "lfo1_rate", 4.5 }, { "lfo1_retrig", 0 },
        { "mod2_src", 1 /* LFO 1 */ }, { "mod2_dst", 14 /* AMP */ }, { "mod2_amt", 0.25 },
        { "amp_vel", 0.6 }, { "space_type", 2 /* PLATE */ }, { "space_mix", 0.2 },
    });

    //==========================================================================
    add ("Aurora", "PAD", {
        { "osc_a_super", 1 }, { "osc_a_detune", 0.4 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.3 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.3 },
        { "filter_cutoff", 2400 }, { "filter_env", 0 },
        { "env1_attack", 1.4 }, { "env1_release", 4 },
        { "macro_evolve", 0.7 }, { "macro_width", 0.7 }, { "macro_air", 0.4 },
        { "space_mix", 0.3 }, { "space_decay", 6 }, { "voice_count", 2 /* 32 */ },
    });

    // A keeps its default shape, and B is one octave up at level 0.45. The fx1 chorus gets
    // explicit fx1_a 0.55, fx1_b 0.6 and mix 0.55, where several chorus presets set only the type.
    // filter_env is 0 and drift is 0.4.
    add ("Analog Strings 80s", "PAD", {
        { "osc_b_on", 1 }, { "osc_b_oct", 1 }, { "osc_b_level", 0.45 },
        { "filter_cutoff", 3000 }, { "filter_env", 0 },
        { "env1_attack", 0.35 }, { "env1_release", 1.5 },
        { "fx1_type", 4 /* CHORUS */ }, { "fx1_a", 0.55 }, { "fx1_b", 0.6 }, { "fx1_mix", 0.55 },
        { "drift", 0.4 }, { "space_mix", 0.22 },
    });

    // space_size 1 pairs with space_decay 12 and space_pre 60 at mix 0.45. LFO 1 at rate 0.2 moves
    // FM B>A through slot 1 at 0.1, over a base fm_b_a of 0.15, with B at ratio 5 (x3).
    add ("Glass Cathedral", "PAD", {
        { "osc_a_shape", 0.1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 5 /* x3 */ }, { "osc_b_level", 0.2 },
        { "fm_b_a", 0.15 },
        { "lfo1_rate", 0.2 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.1 },
        { "env1_attack", 1 }, { "env1_release", 5 },
        { "space_mix", 0.45 }, { "space_size", 1 }, { "space_decay", 12 }, { "space_pre", 60 },
        { "macro_air", 0.3 }, { "filter_cutoff", 8000 },
    });

    // B sits at osc_b_semi 6, with both oscillators one octave down, and osc_b_fm is 0.2. LFO 1
    // with wave 5 at rate 0.1 moves the 550 cutoff at 0.18, the same routing as Dark Drone with
    // slightly different numbers.
    add ("Dark Matter", "PAD", {
        { "osc_a_oct", -1 }, { "osc_a_shape", 0.9 },
        { "osc_b_on", 1 }, { "osc_b_semi", 6 }, { "osc_b_oct", -1 }, { "osc_b_level", 0.4 }, { "osc_b_fm", 0.2 },
        { "filter_cutoff", 550 }, { "filter_reso", 0.4 }, { "filter_env", 0 },
        { "lfo1_wave", 5 /* DRIFT */ }, { "lfo1_rate", 0.1 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 11 /* CUTOFF */ }, { "mod1_amt", 0.18 },
        { "env1_attack", 2 }, { "env1_release", 5 },
        { "macro_evolve", 0.6 }, { "space_mix", 0.35 },
    });

    // B is at shape 0.33333334, the float nearest 1/3, with fine -7. filter_env is 0 on a 900
    // cutoff. It adds master_tape 0.3, an fx1 chorus, macro_bloom 0.2 and drift 0.4.
    add ("Warm Blanket", "PAD", {
        { "osc_a_shape", 0.45 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.33333334 }, { "osc_b_fine", -7 }, { "osc_b_level", 0.5 },
        { "filter_cutoff", 900 }, { "filter_env", 0 },
        { "env1_attack", 0.7 }, { "env1_release", 2.5 },
        { "master_tape", 0.3 }, { "fx1_type", 4 /* CHORUS */ }, { "space_mix", 0.25 },
        { "macro_bloom", 0.2 }, { "drift", 0.4 },
    });

    // unison 5 and unison_detune 18 are the highest unison values in the file, with unison_spread
    // 0.9. amp_level 0.5 is the lowest level set here, shared only with Mainframe. B is one octave
    // down at level 0.4.
    add ("Choir of Saws", "PAD", {
        { "unison", 5 }, { "unison_detune", 18 }, { "unison_spread", 0.9 }, { "voice_count", 2 /* 32 */ },
        { "osc_b_on", 1 }, { "osc_b_oct", -1 }, { "osc_b_level", 0.4 },
        { "filter_cutoff", 2200 }, { "filter_env", 0 },
        { "env1_attack", 0.5 }, { "env1_release", 2 },
        { "space_mix", 0.3 }, { "space_size", 0.75 }, { "macro_width", 0.4 }, { "amp_level", 0.5 },
    });

    // Passes the same chord list as Chord Memory Pad, 48, 55, 58, 62, 65. B is at shape 0.4 with
    // no other oscillator change. It adds voice_count choice 2 (32), an fx1 chorus and drift 0.35.
    add ("Minor Ninth Pad", "PAD", {
        { "pad_chord", 1 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0.4 },
        { "filter_cutoff", 1500 },
        { "env1_attack", 0.6 }, { "env1_release", 3 },
        { "voice_count", 2 /* 32 */ }, { "space_mix", 0.3 }, { "fx1_type", 4 /* CHORUS */ }, { "drift", 0.35 },
    }, { 48, 55, 58, 62, 65 });

    // The chord list 48, 53, 55, 60 lies 5, 7 and 12 above its first number. A is in super mode at
    // detune 0.25, and there is no osc_b_ entry. filter_env is 0.15 on a 2000 cutoff.
    add ("Sus Chord Pad", "PAD", {
        { "pad_chord", 1 },
        { "osc_a_super", 1 }, { "osc_a_detune", 0.25 },
        { "filter_cutoff", 2000 }, { "filter_env", 0.15 },
        { "env1_attack", 0.4 }, { "env1_release", 2.5 },
        { "voice_count", 2 /* 32 */ }, { "space_mix", 0.28 }, { "macro_width", 0.4 },
    }, { 48, 53, 55, 60 });

    //==========================================================================
    add ("Pizzicato", "PLUCK", {
        { "osc_a_shape", 0.6 },
        { "filter_cutoff", 2200 }, { "filter_env", 0.3 }, { "filter_key", 0.8 },
        { "env1_attack", 0 }, { "env1_decay", 0.35 }, { "env1_sustain", 0 }, { "amp_level", 0.95 },
        { "env1_curve", 1 /* PUNCH */ },
        { "env2_decay", 0.1 }, { "env2_sustain", 0 },
        { "amp_vel", 0.5 }, { "space_mix", 0.2 },
    });

    // ENV 2 pulls the pitch down at the start, so each note rises into place
    // through a resonant sweep.
    add ("Bubble Pluck", "PLUCK", {
        { "osc_a_shape", 0.4 },
        { "filter_type", 1 /* LP 12 */ }, { "filter_cutoff", 300 }, { "filter_reso", 0.75 }, { "filter_env", 0.55 },
        { "env2_decay", 0.09 }, { "env2_sustain", 0 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", -0.08 },
        { "env1_decay", 0.25 }, { "env1_sustain", 0 }, { "env1_release", 0.15 }, { "env1_curve", 1 /* PUNCH */ },
        { "echo_mix", 0.2 }, { "echo_div", 2 /* 1/16 */ }, { "space_mix", 0.15 },
    });

    // unison 3 uses unison_detune 15 and unison_spread 1, with voice_count choice 2 (32). env1
    // decays in 0.55 to 0 and env2 in 0.3 to 0. The space uses type 2 (plate).
    add ("Prism Pluck", "PLUCK", {
        { "osc_a_shape", 0.75 },
        { "osc_b_on", 1 }, { "osc_b_oct", 1 }, { "osc_b_shape", 1 }, { "osc_b_level", 0.35 },
        { "unison", 3 }, { "unison_detune", 15 }, { "unison_spread", 1 }, { "voice_count", 2 /* 32 */ },
        { "filter_cutoff", 1600 }, { "filter_env", 0.4 }, { "filter_reso", 0.2 },
        { "env1_decay", 0.55 }, { "env1_sustain", 0 }, { "env1_curve", 1 /* PUNCH */ },
        { "env2_decay", 0.3 }, { "env2_sustain", 0 },
        { "echo_mix", 0.2 }, { "space_type", 2 /* PLATE */ },
    });

    // B at ratio 4 (x2) sets osc_b_fm 0.25, and ENV 2 reaches destination 7 (FM), which is not the
    // FM B>A destination (20) that the fm_b_a presets target. env2 decays in 0.2 to 0.1, and env1
    // decays in 1.1 to 0 with release 0.4.
    add ("Steel Drum", "PLUCK", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 4 /* x2 */ }, { "osc_b_level", 0.3 },
        { "osc_b_fm", 0.25 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 7 /* FM */ }, { "mod1_amt", 0.3 },
        { "env2_decay", 0.2 }, { "env2_sustain", 0.1 },
        { "env1_decay", 1.1 }, { "env1_sustain", 0 }, { "env1_release", 0.4 }, { "env1_curve", 1 /* PUNCH */ },
        { "filter_env", 0 }, { "space_mix", 0.18 },
    });

    //==========================================================================
    add ("Wind", "FX", {
        { "osc_a_on", 0 },
        { "noise_level", 1 }, { "noise_color", 0.45 },
        { "filter_type", 2 /* BP 12 */ }, { "filter_cutoff", 800 }, { "filter_reso", 0.55 }, { "filter_env", 0 },
        { "lfo1_wave", 5 /* DRIFT */ }, { "lfo1_rate", 0.3 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 11 /* CUTOFF */ }, { "mod1_amt", 0.3 },
        { "lfo2_wave", 5 /* DRIFT */ },
        { "mod2_src", 2 /* LFO 2 */ }, { "mod2_dst", 15 /* PAN */ }, { "mod2_amt", 0.5 },
        { "env1_attack", 1.2 }, { "env1_release", 2.5 },
    });

    // Square blips whose pitch jumps to a random step every sixteenth.
    add ("Mainframe", "FX", {
        { "osc_a_shape", 1 }, { "osc_a_oct", 1 },
        { "lfo1_wave", 4 /* S&H */ }, { "lfo1_sync", 1 }, { "lfo1_div", 2 /* 1/16 */ },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 1 /* PITCH */ }, { "mod1_amt", 0.5 },
        { "mod2_src", 1 /* LFO 1 */ }, { "mod2_dst", 11 /* CUTOFF */ }, { "mod2_amt", 0.2 },
        { "filter_reso", 0.5 }, { "amp_level", 0.5 },
        { "echo_mix", 0.2 }, { "echo_type", 1 /* DIGITAL */ },
    });

    // osc_a_on 0 switches A off, leaving noise at 0.8 with color 0.05. LFO 1 with wave 4 (S&H) at
    // rate 9 modulates AMP at 0.3. env2 decays over 2 to 0.1 with curve 0, feeding filter_env 0.4
    // and drive 0.5 on a 250 cutoff.
    add ("Thunder Rumble", "FX", {
        { "osc_a_on", 0 },
        { "noise_level", 0.8 }, { "noise_color", 0.05 },
        { "filter_cutoff", 250 }, { "filter_drive", 0.5 }, { "filter_env", 0.4 },
        { "env2_decay", 2 }, { "env2_sustain", 0.1 }, { "env2_curve", 0 /* SMOOTH */ },
        { "env1_decay", 3 }, { "env1_sustain", 0.2 }, { "env1_release", 3 },
        { "lfo1_wave", 4 /* S&H */ }, { "lfo1_rate", 9 },
        { "mod1_src", 1 /* LFO 1 */ }, { "mod1_dst", 14 /* AMP */ }, { "mod1_amt", 0.3 },
        { "space_mix", 0.35 },
    });

    // ENV 2 rises over six seconds: the pitch climbs an octave while the FM
    // index grows.
    add ("Riser FM", "FX", {
        { "osc_a_shape", 0 },
        { "osc_b_on", 1 }, { "osc_b_shape", 0 }, { "osc_b_ratio", 5 /* x3 */ }, { "osc_b_level", 0 },
        { "fm_b_a", 0.1 },
        { "mod1_src", 3 /* ENV 2 */ }, { "mod1_dst", 20 /* FM B>A */ }, { "mod1_amt", 0.6 },
        { "mod2_src", 3 /* ENV 2 */ }, { "mod2_dst", 1 /* PITCH */ }, { "mod2_amt", 1 },
        { "env2_attack", 6 }, { "env2_sustain", 1 }, { "env2_curve", 0 /* SMOOTH */ },
        { "filter_env", 0 }, { "space_mix", 0.3 }, { "echo_mix", 0.2 },
    });

    // A is switched off, leaving noise at level 1 and color 0.75. filter_env 1 is the largest
    // filter envelope amount in the file, driven from a 600 cutoff by an env2 that attacks over 5
    // and then holds at sustain 1. env1 attacks over 2.5 and releases over 1.5.
    add ("Noise Riser", "FX", {
        { "osc_a_on", 0 },
        { "noise_level", 1 }, { "noise_color", 0.75 },
        { "filter_type", 1 /* LP 12 */ }, { "filter_cutoff", 600 }, { "filter_env", 1 }, { "filter_reso", 0.4 },
        { "env2_attack", 5 }, { "env2_sustain", 1 }, { "env2_curve", 0 /* SMOOTH */ },
        { "env1_attack", 2.5 }, { "env1_release", 1.5 },
        { "space_mix", 0.3 }, { "space_size", 0.8 },
    });

    // Returned by value; the static in factoryPresets() takes over the finished vector.
    return presets;
}
} // namespace

// Every call returns a reference to the same vector, so callers may keep the reference and index
// presets by position.
const std::vector<FactoryPreset>& factoryPresets()
{
    // A function-local static is initialised once, on the first call, and since C++11 that
    // initialisation is thread-safe. Later calls skip buildPresets. The vector lives until static
    // destruction at program exit, so the returned reference stays valid until then.
    static const std::vector<FactoryPreset> presets = buildPresets();
    return presets;
}
