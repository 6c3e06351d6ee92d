/*
 * Tests how the processor saves and restores its state. A host block is four magic bytes, a
 * little-endian text length, the XML text and a closing nul. The helpers turn blocks into text and
 * back, set a chord through captureMaterial and applyMaterial, and render eight blocks after one
 * note so two processors can be compared sample for sample. The cases cover exact round trips,
 * broken or foreign blocks and preset files that must change nothing, the map shared between
 * processors, user preset files, entities, values that are not numbers, and host calls made beside
 * the message thread.
 */
#include "TestSupport.h"

#include "processor/FactoryPresets.h"
#include "processor/Material.h"
#include "processor/TextureLoading.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <thread>
#include "TestSignals.h"

namespace
{
    juce::String xmlTextOf (const juce::MemoryBlock& block)
    {
        // Skipping the 8 header bytes and dropping 9 in all leaves only the text: a 109-byte block
        // yields 100 characters.
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    }

    juce::MemoryBlock blockFromXml (const juce::String& xml)
    {
        juce::MemoryBlock block;
        // The block gets the same header as a saved state; parseXML must succeed, since its result
        // is dereferenced without a check.
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
        return block;
    }

    void setChord (VeyraKestaProcessor& p, std::vector<int> notes)
    {
        // Only the chord changes; the rest of the captured material is applied back as it was, and
        // applyMaterial may trim or clamp the notes, as ChordTextReading expects.
        VeyraKestaProcessor::Material m = p.captureMaterial();
        m.chord = std::move (notes);
        p.applyMaterial (m);
    }

    std::vector<int> chordOf (VeyraKestaProcessor& p)
    {
        return p.captureMaterial().chord;
    }

    juce::File writeTestWav (const juce::String& name)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veyra-state-tests");
        // Every test writes into the same temp subfolder, so a reused name overwrites the earlier
        // file.
        return writeSineWav (folder.getChildFile (name), 48000.0, 2000, 0.5f, 0.03f);
    }

    // Makes a processor whose state differs from a fresh one in every part.
    void makeInteresting (VeyraKestaProcessor& p)
    {
        setPlain (p, ParamIndex::filterCutoff, 3500.0f);
        setPlain (p, ParamIndex::oscASemi, -5.0f);
        setPlain (p, ParamIndex::voiceMode, 2.0f);
        setPlain (p, ParamIndex::masterVolume, 0.3f);
        setPlain (p, ParamIndex::orbitRate, 2.0f);
        setChord (p, { 48, 55, 62 });
        // Orbit and preset name both differ from the INIT values that FreshBlockLayout expects.
        planetsFromString (p.orbitState.planets, "1,2,3;3,63,15");
        p.presetName = "Dark Pad";
        // Slot 130 is linked to the cutoff, stored as its index plus one; unlinked slots read 0 in
        // the map tests below.
        p.midiMap->links[130].store (ParamIndex::filterCutoff + 1);
    }

    std::vector<float> render (VeyraKestaProcessor& p)
    {
        // Each render prepares the processor itself, so two renders start alike. Only block 0
        // carries a note-on, and both channels of all 8 blocks are appended: 4096 samples.
        p.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        std::vector<float> out;
        for (int block = 0; block < 8; ++block)
        {
            midi.clear();
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            p.processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 256);
            out.insert (out.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + 256);
        }
        return out;
    }
}

using PluginState = JuceTest;

