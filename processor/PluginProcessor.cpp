#include "processor/PluginProcessor.h"

#include "processor/FactoryPresets.h"
#include "processor/TextureLoading.h"
#include "ui/editor/PluginEditor.h"

#include <cmath>

namespace
{
    // JUCE's switch keeps whatever in-between value a host writes (0.237) and
    // reports it back, also after a restore that leaves it off. This one
    // reports what it does: 1 when on, 0 when off.
    struct SwitchParameter final : public juce::AudioParameterBool
    {
        using juce::AudioParameterBool::AudioParameterBool;

        float getValue() const override { return get() ? 1.0f : 0.0f; }
    };

    // A float parameter's range: linear, or skewed so that the row's centre
    // sits at the middle (the skew computed in single precision, as JUCE's
    // setSkewForCentre gives it). The mapping itself is JUCE's formula worked
    // out in double precision and rounded once: JUCE's own single-precision
    // steps miss by an ulp or two for about one position in two hundred, so a
    // value a host wrote came back from a saved and restored state as a
    // neighbouring one.
    juce::NormalisableRange<float> floatRange (const ParameterSpec& row)
    {
        float skew = 1.0f;
        if (row.minValue < row.skewCentre && row.skewCentre < row.maxValue)
            skew = std::log (0.5f) / std::log ((row.skewCentre - row.minValue) / (row.maxValue - row.minValue));

        const double lo = row.minValue, hi = row.maxValue, exponent = skew;

        juce::NormalisableRange<float> range (
            row.minValue, row.maxValue,
            [lo, hi, exponent] (float, float, float position)
            {
                double p = juce::jlimit (0.0, 1.0, (double) position);
                if (exponent != 1.0 && p > 0.0)
                    p = std::exp (std::log (p) / exponent);
                return (float) (lo + (hi - lo) * p);
            },
            [lo, hi, exponent] (float, float, float value)
            {
                const double p = juce::jlimit (0.0, 1.0, ((double) value - lo) / (hi - lo));
                return (float) (exponent != 1.0 ? std::pow (p, exponent) : p);
            });
        range.skew = skew;
        return range;
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout VeyraKestaProcessor::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& paramRow : parameterTable())
    {
        const juce::ParameterID pid { paramRow.id, 1 };

        switch (paramRow.kind)
        {
            case ParameterKind::Float:
            {
                const auto* row = &paramRow; // the table lives until the process ends
                auto attributes = juce::AudioParameterFloatAttributes()
                                      .withLabel (paramRow.unit)
                                      .withStringFromValueFunction ([row] (float v, int maximumLength)
                                                                    { return formatParameterValue (*row, v, maximumLength); })
                                      .withValueFromStringFunction ([row] (const juce::String& text)
                                                                    { return parseParameterText (*row, text); });
                layout.add (std::make_unique<juce::AudioParameterFloat> (pid, paramRow.name, floatRange (paramRow), paramRow.defaultValue, attributes));
                break;
            }
            case ParameterKind::Int:
                layout.add (std::make_unique<juce::AudioParameterInt> (pid, paramRow.name, (int) paramRow.minValue, (int) paramRow.maxValue,
                                                                       (int) paramRow.defaultValue,
                                                                       juce::AudioParameterIntAttributes().withLabel (paramRow.unit)));
                break;
            case ParameterKind::Bool:
                layout.add (std::make_unique<SwitchParameter> (pid, paramRow.name, paramRow.defaultValue >= 0.5f));
                break;
            case ParameterKind::Choice:
                layout.add (std::make_unique<juce::AudioParameterChoice> (pid, paramRow.name, paramRow.choices, (int) paramRow.defaultValue));
                break;
        }
    }

    return layout;
}

VeyraKestaProcessor::VeyraKestaProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, &undoManager, "VEYRA_KESTA", createLayout())
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < (size_t) numParameters; ++i)
    {
        parameters[i] = valueTreeState.getParameter (table[i].id);
        rawParameterValues[i] = valueTreeState.getRawParameterValue (table[i].id);
        jassert (parameters[i] != nullptr && rawParameterValues[i] != nullptr);
    }

    parameterSnapshot = parameterDefaults();

    setDefaultPlanets (orbitState.planets, pulsarLayout);

    midiMap = std::make_unique<MidiMap> (std::vector<juce::RangedAudioParameter*> (parameters.begin(), parameters.end()),
                                         "VEYRA KESTA");
    midiMap->readFile();

    startTimer (100);
}

VeyraKestaProcessor::~VeyraKestaProcessor()
{
    stopTimer();
    engine.textureSample.store (nullptr);

    destroyRetiredSamples (retiredSamples);
}

const juce::String VeyraKestaProcessor::getName() const { return "VEYRA KESTA"; }

void VeyraKestaProcessor::releaseResources() {}

double VeyraKestaProcessor::getTailLengthSeconds() const { return 8.0; }
bool VeyraKestaProcessor::acceptsMidi() const { return true; }
bool VeyraKestaProcessor::producesMidi() const { return false; }
juce::AudioProcessorEditor* VeyraKestaProcessor::createEditor() { return new VeyraKestaEditor (*this); }
bool VeyraKestaProcessor::hasEditor() const { return true; }

int VeyraKestaProcessor::getNumPrograms() { return (int) factoryPresets().size(); }
int VeyraKestaProcessor::getCurrentProgram() { return currentProgram; }
void VeyraKestaProcessor::setCurrentProgram (int index)
{
    // Host calls take effect at once, in the order the host makes them, so a
    // state restored right after a program change wins over it.
    if (juce::MessageManager::existsAndIsCurrentThread())
        loadFactoryPreset (index);
    else
        loadFactoryPresetWithoutUndo (index);
}

const juce::String VeyraKestaProcessor::getProgramName (int index)
{
    const auto& presets = factoryPresets();
    if (index < 0 || index >= (int) presets.size())
        return {};
    return presets[(size_t) index].name;
}

void VeyraKestaProcessor::changeProgramName (int, const juce::String&) {}

bool VeyraKestaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeyraKestaProcessor();
}
