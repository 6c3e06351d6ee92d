#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/StillLayer.h"
#include "ui/controls/TimerOnView.h"

#include <array>
#include <cstdint>

class VeyraKestaProcessor;

namespace veyra::kesta
{
struct SkinPalette;
}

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

    // Every 16 ms while on view: orbit position, flashes of planets that
    // played, and a repaint of what changed in the picture.
    void timerCallback() override;

    juce::Point<float> planetPosition (int slot) const;
    int angleToStep (juce::Point<float> p, int ring, bool fine) const;

    // The geometry at the current size, orbit position and ORBIT rate.
    OrreryGeometry geometry() const;
    std::array<uint32_t, 16> loadWords() const;

    // What paint draws of the moving parts, exactly as it draws them: the
    // timer repaints only when this changed, so a still orrery (ORBIT
    // stopped, flashes faded until they change no pixel) costs no painting.
    struct PlanetLook
    {
        bool shown = false;
        int ring = 0;
        float angle = 0.0f;
        juce::Point<float> point;
        float halo = 0.0f;
        juce::Colour haloColour, bodyColour;
        juce::String label;

        bool operator== (const PlanetLook& other) const noexcept;
    };
    struct BeamLook
    {
        float width = 0.0f;
        juce::Colour glow, core;

        bool operator== (const BeamLook& other) const noexcept
        {
            return width == other.width && glow == other.glow && core == other.core;
        }
        bool operator!= (const BeamLook& other) const noexcept { return ! operator== (other); }
    };
    struct Look
    {
        int width = 0, height = 0;
        const SkinPalette* palette = nullptr;
        int beams = 1;
        bool running = false;
        std::array<PlanetLook, 16> planets;
        std::array<BeamLook, 4> beamLooks;
        float sunGrow = 0.0f;
        std::array<juce::Colour, 3> sunGlows;

        bool operator== (const Look& other) const noexcept;
        bool operator!= (const Look& other) const noexcept { return ! operator== (other); }
    };
    Look look (const OrreryGeometry& geo) const;

    VeyraKestaProcessor& processor;
    int lastHits[16] {};
    float planetFlash[16] {};
    float beamFlash[4] {};
    int selected = -1;
    bool dragged = false;
    double orbitPosition = 0.0;
    Look drawn; // as the last repaint the timer asked for draws it

    // The still parts of the picture: what lies under the orrery with its
    // panel and rings; the same without the rings, and the rings alone, for
    // the beams' area, where the beams lie between the panel and the rings.
    StillLayer base { StillLayer::Under::ancestors };
    StillLayer underBeams { StillLayer::Under::ancestors };
    StillLayer overBeams { StillLayer::Under::nothing };

    static float beamWidth (float flash) noexcept { return 9.0f + 6.0f * flash; }
    static float planetDiameter (int ring) noexcept { return 18.0f - 2.0f * (float) ring; }
    static constexpr float sunDiameters[3] { 78.0f, 52.0f, 26.0f };
    static constexpr float trailThickness = 3.0f;
    static constexpr juce::uint8 trailAlpha = 0x40;
    // A trail runs over trailSpan radians of its ring behind the planet,
    // through its ends and the ring's points every trailStep radians from
    // twelve o'clock: those stay put while the planet moves on.
    static constexpr float trailSpan = 0.55f;
    static constexpr float trailStep = juce::MathConstants<float>::twoPi / 180.0f;
    static float trailPoint (int k) noexcept { return (float) k * trailStep; }
    // Pixels an anti-aliased edge touches beyond a shape's bounds.
    static constexpr float edgePixels = 2.0f;

    // Where the beams of a look may colour pixels.
    static juce::RectangleList<int> beamArea (const OrreryGeometry& geo, const Look& look);
    // Where a planet may colour pixels: halo, body, label, and its trail
    // while running.
    static juce::Rectangle<float> planetArea (const PlanetLook& planet, const OrreryGeometry& geo, bool running);
    static juce::Path trailOf (const PlanetLook& planet, const OrreryGeometry& geo);
    static juce::Path trailPath (const OrreryGeometry& geo, float radius, float from, float to);
    // Where a planet's halo, body and label may colour pixels.
    static juce::Rectangle<float> bodyArea (const PlanetLook& planet);
    // Whether a planet's trail only moved on along its ring between two looks.
    static bool trailMovedOn (const PlanetLook& was, const PlanetLook& is) noexcept;
    static juce::Rectangle<float> labelArea (juce::Point<float> point, float d);
    // What a tick must repaint to go from one look to the next: the whole
    // orrery when its size, skin, beam count or RUN changed; otherwise each
    // planet that moved or changed, the beams when a flash changed them and
    // the sun when its glow did.
    juce::RectangleList<int> changedArea (const Look& before, const Look& after, const OrreryGeometry& geo) const;

    TimerOnView polling { *this, *this, 16, [this] (int missed) { catchUp (missed); } };

private:
    // The tick's reading: orbit position, new hits, decay of the flashes.
    void advance();
    void decayFlashes();
    // Back on view: planets that played meanwhile flash as if they had
    // played when the orrery left the view.
    void catchUp (int missedTicks);
    // Repaints, while showing, what changed since the last repaint.
    void repaintChanges();

    void paintPanelAndRings (juce::Graphics&, bool withRings);
    void paintRings (juce::Graphics&);

    int readChoice (int index, bool rounded) const;
    void storeWord (int slot, uint32_t word);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orrery)
};
} // namespace veyra::kesta::ui
