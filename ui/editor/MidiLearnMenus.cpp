#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

void VeyraKestaEditor::showMidiLinks()
{
    setStatus ("MIDI  |  NOT AVAILABLE YET");
}