TEST_F (PluginState, FreshBlockLayout)
{
    auto p = makeProcessor();
    const auto block = stateOf (*p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    const auto n = juce::ByteOrder::littleEndianInt (bytes + 4);
    // The length field counts the text only, so the block is that text plus the 8 header bytes
    // plus the nul.
    EXPECT_EQ ((size_t) n + 9, block.getSize());
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = xmlTextOf (block);
    // The root attributes come in a fixed order, and the host text holds no line breaks, unlike a
    // preset file.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VEYRA_KESTA presetName=\"INIT\" version=\"0.1.241\" chord=\"\" orbit=\"2,0,0;2,16,2;2,32,4;2,48,2;0,16,4;0,48,6;3,0,0\" texture=\"\">"))
        << text.substring (0, 200);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // 195 children: one PARAM per parameter, 194 in all, then the MIDI map as the last child, with
    // no links on a fresh processor.
    EXPECT_EQ (xml->getNumChildElements(), 195);
    int params = 0;
    for (auto* child : xml->getChildIterator())
        params += child->hasTagName ("PARAM") && child->hasAttribute ("id") && child->hasAttribute ("value") ? 1 : 0;
    EXPECT_EQ (params, 194);
    auto* last = xml->getChildElement (194);
    EXPECT_TRUE (last->hasTagName ("MIDI_MAP"));
    EXPECT_EQ (last->getNumChildElements(), 0);
}

TEST_F (PluginState, SaveRestoreSaveIsExact)
{
    auto source = makeProcessor();
    makeInteresting (*source);
    const auto first = stateOf (*source);

    // Restored before prepareToPlay.
    auto copy = makeProcessor();
    restore (*copy, first);
    EXPECT_EQ (copy->presetName, "Dark Pad");
    EXPECT_EQ (chordOf (*copy), (std::vector<int> { 48, 55, 62 }));
    EXPECT_EQ (planetsToString (copy->orbitState.planets), "1,2,3;3,63,15");
    EXPECT_NEAR (copy->rawParameterValues[ParamIndex::filterCutoff]->load(), 3500.0f, 1e-2f);
    EXPECT_EQ (copy->rawParameterValues[ParamIndex::oscASemi]->load(), -5.0f);
    EXPECT_EQ (copy->midiMap->links[130].load(), ParamIndex::filterCutoff + 1);
    // A restore leaves the program index at 0.
    EXPECT_EQ (copy->getCurrentProgram(), 0);

    const auto second = stateOf (*copy);
    // The blocks must match byte for byte; on failure both texts are printed.
    EXPECT_EQ (second, first) << xmlTextOf (first) << "\n" << xmlTextOf (second);

    // A third generation stays the same too, and both play the same.
    auto third = makeProcessor();
    restore (*third, second);
    EXPECT_EQ (stateOf (*third), first);
    EXPECT_EQ (render (*copy), render (*third));
}

TEST_F (PluginState, ForeignAndBrokenBlocksChangeNothing)
{
    auto p = makeProcessor();
    makeInteresting (*p);
    // The map is written to its file first, so the loop can check that no rejected block rewrites
    // that file.
    ASSERT_TRUE (p->midiMap->save());
    const auto before = stateOf (*p);
    const auto mapText = p->midiMap->mapFile().loadFileAsString();

    auto wrongMagic = before;
    // Flips one bit of the third magic byte.
    static_cast<char*> (wrongMagic.getData())[2] ^= 1;
    auto zeroLength = before;
    juce::ByteOrder::littleEndianInt (zeroLength.getData());
    // The length field says zero while the text still follows.
    std::fill (static_cast<char*> (zeroLength.getData()) + 4, static_cast<char*> (zeroLength.getData()) + 8, 0);
    auto negativeLength = before;
    // All four length bytes are 0xff, which reads as -1 when taken as a signed 32-bit value.
    std::fill (static_cast<char*> (negativeLength.getData()) + 4, static_cast<char*> (negativeLength.getData()) + 8, (char) 0xff);
    // Half the block, so the length field claims more bytes than remain.
    const juce::MemoryBlock truncated (before.getData(), before.getSize() / 2);
    const juce::MemoryBlock eightBytes (before.getData(), 8);
    const auto notXml = blockFromXml ("<a/>").toString().replace ("<a/>", "<<<");

    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", eightBytes },
        { "wrong magic", wrongMagic },
        { "zero length", zeroLength },
        { "negative length", negativeLength },
        { "truncated", truncated },
        { "other root", blockFromXml ("<SOMETHING presetName=\"X\"><PARAM id=\"filter_cutoff\" value=\"20\"/></SOMETHING>") },
        { "not xml", juce::MemoryBlock (notXml.toRawUTF8(), notXml.getNumBytesAsUTF8()) },
    };

    for (const auto& [name, block] : cases)
    {
        // Every case goes to the same processor; each must leave the saved state and the map file
        // exactly as they were.
        p->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (stateOf (*p), before) << name;
        EXPECT_EQ (p->midiMap->mapFile().loadFileAsString(), mapText) << name;
    }

    // A null pointer with size zero must also change nothing.
    p->setStateInformation (nullptr, 0);
    EXPECT_EQ (stateOf (*p), before);
}

