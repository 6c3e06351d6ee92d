#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/Learnable.h"

#include <memory>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// An on/off button bound to a boolean parameter (ON, SUPER, SYNC, HOLD ...);
// "acid" pills are drawn in the second accent.
class Pill : public Learnable<juce::TextButton>
{
public:
    Pill (VeyraKestaProcessor& processor, int paramIndex, const juce::String& text, bool acid);
    ~Pill() override;

    // RETURN while the pill has the keyboard focus clicks it through a posted
    // message; no press frames that click, so it is an undo step of its own.
    void handleCommandMessage (int commandId) override;

    VeyraKestaProcessor& processor;
    // Without the undo manager (see makeOwnStep): the editor's press
    // handler frames a click by mouse.
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pill)
};

// Lights while an insert-target choice (MASTER, LAYER A, LAYER B) points at
// this pill's layer (target 0 = A, 1 = B); a click puts the insert on the
// layer, or back on the master when it is lit.
class TargetPill : public Learnable<juce::TextButton>
{
public:
    TargetPill (VeyraKestaProcessor& processor, int paramIndex, int target, const juce::String& text);
    ~TargetPill() override;

    juce::ParameterAttachment attachment;
    int target;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TargetPill)
};
} // namespace veyra::kesta::ui
