#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

bool VeyraKestaEditor::isInterestedInFileDrag (const juce::StringArray&)
{
    return false;
}

void VeyraKestaEditor::fileDragEnter (const juce::StringArray&, int, int) {}

void VeyraKestaEditor::fileDragExit (const juce::StringArray&) {}

void VeyraKestaEditor::filesDropped (const juce::StringArray&, int, int) {}
