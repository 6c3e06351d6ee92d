#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/Knob.h"
#include "ui/controls/OnScreenKeyboard.h"
#include "ui/controls/Pill.h"
#include "ui/controls/TimerOnView.h"
#include "ui/controls/XYPad.h"

#include <array>
#include <memory>
#include <vector>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The PAD page (952 x 552 content units): the XY pad, six large macro knobs,
// HOLD, FREEZE and CHORD, the LEARN key that stores the chord held on the
// keys, a line naming the stored chord, and the keyboard from C1 to C6.
class PadPage : public juce::Component,
                public juce::Timer
{
public:
    explicit PadPage (VeyraKestaProcessor& processor);
    ~PadPage() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Every 125 ms while the page is shown: names the stored chord on the
    // chord line.
    void timerCallback() override;

    static constexpr int timerInterval = 125;

    // LEARN: the lowest eight held keys (at least two) become the chord and
    // CHORD switches on; fewer than two keys show the hint instead.
    void learnChord();

    struct Macro
    {
        int paramIndex;
        const char* label;
    };
    static const std::array<Macro, 6> macros;

    static constexpr const char* learnHint = "HOLD 2+ KEYS, THEN LEARN";

    // The notes' names with sharps and octave numbers (60 is "C3"), two
    // blanks apart.
    static juce::String chordNames (const std::vector<int>& notes);

    VeyraKestaProcessor& processor;
    XyPad xyPad;
    std::vector<std::unique_ptr<Knob>> macroKnobs;
    Pill holdPill;
    Pill freezePill;
    Pill chordPill;
    juce::TextButton learnKey { "LEARN" };
    juce::String chordText;
    Keyboard keyboard;
    TimerOnView polling { *this, *this, timerInterval, [this] (int) { timerCallback(); } };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadPage)
};
} // namespace veyra::kesta::ui
