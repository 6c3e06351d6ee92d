// The MIDI learn menus: what the right-click menu and the MIDI key's menu
// hold, and what their choices do to the map, the audio path and the file.
#include "EditorFixture.h"

#include "processor/MidiMap.h"
#include "ui/editor/MidiLearnMenus.h"

using namespace editortest;
namespace midiMenu = veyra::kesta::ui::midiMenu;
namespace midiLinksMenu = veyra::kesta::ui::midiLinksMenu;

namespace
{
int slotOf (int channel, int cc)
{
    return (channel - 1) * 128 + cc;
}

struct Item
{
    int id;
    juce::String text;
    bool enabled, header, separator;
    bool operator== (const Item& o) const
    {
        return id == o.id && text == o.text && enabled == o.enabled && header == o.header && separator == o.separator;
    }
};

std::ostream& operator<< (std::ostream& os, const Item& item)
{
    return os << "{" << item.id << " \"" << item.text << "\" " << item.enabled << item.header << item.separator << "}";
}

Item header (const juce::String& text) { return { 0, text, true, true, false }; }
Item item (int id, const juce::String& text, bool enabled = true) { return { id, text, enabled, false, false }; }
Item separator() { return { 0, {}, true, false, true }; }

std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& i = it.getItem();
        items.push_back ({ i.itemID, i.text, i.isEnabled, i.isSectionHeader, i.isSeparator });
    }
    return items;
}

const juce::String learnText = "MIDI LEARN  -  then move a knob or fader on your controller";
} // namespace

struct MidiLearnMenus : public EditorTest
{
    juce::String statusTexts; // one a line
    veyra::kesta::ui::StatusFunction status = [this] (const juce::String& text)
    { statusTexts << (statusTexts.isEmpty() ? "" : "\n") << text; };

    // Each test starts with no links and no map file.
    void SetUp() override
    {
        EditorTest::SetUp();
        map().mapFile().deleteFile();
        for (auto& link : map().links)
            link.store (0);
    }

    MidiMap& map() { return *processor->midiMap; }

    juce::String mapFileText() { return map().mapFile().loadFileAsString(); }
};

TEST_F (MidiLearnMenus, RightClickMenuShowsLearnForgetAndCancelWhenTheyApply)
{
    const int cutoff = ParamIndex::filterCutoff;
    const auto cutoffName = parameterTable()[(size_t) cutoff].name;

    // Nothing learned, nothing pending.
    EXPECT_EQ (itemsOf (midiMenu::build (map(), cutoff)),
               (std::vector<Item> { header (cutoffName + "  |  MIDI"), item (1, learnText) }));

    // Linked twice (an edited map file can do that): the lower slot is shown.
    map().links[(size_t) slotOf (3, 20)].store (cutoff + 1);
    map().links[(size_t) slotOf (1, 90)].store (cutoff + 1);
    map().learnTarget.store (ParamIndex::glide);
    EXPECT_EQ (itemsOf (midiMenu::build (map(), cutoff)),
               (std::vector<Item> { header (cutoffName + "  |  MIDI"), item (1, learnText),
                                    item (2, "FORGET MIDI  (CC 90, channel 1)"), item (3, "CANCEL MIDI LEARN") }));

    // The three actions by their full targets; a number that names nothing.
    EXPECT_EQ (itemsOf (midiMenu::build (map(), midiActionBase + midiActionRandom))[0], header ("RANDOM  |  MIDI"));
    EXPECT_EQ (itemsOf (midiMenu::build (map(), midiActionBase + midiActionNextPreset))[0], header ("NEXT PRESET  |  MIDI"));
    EXPECT_EQ (itemsOf (midiMenu::build (map(), midiActionBase + midiActionPreviousPreset))[0],
               header ("PREVIOUS PRESET  |  MIDI"));
    EXPECT_EQ (itemsOf (midiMenu::build (map(), 500))[0], header ("  |  MIDI"));
}

