#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

void VeyraKestaEditor::toggleRandomDock()
{
    setStatus ("RANDOM  |  NOT AVAILABLE YET");
}
