/*
 * Persists and edits the MIDI learn map held in MidiMap's atomic links array, where slot =
 * (channel - 1) * 128 + controller and each slot holds target + 1, or 0 when empty. toTree and
 * save turn the used slots into an XML tree of LINK children, naming parameters by their parameter
 * ID and actions by number. readFile and readTree do the reverse and drop entries they cannot
 * resolve. claimLearn and completeLearn take an armed learn on the audio thread and bind it to a
 * slot through atomics alone, and midiTargetName gives the display text of a target.
 */
#include "processor/MidiMap.h"

#include "processor/ParameterTable.h"
#include "processor/SafeReading.h"
#include "processor/SafeWriting.h"

namespace
{
    // The tree and attribute names of the map file; toTree writes exactly these and readTree reads
    // them back.
    const juce::Identifier mapType { "MIDI_MAP" };
    const juce::Identifier linkType { "LINK" };
    const juce::Identifier channelId { "channel" };
    const juce::Identifier ccId { "cc" };
    const juce::Identifier paramId { "param" };
    const juce::Identifier actionId { "action" };
}

juce::File MidiMap::mapFile() const
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Tessary Labs")
        .getChildFile (productName)
        .getChildFile ("MIDI Map.xml");
}

juce::ValueTree MidiMap::toTree() const
{
    juce::ValueTree tree (mapType);

    for (int slot = 0; slot < midiMapSlots; ++slot)
    {
        const int link = links[(size_t) slot].load();
        if (link <= 0)
            continue;

        const int target = link - 1;
        juce::ValueTree child (linkType);
        // Slot 300, for example, is written as channel 3 (300 / 128 + 1) and cc 44 (300 % 128).
        child.setProperty (channelId, slot / 128 + 1, nullptr);
        child.setProperty (ccId, slot % 128, nullptr);

        if (target < midiActionBase)
        {
            // A parameter index with no parameter behind it leaves a LINK with only channel and
            // cc, which readTree skips because it has neither param nor action.
            if (target < (int) parameters.size() && parameters[(size_t) target] != nullptr)
                child.setProperty (paramId, parameters[(size_t) target]->getParameterID(), nullptr);
        }
        else
        {
            child.setProperty (actionId, target - midiActionBase, nullptr);
        }

        tree.appendChild (child, nullptr);
    }

    return tree;
}

bool MidiMap::save() const
{
    const auto file = mapFile();
    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto xml = toTree().createXml();
    return xml != nullptr && replaceFileWithXml (file, *xml);
}

void MidiMap::readTree (const juce::ValueTree& tree, bool saveAfter)
{
    if (! tree.isValid() || ! tree.hasType (mapType))
        return;

    // Every link is cleared before reading, so the tree replaces the map instead of merging into
    // it.
    for (auto& link : links)
        link.store (0);

    for (const auto& child : tree)
    {
        int target = -1;

        if (child.hasProperty (actionId))
        {
            // Only the three actions exist; anything else (also a number
            // that would overflow once the action base is added) is dropped.
            const auto action = parseLeadingInteger (child[actionId].toString());
            if (action < 0 || action >= midiActionCount)
                continue;
            target = midiActionBase + (int) action;
        }
        else
        {
            if (! child.hasProperty (paramId))
                continue;

            const auto id = child[paramId].toString();
            // Parameters are matched by ID, not by a stored index; an ID that no parameter has
            // drops the entry.
            for (size_t i = 0; i < parameters.size(); ++i)
            {
                if (parameters[i] != nullptr && parameters[i]->getParameterID() == id)
                {
                    target = (int) i;
                    break;
                }
            }

            if (target < 0)
                continue;
        }

        // Missing or out-of-range numbers are clamped, so every entry lands on a valid slot:
        // channel 3 with cc 44 gives slot 2 * 128 + 44 = 300. A later entry for the same slot
        // overwrites an earlier one.
        const int channel = child.hasProperty (channelId)
                                ? parseLeadingIntegerClamped (child[channelId].toString(), 1, 16)
                                : 1;
        const int cc = child.hasProperty (ccId) ? parseLeadingIntegerClamped (child[ccId].toString(), 0, 127) : 0;

        links[(size_t) ((channel - 1) * 128 + cc)].store (target + 1);
    }

    if (saveAfter)
        save();
}

void MidiMap::readFile()
{
    if (auto xml = readXmlFile (mapFile()))
        readTree (juce::ValueTree::fromXml (*xml), false);
}

bool MidiMap::claimLearn (int& target) noexcept
{
    // The loop ends as soon as learnTarget reads -1, meaning nothing is armed.
    int armed = learnTarget.load();

    while (armed >= 0)
    {
        if (learnTarget.compare_exchange_strong (armed, -1))
        {
            target = armed;
            return true;
        }
        // armed now holds what the editor stored meanwhile: a new target to
        // claim, or -1 for a cancel.
    }

    return false;
}

void MidiMap::completeLearn (int slot, int target) noexcept
{
    if (slot < 0 || slot >= midiMapSlots || target < 0)
        return;

    const int link = target + 1;
    for (auto& l : links)
    {
        // A slot is cleared only while it still holds exactly this link, so a 0 or another link
        // stored meanwhile by the editor is left as it is.
        int expected = link;
        l.compare_exchange_strong (expected, 0);
    }

    links[(size_t) slot].store (link);
    // Reported as slot + 1 so that 0 can mean nothing new was learned; slot 0 reports 1.
    lastLearned.store (slot + 1);
}

juce::String midiTargetName (int target)
{
    switch (target)
    {
        case midiActionBase + midiActionRandom:         return "RANDOM";
        case midiActionBase + midiActionNextPreset:     return "NEXT PRESET";
        case midiActionBase + midiActionPreviousPreset: return "PREVIOUS PRESET";
        default: break;
    }

    if (target >= 0 && target < numParameters)
        return parameterTable()[(size_t) target].name;

    return {};
}
