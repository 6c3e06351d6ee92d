#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/ParameterTable.h"
#include "ui/controls/TimerOnView.h"

#include <array>
#include <vector>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// Two cycles of an oscillator's wave as its controls describe it, computed
// from plain parameter values: a drawing, not a recording of the engine.
struct WavePicture
{
    static constexpr int numPoints = 241; // at u = 2 i / 240, i = 0..240

    bool on = false;
    bool superStack = false; // three detuned saws instead of one trace
    int numTraces = 1;
    // Values -1..1. With the SUPER stack: the copies at -1, 0 and +1.
    std::array<std::array<float, numPoints>, 3> traces {};
    juce::String caption;    // what the caption reads while the oscillator is on
};

// osc 0 draws oscillator A, 1 oscillator B.
WavePicture computeWavePicture (const ParameterSnapshot& values, int osc);

// The morph of sine, triangle, saw and square of an oscillator's shape
// (0..1) and pulse width at phase 0..1.
float shapeMorph (float shape, float pulseWidth, double phase) noexcept;

// The parameters the display repaints for, in the order it compares them.
const std::array<int, 22>& watchedWaveParameters();

// The oscillator section's wave picture with its caption. Takes no mouse
// input and changes nothing.
class WaveDisplay : public juce::Component,
                    public juce::Timer
{
public:
    WaveDisplay (VeyraKestaProcessor& processor, int osc);
    ~WaveDisplay() override;

    void paint (juce::Graphics&) override;

    // Every 66 ms while on view: repaints when a watched value changed since
    // the last repaint.
    void timerCallback() override;

    VeyraKestaProcessor& processor;
    const int osc;
    std::vector<float> watchedValues;
    TimerOnView polling { *this, *this, 66, [this] (int) { timerCallback(); } };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveDisplay)
};
} // namespace veyra::kesta::ui
