#include "ui/editor/MidiLearnMenus.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

namespace veyra::kesta::ui
{
void showMidiMenu (VeyraKestaProcessor&, int, juce::Component*, std::function<void (const juce::String&)> status)
{
    if (status)
        status ("MIDI LEARN  |  NOT AVAILABLE YET");
}
} // namespace veyra::kesta::ui

void VeyraKestaEditor::showMidiLinks()
{
    setStatus ("MIDI  |  NOT AVAILABLE YET");
}