TEST_F (PluginState, RestoredMapReplacesTheGlobalMap)
{
    auto p = makeProcessor();
    makeInteresting (*p);
    const auto withLink = stateOf (*p);

    // Another root type still brings its map, and only that.
    p->midiMap->links[5].store (3);
    const auto paramsBefore = p->currentParameterValues();
    const auto foreign = blockFromXml ("<OTHER presetName=\"X\"><MIDI_MAP><LINK channel=\"1\" cc=\"9\" action=\"0\"/></MIDI_MAP></OTHER>");
    // The OTHER root leaves the parameters and preset name alone, yet its MIDI_MAP replaces the
    // whole map: slot 5, set just before, is cleared, and only slot 9 holds action 0, stored as
    // midiActionBase + 1.
    restore (*p, foreign);
    EXPECT_EQ (p->currentParameterValues(), paramsBefore);
    EXPECT_EQ (p->presetName, "Dark Pad");
    for (int s = 0; s < midiMapSlots; ++s)
        EXPECT_EQ (p->midiMap->links[(size_t) s].load(), s == 9 ? midiActionBase + 1 : 0) << s;

    auto reader = makeProcessor();
    // A processor made after the restore sees the same link, so the restored map reaches later
    // instances.
    EXPECT_EQ (reader->midiMap->links[9].load(), midiActionBase + 1);

    // A state saved without links empties the map and its file.
    auto empty = makeProcessor();
    // With every slot cleared, the saved state carries a MIDI_MAP with no links.
    for (auto& l : empty->midiMap->links)
        l.store (0);
    const auto noLinks = stateOf (*empty);
    restore (*p, withLink);
    EXPECT_EQ (p->midiMap->links[130].load(), ParamIndex::filterCutoff + 1);
    restore (*p, noLinks);
    for (const auto& l : p->midiMap->links)
        EXPECT_EQ (l.load(), 0);
    // Restoring the empty map also rewrites the map file without any LINK.
    EXPECT_FALSE (p->midiMap->mapFile().loadFileAsString().contains ("LINK"));
}

TEST_F (PluginState, RestoreAppliesMaterialAndClearsHistory)
{
    auto p = makeProcessor();
    auto sampleFile = writeTestWav ("state.wav");
    ASSERT_TRUE (p->loadTextureFile (sampleFile));
    p->hasOriginal = true;
    p->atOriginal = true;
    p->applyParameterSnapshot (parameterDefaults(), "X");
    setPlain (*p, ParamIndex::drift, 0.9f);
    p->valueTreeState.copyState();
    // Both flags and an undoable change are set up first, so the checks after the restore show
    // that it clears them.
    ASSERT_TRUE (p->undoManager.canUndo());

    // Absent presetName and orbit, empty texture.
    restore (*p, blockFromXml ("<VEYRA_KESTA chord=\"60  64 x 200 -3\" texture=\"\"><PARAM id=\"drift\" value=\"0.25\"/><PARAM id=\"nope\" value=\"1\"/></VEYRA_KESTA>"));
    // Absent attributes take the INIT values, not the ones held before.
    EXPECT_EQ (p->presetName, "INIT");
    EXPECT_EQ (planetsToString (p->orbitState.planets), "2,0,0;2,16,2;2,32,4;2,48,2;0,16,4;0,48,6;3,0,0");
    EXPECT_EQ (chordOf (*p), (std::vector<int> { 60, 64, 0, 127, 0 }));
    // An empty texture attribute leaves no sample loaded and no path.
    EXPECT_EQ (p->engine.textureSample.load(), nullptr);
    EXPECT_TRUE (p->texturePath.isEmpty());
    EXPECT_NEAR (p->rawParameterValues[ParamIndex::drift]->load(), 0.25f, 1e-6f);
    EXPECT_FALSE (p->undoManager.canUndo());
    EXPECT_FALSE (p->hasOriginal);
    EXPECT_FALSE (p->atOriginal);

    // A texture that loads, then one that does not: it is kept as missing and
    // written back.
    restore (*p, blockFromXml ("<VEYRA_KESTA texture=\"" + sampleFile.getFullPathName() + "\"/>"));
    EXPECT_NE (p->engine.textureSample.load(), nullptr);
    EXPECT_EQ (p->texturePath, sampleFile.getFullPathName());

    // A path that fails to load is kept in missingTexturePath and written into the next save, so
    // the reference survives a round trip.
    restore (*p, blockFromXml ("<VEYRA_KESTA texture=\"/nowhere/gone.wav\"/>"));
    EXPECT_EQ (p->engine.textureSample.load(), nullptr);
    EXPECT_EQ (p->missingTexturePath, "/nowhere/gone.wav");
    EXPECT_TRUE (xmlTextOf (stateOf (*p)).contains ("texture=\"/nowhere/gone.wav\""));

    // A relative path is never resolved against the working folder.
    restore (*p, blockFromXml ("<VEYRA_KESTA texture=\"state.wav\"/>"));
    EXPECT_EQ (p->engine.textureSample.load(), nullptr);
    EXPECT_EQ (p->missingTexturePath, "state.wav");
}

