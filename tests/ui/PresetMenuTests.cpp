// The preset menu, user preset files and SAVE: the menu's builder and choices,
// the save dialog's answers and the overwrite question, as functions.
#include "EditorFixture.h"

#include "processor/FactoryPresets.h"
#include "processor/Material.h"
#include "ui/editor/PresetMenu.h"

#include <csignal>
#include <sys/resource.h>

using namespace editortest;
namespace presetMenu = veyra::kesta::ui::presetMenu;

namespace
{
// The status texts shown, one a line.
struct StatusLog
{
    juce::String texts;
    veyra::kesta::ui::StatusFunction function()
    {
        return [this] (const juce::String& text) { texts << (texts.isEmpty() ? "" : "\n") << text; };
    }
};

struct Item
{
    int id;
    juce::String text;
    bool enabled, ticked, hasSubMenu, separator;
};

std::vector<Item> itemsOf (const juce::PopupMenu& menu, bool recursive)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, recursive); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked, item.subMenu != nullptr, item.isSeparator });
    }
    return items;
}

// Everything of the sound that a load or a failed save could touch.
juce::String soundOf (VeyraKestaProcessor& p)
{
    return p.createStateTree().toXmlString() + "|" + flushedUndo (p).getUndoDescriptions().joinIntoString (";") + "|"
           + juce::String (p.getCurrentProgram());
}

void writeWav (const juce::File& file, int frames)
{
    juce::AudioBuffer<float> buffer (1, frames);
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));

    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

// The names in a folder, sorted, joined by ", ".
juce::String namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (f.getFileName());
    names.sort (false);
    return names.joinIntoString (", ");
}
} // namespace

struct PresetMenu : public EditorTest
{
    juce::File folder = VeyraKestaProcessor::presetsFolder();
    StatusLog status;

    void SetUp() override
    {
        EditorTest::SetUp();
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
    }
};

