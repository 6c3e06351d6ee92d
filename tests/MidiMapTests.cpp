/*
 * Tests the MIDI learn map: a table of slots, one per channel and controller number, each holding
 * a target plus one, or zero when empty. Learning takes three steps: arming learnTarget, claiming
 * it with claimLearn, and binding with completeLearn. The tests check the rules of one controller
 * per target and one target per slot, the race between arming and claiming on two threads, reading
 * and writing the XML tree and the shared file, and that an external entity or a FIFO in place of
 * the map file neither feeds nor stalls a new processor.
 */
#include "TestSupport.h"

#include "processor/MidiMap.h"

#include <chrono>
#include <future>
#include <sys/stat.h>

namespace
{
    // Channels run from 1 and controllers from 0 to 127, so channel 2 cc 74 maps to slot 128 + 74
    // = 202.
    int slotOf (int channel, int cc) { return (channel - 1) * 128 + cc; }

    // Learns the way the audio thread does: claim the armed target, bind it.
    void learn (MidiMap& map, int target, int channel, int cc)
    {
        // Arming stores the target. claimLearn must hand back exactly that target, and
        // completeLearn then binds it to the slot.
        map.learnTarget.store (target);
        int claimed = -1;
        ASSERT_TRUE (map.claimLearn (claimed));
        ASSERT_EQ (claimed, target);
        map.completeLearn (slotOf (channel, cc), claimed);
    }

    std::vector<juce::String> linkTexts (const juce::ValueTree& tree)
    {
        std::vector<juce::String> texts;
        for (const auto& child : tree)
        {
            // Each child is written as single-line XML with no header, so tests compare whole LINK
            // elements as text.
            auto xml = child.createXml();
            texts.push_back (xml->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()).trim());
        }
        return texts;
    }

    juce::ValueTree mapFromXml (const juce::String& text)
    {
        auto xml = juce::parseXML (text);
        // Text that fails to parse gives an invalid ValueTree, which readTree must ignore.
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }
}

using MidiLearnMap = JuceTest;

TEST_F (MidiLearnMap, LearningKeepsOneControllerPerTargetAndOneTargetPerSlot)
{
    auto p = makeProcessor();
    auto& map = *p->midiMap;

    learn (map, ParamIndex::filterCutoff, 2, 74);
    EXPECT_EQ (linkTexts (map.toTree()),
               (std::vector<juce::String> { "<LINK channel=\"2\" cc=\"74\" param=\"filter_cutoff\"/>" }));
    // lastLearned holds the slot plus one, here 203, and the arm goes back to -1 once the learn
    // completes.
    EXPECT_EQ (map.lastLearned.load(), slotOf (2, 74) + 1);
    EXPECT_EQ (map.learnTarget.load(), -1);

    // The same target on another controller moves it there.
    learn (map, ParamIndex::filterCutoff, 2, 75);
    // Slots store the target plus one, so 0 means unbound: learning the cutoff on cc 75 empties
    // the cc 74 slot.
    EXPECT_EQ (map.links[(size_t) slotOf (2, 74)].load(), 0);
    EXPECT_EQ (map.links[(size_t) slotOf (2, 75)].load(), ParamIndex::filterCutoff + 1);

    // Another target on that controller takes the slot over.
    learn (map, midiActionBase + midiActionNextPreset, 2, 75);
    EXPECT_EQ (linkTexts (map.toTree()),
               (std::vector<juce::String> { "<LINK channel=\"2\" cc=\"75\" action=\"1\"/>" }));

    // Links are listed in slot order whatever the learning order.
    learn (map, ParamIndex::oscAShape, 16, 0);
    learn (map, midiActionBase + midiActionRandom, 1, 127);
    EXPECT_EQ (linkTexts (map.toTree()),
               (std::vector<juce::String> { "<LINK channel=\"1\" cc=\"127\" action=\"0\"/>",
                                            "<LINK channel=\"2\" cc=\"75\" action=\"1\"/>",
                                            "<LINK channel=\"16\" cc=\"0\" param=\"osc_a_shape\"/>" }));
}

