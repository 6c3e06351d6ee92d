#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

void VeyraKestaEditor::timerCallback()
{
    if (holdsOpeningSize)
        keepOpeningSize();

    auto& map = *processorRef.midiMap;

    const int voices = processorRef.engine.activeVoiceCount.load();
    if (voices != lastVoiceCount)
    {
        lastVoiceCount = voices;
        content.repaint (voiceMeterArea());
    }

    // A state restored on a host thread writes the preset name under the
    // processor's lock; a tick that would have to wait for it skips the name.
    {
        std::unique_lock<std::recursive_mutex> lock (processorRef.messageLock, std::try_to_lock);
        if (lock.owns_lock() && presetBox.getButtonText() != processorRef.presetName)
            presetBox.setButtonText (processorRef.presetName);
    }

    // BACK/ORIGINAL key and a MIDI-learned RANDOM request (RandomDock.cpp).
    pollRandomDock();

    const int learnTarget = map.learnTarget.load();
    midiKey.setToggleState (learnTarget >= 0, juce::dontSendNotification);

    // The learn state as one 64-bit value, redrawn when it changes. It wraps:
    // computed unsigned (signed overflow is undefined), compared as the bits.
    juce::uint64 hash = (juce::uint64) ((juce::int64) learnTarget + 1);
    for (int slot = 0; slot < midiMapSlots; ++slot)
        if (const int value = map.links[(size_t) slot].load(); value != 0)
            hash = hash * 31u + (juce::uint64) ((juce::int64) value - 1) + (juce::uint64) slot * 1000003u;

    if ((juce::int64) hash != lastMidiMapHash)
    {
        lastMidiMapHash = (juce::int64) hash;
        content.repaint();
    }

    if (statusText.isNotEmpty() && learnTarget < 0 && juce::Time::getMillisecondCounter() - statusStamp > 4000u)
    {
        statusText.clear();
        content.repaint (statusRepaintArea());
    }
}
