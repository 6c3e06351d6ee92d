/*
 * Builds the ORBIT page: the orrery on the left, and the ORBIT, NOTES and SYSTEM sections stacked
 * on the right. Each SYSTEM key calls applySystemKey. It holds the processor's message lock,
 * copies the planet words, rewrites them as a random system, a built-in layout or an empty one,
 * and copies them again. When the words changed, it records a PlanetsStep with the processor's
 * undo manager so that undo restores the earlier words. The step skips its first perform because
 * the new words are already in place.
 */
#include "ui/editor/OrbitPage.h"

#include "processor/Material.h"
#include "processor/PluginProcessor.h"
#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Pill.h"
#include "ui/look/Skins.h"

#include <mutex>

namespace veyra::kesta::ui
{
namespace
{
using Words = std::array<uint32_t, numPlanets>;

// Copies each planet word with its own atomic load, giving a plain array that can be compared and
// kept in an undo step.
Words loadWords (const PlanetWords& planets)
{
    Words words {};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = planets[i].load();
    return words;
}

// A SYSTEM key's change of the planets as an undo step: all 16 words before
// and after, so undo puts back exactly what was there (empty slots
// included). Recorded after the key has written the new words, so its first
// perform does nothing.
struct PlanetsStep final : public juce::UndoableAction
{
    // The step keeps a reference to the planet words, not a copy.
    PlanetsStep (PlanetWords& p, const Words& b, const Words& a) : planets (p), before (b), after (a) {}

    bool perform() override
    {
        // The first perform comes from UndoManager::perform just after applySystemKey wrote the
        // words. Each later perform is a redo and writes the after words again.
        if (! firstPerform)
            store (after);
        firstPerform = false;
        return true;
    }

    bool undo() override
    {
        store (before);
        return true;
    }

    // Writes the words one at a time, each with an atomic exchange.
    void store (const Words& words)
    {
        for (size_t i = 0; i < words.size(); ++i)
            planets[i].exchange (words[i]);
    }