TEST_F (PluginState, ChordTextReading)
{
    // Words split on spaces; a word keeps its leading digits (61x gives 61), a word with none
    // gives 0, and numbers beyond int stop at its limits.
    const std::vector<std::pair<juce::String, std::vector<int>>> cases {
        { "60 64 67", { 60, 64, 67 } },
        { "60  64", { 60, 64 } },
        { "a", { 0 } },
        { " 61x 62", { 61, 62 } },
        { "1 2 3 4 5 6 7 8 9 10", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        { "99999999999 -99999999999", { std::numeric_limits<int>::max(), std::numeric_limits<int>::min() } },
        { "", {} },
    };

    // The tree holds only a chord, so orbit and program must come from base unchanged, while
    // presetName is expected as INIT.
    VeyraKestaProcessor::Material base;
    base.chord = { 1, 2 };
    base.orbit = "0,0,0";
    base.program = 7;

    for (const auto& [text, notes] : cases)
    {
        juce::ValueTree tree ("VEYRA_KESTA");
        tree.setProperty ("chord", text, nullptr);
        const auto m = VeyraKestaProcessor::materialFromTree (tree, base);
        EXPECT_EQ (m.chord, notes) << text;
        EXPECT_EQ (m.orbit, "0,0,0");
        EXPECT_EQ (m.program, 7);
        EXPECT_EQ (m.presetName, "INIT");
    }

    // Applied, the chord keeps eight notes clamped to 0..127.
    auto p = makeProcessor();
    // Ten notes keep the first eight, and 200 clamps to 127.
    setChord (*p, { 1, 2, 3, 4, 5, 6, 7, 200, 9, 10 });
    EXPECT_EQ (chordOf (*p), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 127 }));
}

TEST_F (PluginState, UserPresetFiles)
{
    auto p = makeProcessor();
    makeInteresting (*p);
    const auto folder = VeyraKestaProcessor::presetsFolder();
    EXPECT_EQ (folder.getFileName(), "Presets");
    EXPECT_FALSE (folder.exists()); // computed, not created

    // The .txt name is saved with the .veyrakesta extension instead. Unlike the host block, the
    // file text has CRLF breaks after its declaration and no MIDI map.
    ASSERT_TRUE (p->writeUserPreset (folder.getChildFile ("Dark Pad.txt")));
    const auto file = folder.getChildFile ("Dark Pad.veyrakesta");
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VEYRA_KESTA presetName=\"Dark Pad\""));
    EXPECT_FALSE (text.contains ("MIDI_MAP"));
    EXPECT_EQ (p->presetName, "Dark Pad");

    // Loaded under another name, it is named after the file.
    const auto bright = folder.getChildFile ("Bright Pad.veyrakesta");
    ASSERT_TRUE (file.copyFileTo (bright));
    auto q = makeProcessor();
    // orbitRate is set first, so the check below shows that the file's value replaced it.
    setPlain (*q, ParamIndex::orbitRate, 3.0f);
    q->hasOriginal = true;
    ASSERT_TRUE (q->readUserPreset (bright));
    EXPECT_EQ (q->presetName, "Bright Pad");
    EXPECT_EQ (chordOf (*q), (std::vector<int> { 48, 55, 62 }));
    EXPECT_NEAR (q->rawParameterValues[ParamIndex::filterCutoff]->load(), 3500.0f, 1e-2f);
    EXPECT_EQ (q->rawParameterValues[ParamIndex::orbitRate]->load(), 2.0f); // the file's ORBIT values too
    EXPECT_FALSE (q->hasOriginal);
    // The load is one undo transaction labelled with the file's name.
    EXPECT_EQ (transactionLabel (q->undoManager.getUndoDescription()), "PRESET  Bright Pad");

    // A file naming one parameter sets every other one to its default.
    const auto single = folder.getChildFile ("Single.veyrakesta");
    single.replaceWithText ("<VEYRA_KESTA><PARAM id=\"filter_cutoff\" value=\"640\"/><X id=\"glide\" value=\"nonsense\"/></VEYRA_KESTA>");
    ASSERT_TRUE (q->readUserPreset (single));
    auto expected = parameterDefaults();
    expected[ParamIndex::filterCutoff] = 640.0f;
    expected[ParamIndex::glide] = 0.0f;
    const auto values = q->currentParameterValues();
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (values[(size_t) i], expected[(size_t) i], 1e-3f * (1.0f + std::abs (expected[(size_t) i]))) << i;
    EXPECT_EQ (planetsToString (q->orbitState.planets), "1,2,3;3,63,15"); // no orbit attribute: planets stay

    // Files that are not presets change nothing.
    const auto stateBefore = stateOf (*q);
    const auto other = folder.getChildFile ("Other.veyrakesta");
    other.replaceWithText ("<SOMETHING/>");
    EXPECT_FALSE (q->readUserPreset (other));
    other.replaceWithText ("plain text, no XML");
    EXPECT_FALSE (q->readUserPreset (other));
    // A foreign root, text that is not XML and a missing file each return false.
    EXPECT_FALSE (q->readUserPreset (folder.getChildFile ("Missing.veyrakesta")));
    EXPECT_EQ (stateOf (*q), stateBefore);
}

