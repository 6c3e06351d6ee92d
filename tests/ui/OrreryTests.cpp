// The orrery's geometry, hit-testing, phase steps, labels and flashes, with
// the processor's planets and ORBIT generator.
#include "DisplayFixture.h"

#include "processor/OrbitGenerator.h"
#include "ui/controls/Orrery.h"

#include <cmath>

using namespace editortest;
using namespace displaytest;
using veyra::kesta::ui::Orrery;
using veyra::kesta::ui::OrreryGeometry;
using veyra::kesta::ui::planetLabel;

namespace
{
// 552 x 552, as on the ORBIT page: centre (276, 276), ring radii 86.36,
// 137.16, 187.96 and 238.76.
OrreryGeometry pageGeometry (double orbitPosition = 0.0, double rateFactor = 1.0)
{
    OrreryGeometry g;
    g.width = 552.0f;
    g.height = 552.0f;
    g.orbitPosition = orbitPosition;
    g.rateFactor = rateFactor;
    return g;
}

juce::Point<float> onRing (const OrreryGeometry& g, int ring, float steps, float radialOffset = 0.0f)
{
    return g.pointAt (juce::MathConstants<float>::twoPi * steps / 64.0f, g.ringRadius (ring) + radialOffset);
}
} // namespace

TEST (OrreryGeometry, RingsAreFoundWithinTheirReachTheLowerOnATie)
{
    const auto g = pageGeometry();
    EXPECT_FLOAT_EQ (g.base(), 254.0f);
    EXPECT_FLOAT_EQ (g.beamLength(), 254.0f * 0.94f + 14.0f);

    struct Case { int ring; float offset, limit; int found; };
    const Case cases[] = {
        { 0, 0.0f, 16.0f, 0 },   { 1, 15.0f, 16.0f, 1 },  { 2, -15.5f, 16.0f, 2 }, { 3, 0.0f, 16.0f, 3 },
        { 1, 17.0f, 16.0f, -1 }, { 0, -30.0f, 16.0f, -1 },
        { 1, 24.0f, 60.0f, 1 },  { 1, 27.0f, 60.0f, 2 },  // nearer to the ring beyond
        { 3, 59.0f, 60.0f, 3 },  { 3, 61.0f, 60.0f, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (g.nearestRing (onRing (g, c.ring, 5.0f, c.offset), c.limit), c.found) << c.ring << " " << c.offset;

    // Exactly between two rings the lower one wins: found at a size where
    // the float distances to both rings come out equal.
    bool tied = false;
    for (int size = 200; size < 2000 && ! tied; ++size)
    {
        OrreryGeometry even;
        even.width = even.height = (float) size;
        const float middle = (even.ringRadius (1) + even.ringRadius (2)) / 2.0f;
        const auto p = even.centre() + juce::Point<float> (0.0f, middle);
        const float d = p.getDistanceFrom (even.centre());
        if (std::abs (d - even.ringRadius (1)) == std::abs (d - even.ringRadius (2)))
        {
            tied = true;
            EXPECT_EQ (even.nearestRing (p, 60.0f), 1) << size;
        }
    }
    EXPECT_TRUE (tied);
}

TEST (OrreryGeometry, AnglesBecomePhaseStepsAtTheCurrentOrbitPosition)
{
    struct Case { double position; int ring; float steps; bool fine; int step; };
    const Case cases[] = {
        { 0.0, 2, 0.0f, false, 0 },    { 0.0, 2, 16.0f, false, 16 },  { 0.0, 2, 32.0f, true, 32 },
        { 0.0, 1, 3.4f, true, 3 },     { 0.0, 1, 3.4f, false, 4 },    { 0.0, 1, 1.0f, false, 0 },
        { 0.0, 1, 2.0f, false, 4 },    // s x 0.25 = 0.5 rounds away from zero
        { 0.0, 0, 63.7f, true, 0 },    // 64 wraps to 0
        { 0.0, 0, 62.2f, false, 0 },   // 62 rounds up to 64, wrapped
        { 1.0, 0, 0.0f, false, 32 },   // ring 0 has turned half a lap in one beat
        { 1.0, 3, 0.0f, true, 56 },    // ring 3 an eighth
        { 2.0, 2, 8.0f, true, 40 },
    };
    for (const auto& c : cases)
    {
        const auto g = pageGeometry (c.position);
        EXPECT_EQ (g.angleToStep (onRing (g, c.ring, c.steps), c.ring, c.fine), c.step)
            << c.position << " " << c.ring << " " << c.steps << " " << c.fine;
    }

    // A planet stored with the step found under a point is drawn there.
    const auto g = pageGeometry (3.7, 2.0);
    for (int ring = 0; ring < 4; ++ring)
    {
        const auto p = onRing (g, ring, 21.0f);
        const uint32_t word = makePlanetWord (ring, g.angleToStep (p, ring, true), 0);
        EXPECT_LT (g.planetPoint (word).getDistanceFrom (p), g.ringRadius (ring) * juce::MathConstants<float>::pi / 64.0f + 0.01f);
    }
}

TEST (OrreryGeometry, LabelsNameTheScaleNoteOrTheKeyNumber)
{
    struct Case { int ring, step, source, root, scale, octave; const char* label; };
    const Case cases[] = {
        { 1, 3, 0, 0, 0, 0, "4" },        // KEYS: the note step + 1
        { 2, 15, 0, 0, 0, 0, "16" },
        { 1, 0, 1, 0, 0, 0, "C" },        // MAJOR from C
        { 1, 2, 1, 0, 0, 0, "E" },
        { 1, 7, 1, 0, 0, 0, "C" },        // an octave up
        { 1, 1, 1, 2, 1, 0, "E" },        // D MINOR: D E F ...
        { 0, 4, 1, 11, 9, 1, "F#" },      // B BLUES: 7 + 11 + 12 x (1 + 1) + 48 = 90
        { 3, 0, 1, 0, 0, -2, "C" },       // note 12
        { 0, 15, 1, 11, 7, 2, "" },       // MINOR PENTA: 0 + 11 + 12 x (3 + 2 + 1) + 48 = 131
        { 3, 14, 1, 11, 7, 2, "A" },      // 10 + 11 + 12 x (2 + 2 - 1) + 48 = 105
    };
    for (const auto& c : cases)
        EXPECT_EQ (planetLabel (makePlanetWord (c.ring, 0, c.step), c.source, c.root, c.scale, c.octave), juce::String (c.label))
            << c.ring << " " << c.step << " " << c.scale;
}

using OrreryPlanets = EditorTest;

TEST_F (OrreryPlanets, AClickFindsThePlanetDrawnUnderItFirstSlotFirst)
{
    auto& planets = processor->orbitState.planets;
    setDefaultPlanets (planets, pulsarLayout);
    planets[9].store (planets[2].load()); // a twin of slot 2
    processor->orbitState.displayPosition.store (1.3);
    setPlainValue (*processor, ParamIndex::orbitRate, 3.0f); // 2x

    Orrery orrery (*processor);
    orrery.setBounds (orreryBounds());
    orrery.timerCallback();
    EXPECT_EQ (orrery.orbitPosition, 1.3);

    // Slot 0, ring 2 at phase 0: 1.0 x 2 x 0.25 x 1.3 = 0.65 laps.
    const auto g = orrery.geometry();
    const float angle = juce::MathConstants<float>::twoPi * 0.65f;
    EXPECT_LT (orrery.planetPosition (0).getDistanceFrom ({ 276.0f + 187.96f * std::sin (angle), 276.0f - 187.96f * std::cos (angle) }), 0.01f);

    const auto words = orrery.loadWords();
    for (int slot = 0; slot < 7; ++slot)
    {
        const auto p = orrery.planetPosition (slot);
        const auto along = (p - g.centre()).rotatedAboutOrigin (juce::MathConstants<float>::halfPi) / (p - g.centre()).getDistanceFromOrigin();
        EXPECT_EQ (g.planetUnder (words, p), slot);
        EXPECT_EQ (g.planetUnder (words, p + along * 14.5f), slot) << slot;
        EXPECT_EQ (g.planetUnder (words, p + along * 15.5f), -1) << slot;
    }
    EXPECT_EQ (g.planetUnder (words, orrery.planetPosition (9)), 2);

    planets[2].store (planets[2].load() & ~planetActiveBit); // inactive planets are not there
    EXPECT_EQ (g.planetUnder (orrery.loadWords(), orrery.planetPosition (9)), 9);
}

TEST_F (OrreryPlanets, PlayedPlanetsFlashAndLightTheNearestBeam)
{
    auto& planets = processor->orbitState.planets;
    clearPlanets (planets);
    planets[0].store (makePlanetWord (2, 16, 0)); // a quarter lap: beam 1 of 4
    planets[1].store (makePlanetWord (2, 62, 0)); // just short of a lap: beam 0
    setPlainValue (*processor, ParamIndex::orbitBeams, 4.0f);

    Orrery orrery (*processor);
    orrery.timerCallback();

    processor->orbitState.hitCounts[0].fetch_add (3); // any number of plays: one flash
    orrery.timerCallback();
    EXPECT_FLOAT_EQ (orrery.planetFlash[0], 0.88f);
    EXPECT_FLOAT_EQ (orrery.beamFlash[1], 0.85f);
    EXPECT_EQ (orrery.beamFlash[0], 0.0f);

    processor->orbitState.hitCounts[1].fetch_add (1);
    orrery.timerCallback();
    EXPECT_FLOAT_EQ (orrery.beamFlash[0], 0.85f);
    EXPECT_FLOAT_EQ (orrery.planetFlash[0], 0.88f * 0.88f);

    // Through the generator: a running orbit plays the planets and moves on.
    setDefaultPlanets (planets, pulsarLayout);
    setPlainValue (*processor, ParamIndex::orbitSource, 1.0f);
    setPlainValue (*processor, ParamIndex::orbitRun, 1.0f);
    processor->prepareToPlay (48000.0, 256);
    orrery.timerCallback();
    render (*processor, 400, 256);
    orrery.timerCallback();

    EXPECT_EQ (orrery.orbitPosition, processor->orbitState.displayPosition.load());
    EXPECT_GT (orrery.orbitPosition, 1.0);
    int flashing = 0;
    for (int slot = 0; slot < 16; ++slot)
    {
        EXPECT_EQ (orrery.lastHits[slot], processor->orbitState.hitCounts[(size_t) slot].load());
        flashing += orrery.planetFlash[slot] > 0.5f ? 1 : 0;
    }
    EXPECT_GT (flashing, 0);
    processor->releaseResources();
}
