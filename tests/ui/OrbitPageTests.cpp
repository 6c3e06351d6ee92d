// The ORBIT page: its controls and sections and where they sit, the SYSTEM
// keys and the undo steps they make, and the help text.
#include "EditorFixture.h"
#include "BoundControls.h"

#include "processor/Material.h"

using namespace editortest;
using namespace veyra::kesta::ui;
using pagetest::Kind;

namespace
{
using Words = std::array<uint32_t, 16>;

constexpr uint32_t word (uint32_t ring, uint32_t phase, uint32_t step)
{
    return 0x80000000u | (ring << 24) | (phase << 8) | step;
}

Words planetWords (VeyraKestaProcessor& p)
{
    Words words {};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = p.orbitState.planets[i].load();
    return words;
}

void setPlanetWords (VeyraKestaProcessor& p, const Words& words)
{
    for (size_t i = 0; i < words.size(); ++i)
        p.orbitState.planets[i].store (words[i]);
}

// Odd planets in odd slots, and a removed one (ring bits left set), so that
// restoring them shows up every slot's exact word.
const Words scattered { 0, word (3, 63, 15), 0, 0x01000000u, word (0, 1, 2), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, word (1, 17, 11) };

const Words pulsar { word (2, 0, 0), word (2, 16, 2), word (2, 32, 4), word (2, 48, 2), word (0, 16, 4), word (0, 48, 6), word (3, 0, 0) };
const Words triplets { word (1, 0, 0), word (1, 21, 2), word (1, 43, 4), word (2, 0, 7), word (2, 32, 6), word (3, 0, 0) };
const Words spiral { word (0, 0, 7), word (0, 32, 9), word (1, 8, 4), word (1, 40, 5), word (2, 16, 2), word (2, 48, 3), word (3, 24, 0) };

// What BIG BANG must draw from a generator: the count, then ring, phase and
// note per planet, in that order.
Words bigBangFrom (juce::Random& r)
{
    Words words {};
    const int n = 5 + r.nextInt (6);
    for (int s = 0; s < n; ++s)
    {
        const auto ring = (uint32_t) r.nextInt (4);
        const auto phase = (uint32_t) (4 * r.nextInt (16));
        words[(size_t) s] = word (ring, phase, (uint32_t) r.nextInt (8));
    }
    return words;
}
} // namespace

using OrbitPageTest = EditorTest;

TEST_F (OrbitPageTest, EveryOrbitParameterHasItsControlInItsSectionBoundBothWays)
{
    auto& page = openEditor().orbitPage;
    pagetest::expectControls (*processor, page, {
        { ParamIndex::orbitRun, Kind::acidPill, "ORBIT", "RUN" },
        { ParamIndex::orbitRate, Kind::chip, "ORBIT", {} },
        { ParamIndex::orbitBeams, Kind::knob, "ORBIT", "BEAMS" },
        { ParamIndex::orbitGate, Kind::knob, "ORBIT", "GATE" },
        { ParamIndex::orbitSwing, Kind::knob, "ORBIT", "SWING" },
        { ParamIndex::orbitGravity, Kind::knob, "ORBIT", "GRAVITY" },
        { ParamIndex::orbitVelocity, Kind::knob, "ORBIT", "VELOCITY" },
        { ParamIndex::orbitSource, Kind::segmented, "NOTES", {} },
        { ParamIndex::orbitLatch, Kind::pill, "NOTES", "LATCH" },
        { ParamIndex::orbitRoot, Kind::chip, "NOTES", {} },
        { ParamIndex::orbitScale, Kind::chip, "NOTES", {} },
        { ParamIndex::orbitOctave, Kind::knob, "NOTES", "OCTAVE" },
    }, "ORBIT PAGE");
    EXPECT_TRUE (pagetest::boundControls (page.systemSection).empty());
}

