#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
using StatusFunction = std::function<void (const juce::String&)>;

// The preset box's menu, its choices and the SAVE dialog's answers. The editor
// shows the menu and the dialogs; these functions decide what they hold and
// what a choice does.
namespace presetMenu
{
// Item ids: a factory preset is its table index + 1; a user file is its
// position in the list taken when the menu opened + firstUserItem.
constexpr int firstUserItem = 1000;

// The file extension of user presets.
constexpr const char* extension = ".veyrakesta";

// The user preset files directly in the folder, in the order the listing gives
// them (not sorted, no sub-folders, no folders).
juce::Array<juce::File> userFiles (const juce::File& folder);

// INIT, one submenu per factory category (items ticked when their name is the
// current preset name), a separator and USER with the given files (disabled
// when there are none).
juce::PopupMenu build (const juce::String& currentPresetName, const juce::Array<juce::File>& files);

// Carries out a choice: 0 nothing, a factory preset, or a user file from the
// list the menu was built with. A user file that cannot be read changes
// nothing and says so through status.
void choose (VeyraKestaProcessor& processor, int result, const juce::Array<juce::File>& files,
             const StatusFunction& status);

// The file SAVE writes for what the dialog returned: the typed name made a
// legal file name (JUCE's rule, then without leading dots) with the
// extension, inside the folder the dialog was in, even when the name held
// "../". An empty file when no usable name is left.
juce::File fileToSave (const juce::File& chosen);

// The file SAVE first offers: the current preset name in the presets folder.
juce::File initialFile (const juce::File& folder, const juce::String& presetName);

// The dialog's answer. Nothing for a cancelled dialog (an empty file). When
// the file to write is not the one the dialog showed (the extension was added
// or the name made legal) and it already exists, confirmOverwrite is asked
// with it and nothing is written yet; otherwise the preset is written.
void saveChosen (VeyraKestaProcessor& processor, const juce::File& chosen, const StatusFunction& status,
                 const std::function<void (const juce::File&)>& confirmOverwrite);

// The answer to the overwrite question: 1 writes the preset, 0 keeps the file.
void overwriteAnswered (VeyraKestaProcessor& processor, const juce::File& file, int result,
                        const StatusFunction& status);

// Writes the current sound (the state without the MIDI map) to the file under
// the file's name. The preset name becomes that name only when the file was
// written whole; a failure leaves the name and any earlier file as they were
// and says so through status.
bool write (VeyraKestaProcessor& processor, const juce::File& file, const StatusFunction& status);
} // namespace presetMenu
} // namespace veyra::kesta::ui
