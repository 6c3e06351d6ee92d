#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

void VeyraKestaEditor::mouseDown (const juce::MouseEvent&) {}

void VeyraKestaEditor::mouseUp (const juce::MouseEvent&) {}

void VeyraKestaEditor::nameGestureStep() {}

bool VeyraKestaEditor::keyPressed (const juce::KeyPress&)
{
    return false;
}