TEST_F (OrbitPageTest, SectionsKeysAndChipsSitAtTheirFixedPlaces)
{
    auto& page = openEditor().orbitPage;
    auto& orbit = page.orbitSection;
    auto& notes = page.notesSection;
    const int run = Section::headerButtonWidth ("RUN");
    const int latch = Section::headerButtonWidth ("LATCH");

    struct Row
    {
        const char* what;
        juce::Component* component;
        juce::Rectangle<int> bounds; // in its parent
    };
    const Row rows[] = {
        { "page", &page, { 24, 64, 952, 552 } },
        { "orrery", &page.orrery, { 0, 0, 552, 552 } },
        { "ORBIT", &orbit, { 564, 0, 388, 160 } },
        { "NOTES", &notes, { 564, 172, 388, 150 } },
        { "SYSTEM", &page.systemSection, { 564, 334, 388, 218 } },
        // ORBIT: the rate chip at the right of the title bar, RUN before it,
        // five knobs sharing the row.
        { "rate", orbit.header[1].get(), { 310, 10, 66, 22 } },
        { "RUN", orbit.header[0].get(), { 304 - run, 10, run, 22 } },
        { "BEAMS", orbit.knobs[0].get(), { 8, 50, 74, 100 } },
        { "VELOCITY", orbit.knobs[4].get(), { 304, 50, 74, 100 } },
        // NOTES: LATCH right, the source switch before it; OCTAVE at the
        // left with ROOT and SCALE stacked beside it.
        { "LATCH", notes.header[1].get(), { 376 - latch, 10, latch, 22 } },
        { "source", notes.header[0].get(), { 370 - latch - 110, 10, 110, 22 } },
        { "OCTAVE", notes.knobs[0].get(), { 16, 48, 90, 102 } },
        { "ROOT", notes.alternates[0].get(), { 116, 62, 70, 26 } },
        { "SCALE", notes.alternates[1].get(), { 116, 102, 170, 26 } },
        // SYSTEM
        { "BIG BANG", &page.systemKeys[0], { 16, 52, 110, 30 } },
        { "PULSAR", &page.systemKeys[1], { 16, 92, 100, 30 } },
        { "TRIPLETS", &page.systemKeys[2], { 124, 92, 100, 30 } },
        { "SPIRAL", &page.systemKeys[3], { 232, 92, 100, 30 } },
        { "CLEAR", &page.systemKeys[4], { 302, 52, 70, 30 } },
        { "help", &page.helpLabel, { 16, 134, 356, 78 } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.component->getBounds(), row.bounds) << row.what;

    // ROOT and SCALE are alternates that the page always shows.
    EXPECT_TRUE (notes.alternates[0]->isVisible());
    EXPECT_TRUE (notes.alternates[1]->isVisible());

    // A second layout at the same size keeps the page's own places.
    page.resized();
    EXPECT_EQ (notes.knobs[0]->getBounds(), juce::Rectangle<int> (16, 48, 90, 102));
}

TEST_F (OrbitPageTest, SystemKeysAreMomentaryAndStyledAndTheHelpFollowsTheSkin)
{
    auto& e = openEditor();
    auto& page = e.orbitPage;

    const char* texts[] = { "BIG BANG", "PULSAR", "TRIPLETS", "SPIRAL", "CLEAR" };
    for (size_t k = 0; k < 5; ++k)
    {
        auto& key = page.systemKeys[k];
        EXPECT_EQ (key.getButtonText(), texts[k]);
        EXPECT_EQ (key.getProperties()["style"].toString(), k == 0 ? "acid" : "pill");
        EXPECT_FALSE (key.getClickingTogglesState());
        EXPECT_EQ (key.getParentComponent(), &page.systemSection);
    }

    EXPECT_EQ (page.helpLabel.getText(),
               "CLICK A RING: ADD A PLANET\nCLICK A PLANET: NEXT NOTE\nDRAG: MOVE IT (TO ANOTHER RING TOO)\n"
               "DOUBLE-CLICK: REMOVE  -  SHIFT: FINE POSITION\n\nKEYS: HOLD A CHORD, THE PLANETS PLAY IT");
    EXPECT_FLOAT_EQ (page.helpLabel.getFont().getHeight(), 12.5f);
    EXPECT_EQ (page.helpLabel.getJustificationType(), juce::Justification::topLeft);
    bool self = true, children = true;
    page.helpLabel.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    // The help is in the skin's textDim after a switch, and in an editor
    // opened in VEYRA by a process that showed SPACE before.
    const auto colour = [] (VeyraKestaEditor& opened) { return opened.orbitPage.helpLabel.findColour (juce::Label::textColourId); };
    EXPECT_EQ (colour (e), veyra::kesta::spacePalette().textDim);
    e.setSkin (0);
    EXPECT_EQ (colour (e), veyra::kesta::veyraPalette().textDim);
    veyra::kesta::currentSkin = 1;
    EXPECT_EQ (colour (openEditor()), veyra::kesta::veyraPalette().textDim);
}

TEST_F (OrbitPageTest, LayoutKeysReplaceThePlanetsAndClearLeavesNone)
{
    auto& page = openEditor().orbitPage;

    struct Case
    {
        int key;
        Words expected;
    };
    const Case cases[] = { { 1, pulsar }, { 2, triplets }, { 3, spiral }, { 4, {} } };

    for (const auto& c : cases)
        for (const auto& start : { Words {}, scattered, pulsar })
        {
            SCOPED_TRACE (c.key);
            setPlanetWords (*processor, start);
            page.applySystemKey (c.key);
            EXPECT_EQ (planetWords (*processor), c.expected);
        }
}

TEST_F (OrbitPageTest, BigBangDrawsFiveToTenPlanetsFromThePagesOwnGenerator)
{
    auto& page = openEditor().orbitPage;
    setPlanetWords (*processor, scattered);

    // The page's generator, seeded once: two presses continue its sequence.
    page.randomGenerator.setSeed (2718);
    juce::Random reference (2718);

    for (int press = 0; press < 40; ++press)
    {
        SCOPED_TRACE (press);
        const auto expected = bigBangFrom (reference);
        page.applySystemKey (0);
        const auto words = planetWords (*processor);
        ASSERT_EQ (words, expected);

        int n = 0;
        while (n < 16 && (words[(size_t) n] & 0x80000000u) != 0)
            ++n;
        EXPECT_GE (n, 5);
        EXPECT_LE (n, 10);
        for (int s = 0; s < 16; ++s)
        {
            const auto w = words[(size_t) s];
            if (s >= n)
            {
                EXPECT_EQ (w, 0u);
            }
            else
            {
                EXPECT_EQ ((w >> 8) & 0x3fu, ((w >> 8) & 0x3fu) / 4 * 4); // phase a multiple of 4
                EXPECT_LE (w & 0xfu, 7u);
                EXPECT_EQ (w & 0x7cffc0f0u, 0u);                          // no other bits
            }
        }
    }
}

// SYSTEM keys clicked in a real window: each that changes the planets is
// one undo step named after the key; undo and redo put back every word.
using WindowOrbitPage = WindowTest;

TEST_F (WindowOrbitPage, EverySystemKeyIsOneNamedStepThatUndoRestoresExactly)
{
    auto& e = openWindow();
    e.selectPage (4);
    auto& page = e.orbitPage;
    EXPECT_TRUE (runTimersDueWithin (400));

    auto steps = [this] { return flushedUndo (*processor).getUndoDescriptions().size(); };
    const auto ctrl = juce::ModifierKeys::ctrlModifier;

    for (size_t k = 0; k < 5; ++k)
    {
        auto& systemKey = page.systemKeys[k];
        SCOPED_TRACE (systemKey.getButtonText());
        setPlanetWords (*processor, scattered);
        const int before = steps();

        click (systemKey);
        EXPECT_TRUE (runTimersDueWithin (400)); // the click's second naming too
        eventTime += 2000;

        const auto after = planetWords (*processor);
        EXPECT_NE (after, scattered);
        EXPECT_FALSE (systemKey.getToggleState());
        EXPECT_EQ (steps(), before + 1);
        EXPECT_EQ (transactionLabel (processor->undoManager.getUndoDescription()), "ORBIT  " + systemKey.getButtonText());

        EXPECT_TRUE (key (juce::KeyPress ('z', ctrl, 0)));
        EXPECT_EQ (planetWords (*processor), scattered);
        EXPECT_EQ (steps(), before);

        EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys (ctrl | juce::ModifierKeys::shiftModifier), 0)));
        EXPECT_EQ (planetWords (*processor), after);
        EXPECT_EQ (steps(), before + 1);
    }

    // A key that changes nothing adds no step.
    setPlanetWords (*processor, {});
    const int before = steps();
    click (page.systemKeys[4]);
    EXPECT_TRUE (runTimersDueWithin (400));
    EXPECT_EQ (steps(), before);
    EXPECT_EQ (planetWords (*processor), Words {});
}