TEST_F (PluginState, FailedPresetSaveIsReported)
{
    auto p = makeProcessor();
    auto blocker = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veyra-not-a-folder");
    // A plain file stands where the preset's parent folder would be, so the folder Sub below
    // cannot be made.
    blocker.replaceWithText ("a file where a folder should be");

    EXPECT_FALSE (p->writeUserPreset (blocker.getChildFile ("Sub").getChildFile ("Lost.veyrakesta")));
    EXPECT_EQ (p->presetName, "INIT");
    // A default File has no path; neither failed write renames the preset.
    EXPECT_FALSE (p->writeUserPreset (juce::File()));
    EXPECT_EQ (p->presetName, "INIT");
    blocker.deleteFile();
}

TEST_F (PluginState, DoctypeEntitiesAreNeverExpanded)
{
    auto secret = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veyra-secret-name.txt");
    // Marker text that must never reach a saved state.
    secret.replaceWithText ("SECRET-CONTENT");

    // One names another local file; the other would grow a 100 kB entity
    // referenced 20000 times into 2 GB of text.
    const auto external = "<?xml version=\"1.0\"?>\n<!DOCTYPE VEYRA_KESTA [ <!ENTITY ext SYSTEM \"" + secret.getFullPathName()
                          + "\"> ]>\n<VEYRA_KESTA presetName=\"&ext;\" chord=\"60\" texture=\"&ext;\"/>";
    juce::String refs;
    for (int i = 0; i < 20000; ++i)
        refs << "&big;";
    const auto expanding = "<!DOCTYPE VEYRA_KESTA [ <!ENTITY big \"" + juce::String::repeatedString ("x", 100000)
                           + "\"> ]>\n<VEYRA_KESTA presetName=\"" + refs + "\"/>";

    auto p = makeProcessor();
    const auto before = stateOf (*p);
    const auto file = VeyraKestaProcessor::presetsFolder().getChildFile ("Entity.veyrakesta");
    file.getParentDirectory().createDirectory();

    // Each document is tried as a preset file and as a host block; both must be refused and leave
    // the state unchanged.
    for (const auto& doc : { external, expanding })
    {
        file.replaceWithText (doc);
        EXPECT_FALSE (p->readUserPreset (file));
        restore (*p, stateBlockOf (doc.toStdString()));
        EXPECT_EQ (stateOf (*p), before);
    }

    EXPECT_FALSE (xmlTextOf (stateOf (*p)).contains ("SECRET-CONTENT"));
    secret.deleteFile();
}

