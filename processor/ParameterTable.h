#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <vector>

// The one definition of the synthesizer's parameters. A row's position in the
// table is its parameter index; everything else addresses parameters by it.

constexpr int numParameters = 194;

enum class ParameterKind : int32_t
{
    Float = 0,
    Int = 1,
    Bool = 2,
    Choice = 3
};

struct ParameterSpec
{
    juce::String id;
    juce::String name;
    juce::String unit;
    ParameterKind kind = ParameterKind::Float;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float defaultValue = 0.0f;
    float skewCentre = 0.0f;
    juce::StringArray choices;
};

// Plain (unnormalised) values, one per parameter index.
using ParameterSnapshot = std::array<float, numParameters>;

extern const juce::StringArray lfoDivisionNames;
extern const juce::StringArray modSourceNames;
extern const juce::StringArray modDestinationNames;
extern const juce::StringArray lfoWaveNames;
extern const char* const FxTypeNames[16];

const std::vector<ParameterSpec>& parameterTable();
ParameterSnapshot parameterDefaults();

// Value to text of every Float parameter. The maximum length is ignored: the
// text is never shortened.
juce::String formatParameterValue (const ParameterSpec& paramRow, float value, int maximumLength);

// Text to value of every Float parameter: reads back each text that
// formatParameterValue prints (units, kHz, ms, percent, signs), and bare
// numbers in the unit the parameter displays.
float parseParameterText (const ParameterSpec& paramRow, const juce::String& text);

// Rounds to the nearest integer with halves away from zero.
inline int roundHalfAway (float x) noexcept { return (int) std::lround (x); }

// Indices of the parameters the code refers to by name.
namespace ParamIndex
{
    enum : int
    {
        oscAOn = 0, oscAShape = 1, oscAPw = 2, oscASuper = 3, oscADetune = 4, oscASuperMix = 5,
        oscAOct = 6, oscASemi = 7, oscAFine = 8, oscALevel = 9,
        oscBOn = 10, oscBShape = 11, oscBPw = 12, oscBSuper = 13, oscBDetune = 14, oscBSuperMix = 15,
        oscBOct = 16, oscBSemi = 17, oscBFine = 18, oscBLevel = 19, oscBSync = 20, oscBFm = 21,
        subLevel = 22, subOct = 23, subShape = 24, noiseLevel = 25, noiseColor = 26, drift = 27,
        filterType = 28, filterCutoff = 29, filterReso = 30, filterDrive = 31, filterKey = 32,
        filterEnv = 33, filterVel = 34,
        env1Attack = 35, env1Decay = 36, env1Sustain = 37, env1Release = 38, env1Curve = 39,
        env2Attack = 40, env2Decay = 41, env2Sustain = 42, env2Release = 43, env2Curve = 44,
        ampLevel = 45, ampVel = 46, voiceMode = 47, voiceCount = 48, unison = 49, unisonDetune = 50,
        unisonSpread = 51, voiceSpread = 52, glide = 53, glideMode = 54, bendRange = 55,
        lfo1Wave = 56, lfo1Rate = 57, lfo1Sync = 58, lfo1Div = 59, lfo1Retrig = 60, lfo1Fade = 61,
        lfo2Wave = 62, lfo2Rate = 63, lfo2Sync = 64, lfo2Div = 65,
        mod1Src = 66, // slot k (0..7): source 66 + 3k, destination 67 + 3k, amount 68 + 3k
        macroBloom = 90, macroEvolve = 91, macroWidth = 92, macroTone = 93, macroGrit = 94, macroAir = 95,
        padHold = 96, padFreeze = 97, padChord = 98,
        cutAmount = 99, cutMonoBass = 100,
        fx1Type = 101, fx1A = 102, fx1B = 103, fx1Mix = 104,
        fx2Type = 105, fx2A = 106, fx2B = 107, fx2Mix = 108,
        echoMix = 109, echoDiv = 110, echoFeedback = 111, echoTone = 112, echoWow = 113, echoPingPong = 114,
        spaceMix = 115, spaceSize = 116, spaceDecay = 117, spaceDamp = 118, spacePre = 119,
        eqLow = 120, eqLowMid = 121, eqHighMid = 122, eqHigh = 123, eqLowCut = 124,
        masterGlue = 125, masterTape = 126, masterTilt = 127, masterVolume = 128,
        layerBLink = 129,
        filterBType = 130, filterBCutoff = 131, filterBReso = 132, filterBDrive = 133, filterBKey = 134,
        filterBEnv = 135, filterBVel = 136,
        env1BAttack = 137, env1BDecay = 138, env1BSustain = 139, env1BRelease = 140, env1BCurve = 141,
        env2BAttack = 142, env2BDecay = 143, env2BSustain = 144, env2BRelease = 145, env2BCurve = 146,
        fx1Target = 147, fx2Target = 148,
        echoSendA = 149, echoSendB = 150, spaceSendA = 151, spaceSendB = 152,
        subLayer = 153, noiseLayer = 154,
        texLevel = 155, texLayer = 156, texPosition = 157, texSize = 158, texDensity = 159,
        texSpray = 160, texScan = 161, texPitch = 162, texKeytrack = 163,
        send1Type = 164, send1A = 165, send1B = 166, send1Return = 167, send1SendA = 168, send1SendB = 169,
        send2Type = 170, send2A = 171, send2B = 172, send2Return = 173, send2SendA = 174, send2SendB = 175,
        fmBA = 176, fmFeedbackA = 177, fmFeedbackB = 178, oscBRatio = 179,
        orbitRun = 180, orbitRate = 181, orbitBeams = 182, orbitGate = 183, orbitSwing = 184,
        orbitGravity = 185, orbitVelocity = 186, orbitSource = 187, orbitLatch = 188,
        orbitRoot = 189, orbitScale = 190, orbitOctave = 191,
        echoType = 192, spaceType = 193
    };
}
