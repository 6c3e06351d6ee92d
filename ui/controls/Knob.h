#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/Learnable.h"

#include <memory>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The rotary control of one parameter: a dial bound through the value-tree
// state, a caption under it (the value while the pointer is on the dial,
// "MOVE A CONTROL" while the parameter waits for MIDI learn) and the mark of
// the controller learned to it.
class Knob : public juce::Component
{
public:
    Knob (VeyraKestaProcessor& processor, int paramIndex, const juce::String& label, bool large);
    ~Knob() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // A mouse or pen (not a lifted finger) is over the dial.
    bool isHovering() const;

    // The parameter waits for a controller to be learned to it.
    bool isWaitingForLearn() const;

    // What the caption reads now: "MOVE A CONTROL" while waiting for learn,
    // else the value text while hovering (an integer parameter adds a blank
    // and its unit), else the label.
    juce::String captionText() const;

    // The learned controller shown over the dial ("CC7"): the first link in
    // slot order that names this parameter; empty when there is none.
    juce::String controllerMark() const;

    VeyraKestaProcessor& processor;
    int paramIndex;
    Learnable<juce::Slider> slider;
    // Without the undo manager: the editor opens and names the undo steps
    // of the slider's gestures under the processor's lock.
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    juce::RangedAudioParameter* parameter = nullptr;
    juce::String label;
    bool large;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

// A knob is drawn from the middle of its range for TONE, TILT and every
// parameter whose range goes below 0.
bool isBipolarParameter (int paramIndex);
} // namespace veyra::kesta::ui