// The help label has the room for its six lines: each shows, the fifth is
// the empty one.
TEST_F (OrbitPageTest, HelpShowsAllSixLines)
{
    storeSettings ("skin", 0);
    auto& e = openEditor();
    e.selectPage (4);
    const auto picture = paintEditor(); // at 100 %: content units are pixels
    keepSnapshot (picture, "orbit-help");

    auto& label = e.orbitPage.helpLabel;
    const auto area = e.getLocalArea (&label, label.getLocalBounds());
    const auto font = label.getFont();
    const int top = area.getY() + label.getBorderSize().getTop(), left = area.getX() + label.getBorderSize().getLeft();
    const auto surface = veyra::kesta::veyraPalette().surface;
    const auto lines = juce::StringArray::fromLines (label.getText());
    ASSERT_EQ (lines.size(), 6);

    for (int k = 0; k < lines.size(); ++k)
    {
        SCOPED_TRACE (k);
        // The capitals of line k, clear of the lines above and below.
        const int y = top + (int) std::ceil ((float) k * font.getHeight()) + 3;
        const juce::Rectangle<int> capitals (left, y, (int) font.getStringWidthFloat (lines[k]) + 1, 7);
        int ink = 0;
        for (int py = capitals.getY(); py < capitals.getBottom(); ++py)
            for (int px = capitals.getX(); px < capitals.getRight(); ++px)
            {
                const auto c = picture.getPixelAt (px, py);
                ink += std::abs (c.getRed() - surface.getRed()) + std::abs (c.getGreen() - surface.getGreen())
                               + std::abs (c.getBlue() - surface.getBlue()) > 30 ? 1 : 0;
            }

        if (lines[k].isEmpty())
            EXPECT_EQ (ink, 0);
        else
            EXPECT_GT (ink, 4 * lines[k].length());
    }
}