TEST_F (PluginState, ConcurrentRestoresAndSnapshots)
{
    auto p = makeProcessor();
    auto sampleFile = writeTestWav ("concurrent.wav");

    std::vector<juce::MemoryBlock> blocks;
    // Three distinct sources; only the middle one has a texture, so the host loop keeps loading
    // and unloading a sample.
    for (int k = 0; k < 3; ++k)
    {
        auto source = makeProcessor();
        setPlain (*source, ParamIndex::filterCutoff, 500.0f + 1000.0f * (float) k);
        setChord (*source, { 60 + k });
        if (k == 1)
        {
            ASSERT_TRUE (source->loadTextureFile (sampleFile));
        }
        source->presetName = "S" + juce::String (k);
        blocks.push_back (stateOf (*source));
    }

    std::atomic<bool> stop { false };
    // The host thread restores and saves nonstop while this thread rolls, resets, undoes and
    // purges samples on the same processor.
    std::thread host ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            restore (*p, blocks[(size_t) (i % 3)]);
            juce::MemoryBlock out;
            p->getStateInformation (out);
        }
    });

    for (int i = 0; i < 300; ++i)
    {
        auto values = parameterDefaults();
        values[ParamIndex::drift] = (float) (i % 10) / 10.0f;
        p->applyRandomRoll (values, "ALL");
        p->applyReset ({ "SAMPLE", "CHORD", "OSC" });
        {
            // Direct undoManager use is made under messageLock.
            std::lock_guard<std::recursive_mutex> lock (p->messageLock);
            p->undoManager.undo();
        }
        p->purgeRetiredSamples();
    }

    stop.store (true);
    host.join();

    // Ends in a consistent state: a last restore gives its block back.
    restore (*p, blocks[1]);
    auto check = makeProcessor();
    restore (*check, blocks[1]);
    EXPECT_EQ (stateOf (*p), stateOf (*check));
}

TEST_F (PluginState, NumbersThatAreNotNumbersKeepTheParameter)
{
    auto p = makeProcessor();
    setPlain (*p, ParamIndex::filterCutoff, 3500.0f);
    setPlain (*p, ParamIndex::oscASemi, -5.0f);
    setPlain (*p, ParamIndex::fx1Type, 4.0f);
    setPlain (*p, ParamIndex::oscBOn, 1.0f);

    // Every float, integer, switch and choice reads "nan" except three floats
    // at infinities and one plain number.
    const auto& table = parameterTable();
    juce::String xml = "<VEYRA_KESTA>";
    for (size_t i = 0; i < table.size(); ++i)
    {
        // Every value but three is " nan" with a leading space, and none of these may change its
        // parameter.
        juce::String value = " nan";
        if ((int) i == ParamIndex::masterVolume) value = "inf";
        if ((int) i == ParamIndex::env1Attack) value = "-inf";
        if ((int) i == ParamIndex::macroBloom) value = "0.25";
        xml << "<PARAM id=\"" << table[i].id << "\" value=\"" << value << "\"/>";
    }
    xml << "</VEYRA_KESTA>";
    const auto before = p->currentParameterValues();
    restore (*p, blockFromXml (xml));

    const auto after = p->currentParameterValues();
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE (table[i].id);
        ASSERT_TRUE (std::isfinite (p->rawParameterValues[i]->load()));
        // Infinities clamp to the range ends, NaN keeps the prior value, and every raw value must
        // stay finite.
        if ((int) i == ParamIndex::masterVolume)
            EXPECT_EQ (after[i], table[i].maxValue);
        else if ((int) i == ParamIndex::env1Attack)
            EXPECT_EQ (after[i], table[i].minValue);
        else if ((int) i == ParamIndex::macroBloom)
            EXPECT_FLOAT_EQ (after[i], 0.25f);
        else
            EXPECT_EQ (after[i], before[i]);
    }

    // The audio rendered from the result must stay finite too.
    for (float v : render (*p))
        ASSERT_TRUE (std::isfinite (v));
}

// A block or preset file that is not a whole document changes nothing, wherever
// it was cut: JUCE's parser accepts a root whose start tag or end is missing.
TEST_F (PluginState, CutDocumentsChangeNothing)
{
    auto p = makeProcessor();
    makeInteresting (*p);
    ASSERT_TRUE (p->midiMap->save());
    const auto full = stateOf (*p);
    const auto text = xmlTextOf (full).toStdString();
    const auto file = VeyraKestaProcessor::presetsFolder().getChildFile ("Cut.veyrakesta");
    ASSERT_TRUE (p->writeUserPreset (file));
    const auto fileText = file.loadFileAsString().toStdString();

    // The lambda returns a message naming the first cut that took effect, or an empty string when
    // every cut was refused.
    EXPECT_TRUE (holdsInChild ([&]
    {
        const auto before = stateOf (*p);
        const auto mapText = p->midiMap->mapFile().loadFileAsString();
        const auto tree = p->valueTreeState.state; // a restore replaces it

        // Every prefix of the host text, from empty to one byte short, is tried; comparing the
        // tree object catches even a restore that would write identical values.
        for (size_t cut = 0; cut < text.size(); ++cut)
        {
            restore (*p, stateBlockOf (text.substr (0, cut)));
            if (p->valueTreeState.state != tree)
                return "state block cut after " + std::to_string (cut) + " bytes was applied";
        }

        // Preset file prefixes are tried at 0, 7, 14 bytes and so on; none may load.
        for (size_t cut = 0; cut < fileText.size(); cut += 7)
        {
            file.replaceWithData (fileText.data(), cut);
            if (p->readUserPreset (file))
                return "preset file cut after " + std::to_string (cut) + " bytes was read";
        }

        if (stateOf (*p) != before || p->midiMap->mapFile().loadFileAsString() != mapText)
            return std::string ("the state changed");
        return std::string();
    }));
}