TEST_F (PresetMenu, OffersInitTheCategoriesInOrderAndUserFilesOfTheFolder)
{
    const auto& presets = factoryPresets();

    // An empty folder: USER is there but disabled.
    {
        const auto menu = presetMenu::build ("INIT", presetMenu::userFiles (folder));
        const auto top = itemsOf (menu, false);
        const std::vector<juce::String> names { "INIT", "PAD", "LEAD", "KEYS", "PLUCK", "BASS", "FX", "ORBIT", "", "USER" };
        ASSERT_EQ (top.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ (top[i].text, names[i]) << i;

        EXPECT_EQ (top[0].id, 1);
        EXPECT_FALSE (top[0].ticked); // never, also while INIT is loaded
        EXPECT_FALSE (top[0].hasSubMenu);
        for (size_t i = 1; i < 8; ++i)
            EXPECT_TRUE (top[i].hasSubMenu && top[i].enabled) << i;
        EXPECT_TRUE (top[8].separator);
        EXPECT_TRUE (top[9].hasSubMenu);
        EXPECT_FALSE (top[9].enabled);
    }

    // Every factory preset once, in the submenu of its category, in table
    // order, ticked exactly when its name is the current one.
    const auto current = presets[17].name;
    const auto menu = presetMenu::build (current, {});
    size_t factoryItems = 0;
    for (juce::PopupMenu::MenuItemIterator top (menu); top.next();)
    {
        const auto& category = top.getItem();
        if (category.subMenu == nullptr || category.text == "USER")
            continue;

        int previous = 0;
        for (const auto& item : itemsOf (*category.subMenu, false))
        {
            ASSERT_GT (item.id, previous);
            const auto& preset = presets[(size_t) item.id - 1];
            EXPECT_EQ (preset.category, category.text);
            EXPECT_EQ (item.text, preset.name);
            EXPECT_EQ (item.ticked, preset.name == current) << preset.name;
            previous = item.id;
            ++factoryItems;
        }
    }
    EXPECT_EQ (factoryItems, presets.size() - 1);

    // Only files right in the folder that end in the extension; no folders.
    folder.getChildFile ("Dusk.veyrakesta").replaceWithText ("x");
    folder.getChildFile ("Aurora.veyrakesta").replaceWithText ("x");
    folder.getChildFile ("notes.txt").replaceWithText ("x");
    folder.getChildFile ("Looks Like One.veyrakesta").createDirectory();
    folder.getChildFile ("Sub").getChildFile ("Deep.veyrakesta").create();

    const auto files = presetMenu::userFiles (folder);
    juce::StringArray listed;
    for (const auto& f : files)
        listed.add (f.getFileName());
    listed.sort (false);
    EXPECT_EQ (listed.joinIntoString (", "), "Aurora.veyrakesta, Dusk.veyrakesta");

    const auto withFiles = presetMenu::build ("INIT", files);
    const auto top = itemsOf (withFiles, false);
    EXPECT_TRUE (top.back().enabled);
    std::vector<Item> user;
    for (const auto& item : itemsOf (withFiles, true))
        if (item.id >= presetMenu::firstUserItem)
            user.push_back (item);
    ASSERT_EQ (user.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (user[(size_t) i].id, presetMenu::firstUserItem + i);
        EXPECT_EQ (user[(size_t) i].text, files[i].getFileNameWithoutExtension());
        EXPECT_FALSE (user[(size_t) i].ticked);
    }
}

TEST_F (PresetMenu, SavedSoundLoadsBackIdenticallyAsOneUndoStep)
{
    auto& p = *processor;
    const auto sample = folder.getSiblingFile ("Tone.wav");
    writeWav (sample, 4000);

    // A sound with material of every kind, and a MIDI link that must not be saved.
    setPlainValue (p, ParamIndex::filterCutoff, 1234.0f);
    setPlainValue (p, ParamIndex::orbitRate, 3.0f);
    p.applyMaterial ({ { 50, 57, 64 }, "1,8,3;2,40,5", sample.getFullPathName(), "Before", 0 });
    ASSERT_EQ (p.texturePath, sample.getFullPathName());
    p.midiMap->links[5].store (ParamIndex::filterCutoff + 1);

    presetMenu::saveChosen (p, folder.getChildFile ("Glass Bells"), status.function(), {});
    const auto file = folder.getChildFile ("Glass Bells.veyrakesta");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (p.presetName, "Glass Bells");
    EXPECT_TRUE (status.texts.isEmpty());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_FALSE (text.contains ("MIDI_MAP"));
    const auto saved = p.createStateTree().toXmlString();
    EXPECT_EQ (juce::ValueTree::fromXml (text).toXmlString(), saved);

    // Another sound, then the file from the menu.
    presetMenu::choose (p, 4, {}, status.function());
    ASSERT_EQ (p.presetName, factoryPresets()[3].name);
    const auto factorySound = soundOf (p);
    const int steps = flushedUndo (p).getUndoDescriptions().size();

    const juce::Array<juce::File> files { folder.getChildFile ("Other.veyrakesta"), file };
    presetMenu::choose (p, presetMenu::firstUserItem + 1, files, status.function());
    EXPECT_EQ (p.createStateTree().toXmlString(), saved);
    EXPECT_EQ (p.getCurrentProgram(), 3); // a user file keeps the program
    EXPECT_EQ (flushedUndo (p).getUndoDescriptions().size(), steps + 1);
    EXPECT_EQ (transactionLabel (p.undoManager.getUndoDescription()), "PRESET  Glass Bells");
    EXPECT_TRUE (status.texts.isEmpty());

    // A factory item is ticked by name, also after a user file of that name.
    file.copyFileTo (folder.getChildFile (factoryPresets()[9].name + ".veyrakesta"));
    presetMenu::choose (p, presetMenu::firstUserItem, { folder.getChildFile (factoryPresets()[9].name + ".veyrakesta") }, {});
    for (const auto& item : itemsOf (presetMenu::build (p.presetName, {}), true))
        EXPECT_EQ (item.ticked, item.id == 10) << item.text;
    p.undoManager.undo();

    p.undoManager.undo();
    EXPECT_EQ (soundOf (p), factorySound);
}

TEST_F (PresetMenu, UnreadableUserFilesChangeNothingAndSaySo)
{
    auto& p = *processor;
    p.loadFactoryPreset (12);
    const auto before = soundOf (p);

    const auto entities = "<?xml version=\"1.0\"?>\n<!DOCTYPE VEYRA_KESTA [ <!ENTITY a \"aaaaaaaaaa\"> <!ENTITY b \"&a;&a;&a;&a;\"> ]>\n"
                          "<VEYRA_KESTA presetName=\"&b;\"><PARAM id=\"filter_cutoff\" value=\"300\"/></VEYRA_KESTA>";
    const auto huge = "<VEYRA_KESTA><PARAM id=\"filter_cutoff\" value=\"300\"/>" + juce::String::repeatedString ("<!-- padding -->", 400000)
                      + "</VEYRA_KESTA>";

    struct Case
    {
        const char* name;
        juce::String content;
    };
    const Case cases[] = {
        { "Not XML", "just some words" },
        { "Wrong Root", "<SOMETHING_ELSE><PARAM id=\"filter_cutoff\" value=\"300\"/></SOMETHING_ELSE>" },
        { "Entities", entities },
        { "Huge", huge },
        { "Empty", "" },
    };

    juce::Array<juce::File> files;
    for (const auto& c : cases)
    {
        files.add (folder.getChildFile (juce::String (c.name) + ".veyrakesta"));
        files.getReference (files.size() - 1).replaceWithText (c.content);
    }
    files.add (folder.getChildFile ("A Folder.veyrakesta"));
    files.getReference (files.size() - 1).createDirectory();
    files.add (folder.getChildFile ("Gone Since The Menu Opened.veyrakesta"));

    for (int i = 0; i < files.size(); ++i)
    {
        status.texts.clear();
        presetMenu::choose (p, presetMenu::firstUserItem + i, files, status.function());
        EXPECT_EQ (status.texts, "PRESET  |  COULD NOT READ " + files[i].getFileName());
        EXPECT_EQ (soundOf (p), before) << files[i].getFileName();
    }

    // Ids beyond the list, and a dismissed menu, do nothing and say nothing.
    status.texts.clear();
    for (const int result : { 0, presetMenu::firstUserItem + files.size(), 999 })
        presetMenu::choose (p, result, files, status.function());
    EXPECT_TRUE (status.texts.isEmpty());
    EXPECT_EQ (soundOf (p), before);
}

TEST_F (PresetMenu, SaveNamesAreLegalAndStayInTheChosenFolder)
{
    struct Case
    {
        juce::String typed, expected; // expected empty: no usable name
    };
    const Case cases[] = {
        { "Dark Pad", "Dark Pad.veyrakesta" },
        { "Dark Pad.txt", "Dark Pad.veyrakesta" },             // another extension is replaced
        { "Dark Pad.veyrakesta", "Dark Pad.veyrakesta" },
        { "a:b?c*d|e\"f<g>h", "abcdefgh.veyrakesta" },         // characters other systems refuse
        { "...hidden", "hidden.veyrakesta" },
        { "..", "" },
        { "...", "" },
    };
    for (const auto& c : cases)
    {
        const juce::File chosen (folder.getFullPathName() + "/" + c.typed);
        const auto file = presetMenu::fileToSave (chosen);
        if (c.expected.isEmpty())
        {
            EXPECT_EQ (file, juce::File()) << c.typed;
            continue;
        }
        EXPECT_EQ (file.getParentDirectory(), folder) << c.typed;
        EXPECT_EQ (file.getFileName(), c.expected) << c.typed;
    }
    EXPECT_EQ (presetMenu::fileToSave (juce::File()), juce::File());

    // The first name offered comes from the preset name, which a shared state
    // or file may have set to anything.
    EXPECT_EQ (presetMenu::initialFile (folder, "Night Drive"), folder.getChildFile ("Night Drive.veyrakesta"));
    EXPECT_EQ (presetMenu::initialFile (folder, "../../../tmp/evil"), folder.getChildFile ("tmpevil.veyrakesta"));
    EXPECT_EQ (presetMenu::initialFile (folder, ".."), folder);

    // No usable name: nothing is written and the status line says so.
    processor->presetName = "Kept";
    presetMenu::saveChosen (*processor, juce::File (folder.getFullPathName() + "/.."), status.function(), {});
    EXPECT_EQ (status.texts, "SAVE  |  NOT A USABLE FILE NAME");
    EXPECT_EQ (processor->presetName, "Kept");

    // A cancelled dialog changes nothing.
    status.texts.clear();
    presetMenu::saveChosen (*processor, juce::File(), status.function(), {});
    EXPECT_TRUE (status.texts.isEmpty());
    EXPECT_EQ (processor->presetName, "Kept");
    EXPECT_EQ (namesIn (folder), "");
}

TEST_F (PresetMenu, AddingTheExtensionAsksBeforeReplacingAFile)
{
    auto& p = *processor;
    const auto existing = folder.getChildFile ("Pad.veyrakesta");
    existing.replaceWithText ("the old preset");
    p.presetName = "Before";

    juce::Array<juce::File> asked;
    const auto ask = [&asked] (const juce::File& f) { asked.add (f); };

    // "Pad" did not exist, so the dialog did not warn; "Pad.veyrakesta" does.
    presetMenu::saveChosen (p, folder.getChildFile ("Pad"), status.function(), ask);
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0], existing);
    EXPECT_EQ (existing.loadFileAsString(), "the old preset");
    EXPECT_EQ (p.presetName, "Before");

    presetMenu::overwriteAnswered (p, existing, 0, status.function());
    EXPECT_EQ (existing.loadFileAsString(), "the old preset");
    EXPECT_EQ (p.presetName, "Before");

    presetMenu::overwriteAnswered (p, existing, 1, status.function());
    EXPECT_TRUE (existing.loadFileAsString().contains ("<VEYRA_KESTA"));
    EXPECT_EQ (p.presetName, "Pad");

    // The same with a replaced extension; but a name the dialog showed as it
    // is was already warned about there.
    presetMenu::saveChosen (p, folder.getChildFile ("Pad.txt"), status.function(), ask);
    EXPECT_EQ (asked.size(), 2);
    existing.replaceWithText ("the old preset");
    presetMenu::saveChosen (p, existing, status.function(), ask);
    EXPECT_EQ (asked.size(), 2);
    EXPECT_TRUE (existing.loadFileAsString().contains ("<VEYRA_KESTA"));
    EXPECT_TRUE (status.texts.isEmpty());
    EXPECT_EQ (namesIn (folder), "Pad.veyrakesta");
}

