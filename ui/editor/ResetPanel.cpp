#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

void VeyraKestaEditor::toggleResetPanel()
{
    setStatus ("RESET  |  NOT AVAILABLE YET");
}
