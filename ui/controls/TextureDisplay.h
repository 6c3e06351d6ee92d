#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/DisplayParts.h"
#include "ui/controls/TimerOnView.h"

#include <array>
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

    // Every 33 ms while on view: follows the processor's sample and the
    // grain positions, then repaints what they changed while showing.
    void timerCallback() override;

    static constexpr int numColumns = 600;
    static constexpr int numGrainMarkers = 48;

    // How a grain marker is drawn now: its centre and colour, or not at all.
    struct MarkerLook
    {
        bool shown = false;
        juce::Point<float> centre;
        juce::Colour colour;

        bool operator== (const MarkerLook& other) const noexcept
        {
            return shown == other.shown && (! shown || (centre == other.centre && colour == other.colour));
        }
    };
    MarkerLook markerLook (int k) const;

    // What the timer watches of the picture: the sample, the missing file's
    // name, SPRAY and the markers. The position's attachment and the editor
    // (the drop highlight) repaint for the rest.
    struct Look
    {
        const TextureSample* sample = nullptr;
        juce::String missingFileName;
        float spray = 0.0f;
        std::array<MarkerLook, numGrainMarkers> markers {};

        bool operator== (const Look& other) const noexcept
        {
            return sample == other.sample && missingFileName == other.missingFileName && spray == other.spray
                   && markers == other.markers;
        }
        bool operator!= (const Look& other) const noexcept { return ! operator== (other); }
    };
    Look look() const;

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

    Look drawn; // as the last repaint the timer asked for draws it

    DisplayGesture gesture { *this, { &positionAttachment } };
    TimerOnView polling { *this, *this, 33, [this] (int missed) { catchUp (missed); }, [this] { gesture.endIfCutShort(); } };

private:
    // Takes the processor's current sample and missing path; copies a new
    // sample's overview, name and length.
    void followSample();
    // New grain positions start their markers, the others fade by a tick.
    void followGrains();
    // Repaints, while showing, when what it draws changed since the last
    // repaint.
    void repaintChanges();
    // Back on view: grains seen now, but aged as if seen when the display
    // left the view.
    void catchUp (int missedTicks);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextureDisplay)
};
} // namespace veyra::kesta::ui
