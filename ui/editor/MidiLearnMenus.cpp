/*
 * Builds and handles two MIDI learn popup menus. One serves a single control, offering learn,
 * forgetting that control's link, and cancelling a pending learn. The other lists the learned
 * links with cancel and forget-all. Both read the MidiMap's atomic link slots, where a slot's
 * index gives channel and controller and its value is 0 when empty or else target + 1. Menus open
 * asynchronously; their callbacks check that the anchor or editor still exists before choose
 * writes the map, saves it and reports a status line.
 */
#include "ui/editor/MidiLearnMenus.h"

#include "processor/MidiMap.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

namespace veyra::kesta::ui
{
namespace
{
void report (const StatusFunction& status, const juce::String& text)
{
    if (status)
        status (text);
}

juce::String cancelled() { return "MIDI LEARN  |  CANCELLED"; }

// The slot's value is read once, so a link the audio thread changes at the
// same moment is seen either before or after, never half.
struct Link
{
    int slot, target;
    // Slot = (channel - 1) * 128 + controller, so slot 130 is CC 2 on channel 2.
    int channel() const { return slot / 128 + 1; }
    int controller() const { return slot % 128; }
};

std::vector<Link> linksOf (const MidiMap& map)
{
    std::vector<Link> found;
    for (int slot = 0; slot < midiMapSlots; ++slot)
        if (const int value = map.links[(size_t) slot].load(); value != 0)
            found.push_back ({ slot, value - 1 });
    return found;
}
} // namespace

juce::PopupMenu midiMenu::build (const MidiMap& map, int target)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (midiTargetName (target) + "  |  MIDI");
    menu.addItem (learnItem, "MIDI LEARN  -  then move a knob or fader on your controller");

    for (const auto& link : linksOf (map))
    {
        if (link.target == target)
        {
            menu.addItem (forgetItem, "FORGET MIDI  (CC " + juce::String (link.controller()) + ", channel "
                                          + juce::String (link.channel()) + ")");
            // Only the first link in slot order is named, though forgetting clears every slot for
            // the target.
            break;
        }
    }

    // Cancel appears whenever any learn is pending, even one for another control.
    if (map.learnTarget.load() >= 0)
        menu.addItem (cancelItem, "CANCEL MIDI LEARN");

    return menu;
}

void midiMenu::choose (MidiMap& map, int target, int result, const StatusFunction& status)
{
    const auto name = midiTargetName (target);

    // A result that matches none of the three items changes nothing.
    if (result == learnItem)
    {
        map.learnTarget.store (target);
        report (status, "MIDI LEARN  |  " + name + "  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
    }
    else if (result == forgetItem)
    {
        // Only slots that still name the target: a controller the audio
        // thread has just linked to something else stays.
        for (auto& slot : map.links)
        {
            int expected = target + 1;
            // The exchange clears only a slot still holding target + 1. expected is reset each
            // pass because a failed exchange writes the slot's current value into it.
            slot.compare_exchange_strong (expected, 0);
        }
        map.save();
        report (status, "MIDI  |  " + name + "  |  FORGOTTEN");
    }
    else if (result == cancelItem)
    {
        map.learnTarget.store (-1);
        report (status, cancelled());
    }
}

juce::PopupMenu midiLinksMenu::build (const MidiMap& map)
{
    const auto links = linksOf (map);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Right-click any knob, switch or button > MIDI LEARN");

    // At most listedLinks links get rows; id -1 and a false enabled flag make them plain
    // information.
    for (size_t i = 0; i < links.size() && i < (size_t) listedLinks; ++i)
    {
        const auto& link = links[i];
        menu.addItem (-1, "CC " + juce::String (link.controller()) + "  ch " + juce::String (link.channel()) + "   >   "
                              + midiTargetName (link.target), false);
    }

    // With five links over the limit, this reads "... and 5 more".
    if (links.size() > (size_t) listedLinks)
        menu.addItem (-1, "... and " + juce::String ((int) links.size() - listedLinks) + " more", false);

    if (links.empty())
        menu.addItem (-1, "Nothing learned yet", false);

    menu.addSeparator();
    menu.addItem (-1, "PROGRAM CHANGE picks a factory preset", false);

    if (map.learnTarget.load() >= 0)
        menu.addItem (cancelItem, "CANCEL MIDI LEARN");

    // Forget-all is greyed out when there is nothing to forget.
    menu.addItem (forgetAllItem, "Forget all MIDI learn", ! links.empty());
    return menu;
}

void midiLinksMenu::choose (MidiMap& map, int result, const StatusFunction& status)
{
    if (result == cancelItem)
    {
        map.learnTarget.store (-1);
        report (status, cancelled());
    }
    else if (result == forgetAllItem)
    {
        // Every slot is cleared whatever its target.
        for (auto& slot : map.links)
            slot.store (0);
        map.save();
        report (status, "MIDI LEARN  |  ALL LINKS FORGOTTEN");
    }
}

void showMidiMenu (VeyraKestaProcessor& processor, int target, juce::Component* anchor,
                   std::function<void (const juce::String&)> status)
{
    // The processor outlives every editor, and the anchor lives in one: a
    // menu whose anchor has gone does nothing.
    juce::Component::SafePointer<juce::Component> safeAnchor (anchor);
    // A null anchor gives a SafePointer that always reads null; this flag keeps a menu shown
    // without an anchor able to apply its choice.
    const bool anchored = anchor != nullptr;

    midiMenu::build (*processor.midiMap, target)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (anchor),
                        [&processor, target, safeAnchor, anchored, status = std::move (status)] (int result)
                        {
                            if (! anchored || safeAnchor != nullptr)
                                midiMenu::choose (*processor.midiMap, target, result, status);
                        });
}
} // namespace veyra::kesta::ui

void VeyraKestaEditor::showMidiLinks()
{
    juce::Component::SafePointer<VeyraKestaEditor> safe (this);
    veyra::kesta::ui::midiLinksMenu::build (*processorRef.midiMap)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&midiKey),
                        [safe] (int result)
                        {
                            // The status function takes the editor by reference and is called
                            // within choose, while the SafePointer check still holds.
                            if (safe != nullptr)
                                veyra::kesta::ui::midiLinksMenu::choose (*safe->processorRef.midiMap, result,
                                                                         [&editor = *safe] (const juce::String& text)
                                                                         { editor.setStatus (text); });
                        });
}
