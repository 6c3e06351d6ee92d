#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The menu of a choice parameter: item i + 1 reads choice i, the current
// choice ticked.
juce::PopupMenu choiceMenu (const juce::StringArray& choices, int current);

// A choice parameter as a small rounded label with a triangle; a click opens
// the menu of all choices.
class Chip : public juce::Component,
             public juce::SettableTooltipClient
{
public:
    Chip (VeyraKestaProcessor& processor, int paramIndex);
    ~Chip() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // The menu's answer: item id (0 = dismissed). A new choice is one
    // complete gesture in an undo step of its own, named after the change.
    void choose (int result);

    VeyraKestaProcessor& processor;
    juce::RangedAudioParameter* parameter;
    juce::ParameterAttachment attachment;
    int current = 0;
    juce::StringArray choices;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Chip)
};

// A choice parameter with every choice side by side; a press selects the one
// under the pointer.
class Segmented : public juce::Component,
                  public juce::SettableTooltipClient
{
public:
    Segmented (VeyraKestaProcessor& processor, int paramIndex);
    ~Segmented() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // The segment a press at x selects in a switch of the given width.
    static int segmentAt (int x, int width, int count);

    juce::RangedAudioParameter* parameter;
    juce::ParameterAttachment attachment;
    juce::StringArray choices;
    int current = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Segmented)
};
} // namespace veyra::kesta::ui