// Parameters that a restored state does not name keep their values, as do
// those it names without a value; a preset file's text that is no number,
// "nan" included, reads as 0.
TEST_F (PluginState, RestoresKeepWhatTheyDoNotNameAndPresetsReadNoNumberAsZero)
{
    auto p = makeProcessor();
    makeInteresting (*p);
    setPlain (*p, ParamIndex::drift, 0.9f);
    const auto before = p->currentParameterValues();

    // filter_cutoff has no value and keeps 3500, while voice_mode's empty value reads as 0.
    restore (*p, blockFromXml ("<VEYRA_KESTA presetName=\"Partial\"><PARAM id=\"drift\" value=\"0.25\"/>"
                               "<PARAM id=\"filter_cutoff\"/><PARAM id=\"voice_mode\" value=\"\"/></VEYRA_KESTA>"));
    EXPECT_EQ (p->presetName, "Partial");
    const auto after = p->currentParameterValues();
    for (int i = 0; i < numParameters; ++i)
    {
        const float expected = i == ParamIndex::drift       ? 0.25f
                               : i == ParamIndex::voiceMode ? 0.0f // an empty text is a value: 0
                                                            : before[(size_t) i];
        EXPECT_FLOAT_EQ (after[(size_t) i], expected) << parameterTable()[(size_t) i].id;
    }

    // The next save names every parameter once, with its kept value.
    auto xml = juce::parseXML (xmlTextOf (stateOf (*p)));
    int params = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ++params;
        if (child->getStringAttribute ("id") == "filter_cutoff")
        {
            // The kept cutoff is read back from the saved text itself.
            EXPECT_NEAR (child->getDoubleAttribute ("value"), 3500.0, 1e-2);
        }
    }
    EXPECT_EQ (params, numParameters);

    const auto file = VeyraKestaProcessor::presetsFolder().getChildFile ("Numbers.veyrakesta");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // In a preset file nan reads as 0 and x reads as 0 held to the cutoff's minimum, unlike a host
    // block, where such text keeps the parameter.
    file.replaceWithText ("<VEYRA_KESTA><PARAM id=\"drift\" value=\"nan\"/><PARAM id=\"filter_cutoff\" value=\"x\"/>"
                          "<PARAM id=\"glide\" value=\"0.5\"/></VEYRA_KESTA>");
    ASSERT_TRUE (p->readUserPreset (file));
    EXPECT_EQ (p->rawParameterValues[ParamIndex::drift]->load(), 0.0f);
    EXPECT_EQ (p->rawParameterValues[ParamIndex::filterCutoff]->load(), parameterTable()[ParamIndex::filterCutoff].minValue);
    EXPECT_FLOAT_EQ (p->rawParameterValues[ParamIndex::glide]->load(), 0.5f);
}

// The format holds one map, the last child: of several, the last is read and
// none stays behind to be saved and restored later.
TEST_F (PluginState, OfSeveralMapsTheLastIsReadAndNoneIsKept)
{
    auto p = makeProcessor();
    // Three maps around a PARAM: only the last, one action link on cc 3, takes effect, while the
    // PARAM between them is still read.
    restore (*p, blockFromXml ("<VEYRA_KESTA presetName=\"Maps\">"
                               "<MIDI_MAP><LINK channel=\"1\" cc=\"1\" param=\"drift\"/></MIDI_MAP>"
                               "<PARAM id=\"drift\" value=\"0.5\"/>"
                               "<MIDI_MAP><LINK channel=\"1\" cc=\"2\" param=\"glide\"/></MIDI_MAP>"
                               "<MIDI_MAP><LINK channel=\"1\" cc=\"3\" action=\"1\"/></MIDI_MAP>"
                               "</VEYRA_KESTA>"));

    for (int slot = 0; slot < midiMapSlots; ++slot)
        EXPECT_EQ (p->midiMap->links[(size_t) slot].load(), slot == 3 ? midiActionBase + 2 : 0) << slot;
    EXPECT_FLOAT_EQ (p->rawParameterValues[ParamIndex::drift]->load(), 0.5f);

    const auto text = xmlTextOf (stateOf (*p));
    // Exactly one MIDI_MAP is saved, and none is kept in the state tree, so the saved one comes
    // from the live map.
    EXPECT_EQ (text.indexOf ("<MIDI_MAP"), text.lastIndexOf ("<MIDI_MAP")) << text;
    EXPECT_FALSE (p->createStateTree().getChildWithName ("MIDI_MAP").isValid());

    // Restored elsewhere, the saved state brings the one map back.
    auto q = makeProcessor();
    restore (*q, stateOf (*p));
    EXPECT_EQ (q->midiMap->links[3].load(), midiActionBase + 2);
    EXPECT_EQ (q->midiMap->links[1].load(), 0);
    EXPECT_EQ (q->midiMap->links[2].load(), 0);
}

