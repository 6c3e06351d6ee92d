#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

void VeyraKestaEditor::showPresetMenu()
{
    setStatus ("PRESETS  |  NOT AVAILABLE YET");
}

void VeyraKestaEditor::savePreset()
{
    setStatus ("SAVE  |  NOT AVAILABLE YET");
}
