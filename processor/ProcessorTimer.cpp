#include "processor/PluginProcessor.h"

#include "processor/FactoryPresets.h"

// Every 100 ms on the message thread, and once from prepareToPlay on the
// host's thread: the work that must not happen on the audio thread.
void VeyraKestaProcessor::timerCallback()
{
    // Effect slots get their ECHO or SPACE unit here, built and prepared off
    // the audio thread and published whole.
    auto slotType = [this] (int index) { return (int) rawParameterValues[(size_t) index]->load(); };
    engine.outputChain.prepareSlotUnits ({ slotType (ParamIndex::fx1Type), slotType (ParamIndex::fx2Type),
                                           slotType (ParamIndex::send1Type), slotType (ParamIndex::send2Type) });

    purgeRetiredSamples();

    // What follows touches the editor and loads presets: message thread only.
    // A call from prepareToPlay on another thread leaves it for the next tick.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    // The material and the undo history are shared with host threads.
    std::lock_guard<std::recursive_mutex> lock (messageLock);

    auto status = [this] (const juce::String& text)
    {
        if (statusCallback)
            statusCallback (text);
    };

    const int numPresets = (int) factoryPresets().size();

    const int learned = midiMap->lastLearned.exchange (0);
    int target = -1, channel = 0, controller = 0;
    if (learned > 0)
    {
        const int slot = learned - 1;
        target = midiMap->links[(size_t) slot].load() - 1;
        midiMap->save();
        channel = slot / 128 + 1;
        controller = slot % 128;
    }

    const int action = midiMap->pendingAction.exchange (-1);
    const int program = midiMap->pendingProgram.exchange (-1);

    if (learned > 0)
        status ("MIDI  |  " + midiTargetName (target) + "  <  CC " + juce::String (controller)
                + ", CHANNEL " + juce::String (channel));

    if (program >= 0 && program < numPresets)
    {
        loadFactoryPreset (program);
        status ("MIDI  |  PROGRAM " + juce::String (program) + "  |  " + presetName);
    }

    if (action == midiActionNextPreset || action == midiActionPreviousPreset)
    {
        const int step = action == midiActionNextPreset ? 1 : numPresets - 1;
        loadFactoryPreset ((currentProgram + step) % numPresets);
        status ("MIDI  |  " + presetName);
    }
    else if (action == midiActionRandom)
    {
        randomRequested = true;
    }
}