    PlanetWords& planets;
    Words before, after;
    bool firstPerform = true;
};
} // namespace

// The row index is the key number k: its text labels the key and names the undo step, and its
// style goes into the key's "style" property.
const std::array<OrbitPage::SystemKey, 5> OrbitPage::systemKeyTable { {
    { "BIG BANG", "acid" },
    { "PULSAR", "pill" },
    { "TRIPLETS", "pill" },
    { "SPIRAL", "pill" },
    { "CLEAR", "pill" },
} };

juce::String OrbitPage::helpText()
{
    return juce::StringArray { "CLICK A RING: ADD A PLANET",
                               "CLICK A PLANET: NEXT NOTE",
                               "DRAG: MOVE IT (TO ANOTHER RING TOO)",
                               "DOUBLE-CLICK: REMOVE  -  SHIFT: FINE POSITION",
                               "",
                               "KEYS: HOLD A CHORD, THE PLANETS PLAY IT" }
        .joinIntoString ("\n");
}

OrbitPage::OrbitPage (VeyraKestaProcessor& p) : processor (p), orrery (p)
{
    addAndMakeVisible (orrery);
    addAndMakeVisible (orbitSection);
    addAndMakeVisible (notesSection);
    addAndMakeVisible (systemSection);

    // RUN is placed in the section's header list instead of its knob row. It is added as a child
    // by hand and owned by the list.
    auto run = std::make_unique<Pill> (processor, ParamIndex::orbitRun, "RUN", true);
    orbitSection.addAndMakeVisible (*run);
    orbitSection.header.push_back (std::move (run));
    orbitSection.addChip (processor, ParamIndex::orbitRate)->setSize (66, 22);
    orbitSection.addKnob (processor, ParamIndex::orbitBeams, "BEAMS");
    orbitSection.addKnob (processor, ParamIndex::orbitGate, "GATE");
    orbitSection.addKnob (processor, ParamIndex::orbitSwing, "SWING");
    orbitSection.addKnob (processor, ParamIndex::orbitGravity, "GRAVITY");
    orbitSection.addKnob (processor, ParamIndex::orbitVelocity, "VELOCITY");

    notesSection.addSegmented (processor, ParamIndex::orbitSource)->setSize (110, 22);
    notesSection.addPill (processor, ParamIndex::orbitLatch, "LATCH");
    notesSection.addKnob (processor, ParamIndex::orbitOctave, "OCTAVE");
    // Nothing on this page toggles these chips later, so ROOT and SCALE are shown at once.
    notesSection.addAlternateChip (processor, ParamIndex::orbitRoot)->setVisible (true);
    notesSection.addAlternateChip (processor, ParamIndex::orbitScale)->setVisible (true);

    for (int k = 0; k < (int) systemKeys.size(); ++k)
    {
        auto& key = systemKeys[(size_t) k];
        key.setButtonText (systemKeyTable[(size_t) k].text);
        key.getProperties().set ("style", systemKeyTable[(size_t) k].style);
        key.setClickingTogglesState (false);
        key.onClick = [this, k] { applySystemKey (k); };
        systemSection.addAndMakeVisible (key);
    }

    helpLabel.setText (helpText(), juce::dontSendNotification);
    helpLabel.setFont (uiFont (12.5f));
    // Gives the help the current skin's colour now; later skin switches arrive through the
    // override.
    lookAndFeelChanged();
    helpLabel.setJustificationType (juce::Justification::topLeft);
    helpLabel.setInterceptsMouseClicks (false, false);
    systemSection.addAndMakeVisible (helpLabel);
}

OrbitPage::~OrbitPage() = default;

void OrbitPage::lookAndFeelChanged()
{
    helpLabel.setColour (juce::Label::textColourId, currentPalette().textDim);
}

void OrbitPage::resized()
{
    auto area = getLocalBounds();
    // The orrery is a square with the page's smaller side. At 952 x 552 it is 552 wide, which
    // leaves 388 for the sections.
    orrery.setBounds (area.removeFromLeft (juce::jmin (getWidth(), getHeight())));
    area.removeFromLeft (12);

    // ORBIT's knobs need no more than 160; SYSTEM takes the rest, room for
    // its keys and the six lines of its help.
    orbitSection.setBounds (area.removeFromTop (160));
    area.removeFromTop (12);
    notesSection.setBounds (area.removeFromTop (150));
    area.removeFromTop (12);
    // At a height of 552, SYSTEM gets 552 - 160 - 12 - 150 - 12 = 218.
    systemSection.setBounds (area);

    layoutNotes();
    layoutSystem();
}

// OCTAVE at the left of the NOTES section, ROOT and SCALE stacked beside it
// (the section's own layout has placed OCTAVE in its knob row first).
void OrbitPage::layoutNotes()
{
    const int w = notesSection.getWidth(), h = notesSection.getHeight();

    int x1 = 26;
    if (! notesSection.knobs.empty())
    {
        // Example: a NOTES section 388 wide gives a knob 90 wide and puts the chips at x1 = 116.
        const int knobWidth = juce::jmin (90, juce::jmax (0, w - 32));
        notesSection.knobs.front()->setBounds (16, 48, knobWidth, juce::jmax (0, h - 48));
        x1 = 26 + knobWidth;
    }

    int i = 0;
    for (auto* child : notesSection.getChildren())
    {
        if (dynamic_cast<Chip*> (child) == nullptr)
            continue;

        // Chips are counted in child order: the first is 70 wide at y 62, and later ones are 170
        // wide, each 40 lower.
        child->setBounds (x1, 62 + 40 * i, i == 0 ? 70 : 170, 26);
        ++i;
    }
}

void OrbitPage::layoutSystem()
{
    const int w = systemSection.getWidth(), h = systemSection.getHeight();
    // Keeps 52 at the top for the section's heading, 16 at each side and 6 at the bottom.
    auto inner = juce::Rectangle<int> (16, 52, juce::jmax (0, w - 32), juce::jmax (0, h - 58));

    auto row = inner.removeFromTop (30);
    // First row: BIG BANG 110 wide at the left, CLEAR 70 wide at the right edge. The second row
    // holds keys 1 to 3, each 100 wide and 8 apart, and the help fills what is left.
    systemKeys[0].setBounds (row.removeFromLeft (110));
    row.removeFromLeft (8);
    systemKeys[4].setBounds (row.removeFromRight (70));

    inner.removeFromTop (10);
    row = inner.removeFromTop (30);
    for (size_t k = 1; k <= 3; ++k)
    {
        if (k > 1)
            row.removeFromLeft (8);
        systemKeys[k].setBounds (row.removeFromLeft (100));
    }

    inner.removeFromTop (12);
    helpLabel.setBounds (inner);
}

void OrbitPage::applySystemKey (int k)
{
    auto& planets = processor.orbitState.planets;
    // The lock is held until the undo step has been performed, so the step's first perform also
    // runs under it.
    const std::lock_guard<std::recursive_mutex> lock (processor.messageLock);
    const auto before = loadWords (planets);

    if (k == 0)
    {
        clearPlanets (planets);
        // n is 5 to 10. Each planet takes the next slot from 0 up, in a system cleared just
        // before.
        const int n = 5 + randomGenerator.nextInt (6);
        for (int s = 0; s < n; ++s)
        {
            const auto ring = (uint32_t) randomGenerator.nextInt (4);
            const auto phase = (uint32_t) (4 * randomGenerator.nextInt (16));
            const auto note = (uint32_t) randomGenerator.nextInt (8);
            // Ring 0..3 goes at bit 24, phase (0 to 60 in steps of 4) at bit 8, and note 0..7 in
            // the low bits. Example: ring 2, phase 12, note 5 gives planetActiveBit | (2 << 24) |
            // (12 << 8) | 5.
            planets[(size_t) s].exchange (planetActiveBit | (ring << 24) | (phase << 8) | note);
        }
    }
    else if (k >= 1 && k <= 3)
    {
        // Keys 1 to 3 pick built-in layouts 0 to 2.
        setDefaultPlanets (planets, k - 1);
    }
    else if (k == 4)
    {
        clearPlanets (planets);
    }
    else
    {
        // Any other k leaves the planets and the undo history untouched.
        return;
    }

    const auto after = loadWords (planets);
    // A key that changes nothing, such as CLEAR on an empty system, makes no undo step.
    if (after == before)
        return;

    // Parameter changes the value-tree state has not written yet belong to
    // the step before this one.
    processor.valueTreeState.copyState();
    // Example: key 1 names its step from "ORBIT  PULSAR", passed through makeTransactionName.
    processor.undoManager.beginNewTransaction (makeTransactionName (juce::String ("ORBIT  ") + systemKeyTable[(size_t) k].text));
    // The undo manager takes ownership of the new step.
    processor.undoManager.perform (new PlanetsStep (planets, before, after));
}
} // namespace veyra::kesta::ui
