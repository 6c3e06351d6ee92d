/*
 * Draws and edits a view of the processor's orbit state: up to 16 planets, each a packed word in
 * orbitState.planets, circling four rings past a sun and rotating beams. OrreryGeometry turns a
 * word and the display position into a lap fraction, an angle and a point, and inverts a pointer
 * position into a ring and a step. On each timer tick, advance pulls the display position and hit
 * counts and fades the flashes. repaintChanges then compares a Look snapshot with the last one
 * drawn and repaints only the boxes that differ. Mouse handlers add, move, renote and remove
 * planets by storing new words back atomically.
 */
#include "ui/controls/Orrery.h"

#include "processor/OrbitGenerator.h"
#include "processor/PluginProcessor.h"
#include "ui/look/Skins.h"

#include <cmath>

namespace veyra::kesta::ui
{
namespace
{
constexpr float planetReach = 15.0f;    // a press this close to a planet takes it
constexpr float ringReachAdd = 16.0f;   // a press this close to a ring adds a planet there
constexpr float ringReachDrag = 60.0f;  // a drag this close to a ring moves the planet onto it
constexpr uint32_t removedPlanet = 0x01000000u;

// These are the captions of rings 0..3, in ring order.
const char* const ringLabels[4] { "2 / BAR", "1.5", "1", "0.5" };
// Labels are shared strings: the timer builds every planet's look each tick,
// and copying one of these allocates nothing.
const juce::String pitchClassNames[12] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
const juce::String stepNames[12] { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12" };

// This is the fractional part in [0, 1), even for negative input: frac (-0.25) is 0.75.
double frac (double x) noexcept { return x - std::floor (x); }

// The ring goes from bit 24, the step from bit 8 and the note into the low bits. The caller passes
// the active flag already in place. For example, ring 2, step 16 and note 5 give active |
// 0x02001005.
uint32_t makeWord (uint32_t active, int ring, int step, int note) noexcept
{
    return active | ((uint32_t) ring << 24) | ((uint32_t) step << 8) | (uint32_t) note;
}

// The message thread's generator for the notes of new planets.
juce::Random& planetNoteRandom()
{
    // This is a function-local static, so it is created on first use and then kept for every new
    // planet.
    static juce::Random random;
    return random;
}
} // namespace

//==============================================================================
juce::Point<float> OrreryGeometry::pointAt (float angle, float radius) const noexcept
{
    const auto c = centre();
    // Angle 0 points up and angles grow clockwise, because screen y grows downward. An angle of pi
    // / 2 lands right of centre.
    return { c.x + radius * std::sin (angle), c.y - radius * std::cos (angle) };
}

double OrreryGeometry::lapFraction (uint32_t word) const noexcept
{
    // The ring's speed times the rate factor and a quarter of the orbit position gives the laps
    // run so far. planetPhase (word) / 64 offsets that in 64ths of a lap, so a phase of 16 is a
    // quarter lap ahead.
    return ringSpeeds[planetRateIndex (word)] * rateFactor * 0.25 * orbitPosition + planetPhase (word) / 64.0;
}

float OrreryGeometry::planetAngle (uint32_t word) const noexcept
{
    return (float) (juce::MathConstants<double>::twoPi * frac (lapFraction (word)));
}

juce::Point<float> OrreryGeometry::planetPoint (uint32_t word) const noexcept
{
    return pointAt (planetAngle (word), ringRadius (planetRateIndex (word)));
}

// The ring returned is the one whose radius is nearest the point's distance from centre, strictly
// under limit; otherwise the result is -1. On a tie the lower ring wins, because the comparison is
// strict.
int OrreryGeometry::nearestRing (juce::Point<float> p, float limit) const noexcept
{
    const float d = p.getDistanceFrom (centre());
    int ring = -1;
    float best = limit;
    for (int k = 0; k < 4; ++k)
    {
        const float distance = std::abs (d - ringRadius (k));
        if (distance < best)
        {
            best = distance;
            ring = k;
        }
    }
    return ring;
}

int OrreryGeometry::angleToStep (juce::Point<float> p, int ring, bool fine) const noexcept
{
    // atan2 (dx, -dy) measures from the top, clockwise, as pointAt does. Dividing by 2 pi gives
    // turns.
    const double t = std::atan2 ((double) p.x - width * 0.5, height * 0.5 - (double) p.y) / juce::MathConstants<double>::twoPi;
    // This subtracts the ring's current travel, inverting lapFraction: the result is the phase at
    // which a planet would now sit at p.
    const double v = ringSpeeds[juce::jlimit (0, 3, ring)] * rateFactor * -0.25 * orbitPosition + t;
    // s may reach 64 when the fraction is near 1, so both branches wrap it with & 63.
    const long s = std::lround (frac (v) * 64.0);
    if (fine)
        return (int) (s & 63);
    // The coarse mode rounds to a multiple of 4. For example, s = 33 gives 8 * 4 = 32, and s = 63
    // gives 16 * 4 = 64, which wraps to 0.
    return (int) ((std::lround ((double) s * 0.25) * 4) & 63);
}

int OrreryGeometry::planetUnder (const std::array<uint32_t, 16>& words, juce::Point<float> p) const noexcept
{
    // The scan goes in slot order, so where planets overlap, the lowest slot is taken.
    for (int slot = 0; slot < 16; ++slot)
        if (planetIsActive (words[(size_t) slot]) && planetPoint (words[(size_t) slot]).getDistanceFrom (p) < planetReach)
            return slot;
    return -1;
}

juce::String planetLabel (uint32_t word, int source, int root, int scale, int octave)
{
    const int step = planetNoteStep (word);
    // Any source other than 1 shows the 1-based step number, and a step outside 0..11 is formatted
    // directly.
    if (source != 1)
        return juce::isPositiveAndBelow (step, 12) ? stepNames[step] : juce::String (step + 1);

    const auto& row = orbitScales[juce::jlimit (0, 11, scale)];
    // Steps past the scale's length climb octaves. For example, step 9 in a 7-note scale takes
    // offsets[2] and adds one octave, on top of root, octave, the ring's octave and 48.
    const int note = row.offsets[step % row.count] + root
                     + 12 * (step / row.count + octave + planetOctaves[planetRateIndex (word)]) + 48;
    // A note outside the MIDI range 0..127 gets an empty label.
    if (note < 0 || note > 127)
        return {};
    return pitchClassNames[note % 12];
}

//==============================================================================
Orrery::Orrery (VeyraKestaProcessor& p) : processor (p)
{
    setOpaque (true); // it paints what lies under it from its still layer
}

Orrery::~Orrery() = default;

// The value is converted to plain units. When rounded, 2.6 reads as 3; otherwise it truncates to
// 2.
int Orrery::readChoice (int index, bool rounded) const
{
    auto* param = processor.parameters[(size_t) index];
    const float plain = param->convertFrom0to1 (param->getValue());
    return rounded ? (int) std::lround (plain) : (int) plain;
}

// orbitPosition is the copy made by advance, not a fresh read, so paint and hit tests use the same
// position as the last tick.
OrreryGeometry Orrery::geometry() const
{
    OrreryGeometry g;
    g.width = (float) getWidth();
    g.height = (float) getHeight();
    g.orbitPosition = orbitPosition;
    g.rateFactor = orbitRateFactors[juce::jlimit (0, 4, readChoice (ParamIndex::orbitRate, false))];
    return g;
}

std::array<uint32_t, 16> Orrery::loadWords() const
{
    std::array<uint32_t, 16> words {};
    // The words are loaded one slot at a time with atomic loads.
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = processor.orbitState.planets[i].load();
    return words;
}

juce::Point<float> Orrery::planetPosition (int slot) const
{
    return geometry().planetPoint (processor.orbitState.planets[(size_t) slot].load());
}

int Orrery::angleToStep (juce::Point<float> p, int ring, bool fine) const
{
    return geometry().angleToStep (p, ring, fine);
}

void Orrery::storeWord (int slot, uint32_t word)
{
    // The previous word that exchange returns is discarded.
    processor.orbitState.planets[(size_t) slot].exchange (word);
}

//==============================================================================
void Orrery::advance()
{
    orbitPosition = processor.orbitState.displayPosition.load();
    const int beams = juce::jlimit (1, 4, readChoice (ParamIndex::orbitBeams, true));
    const auto g = geometry();

    for (int i = 0; i < 16; ++i)
    {
        // A changed hit count means the planet fired since the last tick. lastHits only records
        // the count, so the number of hits in between does not matter.
        const int hits = processor.orbitState.hitCounts[(size_t) i].load();
        if (hits != lastHits[i])
        {
            lastHits[i] = hits;
            planetFlash[i] = 1.0f;
            const double lap = g.lapFraction (processor.orbitState.planets[(size_t) i].load());
            // The beam nearest the planet's lap position flashes. With 4 beams, lap 0.9 gives
            // lround (3.6) = 4, and 4 % 4 = 0, the beam at the top.
            beamFlash[std::lround (frac (lap) * beams) % beams] = 1.0f;
        }
    }
    // A flash just set to 1 is decayed in the same tick, so it is first drawn at 0.88 (planet) or
    // 0.85 (beam). After 10 ticks a planet flash is near 0.28.
    decayFlashes();
}

void Orrery::decayFlashes()
{
    for (auto& flash : planetFlash)
        flash *= 0.88f;
    for (auto& flash : beamFlash)
        flash *= 0.85f;
}

void Orrery::timerCallback()
{
    advance();
    repaintChanges();
}

void Orrery::catchUp (int missedTicks)
{
    advance();
    // A flash fades below the smallest float within some 800 ticks.
    for (int tick = 1; tick < juce::jmin (missedTicks, 1000); ++tick)
        decayFlashes();
    repaintChanges();
}

void Orrery::repaintChanges()
{
    const auto geo = geometry();
    const auto now = look (geo);
    // drawn changes only when repainting. A change made outside the window is therefore compared
    // again, and repainted, on the first tick inside it.
    if (now != drawn && TimerOnView::isInWindow (*this))
    {
        for (const auto& area : changedArea (drawn, now, geo))
            repaint (area);
        drawn = now;
    }
}

juce::RectangleList<int> Orrery::changedArea (const Look& before, const Look& after, const OrreryGeometry& geo) const
{
    juce::RectangleList<int> area;
    // A change of size, palette, beam count or run state moves everything, so the whole component
    // is repainted.
    if (before.width != after.width || before.height != after.height || before.palette != after.palette
        || before.beams != after.beams || before.running != after.running)
    {
        area.add (getLocalBounds());
        return area;
    }

    // A planet's old and new places as one box: a whole paint between two
    // ticks drew it in between. A trail that only moved on along its ring
    // changed only at its two ends (its points between them stay where
    // they were): those and the planet's old and new places.
    for (size_t slot = 0; slot < after.planets.size(); ++slot)
    {
        const auto& was = before.planets[slot];
        const auto& is = after.planets[slot];
        if (was == is)
            continue;

        // A small step along the same ring repaints only the bodies and the trail ends. Any other
        // change takes the full old and new planet areas.
        if (was.shown && is.shown && after.running && trailMovedOn (was, is))
        {
            area.add (bodyArea (was).getUnion (bodyArea (is)).getSmallestIntegerContainer());
            const float radius = geo.ringRadius (is.ring);
            const float tails[2] { was.angle - trailSpan, is.angle - trailSpan };
            const float heads[2] { was.angle, is.angle };
            // Each end from its old to its new place, and two points of the
            // ring beyond: the joints there turn with the end's segment.
            const float tailFrom = juce::jmin (tails[0], tails[1]);
            // The tail box runs from the lower of the two tail angles to two trail points past the
            // higher one.
            const float tailTo = trailPoint ((int) std::floor (juce::jmax (tails[0], tails[1]) / trailStep) + 2);
            // The head box runs from two trail points before the lower head angle to the higher
            // one.
            const float headFrom = trailPoint ((int) std::ceil (juce::jmin (heads[0], heads[1]) / trailStep) - 2);
            const float headTo = juce::jmax (heads[0], heads[1]);
            for (const auto& [from, to] : { std::pair { tailFrom, tailTo }, std::pair { headFrom, headTo } })
                area.add (trailPath (geo, radius, from, to).getBounds().expanded (0.5f * trailThickness + edgePixels)
                              .getSmallestIntegerContainer());
            continue;
        }

        juce::Rectangle<float> box;
        // A planet shown on only one side contributes just that side's box.
        if (was.shown)
            box = planetArea (was, geo, before.running);
        if (is.shown)
            box = box.getUnion (planetArea (is, geo, after.running));
        area.add (box.getSmallestIntegerContainer());
    }

    if (before.beamLooks != after.beamLooks)
    {
        // Both the old and the new beam areas are repainted, so a beam that narrowed leaves no
        // stale edges.
        area.add (beamArea (geo, before));
        area.add (beamArea (geo, after));
    }

    if (before.sunGrow != after.sunGrow || before.sunGlows != after.sunGlows)
    {
        // The box uses the larger of the two growths, plus the edge on both sides.
        const float diameter = sunDiameters[0] + juce::jmax (before.sunGrow, after.sunGrow) + 2.0f * edgePixels;
        area.add (juce::Rectangle<float> (diameter, diameter).withCentre (geo.centre()).getSmallestIntegerContainer());
    }
    // Clipping keeps halos and labels near the border from asking for repaints outside the
    // component.
    area.clipTo (getLocalBounds());
    return area;
}

juce::Rectangle<float> Orrery::planetArea (const PlanetLook& planet, const OrreryGeometry& geo, bool running)
{
    // Halo, body and label, and the trail behind while running.
    auto box = bodyArea (planet);
    // The trail is drawn only while running, so only then does it widen the area.
    if (running)
        box = box.getUnion (trailOf (planet, geo).getBounds().expanded (0.5f * trailThickness + edgePixels));
    return box;
}

juce::Rectangle<float> Orrery::bodyArea (const PlanetLook& planet)
{
    // The square of the halo is joined with the label box and grown by edgePixels.
    return juce::Rectangle<float> (planet.halo, planet.halo).withCentre (planet.point)
        .getUnion (labelArea (planet.point, planetDiameter (planet.ring)))
        .expanded (edgePixels);
}

juce::Path Orrery::trailOf (const PlanetLook& planet, const OrreryGeometry& geo)
{
    return trailPath (geo, geo.ringRadius (planet.ring), planet.angle - trailSpan, planet.angle);
}

juce::Path Orrery::trailPath (const OrreryGeometry& geo, float radius, float from, float to)
{
    juce::Path trail;
    trail.startNewSubPath (geo.pointAt (from, radius));
    // Inner vertices lie on the fixed trailPoint grid, not relative to the planet, so successive
    // trails share every inner point. Only the exact start and end move.
    for (int k = (int) std::floor (from / trailStep) + 1; trailPoint (k) < to; ++k)
        if (trailPoint (k) > from)
            trail.lineTo (geo.pointAt (trailPoint (k), radius));
    trail.lineTo (geo.pointAt (to, radius));
    return trail;
}

bool Orrery::trailMovedOn (const PlanetLook& was, const PlanetLook& is) noexcept
{
    // The same ring and colour, and a step small enough that the old and new
    // trails overlap by far (a lap's wrap from 2 pi to 0 is not one).
    return was.ring == is.ring && std::abs (is.angle - was.angle) < 0.25f
           && was.haloColour.withAlpha (trailAlpha) == is.haloColour.withAlpha (trailAlpha);
}

juce::Rectangle<float> Orrery::labelArea (juce::Point<float> point, float d)
{
    // The label box is 14 px wider than the body, as high as it, and centred on it.
    return { point.x - (d + 14.0f) / 2.0f, point.y - d / 2.0f, d + 14.0f, d };
}

bool Orrery::PlanetLook::operator== (const PlanetLook& other) const noexcept
{
    if (shown != other.shown)
        return false;
    // Two hidden looks are equal whatever their other fields hold.
    return ! shown
           || (ring == other.ring && angle == other.angle && point == other.point && halo == other.halo
               && haloColour == other.haloColour && bodyColour == other.bodyColour && label == other.label);
}

bool Orrery::Look::operator== (const Look& other) const noexcept
{
    // The palette is compared by address, so a skin switch counts as a change.
    return width == other.width && height == other.height && palette == other.palette && beams == other.beams
           && running == other.running && planets == other.planets && beamLooks == other.beamLooks
           && sunGrow == other.sunGrow && sunGlows == other.sunGlows;
}

Orrery::Look Orrery::look (const OrreryGeometry& geo) const
{
    const auto& palette = currentPalette();
    Look result;
    result.width = getWidth();
    result.height = getHeight();
    result.palette = &palette;
    result.beams = juce::jlimit (1, 4, readChoice (ParamIndex::orbitBeams, true));
    // The run parameter counts as on at a normalised value of 0.5 or above.
    result.running = processor.parameters[ParamIndex::orbitRun]->getValue() >= 0.5f;

    for (size_t i = 0; i < result.beamLooks.size(); ++i)
    {
        const float flash = beamFlash[i];
        // As a flash goes from 0 to 1, the glow alpha rises from 0.08 to 0.33 and the core alpha
        // from 0.55 to 1.
        result.beamLooks[i] = { beamWidth (flash), palette.accent.withAlpha (0.08f + 0.25f * flash),
                                palette.accent.withAlpha (0.55f + 0.45f * flash) };
    }

    // The sun glows with the brightest beam.
    const float brightest = juce::jmax (juce::jmax (beamFlash[0], beamFlash[1]), juce::jmax (beamFlash[2], beamFlash[3]));
    // The three glows use alphas a, 2a and 3a, with a from 0.06 to 0.14. The sun grows by up to 10
    // px.
    const float a = 0.06f + 0.08f * brightest;
    result.sunGrow = 10.0f * brightest;
    result.sunGlows = { palette.accent.withAlpha (a), palette.accent.withAlpha (2.0f * a), palette.accent.withAlpha (3.0f * a) };

    const int source = readChoice (ParamIndex::orbitSource, false);
    const int root = readChoice (ParamIndex::orbitRoot, false);
    const int scale = juce::jlimit (0, 11, readChoice (ParamIndex::orbitScale, false));
    const int octave = readChoice (ParamIndex::orbitOctave, true);
    for (int slot = 0; slot < 16; ++slot)
    {
        const uint32_t word = processor.orbitState.planets[(size_t) slot].load();
        if (! planetIsActive (word))
            continue;

        auto& planet = result.planets[(size_t) slot];
        const int note = planetNoteStep (word);
        const float flash = planetFlash[slot];
        // Note 0 is pure accent, and notes 9 and above are pure accentAlt.
        const auto colour = palette.accent.interpolatedWith (palette.accentAlt, juce::jmin (1.0f, (float) note / 9.0f));
        planet.shown = true;
        planet.ring = planetRateIndex (word);
        planet.angle = geo.planetAngle (word);
        planet.point = geo.pointAt (planet.angle, geo.ringRadius (planet.ring));
        // The base size is 18 on ring 0, down to 12 on ring 3, scaled by 2 + flash. Ring 1 at
        // flash 0.5 gives 16 * 2.5 = 40.
        planet.halo = (18.0f - 2.0f * (float) planet.ring) * (2.0f + flash);
        planet.haloColour = colour.withAlpha (0.18f + 0.5f * flash);
        planet.bodyColour = slot == selected ? palette.text : colour.brighter (0.4f * flash);
        planet.label = planetLabel (word, source, root, scale, octave);
    }
    return result;
}

//==============================================================================
void Orrery::mouseDown (const juce::MouseEvent& e)
{
    // A press on a planet selects it. A press within ringReachAdd of a ring puts a new planet into
    // the first free slot, with a random note from 0..7. Shift places it on any of 64 steps;
    // otherwise it snaps to multiples of 4.
    dragged = false;
    const auto g = geometry();
    const auto words = loadWords();

    const int hit = g.planetUnder (words, e.position);
    if (hit >= 0)
    {
        selected = hit;
        return;
    }

    selected = -1;
    const int ring = g.nearestRing (e.position, ringReachAdd);
    if (ring < 0)
        return;

    int slot = 0;
    // When all 16 slots are active, nothing is added, but the press still deselects.
    while (slot < 16 && planetIsActive (words[(size_t) slot]))
        ++slot;

    if (slot < 16)
    {
        const int step = g.angleToStep (e.position, ring, e.mods.isShiftDown());
        const int note = planetNoteRandom().nextInt (8);
        storeWord (slot, makeWord (planetActiveBit, ring, step, note));
        selected = slot;
        // The press counts as dragged, so the release does not also change the new planet's note.
        dragged = true;
    }
    repaintChanges();
}

void Orrery::mouseDrag (const juce::MouseEvent& e)
{
    // Moves under 3 px are treated as a click.
    if (selected < 0 || e.getDistanceFromDragStart() < 3)
        return;

    // A planet is only moved where it can be seen.
    if (! isShowing())
    {
        selected = -1;
        return;
    }

    dragged = true;
    const auto g = geometry();
    const uint32_t word = processor.orbitState.planets[(size_t) selected].load();
    // Within ringReachDrag of a ring, the planet changes rings; farther out it stays on its own
    // ring and only its step follows the pointer.
    int ring = g.nearestRing (e.position, ringReachDrag);
    if (ring < 0)
        ring = planetRateIndex (word);

    const int step = g.angleToStep (e.position, ring, e.mods.isShiftDown());
    // The active bit and the note are kept, and the ring and step are replaced.
    storeWord (selected, makeWord (word & planetActiveBit, ring, step, planetNoteStep (word)));
}

void Orrery::mouseUp (const juce::MouseEvent&)
{
    if (selected >= 0 && ! dragged)
    {
        const uint32_t word = processor.orbitState.planets[(size_t) selected].load();
        if (planetIsActive (word))
            storeWord (selected, (word & ~0xFu) | (uint32_t) ((planetNoteStep (word) + 1) % 12));
    }
    selected = -1;
}

void Orrery::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int hit = geometry().planetUnder (loadWords(), e.position);
    if (hit >= 0)
        storeWord (hit, removedPlanet);
}

//==============================================================================
juce::RectangleList<int> Orrery::beamArea (const OrreryGeometry& geo, const Look& look)
{
    // Each beam's box, grown by half its width and the edge pixels beyond
    // it; a slanting beam in eight pieces. The pieces do not overlap: the
    // rings are laid over each once.
    const auto c = geo.centre();
    const int beams = look.beams;
    juce::RectangleList<int> area;
    for (int i = 0; i < beams; ++i)
    {
        const float reach = 0.5f * look.beamLooks[(size_t) i].width + edgePixels;
        const auto end = geo.pointAt (juce::MathConstants<float>::twoPi * (float) i / (float) beams, geo.beamLength());
        // A beam along an axis fits one box tight. A slanting beam is split into 8 segment boxes,
        // so their union follows the diagonal. With 4 beams all of them lie on axes; with 3 beams,
        // two of them slant.
        const int pieces = std::abs (end.x - c.x) < 0.5f || std::abs (end.y - c.y) < 0.5f ? 1 : 8;
        for (int n = 0; n < pieces; ++n)
        {
            const auto a = c + (end - c) * ((float) n / (float) pieces);
            const auto b = c + (end - c) * ((float) (n + 1) / (float) pieces);
            area.add (juce::Rectangle<float> (a, b).expanded (reach).getSmallestIntegerContainer());
        }
    }
    return area;
}

void Orrery::paintPanelAndRings (juce::Graphics& g, bool withRings)
{
    paintPanel (g, getLocalBounds().toFloat(), 12.0f, {});
    if (withRings)
        paintRings (g);
}

void Orrery::paintRings (juce::Graphics& g)
{
    const auto& palette = currentPalette();
    const auto geo = geometry();
    const auto c = geo.centre();
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Rings with their sixteen dots and labels.
    g.setFont (uiFont (11.0f));
    for (int k = 0; k < 4; ++k)
    {
        const float r = geo.ringRadius (k);
        // Glow skins draw the rings in accent, and others in text, each at low alpha.
        g.setColour ((palette.glow ? palette.accent : palette.text).withAlpha ((juce::uint8) 0x1f));
        g.drawEllipse (juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c), 1.0f);

        g.setColour (palette.line.brighter (0.3f));
        for (int n = 0; n < 16; ++n)
            g.fillEllipse (juce::Rectangle<float> (2.0f, 2.0f).withCentre (geo.pointAt (twoPi * (float) n / 16.0f, r)));

        g.setColour (palette.textDim.withAlpha ((juce::uint8) 0xcc));
        // Each label sits just right of centre, inside the bottom of its ring, snapped to whole
        // pixels.
        g.drawText (ringLabels[k], juce::Rectangle<float> ((float) (int) (c.x + 4.0f), (float) (int) (c.y + r - 14.0f), 60.0f, 12.0f),
                    juce::Justification::centredLeft, true);
    }
}

