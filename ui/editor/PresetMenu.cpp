/*
 * Builds and carries out the preset box's menu and the SAVE dialog's answers. The editor methods
 * at the end list the user files once, build the menu from the factory table and that list, and
 * pass the same list into the async callback, so a chosen id maps to the file that was shown.
 * Saving runs the chooser's result through fileToSave, then either writes at once or, for a
 * changed name that already exists, asks through an async alert whose answer reaches
 * overwriteAnswered. Each callback reaches the editor through a SafePointer and does nothing once
 * it is gone.
 */
#include "ui/editor/PresetMenu.h"

#include "processor/FactoryPresets.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

#include <mutex>

namespace veyra::kesta::ui::presetMenu
{
namespace
{
// JUCE's legal-file-name rule, then without leading dots, so that no name is
// "." or ".." or hides itself.
juce::String legalName (const juce::String& name)
{
    // The trim runs after JUCE's rule: "..x" becomes "x" and ".." becomes empty, which fileToSave
    // and initialFile then treat as no name.
    return juce::File::createLegalFileName (name).trimCharactersAtStart (".");
}
} // namespace

juce::Array<juce::File> userFiles (const juce::File& folder)
{
    // Not recursive and files only, matched by "*" plus the extension.
    return folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + extension);
}

juce::PopupMenu build (const juce::String& currentPresetName, const juce::Array<juce::File>& files)
{
    const auto& presets = factoryPresets();

    // Categories keep the order in which they first appear in the factory table.
    juce::StringArray categories;
    for (const auto& preset : presets)
        categories.addIfNotAlreadyThere (preset.category);

    juce::PopupMenu menu;
    for (const auto& category : categories)
    {
        if (category == "INIT")
        {
            // Fixed id 1, which choose loads as factory index 0.
            menu.addItem (1, "INIT", true, false);
            continue;
        }

        juce::PopupMenu sub;
        for (size_t i = 0; i < presets.size(); ++i)
            if (presets[i].category == category)
                sub.addItem ((int) i + 1, presets[i].name, true, presets[i].name == currentPresetName);
        menu.addSubMenu (category, sub, true);
    }

    juce::PopupMenu user;
    for (int i = 0; i < files.size(); ++i)
        user.addItem (firstUserItem + i, files.getReference (i).getFileNameWithoutExtension(), true, false);

    menu.addSeparator();
    // The USER submenu is always added, disabled when the list is empty.
    menu.addSubMenu ("USER", user, ! files.isEmpty());
    return menu;
}

void choose (VeyraKestaProcessor& processor, int result, const juce::Array<juce::File>& files, const StatusFunction& status)
{
    // Zero or below means the menu was dismissed.
    if (result <= 0)
        return;

    // Ids 1 to 999 are factory presets: id 5 loads index 4.
    if (result < firstUserItem)
    {
        processor.loadFactoryPreset (result - 1);
        return;
    }

    // Id 1002 gives index 2; an index past the list's end is ignored.
    const int index = result - firstUserItem;
    if (index >= files.size())
        return;

    const auto& file = files.getReference (index);
    // Only a failed read reports anything.
    if (! processor.readUserPreset (file) && status)
        status ("PRESET  |  COULD NOT READ " + file.getFileName());
}

juce::File fileToSave (const juce::File& chosen)
{
    // An empty File is a cancelled dialog.
    if (chosen == juce::File())
        return {};

    const auto folder = chosen.getParentDirectory();
    const auto name = legalName (chosen.getFileName());
    // withFileExtension replaces any extension the typed name already had.
    const auto file = folder.getChildFile (name).withFileExtension (extension);

    // The parent check keeps the file inside the dialog's folder; an empty or all-space name gives
    // no file.
    if (name.isEmpty() || file.getFileNameWithoutExtension().trim().isEmpty() || file.getParentDirectory() != folder)
        return {};
    return file;
}

juce::File initialFile (const juce::File& folder, const juce::String& presetName)
{
    // The name may come from a shared state or preset file.
    const auto name = legalName (presetName);
    // With no usable name the dialog opens on the folder itself.
    return name.trim().isEmpty() ? folder : folder.getChildFile (name + extension);
}