TEST_F (MidiLearnMap, ClaimingAnArmedLearn)
{
    auto p = makeProcessor();
    auto& map = *p->midiMap;
    int target = 77;

    // A failed claim leaves the out value untouched.
    EXPECT_FALSE (map.claimLearn (target)); // nothing armed
    EXPECT_EQ (target, 77);

    map.learnTarget.store (12);
    map.learnTarget.store (-1); // cancelled before any controller came
    EXPECT_FALSE (map.claimLearn (target));

    map.learnTarget.store (0);
    EXPECT_TRUE (map.claimLearn (target));
    EXPECT_EQ (target, 0);
    EXPECT_FALSE (map.claimLearn (target)); // taken once only

    // Arms racing claims: every arm is either claimed exactly once or still
    // armed at the end; none is lost or claimed twice.
    std::atomic<bool> stop { false };
    std::atomic<int> claims { 0 };
    // Stands in for the audio thread and claims as fast as it can until told to stop.
    std::thread audio ([&]
    {
        int t = -1;
        while (! stop.load())
            if (map.claimLearn (t))
                claims.fetch_add (1);
    });

    int armed = 0;
    for (int i = 0; i < 20000; ++i)
    {
        int expected = -1;
        // Arms only when nothing is armed, so no arm overwrites one that is still unclaimed; i %
        // 194 keeps targets within the parameter indices.
        if (map.learnTarget.compare_exchange_strong (expected, i % 194))
            ++armed;
    }
    stop.store (true);
    audio.join();

    // Each successful arm ends either claimed or still pending, so the claims plus at most one
    // pending arm must equal the arms made.
    EXPECT_EQ (claims.load() + (map.learnTarget.load() >= 0 ? 1 : 0), armed);
}

TEST_F (MidiLearnMap, ReadingTreesClampsSkipsAndIgnores)
{
    auto p = makeProcessor();
    auto& map = *p->midiMap;

    // Entries with an out-of-range or non-numeric action, an unknown or wrongly cased param name,
    // or no target at all bind nothing. Channels clamp to 1..16 and controllers to 0..127.
    map.readTree (mapFromXml (R"(<MIDI_MAP>
        <LINK channel="0" cc="1" param="osc_a_shape"/>
        <LINK channel="99" cc="200" param="filter_cutoff"/>
        <LINK channel="3" cc="5" param="filter_cutoff" action="2"/>
        <LINK channel="3" cc="6" action="5"/>
        <LINK channel="3" cc="7" action="-1"/>
        <LINK channel="3" cc="8" action="99999999999999999999"/>
        <LINK channel="3" cc="9" action="2147383648"/>
        <LINK channel="3" cc="10" param="FILTER_CUTOFF"/>
        <LINK channel="3" cc="11"/>
        <LINK channel="x" cc="y" param="drift"/>
        <OTHER channel="4" cc="4" action="0"/>
        <LINK channel="99999999999999999999" cc="-99999999999999999999" param="glide"/>
    </MIDI_MAP>)"), false);

    // Collects the bound slots in slot order and decodes each target as the stored value minus
    // one.
    std::vector<std::pair<int, int>> used;
    for (int s = 0; s < midiMapSlots; ++s)
        if (map.links[(size_t) s].load() != 0)
            used.emplace_back (s, map.links[(size_t) s].load() - 1);

    const std::vector<std::pair<int, int>> expected {
        { slotOf (1, 0), ParamIndex::drift },         // not numbers: channel 0 -> 1, cc 0
        { slotOf (1, 1), ParamIndex::oscAShape },     // channel 0 -> 1
        { slotOf (3, 5), midiActionBase + 2 },        // action wins over param
        { slotOf (4, 4), midiActionBase + 0 },        // any child type is read
        { slotOf (16, 0), ParamIndex::glide },        // huge numbers saturate, then clamp
        { slotOf (16, 127), ParamIndex::filterCutoff } // 99 -> 16, 200 -> 127
    };
    EXPECT_EQ (used, expected);

    // A tree of another type changes nothing.
    map.readTree (mapFromXml ("<VEYRA_KESTA/>"), false);
    map.readTree ({}, false);
    EXPECT_EQ (map.links[(size_t) slotOf (3, 5)].load(), midiActionBase + 3);
}

TEST_F (MidiLearnMap, TargetNames)
{
    // Action targets start at 100000: action 0 is RANDOM, 1 is NEXT PRESET, 2 is PREVIOUS PRESET,
    // and 3 has no name. Parameter indices 0 to 193 take their names from the parameter table;
    // anything else gives an empty name.
    const std::vector<std::pair<int, juce::String>> cases {
        { 100000, "RANDOM" }, { 100001, "NEXT PRESET" }, { 100002, "PREVIOUS PRESET" }, { 100003, "" },
        { 0, parameterTable()[0].name }, { 193, parameterTable()[193].name }, { 194, "" }, { -1, "" }, { 99999, "" }
    };
    for (const auto& [target, name] : cases)
        EXPECT_EQ (midiTargetName (target), name) << target;
    EXPECT_EQ (midiTargetName (ParamIndex::oscAShape), "A Shape");
}

TEST_F (MidiLearnMap, FileIsSharedThroughTheMusicFolder)
{
    auto first = makeProcessor();
    const auto file = first->midiMap->mapFile();
    EXPECT_EQ (file.getFileName(), "MIDI Map.xml");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "VEYRA KESTA");
    EXPECT_EQ (file.getParentDirectory().getParentDirectory().getFileName(), "Tessary Labs");
    // The map file sits in the folder that also holds the presets folder, so every instance reads
    // and writes the same map.
    EXPECT_EQ (file.getParentDirectory(), first->presetsFolder().getParentDirectory());

    learn (*first->midiMap, ParamIndex::filterCutoff, 2, 74);
    learn (*first->midiMap, midiActionBase + midiActionRandom, 1, 64);
    ASSERT_TRUE (first->midiMap->save());

    const auto text = file.loadFileAsString();
    // save writes an XML declaration ending in CRLF. Channel 1 cc 64 (slot 64) comes before
    // channel 2 cc 74 (slot 202) because links are written in slot order.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_LT (text.indexOf ("cc=\"64\""), text.indexOf ("cc=\"74\""));

    // Every new instance reads it; construction does not write it.
    const auto modified = file.getLastModificationTime();
    auto second = makeProcessor();
    EXPECT_EQ (second->midiMap->links[(size_t) slotOf (2, 74)].load(), ParamIndex::filterCutoff + 1);
    EXPECT_EQ (second->midiMap->links[(size_t) slotOf (1, 64)].load(), midiActionBase + 1);
    // An unchanged modification time shows that construction read the file without writing it
    // back.
    EXPECT_EQ (file.getLastModificationTime(), modified);

    // A broken file leaves a new instance empty.
    file.replaceWithText ("<MIDI_MAP><LINK channel=\"1\"");
    auto third = makeProcessor();
    for (const auto& link : third->midiMap->links)
        EXPECT_EQ (link.load(), 0);

    // Removed so later tests start without a map file.
    file.deleteFile();
}