void Orrery::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette();
    const auto geo = geometry();
    const float w = geo.width, h = geo.height;
    const auto c = geo.centre();
    const auto now = look (geo);
    const int beams = now.beams;
    const bool running = now.running;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    const auto paintBeams = [&]
    {
        for (int i = 0; i < beams; ++i)
        {
            const auto& beamLook = now.beamLooks[(size_t) i];
            const juce::Line<float> beam (c, geo.pointAt (twoPi * (float) i / (float) beams, geo.beamLength()));
            g.setColour (beamLook.glow);
            g.drawLine (beam, beamLook.width);
            g.setColour (beamLook.core);
            g.drawLine (beam, 1.5f);
        }
    };

    if (! StillLayer::fits (g, *this))
    {
        // Between whole pixels the picture is painted as it is layered.
        paintAncestorsUnder (g, *this);
        paintPanelAndRings (g, false);
        paintBeams();
        paintRings (g);
    }
    else
    {
        // What lies under the orrery, its panel and its rings, copied from
        // the still layer. The beams lie between the panel and the rings:
        // where they are, the panel is copied again, the beams drawn, and
        // the rings laid over them.
        base.draw (g, *this, [this] (juce::Graphics& still) { paintPanelAndRings (still, true); });
        const auto area = beamArea (geo, now);
        // Only inside the beam boxes is the panel copied again without rings, so the beams can be
        // drawn under them.
        for (const auto& part : area)
            underBeams.drawPart (g, *this, [this] (juce::Graphics& still) { paintPanelAndRings (still, false); }, part.toFloat());
        paintBeams();
        for (const auto& part : area)
            overBeams.drawPart (g, *this, [this] (juce::Graphics& still) { paintRings (still); }, part.toFloat());
    }

    // The sun glows with the brightest beam.
    for (size_t i = 0; i < 3; ++i)
    {
        g.setColour (now.sunGlows[i]);
        // All three glow discs grow by the same sunGrow, from 0 to 10 px.
        g.fillEllipse (juce::Rectangle<float> (sunDiameters[i] + now.sunGrow, sunDiameters[i] + now.sunGrow).withCentre (c));
    }
    g.setColour (palette.accent);
    g.fillEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (c));

    // Planets.
    g.setFont (uiFont (11.0f));
    for (const auto& planet : now.planets)
    {
        if (! planet.shown)
            continue;

        const float d = planetDiameter (planet.ring);
        // The trail is stroked before the halo, so the halo covers the trail's head.
        if (running)
        {
            g.setColour (planet.haloColour.withAlpha (trailAlpha));
            g.strokePath (trailOf (planet, geo),
                          juce::PathStrokeType (trailThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        g.setColour (planet.haloColour);
        g.fillEllipse (juce::Rectangle<float> (planet.halo, planet.halo).withCentre (planet.point));

        g.setColour (planet.bodyColour);
        g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (planet.point));

        g.setColour (palette.inset);
        // The label is drawn in the inset colour over the body, centred in the label box.
        g.drawText (planet.label, labelArea (planet.point, d), juce::Justification::centred, true);
    }

    if (! running)
    {
        g.setColour (palette.text.withAlpha ((juce::uint8) 0xb2));
        g.setFont (getTitleFont (13.0f));
        // When stopped, a prompt is drawn just below the sun.
        g.drawText ("PRESS RUN", juce::Rectangle<float> (0.0f, h * 0.5f + 20.0f, w, 20.0f), juce::Justification::centred, true);
    }
}
} // namespace veyra::kesta::ui