// Host calls take effect in the order made: a program change followed by a
// restore leaves the restored state, from any thread, and nothing changes it
// later; a program change after a restore wins over it.
TEST_F (PluginState, HostCallsTakeEffectInTheOrderMade)
{
    auto p = makeProcessor();
    makeInteresting (*p);
    const auto saved = stateOf (*p);

    for (int program : { 8, 20, 40, 77 })
    {
        // A program change, then a restore, on another thread; the timer run after must not apply
        // the program over the restored state, though getCurrentProgram still reports it.
        std::thread host ([&] { p->setCurrentProgram (program); restore (*p, saved); });
        host.join();
        p->timerCallback();
        EXPECT_EQ (stateOf (*p), saved) << program;
        EXPECT_EQ (p->getCurrentProgram(), program);
    }

    // In the reverse order the program comes last, so the timer loads factory preset 20 over the
    // restored cutoff.
    std::thread host ([&] { restore (*p, saved); p->setCurrentProgram (20); });
    host.join();
    p->timerCallback();
    EXPECT_EQ (p->presetName, factoryPresets()[20].name);
    EXPECT_NE (p->rawParameterValues[ParamIndex::filterCutoff]->load(), 3500.0f);
}

// A host thread changes programs, restores states and asks for the current
// program while the message thread runs the timer, loads presets, rolls,
// undoes and flushes the value-tree state as its own timer does.
TEST_F (PluginState, HostProgramChangesBesideTheMessageThread)
{
    auto p = makeProcessor();
    std::vector<juce::MemoryBlock> blocks;
    for (int k = 0; k < 3; ++k)
    {
        auto source = makeProcessor();
        setPlain (*source, ParamIndex::filterCutoff, 500.0f + 1000.0f * (float) k);
        source->presetName = "S" + juce::String (k);
        blocks.push_back (stateOf (*source));
    }

    std::atomic<bool> stop { false };
    std::atomic<int> programsSeen { 0 };
    std::thread host ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            // Program indices step by 7 and stay below 108; every third round also restores a
            // block.
            p->setCurrentProgram ((i * 7) % 108);
            programsSeen += p->getCurrentProgram() >= 0 ? 1 : 0;
            if (i % 3 == 0)
                restore (*p, blocks[(size_t) (i % 3)]);
        }
    });

    for (int i = 0; i < 200; ++i)
    {
        // The main thread sets a pending program and runs the timer itself, then loads presets,
        // rolls and undoes while the host thread runs.
        p->midiMap->pendingProgram.store (i % 108);
        p->timerCallback();
        p->loadFactoryPreset ((i * 5) % 108);
        auto values = parameterDefaults();
        values[ParamIndex::drift] = (float) (i % 10) / 10.0f;
        p->applyRandomRoll (values, "ALL");
        p->valueTreeState.copyState();
        {
            std::lock_guard<std::recursive_mutex> lock (p->messageLock);
            p->undoManager.undo();
        }
        EXPECT_GE (p->getCurrentProgram(), 0);
    }

    stop.store (true);
    host.join();
    // The host loop must have run and seen a non-negative program at least once.
    EXPECT_GT (programsSeen.load(), 0);

    // After the threads stop, one more restore must give the same state as on a fresh processor.
    restore (*p, blocks[1]);
    auto check = makeProcessor();
    restore (*check, blocks[1]);
    EXPECT_EQ (stateOf (*p), stateOf (*check));
}