TEST_F (MidiLearnMap, UnsafeMapFilesAreNotFollowed)
{
    auto probe = makeProcessor();
    const auto file = probe->midiMap->mapFile();
    // Created so the map file can be written here before any save.
    file.getParentDirectory().createDirectory();

    // An entity that names another local file reads nothing from it.
    auto secret = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veyra-secret.txt");
    secret.replaceWithText ("filter_cutoff");
    // The entity points at a temp file whose text is a valid param name, so expanding it would
    // bind channel 1 cc 1 to the cutoff. The slot staying at 0 shows the entity is not read from
    // disk.
    file.replaceWithText ("<?xml version=\"1.0\"?>\n<!DOCTYPE MIDI_MAP [ <!ENTITY ext SYSTEM \"" + secret.getFullPathName()
                          + "\"> ]>\n<MIDI_MAP><LINK channel=\"1\" cc=\"1\" param=\"&ext;\"/></MIDI_MAP>");
    auto withEntity = makeProcessor();
    EXPECT_EQ (withEntity->midiMap->links[(size_t) slotOf (1, 1)].load(), 0);
    secret.deleteFile();

    // A FIFO in place of the file does not block construction. Should the
    // read block, a watchdog opens the other end after 5 s to release it.
    file.deleteFile();
    // A POSIX named pipe: opening it for reading waits until a writer opens the other end.
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    std::promise<void> constructed;
    // Returns true if construction finishes within 5 s. Otherwise it opens the pipe for writing,
    // which releases the blocked read, and returns false so the test fails instead of hanging.
    auto watchdog = std::async (std::launch::async, [&file, done = constructed.get_future()]
    {
        if (done.wait_for (std::chrono::seconds (5)) == std::future_status::ready)
            return true;
        juce::FileOutputStream unblock (file);
        return false;
    });
    auto withFifo = makeProcessor();
    // Tells the watchdog that construction has returned.
    constructed.set_value();
    EXPECT_TRUE (watchdog.get());
    file.deleteFile();
}
