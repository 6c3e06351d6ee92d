#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/Learnable.h"
#include "ui/controls/Section.h"
#include "ui/controls/TimerOnView.h"

#include <array>
#include <memory>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
class Chip;
class Knob;

// One slot of the modulation matrix: source chip, destination chip and the
// amount slider (-1..1).
struct ModRow
{
    std::unique_ptr<Chip> source;
    std::unique_ptr<Chip> destination;
    Learnable<juce::Slider> amount;
    // Declared last, so it lets go of the slider before the slider goes.
    // Without the undo manager, as the knobs' (see Knob).
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
};

// The MOD page (952 x 552 content units): LFO 1, LFO 2 and VOICE in a band
// at the top, the eight-slot MATRIX below. Each LFO shows its RATE knob while
// SYNC is off and its tempo-division chip in the knob's place while SYNC is
// on; the page's timer keeps that right while the page is shown, and brings
// it up to date at once when the page is shown again.
class ModPage : public juce::Component,
                public juce::Timer
{
public:
    explicit ModPage (VeyraKestaProcessor& processor);
    ~ModPage() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    static constexpr int numRows = 8;
    static constexpr int timerInterval = 125;

    VeyraKestaProcessor& processor;
    Section lfo1Section { "LFO 1" };
    Section lfo2Section { "LFO 2" };
    Section voiceSection { "VOICE" };
    Knob* lfo1Rate = nullptr;
    Knob* lfo2Rate = nullptr;
    Chip* lfo1Division = nullptr;
    Chip* lfo2Division = nullptr;
    std::array<ModRow, numRows> rows;
    juce::Rectangle<int> matrixArea;
    TimerOnView polling { *this, *this, timerInterval, [this] (int) { timerCallback(); } };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModPage)
};
} // namespace veyra::kesta::ui
