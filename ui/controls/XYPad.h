#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/DisplayParts.h"
#include "ui/controls/StillLayer.h"
#include "ui/controls/TimerOnView.h"

#include <array>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The scope's view of the output ring: the 1024 samples written last.
struct ScopeCopy
{
    static constexpr int ringSize = 2048;
    static constexpr int length = 1024;
    static constexpr int tracePoints = 512;

    // Ring slot of copied sample k (0 oldest) for the ring's write index;
    // correct for indices below 1024, where the copy wraps to the ring's end.
    static int ringSlot (int writeIndex, int k) noexcept
    {
        return ((writeIndex - length + k) % ringSize + ringSize) % ringSize;
    }

    // Copies the samples oldest first.
    static void copy (const float* ring, int writeIndex, float* dest) noexcept;

    // Start of the trace: one after the first rising zero crossing among the
    // first 512 copied samples, else 0.
    static int triggerStart (const float* copied) noexcept;
};

// The PAD page's XY pad: TONE across, EVOLVE up, both set by one mouse
// gesture, over a live scope of the output and a trail of the last points
// the mouse set.
class XyPad : public juce::Component,
              public juce::Timer
{
public:
    explicit XyPad (VeyraKestaProcessor& processor);
    ~XyPad() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void visibilityChanged() override;

    // Every 33 ms while on view: copies the output ring, triggers and smooths
    // the trace, and repaints where the drawn trace moved.
    void timerCallback() override;

    // The values (TONE, EVOLVE) of a point in the pad's own coordinates,
    // each clamped to 0..1; finite at any size.
    juce::Point<float> valuesAt (juce::Point<float> position) const noexcept;
    // The point of a value pair.
    juce::Point<float> pointFor (float tone, float evolve) const noexcept;

    static constexpr int trailLength = 24;
    static constexpr float margin = 18.0f;

    // The heights of the trace's points as paint draws them now.
    using TraceHeights = std::array<float, ScopeCopy::tracePoints>;
    TraceHeights traceHeights() const noexcept;
    // What a trace at these heights may colour: its glow stroke with the
    // edge pixels around it, across the whole pad.
    juce::Rectangle<int> traceArea (const TraceHeights& heights) const;

    VeyraKestaProcessor& processor;
    float toneValue = 0.5f;
    float evolveValue = 0.0f;
    juce::ParameterAttachment toneAttachment;
    juce::ParameterAttachment evolveAttachment;
    std::array<float, ScopeCopy::tracePoints> scopePoints {};
    std::array<juce::Point<float>, trailLength> trail;
    int trailIndex = 0;
    bool trailMoved = false;
    TraceHeights drawnTrace {}; // as the last repaint the timer asked for draws it
    DisplayGesture gesture { *this, { &toneAttachment, &evolveAttachment } };
    StillLayer background { StillLayer::Under::ancestors };
    TimerOnView polling { *this, *this, 33, [this] (int missed) { catchUp (missed); }, [this] { gesture.endIfCutShort(); } };

private:
    // Copies the output ring and moves the trace half way towards its
    // triggered copy, `steps` times over the same copy.
    void followScope (int steps);
    // Back on view: the trace as if the timer had run all along (it had
    // settled on the ring's present copy), drawn whole.
    void catchUp (int missedTicks);

    // The still part of the picture: the panel (glow skin) or the well
    // (VEYRA skin) with its rings, axes or dots.
    void paintBackground (juce::Graphics&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyPad)
};
} // namespace veyra::kesta::ui
