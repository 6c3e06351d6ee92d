#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/DisplayParts.h"

#include <vector>

class VeyraKestaProcessor;
struct TextureSample;

namespace veyra::kesta::ui
{
// One column of a sample overview: the lowest and highest sample it covers,
// both taken together with 0.
struct OverviewColumn
{
    float min = 0.0f;
    float max = 0.0f;
};

// The overview of a sample in numColumns columns; each covers at least one
// sample, so a sample shorter than the overview repeats samples. Empty for
// an empty sample.
std::vector<OverviewColumn> sampleOverview (const std::vector<float>& samples, int numColumns = 600);

// The right-hand caption: the length in seconds and the drag hint.
juce::String sampleLengthText (size_t frames, double sampleRate);

// The TEXTURE section's body: the loaded sample's overview, the grain read
// window of POSITION and SPRAY, the recent grain starts, and POSITION dragged
// across it as one parameter gesture.
//
// What it draws of a sample it copies when it first sees it (overview, name,
// length), reading the processor's sample pointer once per tick and once per
// paint under the processor's message lock, so a sample that is replaced or
// freed meanwhile is never read.
class TextureDisplay : public juce::Component,
                       public juce::Timer
{
public:
    explicit TextureDisplay (VeyraKestaProcessor& processor);
    ~TextureDisplay() override;

    // Set by the editor while a file is dragged over it; repaint after setting it.
    bool dropHighlight = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void visibilityChanged() override;

    // Every 33 ms: follows the processor's sample and the grain positions,
    // then repaints while showing.
    void timerCallback() override;

    static constexpr int numColumns = 600;
    static constexpr int numGrainMarkers = 48;

    VeyraKestaProcessor& processor;
    float position = 0.3f;
    juce::ParameterAttachment positionAttachment;

    // The sample shown, as an identity only: never read through.
    const TextureSample* shownSample = nullptr;
    std::vector<OverviewColumn> columns;
    juce::String shownName;
    juce::String shownLength;     // sampleLengthText of the shown sample
    juce::String missingFileName; // of the processor's missing sample path

    float lastGrain[numGrainMarkers] {};
    float grainAge[numGrainMarkers] {};

    DisplayGesture gesture { *this, { &positionAttachment } };

private:
    // Takes the processor's current sample and missing path; copies a new
    // sample's overview, name and length.
    void followSample();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextureDisplay)
};
} // namespace veyra::kesta::ui
