#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/Section.h"
#include "ui/controls/TimerOnView.h"

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The caption of a slot's first (which 0) or second (which 1) knob for an
// effect type value: DRIVE and TONE for DRIVE, and so on; "A" and "B" for OFF
// and for a value outside the sixteen types.
juce::String fxKnobNames (float typeValue, int which);

// The FX page (952 x 552 content units): INSERT 1 and 2, ECHO, SPACE, SEND 1
// and 2, CUT, EQ and MASTER. A timer names the A and B knobs of the four
// effect slots after each slot's type and disables a slot's knobs while its
// type is OFF; it runs while the page is shown, and brings the knobs up to
// date at once when the page is shown again.
class FxPage : public juce::Component,
               public juce::Timer
{
public:
    explicit FxPage (VeyraKestaProcessor& processor);
    ~FxPage() override;

    void resized() override;
    void timerCallback() override;

    static constexpr int timerInterval = 166;

    VeyraKestaProcessor& processor;
    Section insert1 { "INSERT 1" };
    Section insert2 { "INSERT 2" };
    Section echo { "ECHO" };
    Section space { "SPACE" };
    Section send1 { "SEND 1" };
    Section send2 { "SEND 2" };
    Section cut { "CUT" };
    Section eq { "EQ" };
    Section master { "MASTER" };
    TimerOnView polling { *this, *this, timerInterval, [this] (int) { timerCallback(); } };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPage)
};
} // namespace veyra::kesta::ui