TEST_F (PresetMenu, FailedSaveSaysSoKeepsTheNameAndTheOldFile)
{
    auto& p = *processor;
    p.presetName = "Before";

    const auto existing = folder.getChildFile ("Full.veyrakesta");
    existing.replaceWithText ("the old preset");
    const auto blocker = folder.getChildFile ("Not A Folder");
    blocker.replaceWithText ("a file where a folder should be");
    const auto aFolder = folder.getChildFile ("Empty Folder.veyrakesta");
    aFolder.createDirectory();
    const auto listing = namesIn (folder);

    // A file cut short by a full disk: a process file size limit makes the
    // write come up short, as a full disk does.
    const auto writeWithDiskFull = [&p, this] (const juce::File& file)
    {
        const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit previous {};
        ::getrlimit (RLIMIT_FSIZE, &previous);
        rlimit small = previous;
        small.rlim_cur = 2000;
        ::setrlimit (RLIMIT_FSIZE, &small);
        const bool written = presetMenu::write (p, file, status.function());
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
        return written;
    };

    struct Case
    {
        juce::File file;
        bool diskFull;
    };
    const Case cases[] = {
        { blocker.getChildFile ("Lost.veyrakesta"), false },  // the folder cannot be made
        { aFolder, false },                                   // a folder has the name
        { existing, true },
    };

    for (const auto& c : cases)
    {
        status.texts.clear();
        const bool written = c.diskFull ? writeWithDiskFull (c.file) : presetMenu::write (p, c.file, status.function());
        EXPECT_FALSE (written) << c.file.getFullPathName();
        EXPECT_EQ (status.texts, "SAVE  |  COULD NOT WRITE " + c.file.getFileName());
        EXPECT_EQ (p.presetName, "Before");
        EXPECT_EQ (existing.loadFileAsString(), "the old preset");
        EXPECT_TRUE (aFolder.isDirectory());
        EXPECT_EQ (namesIn (folder), listing); // no temporary file left behind
    }

    // Without the limit the same file is written whole.
    EXPECT_TRUE (presetMenu::write (p, existing, status.function()));
    EXPECT_EQ (juce::ValueTree::fromXml (existing.loadFileAsString())["presetName"].toString(), "Full");
    EXPECT_EQ (p.presetName, "Full");
}
