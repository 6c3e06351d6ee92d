#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "engine/SynthEngine.h"
#include "engine/TextureSample.h"
#include "processor/MidiMap.h"
#include "processor/OrbitState.h"
#include "processor/ParameterTable.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The processor that both deliverables create: parameters, state, MIDI learn,
// the ORBIT generator and the sound engine.
class alignas (32) VeyraKestaProcessor : public juce::AudioProcessor,
                                         public juce::Timer
{
public:
    VeyraKestaProcessor();
    ~VeyraKestaProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback() override;

    void loadFactoryPreset (int index);

    // Members are plain public fields: the engine, the editor and the pages
    // read and write them directly.
    std::function<void (const juce::String&)> statusCallback;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState valueTreeState;
    std::array<juce::RangedAudioParameter*, numParameters> parameters {};
    std::array<std::atomic<float>*, numParameters> rawParameterValues {};
    ParameterSnapshot parameterSnapshot = parameterDefaults();
    SynthEngine engine;
    OrbitState orbitState;
    juce::MidiBuffer engineMidi;
    juce::MidiKeyboardState keyboardState;
    int subBlockSize = 512;
    juce::MidiBuffer pieceMidi;     // the events of one piece when a block is split
    juce::MidiBuffer deferredMidi;  // events of 0-sample blocks, kept for the next block
    std::unique_ptr<TextureSample> textureSample;
    std::vector<RetiredSample> retiredSamples;
    juce::String texturePath;
    juce::String missingTexturePath;
    juce::String presetName { "INIT" };
    ParameterSnapshot originalValues {};
    bool hasOriginal = false;
    ParameterSnapshot lastRoll {};
    bool atOriginal = false;
    int currentProgram = 0;
    std::unique_ptr<MidiMap> midiMap;
    bool randomRequested = false;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeyraKestaProcessor)
};
