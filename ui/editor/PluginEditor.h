#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

class VeyraKestaProcessor;

// The processor's editor.
class VeyraKestaEditor : public juce::AudioProcessorEditor,
                         private juce::Timer
{
public:
    explicit VeyraKestaEditor (VeyraKestaProcessor&);
    ~VeyraKestaEditor() override;

    void setStatus (const juce::String& text);
    void paint (juce::Graphics&) override;
    void resized() override;

    VeyraKestaProcessor& processor;
    juce::Label statusLine;
    juce::uint32 statusTime = 0;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeyraKestaEditor)
};
