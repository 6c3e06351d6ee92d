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
#include <mutex>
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

    //==========================================================================
    // Material, undo steps, plug-in state, user presets and texture loading.
    //
    // messageLock guards everything here that the audio thread never reads:
    // the material strings (presetName, texturePath, missingTexturePath), the
    // roll members (originalValues, hasOriginal, lastRoll, atOriginal),
    // currentProgram (atomic, so the host may read it without the lock),
    // textureSample and retiredSamples, and the undo history that these
    // operations record into. Every operation below takes it, on whatever
    // thread it runs (the host may restore a state on its own thread
    // while the message thread applies a preset); the editor takes it around
    // undo, redo and its own reads of those members. The audio thread never
    // takes it. It is recursive because the steps nest: an undo runs
    // applyMaterial, which loads a texture. Lock order: messageLock before the
    // value-tree state's own lock.
    std::recursive_mutex messageLock;

    // The non-parameter part of a sound.
    struct Material
    {
        std::vector<int> chord;
        juce::String orbit;
        juce::String texture;
        juce::String presetName;
        int program = 0;
    };

    Material captureMaterial();
    juce::String effectiveTexturePath();
    ParameterSnapshot currentParameterValues() const;

    void applyParameterSnapshot (const ParameterSnapshot& values, const juce::String& transactionName);
    void addMaterialStep (const Material& before);
    void applyMaterial (const Material& material);
    void applyRandomRoll (const ParameterSnapshot& rolled, const juce::String& summary);
    juce::StringArray applyReset (const juce::StringArray& groups);

    juce::ValueTree createStateTree();
    static Material materialFromTree (const juce::ValueTree& tree, const Material& base);
    static juce::File presetsFolder();
    // The SAVE steps: writes the state (without the MIDI map) to the file with
    // the extension ".veyrakesta". presetName takes the file's name only when
    // the file was written; the result says which.
    bool writeUserPreset (const juce::File& chosenFile);
    // The preset menu's reading steps: one undo step named after the file.
    // False, with nothing changed, for a file that is unreadable, too large,
    // not XML or of another root type.
    bool readUserPreset (const juce::File& file);

    // Texture samples: loading publishes a new sample to the engine; a
    // replaced one is kept in retiredSamples and deleted by the timer once it
    // is more than 2000 ms old (measured with millisecondClock, which tests
    // may replace).
    bool loadTextureFile (const juce::File& file);
    void retireTexture();
    void purgeRetiredSamples();
    juce::uint32 (*millisecondClock)() = &juce::Time::getMillisecondCounter;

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
    std::atomic<int> currentProgram { 0 }; // written under messageLock, read by the host from any thread
    std::unique_ptr<MidiMap> midiMap;
    bool randomRequested = false;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    // Hands a restored parameter tree to the value-tree state. Parameters the
    // tree does not name, or names without a value or with one that is no
    // number, keep their values.
    void replaceParameterState (juce::ValueTree tree);

    // The values a factory preset gives: the defaults, the preset's pairs, and
    // the ORBIT parameters as they are.
    ParameterSnapshot factoryPresetValues (int index) const;

    // The material part of loading a factory preset: chord, no texture, name
    // and program; the RANDOM dock forgets its roll.
    void applyFactoryMaterial (int index);

    // A program change from a host thread other than the message thread, which
    // owns the undo history: the preset is applied at once, the way a restored
    // state is, with no undo step and the history cleared.
    void loadFactoryPresetWithoutUndo (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeyraKestaProcessor)
};
