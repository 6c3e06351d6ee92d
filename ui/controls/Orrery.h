#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/StillLayer.h"

#include <array>
#include <cstdint>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// Where things sit in an orrery of a given size: the sun at the centre, four
// rings, beams from the sun, planets on their rings at an orbit position.
// Angles run clockwise from twelve o'clock.
struct OrreryGeometry
{
    float width = 0.0f;
    float height = 0.0f;
    double orbitPosition = 0.0; // beats
    double rateFactor = 1.0;    // the ORBIT rate's multiplier

    static constexpr double ringSpeeds[4] { 2.0, 1.5, 1.0, 0.5 };

    juce::Point<float> centre() const noexcept { return { width * 0.5f, height * 0.5f }; }
    float base() const noexcept { return juce::jmin (width, height) * 0.5f - 22.0f; }
    float ringRadius (int ring) const noexcept { return base() * (0.34f + 0.2f * (float) ring); }
    float beamLength() const noexcept { return base() * 0.94f + 14.0f; }
    juce::Point<float> pointAt (float angle, float radius) const noexcept;

    // Laps of a planet word's planet at the orbit position.
    double lapFraction (uint32_t word) const noexcept;
    float planetAngle (uint32_t word) const noexcept;
    juce::Point<float> planetPoint (uint32_t word) const noexcept;

    // The ring nearest to p among those closer than limit (the lower ring
    // on a tie), or -1.
    int nearestRing (juce::Point<float> p, float limit) const noexcept;

    // The phase step (0..63) that puts a planet of the ring under p now;
    // coarse steps are multiples of 4.
    int angleToStep (juce::Point<float> p, int ring, bool fine) const noexcept;

    // The first active planet closer than 15 px to p, or -1.
    int planetUnder (const std::array<uint32_t, 16>& words, juce::Point<float> p) const noexcept;
};

// A planet's label: its note's pitch-class name in SCALE mode (empty when the
// note falls outside 0..127), its note step + 1 with KEYS.
juce::String planetLabel (uint32_t word, int source, int root, int scale, int octave);

// The ORBIT page's picture and editor of the planets: a sun, four rings,
// beams, and the planets circling at the generator's pace, flashing as they
// play. Click near a ring adds a planet, a click on one steps its note, a
// drag moves it (Shift: fine steps), a double-click removes it. The planets
// live in the processor's planet words; edits store whole words.
class Orrery : public juce::Component,
               public juce::Timer
{
public:
    explicit Orrery (VeyraKestaProcessor& processor);
    ~Orrery() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Every 16 ms: orbit position, flashes of planets that played, repaint.
    void timerCallback() override;

    juce::Point<float> planetPosition (int slot) const;
    int angleToStep (juce::Point<float> p, int ring, bool fine) const;

    // The geometry at the current size, orbit position and ORBIT rate.
    OrreryGeometry geometry() const;
    std::array<uint32_t, 16> loadWords() const;

    // What a paint shows: the timer repaints only when it changed, so a
    // still orrery (ORBIT stopped, flashes faded) costs no painting.
    struct Frame
    {
        double orbitPosition = 0.0;
        std::array<uint32_t, 16> words {};
        std::array<int, 7> settings {};      // beams, run, rate, source, root, scale, octave
        std::array<int, 20> flashLevels {};  // planets then beams, in 1/255 steps
        int selected = -1;

        bool operator== (const Frame& other) const noexcept;
        bool operator!= (const Frame& other) const noexcept { return ! operator== (other); }
    };
    Frame currentFrame() const;

    VeyraKestaProcessor& processor;
    int lastHits[16] {};
    float planetFlash[16] {};
    float beamFlash[4] {};
    int selected = -1;
    bool dragged = false;
    double orbitPosition = 0.0;
    Frame paintedFrame;

    // The still parts of the picture: what lies under the orrery with its
    // panel and rings; the same without the rings, and the rings alone, for
    // the beams' area, where the beams lie between the panel and the rings.
    StillLayer base { StillLayer::Under::ancestors };
    StillLayer underBeams { StillLayer::Under::ancestors };
    StillLayer overBeams { StillLayer::Under::nothing };

    static float beamWidth (float flash) noexcept { return 9.0f + 6.0f * flash; }
    // Where the beams may colour pixels at their current flash levels.
    juce::RectangleList<int> beamArea (const OrreryGeometry& geo, int beams) const;

private:
    void paintPanelAndRings (juce::Graphics&, bool withRings);
    void paintRings (juce::Graphics&);

    int readChoice (int index, bool rounded) const;
    void storeWord (int slot, uint32_t word);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orrery)
};
} // namespace veyra::kesta::ui