void saveChosen (VeyraKestaProcessor& processor, const juce::File& chosen, const StatusFunction& status,
                 const std::function<void (const juce::File&)>& confirmOverwrite)
{
    if (chosen == juce::File())
        return;

    const auto file = fileToSave (chosen);
    if (file == juce::File())
    {
        if (status)
            status ("SAVE  |  NOT A USABLE FILE NAME");
        return;
    }

    // The dialog warned only about the name it showed.
    if (file != chosen && file.exists())
    {
        if (confirmOverwrite)
            confirmOverwrite (file);
        return;
    }

    write (processor, file, status);
}

void overwriteAnswered (VeyraKestaProcessor& processor, const juce::File& file, int result, const StatusFunction& status)
{
    // Only 1, the answer of REPLACE, writes; any other answer leaves the file as it is.
    if (result == 1)
        write (processor, file, status);
}

bool write (VeyraKestaProcessor& processor, const juce::File& file, const StatusFunction& status)
{
    const bool written = processor.writeUserPreset (file);
    if (! written && status)
        status ("SAVE  |  COULD NOT WRITE " + file.getFileName());

    return written;
}
} // namespace veyra::kesta::ui::presetMenu

namespace
{
using namespace veyra::kesta::ui;

StatusFunction statusOf (VeyraKestaEditor& editor)
{
    // The SafePointer drops a status that arrives after the editor is gone.
    return [safe = juce::Component::SafePointer<VeyraKestaEditor> (&editor)] (const juce::String& text)
    {
        if (safe != nullptr)
            safe->setStatus (text);
    };
}

juce::String currentPresetName (VeyraKestaProcessor& processor)
{
    // presetName is read under the processor's message lock and returned as a copy.
    const std::lock_guard<std::recursive_mutex> lock (processor.messageLock);
    return processor.presetName;
}

void askBeforeOverwriting (VeyraKestaEditor& editor, const juce::File& file)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::QuestionIcon)
                             .withTitle ("Save preset")
                             .withMessage ("\"" + file.getFileName() + "\" already exists in this folder. Replace it?")
                             .withButton ("REPLACE")
                             .withButton ("CANCEL")
                             .withAssociatedComponent (&editor);

    juce::Component::SafePointer<VeyraKestaEditor> safe (&editor);
    // The answer comes later, so the editor is checked again before use.
    juce::AlertWindow::showAsync (options, [safe, file] (int result)
    {
        if (safe != nullptr)
            presetMenu::overwriteAnswered (safe->processorRef, file, result, statusOf (*safe));
    });
}
} // namespace

void VeyraKestaEditor::showPresetMenu()
{
    // This listing is captured by value in the callback, so ids stay tied to the files shown even
    // if the folder changes meanwhile.
    const auto files = presetMenu::userFiles (VeyraKestaProcessor::presetsFolder());

    juce::Component::SafePointer<VeyraKestaEditor> safe (this);
    presetMenu::build (currentPresetName (processorRef), files)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetBox).withMinimumWidth (260),
                        [safe, files] (int result)
                        {
                            if (safe != nullptr)
                                presetMenu::choose (safe->processorRef, result, files, statusOf (*safe));
                        });
}

void VeyraKestaEditor::savePreset()
{
    const auto folder = VeyraKestaProcessor::presetsFolder();
    // The result of createDirectory is not checked; a failure shows up only when the write fails.
    folder.createDirectory();

    // Kept in a member so the chooser outlives launchAsync's open dialog.
    fileChooser = std::make_unique<juce::FileChooser> ("Save preset",
                                                       presetMenu::initialFile (folder, currentPresetName (processorRef)),
                                                       juce::String ("*") + presetMenu::extension, true);

    juce::Component::SafePointer<VeyraKestaEditor> safe (this);
    // warnAboutOverwriting covers only the name the dialog shows; saveChosen handles names it
    // changes.
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safe] (const juce::FileChooser& chooser)
                              {
                                  if (safe == nullptr)
                                      return;

                                  presetMenu::saveChosen (safe->processorRef, chooser.getResult(), statusOf (*safe),
                                                          [safe] (const juce::File& file)
                                                          {
                                                              if (safe != nullptr)
                                                                  askBeforeOverwriting (*safe, file);
                                                          });
                              });
}
