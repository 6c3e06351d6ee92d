#include "processor/PluginProcessor.h"

#include "processor/FactoryPresets.h"
#include "processor/TextureLoading.h"
#include "ui/editor/PluginEditor.h"

#include <cmath>

juce::AudioProcessorValueTreeState::ParameterLayout VeyraKestaProcessor::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& spec : parameterTable())
    {
        const juce::ParameterID pid { spec.id, 1 };

        switch (spec.kind)
        {
            case ParameterKind::Float:
            {
                juce::NormalisableRange<float> range (spec.minValue, spec.maxValue, 0.0f, 1.0f, false);
                if (spec.minValue < spec.skewCentre && spec.skewCentre < spec.maxValue)
                    range.skew = std::log (0.5f) / std::log ((spec.skewCentre - spec.minValue)
                                                             / (spec.maxValue - spec.minValue));

                const auto* row = &spec; // the table lives until the process ends
                auto attributes = juce::AudioParameterFloatAttributes()
                                      .withLabel (spec.unit)
                                      .withStringFromValueFunction ([row] (float v, int maximumLength)
                                                                    { return formatParameterValue (*row, v, maximumLength); })
                                      .withValueFromStringFunction ([row] (const juce::String& text)
                                                                    { return parseParameterText (*row, text); });
                layout.add (std::make_unique<juce::AudioParameterFloat> (pid, spec.name, range, spec.defaultValue, attributes));
                break;
            }
            case ParameterKind::Int:
                layout.add (std::make_unique<juce::AudioParameterInt> (pid, spec.name, (int) spec.minValue, (int) spec.maxValue,
                                                                       (int) spec.defaultValue,
                                                                       juce::AudioParameterIntAttributes().withLabel (spec.unit)));
                break;
            case ParameterKind::Bool:
                layout.add (std::make_unique<juce::AudioParameterBool> (pid, spec.name, spec.defaultValue >= 0.5f));
                break;
            case ParameterKind::Choice:
                layout.add (std::make_unique<juce::AudioParameterChoice> (pid, spec.name, spec.choices, (int) spec.defaultValue));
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
    // The undo history belongs to the message thread: a host that changes the
    // program from another thread has it loaded by the next timer tick.
    if (juce::MessageManager::existsAndIsCurrentThread())
        loadFactoryPreset (index);
    else if ((unsigned) index < (unsigned) factoryPresets().size())
        hostProgramRequest.store (index);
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
