#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

VeyraKestaEditor::VeyraKestaEditor (VeyraKestaProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    processor.statusCallback = [this] (const juce::String& text) { setStatus (text); };

    statusLine.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (statusLine);
    setSize (960, 640);
    startTimer (83);
}

VeyraKestaEditor::~VeyraKestaEditor()
{
    processor.statusCallback = nullptr;
    stopTimer();
}

void VeyraKestaEditor::setStatus (const juce::String& text)
{
    statusLine.setText (text, juce::dontSendNotification);
    statusTime = juce::Time::getMillisecondCounter();
}

void VeyraKestaEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void VeyraKestaEditor::resized()
{
    statusLine.setBounds (getLocalBounds().removeFromBottom (28).reduced (8, 4));
}

void VeyraKestaEditor::timerCallback()
{
    if (statusTime != 0 && juce::Time::getMillisecondCounter() - statusTime > 4000)
    {
        statusLine.setText ({}, juce::dontSendNotification);
        statusTime = 0;
    }
}
