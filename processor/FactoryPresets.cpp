#include "FactoryPresets.h"

namespace
{
struct PresetRow
{
    const char* name;
    const char* category;
    int pairs;
    std::vector<int> chord;
};

std::vector<FactoryPreset> buildPresets()
{
    const std::vector<PresetRow> rows {
        { "INIT", "INIT", 0, {  } },
        { "Glass Bloom", "PAD", 32, {  } },
        { "Warm Analog Pad", "PAD", 23, {  } },
        { "Frozen Air", "PAD", 20, {  } },
        { "Dark Drone", "PAD", 18, {  } },
        { "Shimmer Strings", "PAD", 19, {  } },
        { "Chord Memory Pad", "PAD", 18, { 48, 55, 58, 62, 65 } },
        { "Split Pluck + Pad", "PAD", 45, {  } },
        { "Cut Lead", "LEAD", 33, {  } },
        { "Sync Scream", "LEAD", 19, {  } },
        { "Poly Brass", "LEAD", 16, {  } },
        { "Glass Bell Keys", "KEYS", 22, {  } },
        { "Pluck", "PLUCK", 18, {  } },
        { "Super Arp", "PLUCK", 14, {  } },
        { "Soft EP", "KEYS", 17, {  } },
        { "FM Bell", "KEYS", 20, {  } },
        { "Send Machine", "PLUCK", 25, {  } },
        { "FM Bass", "BASS", 24, {  } },
        { "Sub Bass", "BASS", 13, {  } },
        { "Etch Line", "BASS", 18, {  } },
        { "Undertow", "BASS", 16, {  } },
        { "Wobble", "BASS", 17, {  } },
        { "Motorik FM Bass", "BASS", 31, {  } },
        { "Etch Squelch", "BASS", 21, {  } },
        { "Concrete Rumble", "BASS", 20, {  } },
        { "Circuit Square", "BASS", 21, {  } },
        { "FM Growl", "BASS", 22, {  } },
        { "Siren", "LEAD", 22, {  } },
        { "Aurora Wall", "LEAD", 18, {  } },
        { "FM Pluck Lead", "LEAD", 25, {  } },
        { "FM Tines", "KEYS", 23, {  } },
        { "FM Organ", "KEYS", 16, {  } },
        { "Glass Marimba", "KEYS", 18, {  } },
        { "Motorik Strings", "PAD", 20, {  } },
        { "Fog Chord", "PAD", 20, { 48, 55, 58, 63 } },
        { "Deep Space Drone", "PAD", 19, {  } },
        { "Fjord Choir", "PAD", 17, {  } },
        { "Motorik Chord Stab", "PLUCK", 17, { 48, 55, 58, 63 } },
        { "Sparse Blip", "PLUCK", 20, {  } },
        { "Hearth Organ Stab", "PLUCK", 15, {  } },
        { "Laser Zap", "FX", 15, {  } },
        { "Anvil Hit", "FX", 16, {  } },
        { "Riptide", "BASS", 21, {  } },
        { "Tremor Bass", "BASS", 23, {  } },
        { "Sub Glide", "BASS", 23, {  } },
        { "Halogen Bass", "BASS", 21, {  } },
        { "Ladder Pluck Bass", "BASS", 16, {  } },
        { "Sparse Click Bass", "BASS", 22, {  } },
        { "Halogen Lead", "LEAD", 21, {  } },
        { "Pixel Square", "LEAD", 21, {  } },
        { "Screamer", "LEAD", 21, {  } },
        { "Breath Whistle", "LEAD", 20, {  } },
        { "Reed FM", "KEYS", 21, {  } },
        { "Strike FM", "KEYS", 22, {  } },
        { "Bell Pad Keys", "KEYS", 24, {  } },
        { "Worn Keys", "KEYS", 17, {  } },
        { "Halogen Pad", "PAD", 21, {  } },
        { "Monolith Swell", "PAD", 19, {  } },
        { "Warm Fifths", "PAD", 12, { 48, 55, 60 } },
        { "Shimmer Air", "PAD", 19, {  } },
        { "Underwater", "PAD", 19, {  } },
        { "Kalimba", "PLUCK", 19, {  } },
        { "Fog Pluck", "PLUCK", 16, {  } },
        { "Harp Pluck", "PLUCK", 16, {  } },
        { "Arp Glass FM", "PLUCK", 20, {  } },
        { "Sub Drop", "FX", 16, {  } },
        { "Alarm", "FX", 12, {  } },
        { "Radio Tuning", "FX", 22, {  } },
        { "Orbit Glass", "ORBIT", 21, {  } },
        { "Orbit Pluck", "ORBIT", 13, {  } },
        { "Orbit Marimba", "ORBIT", 17, {  } },
        { "Orbit Blip Cloud", "ORBIT", 17, {  } },
        { "Orbit Bass Pulse", "ORBIT", 17, {  } },
        { "Orbit Bell Choir", "ORBIT", 16, {  } },
        { "Orbit Motorik Stab", "ORBIT", 17, {  } },
        { "Orbit Kalimba Rain", "ORBIT", 20, {  } },
        { "Hearth Bass", "BASS", 17, {  } },
        { "Skip Wobble", "BASS", 16, {  } },
        { "Motorik Rumble Sub", "BASS", 18, {  } },
        { "Elastic Slap Bass", "BASS", 18, {  } },
        { "Rubber FM Bass", "BASS", 23, {  } },
        { "Distorted Saw Bass", "BASS", 14, {  } },
        { "Lead Brass Saw", "LEAD", 17, {  } },
        { "Pulse Lead PWM", "LEAD", 16, {  } },
        { "Theremin Ghost", "LEAD", 19, {  } },
        { "Etch Lead", "LEAD", 14, {  } },
        { "Stadium Lead", "LEAD", 21, {  } },
        { "Tine FM", "KEYS", 26, {  } },
        { "Toy Piano", "KEYS", 20, {  } },
        { "Poly Synth Keys", "KEYS", 16, {  } },
        { "Vibes FM", "KEYS", 23, {  } },
        { "Aurora", "PAD", 16, {  } },
        { "Analog Strings 80s", "PAD", 13, {  } },
        { "Glass Cathedral", "PAD", 18, {  } },
        { "Dark Matter", "PAD", 19, {  } },
        { "Warm Blanket", "PAD", 14, {  } },
        { "Choir of Saws", "PAD", 15, {  } },
        { "Minor Ninth Pad", "PAD", 10, { 48, 55, 58, 62, 65 } },
        { "Sus Chord Pad", "PAD", 10, { 48, 53, 55, 60 } },
        { "Pizzicato", "PLUCK", 13, {  } },
        { "Bubble Pluck", "PLUCK", 17, {  } },
        { "Prism Pluck", "PLUCK", 19, {  } },
        { "Steel Drum", "PLUCK", 17, {  } },
        { "Wind", "FX", 18, {  } },
        { "Mainframe", "FX", 15, {  } },
        { "Thunder Rumble", "FX", 18, {  } },
        { "Riser FM", "FX", 18, {  } },
        { "Noise Riser", "FX", 14, {  } },
    };

    std::vector<FactoryPreset> presets;
    presets.reserve (rows.size());
    for (const auto& row : rows)
        presets.push_back ({ row.name, row.category, {}, row.chord });
    return presets;
}
} // namespace

const std::vector<FactoryPreset>& factoryPresets()
{
    static const std::vector<FactoryPreset> presets = buildPresets();
    return presets;
}