TEST_F (MidiLearnMenus, LearnArmedFromTheMenuTakesTheNextControllerAndIsForgotten)
{
    auto& p = *processor;
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    const int random = midiActionBase + midiActionRandom;

    // Another learn was pending: LEARN moves it to RANDOM.
    map().learnTarget.store (ParamIndex::glide);
    midiMenu::choose (map(), random, midiMenu::learnItem, status);
    EXPECT_EQ (map().learnTarget.load(), random);
    EXPECT_EQ (statusTexts, "MIDI LEARN  |  RANDOM  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");

    // The next controller in a processed block is taken, and the processor's
    // timer writes the map file.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (5, 21, 100), 10);
    p.processBlock (buffer, midi);
    EXPECT_EQ (map().learnTarget.load(), -1);
    EXPECT_EQ (map().links[(size_t) slotOf (5, 21)].load(), random + 1);
    p.timerCallback();
    EXPECT_TRUE (mapFileText().contains ("channel=\"5\" cc=\"21\" action=\"0\""));

    // The right-click menu now offers to forget it; FORGET clears every slot of
    // the target, keeps the others and rewrites the file.
    map().links[(size_t) slotOf (9, 1)].store (random + 1);
    map().links[(size_t) slotOf (2, 2)].store (ParamIndex::glide + 1);
    EXPECT_EQ (itemsOf (midiMenu::build (map(), random))[2], item (2, "FORGET MIDI  (CC 21, channel 5)"));
    statusTexts.clear();
    midiMenu::choose (map(), random, midiMenu::forgetItem, status);
    EXPECT_EQ (statusTexts, "MIDI  |  RANDOM  |  FORGOTTEN");
    EXPECT_EQ (map().links[(size_t) slotOf (5, 21)].load(), 0);
    EXPECT_EQ (map().links[(size_t) slotOf (9, 1)].load(), 0);
    EXPECT_EQ (map().links[(size_t) slotOf (2, 2)].load(), ParamIndex::glide + 1);
    EXPECT_FALSE (mapFileText().contains ("action="));
    EXPECT_TRUE (mapFileText().contains ("param=\"" + parameterTable()[(size_t) ParamIndex::glide].id + "\""));

    // A forgotten controller now moves nothing; CANCEL ends a pending learn.
    midiMenu::choose (map(), ParamIndex::glide, midiMenu::learnItem, {}); // no status function: nothing shown
    statusTexts.clear();
    midiMenu::choose (map(), ParamIndex::glide, midiMenu::cancelItem, status);
    EXPECT_EQ (map().learnTarget.load(), -1);
    EXPECT_EQ (statusTexts, "MIDI LEARN  |  CANCELLED");
    midi.clear();
    midi.addEvent (juce::MidiMessage::controllerEvent (5, 21, 0), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (5, 21, 127), 1);
    p.processBlock (buffer, midi);
    p.timerCallback();
    EXPECT_FALSE (p.randomRequested);
    EXPECT_EQ (map().links[(size_t) slotOf (5, 21)].load(), 0);

    // A dismissed menu does nothing.
    statusTexts.clear();
    midiMenu::choose (map(), random, 0, status);
    EXPECT_TRUE (statusTexts.isEmpty());
    EXPECT_EQ (map().learnTarget.load(), -1);
    p.releaseResources();
}

TEST_F (MidiLearnMenus, LinksMenuListsInSlotOrderAndForgetsAll)
{
    // Nothing learned: the note, and FORGET ALL greyed out.
    const auto empty = itemsOf (midiLinksMenu::build (map()));
    EXPECT_EQ (empty, (std::vector<Item> { header ("Right-click any knob, switch or button > MIDI LEARN"),
                                           item (-1, "Nothing learned yet", false), separator(),
                                           item (-1, "PROGRAM CHANGE picks a factory preset", false),
                                           item (1, "Forget all MIDI learn", false) }));

    // 60 links over all 16 channels, stored out of order.
    std::vector<int> slots;
    for (int i = 59; i >= 0; --i)
    {
        const int slot = slotOf (1 + i % 16, 127 - i);
        map().links[(size_t) slot].store ((i % 3 == 0 ? midiActionBase + i % 9 / 3 : i) + 1);
        slots.push_back (slot);
    }
    std::sort (slots.begin(), slots.end());
    map().learnTarget.store (ParamIndex::glide);

    const auto items = itemsOf (midiLinksMenu::build (map()));
    ASSERT_EQ (items.size(), 1u + 48u + 1u + 1u + 1u + 2u);
    for (size_t i = 0; i < 48; ++i)
    {
        const int slot = slots[i];
        const int target = map().links[(size_t) slot].load() - 1;
        EXPECT_EQ (items[1 + i], item (-1, "CC " + juce::String (slot % 128) + "  ch " + juce::String (slot / 128 + 1)
                                               + "   >   " + midiTargetName (target), false));
    }
    EXPECT_EQ (items[49], item (-1, "... and 12 more", false));
    EXPECT_EQ (items[50], separator());
    EXPECT_EQ (items[52], item (2, "CANCEL MIDI LEARN"));
    EXPECT_EQ (items[53], item (1, "Forget all MIDI learn"));

    midiLinksMenu::choose (map(), midiLinksMenu::cancelItem, status);
    EXPECT_EQ (map().learnTarget.load(), -1);
    midiLinksMenu::choose (map(), -1, status);
    midiLinksMenu::choose (map(), 0, status);
    EXPECT_NE (map().links[(size_t) slots[0]].load(), 0); // -1 and 0 change nothing

    midiLinksMenu::choose (map(), midiLinksMenu::forgetAllItem, status);
    for (const auto& link : map().links)
        EXPECT_EQ (link.load(), 0);
    EXPECT_EQ (statusTexts, "MIDI LEARN  |  CANCELLED\nMIDI LEARN  |  ALL LINKS FORGOTTEN");
    EXPECT_FALSE (mapFileText().contains ("LINK"));
    EXPECT_TRUE (mapFileText().contains ("MIDI_MAP"));
}
