#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

void VeyraKestaEditor::toggleHistory()
{
    setStatus ("HISTORY  |  NOT AVAILABLE YET");
}
