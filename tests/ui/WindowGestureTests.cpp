// Mouse gestures and shortcuts in a real window: every gesture on a control
// is one undo step named after what it changed; undo and redo move every
// value back and forth exactly.
#include "DisplayFixture.h"

#include "processor/Material.h"
#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Orrery.h"
#include "ui/controls/Pill.h"
#include "ui/controls/Section.h"
#include "ui/controls/TextureDisplay.h"
#include "ui/controls/XYPad.h"

#include <functional>

using namespace editortest;
using namespace veyra::kesta::ui;

namespace
{
juce::String valueText (VeyraKestaProcessor& p, int index, float plain)
{
    auto* param = p.parameters[(size_t) index];
    return param->getText (param->convertTo0to1 (plain), 24);
}

// The label a step that moved one parameter between two values carries.
juce::String oneChangeLabel (VeyraKestaProcessor& p, int index, float from, float to)
{
    return parameterTable()[(size_t) index].name + "  " + valueText (p, index, from) + " > " + valueText (p, index, to);
}
} // namespace

struct WindowGestures : public WindowTest
{
    std::unique_ptr<Section> filter, fx;
    Knob* cutoff = nullptr;
    Segmented* filterType = nullptr;
    Chip* fxType = nullptr;
    juce::Button* pingPong = nullptr;
    juce::Button* targetA = nullptr;

    // Two sections placed on the PAD page, as a page would hold them.
    VeyraKestaEditor& openWithSections()
    {
        auto& e = openWindow();

        filter = std::make_unique<Section> ("FILTER A");
        cutoff = filter->addKnob (*processor, ParamIndex::filterCutoff, "CUTOFF");
        filter->addKnob (*processor, ParamIndex::filterReso, "RESO");
        filterType = filter->addSegmented (*processor, ParamIndex::filterType);
        filterType->setSize (230, 22);

        fx = std::make_unique<Section> ("FX 1");
        fx->addKnob (*processor, ParamIndex::fx1Mix, "MIX");
        fxType = fx->addChip (*processor, ParamIndex::fx1Type);
        fxType->setSize (124, 22);
        fx->addPill (*processor, ParamIndex::echoPingPong, "PING PONG");
        fx->addTargetPill (*processor, ParamIndex::fx1Target, 0, "FX 1");
        pingPong = dynamic_cast<juce::Button*> (fx->header[1].get());
        targetA = dynamic_cast<juce::Button*> (fx->header[2].get());

        e.padPage.addAndMakeVisible (*filter);
        e.padPage.addAndMakeVisible (*fx);
        filter->setBounds (0, 0, 600, 170);
        fx->setBounds (0, 190, 600, 170);
        settle();
        return e;
    }

    // The displays with parameter gestures, each on a page of its own: the
    // XY pad on MOD, the texture display (with a sample) on SYNTH.
    std::unique_ptr<XyPad> pad;
    std::unique_ptr<TextureDisplay> texture;

    void placeDisplays()
    {
        auto& e = *editor;
        pad = std::make_unique<XyPad> (*processor);
        e.modPage.addAndMakeVisible (*pad);
        pad->setBounds (displaytest::xyPadBounds());

        texture = std::make_unique<TextureDisplay> (*processor);
        e.synthPage.addAndMakeVisible (*texture);
        texture->setBounds (displaytest::textureBounds());
        ASSERT_TRUE (processor->loadTextureFile (displaytest::writeWav ("Gesture.wav", 4800, [] (int i) { return std::sin (0.01f * (float) i); })));
        settle();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pump (50);
        filter.reset();
        fx.reset();
        pad.reset();
        texture.reset();
        WindowTest::TearDown();
    }

    // Lets timers and delayed naming run out, and moves the event clock on
    // so that the next press never counts as part of a double-click.
    void settle()
    {
        pump (400);
        eventTime += 2000;
    }

    // The name of the step to undo. A click's step is named a moment after
    // the click, on a timer that a busy machine may run late: the name is read
    // again until it is the one expected, for at most the late-state limit.
    juce::String namedLabel (const juce::String& expected)
    {
        juce::String label;
        pumpUntil ([&] { return (label = transactionLabel (processor->undoManager.getUndoDescription())) == expected; },
                   lateStateLimit, 50);
        return label;
    }

    // Values set as a step of their own, written into the history.
    void setRecorded (const std::vector<std::pair<int, float>>& values)
    {
        processor->undoManager.beginNewTransaction ("SETUP");
        for (const auto& [index, value] : values)
            setPlainValue (*processor, index, value);
        flushedUndo (*processor);
        settle();
    }

    // A click with a key held, as the keyboard state reports it to JUCE.
    void clickHolding (juce::Component& c, juce::Point<float> at, juce::ModifierKeys::Flags keyFlag)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (keyFlag);
        click (c, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | keyFlag));
        juce::ModifierKeys::currentModifiers = {};
    }

    int undoSteps() { return flushedUndo (*processor).getUndoDescriptions().size(); }
};

TEST_F (WindowGestures, EveryGestureIsOneNamedStepThatUndoAndRedoReplayExactly)
{
    auto& e = openWithSections();
    placeDisplays();
    auto& slider = cutoff->slider;
    const auto dialCentre = slider.getLocalBounds().toFloat().getCentre();

    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> start;  // recorded before the gesture
        std::function<void()> gesture;
        std::vector<int> changed;                  // the parameters that must move
        juce::String label;                        // empty: the one parameter's name and values
    };

    const Case cases[] = {
        { "knob drag", {}, [&] { drag (slider, dialCentre, dialCentre + juce::Point<float> (0.0f, -40.0f)); },
          { ParamIndex::filterCutoff }, {} },
        { "knob double-click", { { ParamIndex::filterCutoff, 1234.0f } },
          [&] { click (slider, dialCentre); click (slider, dialCentre); },
          { ParamIndex::filterCutoff }, {} },
        { "knob Alt+click", { { ParamIndex::filterCutoff, 321.0f } },
          [&] { clickHolding (slider, dialCentre, juce::ModifierKeys::altModifier); },
          { ParamIndex::filterCutoff }, {} },
        { "pill click", {}, [&] { click (*pingPong); }, { ParamIndex::echoPingPong }, {} },
        { "pill RETURN", {}, [&] { pingPong->grabKeyboardFocus(); key (juce::KeyPress (juce::KeyPress::returnKey)); },
          { ParamIndex::echoPingPong }, {} },
        { "target pill click", { { ParamIndex::fx1Target, 2.0f } }, [&] { click (*targetA); }, { ParamIndex::fx1Target }, {} },
        { "target pill RETURN", {}, [&] { targetA->grabKeyboardFocus(); key (juce::KeyPress (juce::KeyPress::returnKey)); },
          { ParamIndex::fx1Target }, {} },
        { "segmented click", {}, [&] { click (*filterType, { 100.0f, 11.0f }); }, { ParamIndex::filterType }, {} },
        { "chip menu choice", {}, [&] { openMenuAndClickItem ([&] { click (*fxType); }, 4); }, { ParamIndex::fx1Type }, {} },
        { "section RESET",
          { { ParamIndex::filterCutoff, 700.0f }, { ParamIndex::filterReso, 0.6f }, { ParamIndex::filterType, 4.0f } },
          [&] { openMenuAndClickItem ([&] { click (*filter, { 300.0f, 165.0f }, juce::ModifierKeys::rightButtonModifier); }, 1); },
          { ParamIndex::filterType, ParamIndex::filterCutoff, ParamIndex::filterReso }, "RESET  FILTER A" },
        { "XY pad drag", {},
          [&] { e.selectPage (2); drag (*pad, { 120.0f, 300.0f }, { 330.0f, 90.0f }); },
          { ParamIndex::macroEvolve, ParamIndex::macroTone }, "EVOLVE + 1 MORE" },
        { "POSITION drag", {},
          [&] { e.selectPage (1); drag (*texture, { 300.0f, 60.0f }, { 700.0f, 40.0f }); },
          { ParamIndex::texPosition }, {} },
        { "knob wheel run", {},
          [&] { e.selectPage (0); for (int i = 0; i < 4; ++i) { wheel (slider, dialCentre); pump (40); } },
          { ParamIndex::filterCutoff }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setRecorded (c.start);

        const auto before = processor->currentParameterValues();
        const int steps = undoSteps();

        c.gesture();
        settle();

        const auto after = processor->currentParameterValues();
        const auto moved = editortest::movedParameters (before, after);
        EXPECT_EQ (moved, c.changed);

        juce::String expected = c.label;
        if (expected.isEmpty() && moved.size() == 1)
            expected = oneChangeLabel (*processor, moved.front(), before[(size_t) moved.front()], after[(size_t) moved.front()]);
        EXPECT_EQ (undoSteps(), steps + 1);
        EXPECT_EQ (namedLabel (expected), expected);

        EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
        settle();
        EXPECT_EQ (processor->currentParameterValues(), before);
        EXPECT_EQ (undoSteps(), steps);

        EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)));
        settle();
        EXPECT_EQ (processor->currentParameterValues(), after);
        EXPECT_EQ (undoSteps(), steps + 1);
        EXPECT_EQ (transactionLabel (processor->undoManager.getUndoDescription()), expected);
    }
}

// Wheel notches on one control make one step until they pause for longer
// than the naming delay, or another control takes the wheel; each step is
// named after what its notches moved, with its time.
TEST_F (WindowGestures, WheelRunsAreNamedStepsThatAPauseOrAnotherControlEnds)
{
    auto& e = openWindow();
    auto& bloom = e.padPage.macroKnobs[0]->slider;
    auto& air = e.padPage.macroKnobs[5]->slider;
    const auto centre = bloom.getLocalBounds().toFloat().getCentre();
    settle();
    flushedUndo (*processor).clearUndoHistory();

    // Three notches on BLOOM 0.6 s apart: three steps. Then three quick ones
    // on BLOOM and at once two on AIR: two more.
    std::vector<float> bloomValues { plainValue (*processor, ParamIndex::macroBloom) };
    for (int i = 0; i < 3; ++i)
    {
        wheel (bloom, centre);
        pump (600);
        eventTime += 600;
        bloomValues.push_back (plainValue (*processor, ParamIndex::macroBloom));
    }
    for (int i = 0; i < 3; ++i)
    {
        wheel (bloom, centre);
        pump (30);
    }
    bloomValues.push_back (plainValue (*processor, ParamIndex::macroBloom));
    const float airBefore = plainValue (*processor, ParamIndex::macroAir);
    wheel (air, centre);
    pump (30);
    wheel (air, centre);
    settle();

    juce::StringArray expected {
        oneChangeLabel (*processor, ParamIndex::macroAir, airBefore, plainValue (*processor, ParamIndex::macroAir)),
        oneChangeLabel (*processor, ParamIndex::macroBloom, bloomValues[3], bloomValues[4]),
    };
    for (int i = 2; i >= 0; --i)
        expected.add (oneChangeLabel (*processor, ParamIndex::macroBloom, bloomValues[(size_t) i], bloomValues[(size_t) i + 1]));

    const auto names = flushedUndo (*processor).getUndoDescriptions();
    ASSERT_EQ (names.size(), expected.size());
    for (int i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ (transactionLabel (names[i]), expected[i]) << i;
        EXPECT_GT (names[i].fromFirstOccurrenceOf ("\x1f", false, false).getLargeIntValue(), 0) << i;
    }

    // Undo goes back a run at a time.
    EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (plainValue (*processor, ParamIndex::macroAir), airBefore);
    EXPECT_EQ (plainValue (*processor, ParamIndex::macroBloom), bloomValues[3]);
}

TEST_F (WindowGestures, PlanetEditsWriteThePlanetsAndMakeNoUndoStep)
{
    auto& e = openWithSections();
    Orrery orrery (*processor);
    e.orbitPage.addAndMakeVisible (orrery);
    orrery.setBounds (displaytest::orreryBounds());
    e.selectPage (4);
    clearPlanets (processor->orbitState.planets);
    setRecorded ({ { ParamIndex::filterReso, 0.4f } });
    const int steps = undoSteps();
    const auto values = processor->currentParameterValues();

    const auto g = orrery.geometry();
    auto at = [&] (int ring, float phase) { return g.pointAt (juce::MathConstants<float>::twoPi * phase / 64.0f, g.ringRadius (ring)); };
    click (orrery, at (1, 12.0f));                    // add
    settle();
    drag (orrery, at (1, 12.0f), at (2, 40.0f), 6);   // move
    settle();

    const uint32_t moved = processor->orbitState.planets[0].load();
    EXPECT_EQ (planetRateIndex (moved), 2);
    EXPECT_EQ (planetPhase (moved), 40);
    EXPECT_EQ (processor->currentParameterValues(), values);
    EXPECT_EQ (undoSteps(), steps);
    EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), 0);
}

TEST_F (WindowGestures, RightClicksOpenTheLearnMenuOnControlsAndATransactionElsewhere)
{
    auto& e = openWithSections();
    const float reso = plainValue (*processor, ParamIndex::filterReso);
    const bool pingPongOn = pingPong->getToggleState();

    // On a knob and on a pill: the MIDI learn menu, no transaction, no change.
    int presses = e.gestureCounter;
    auto& resoDial = filter->knobs[1]->slider;
    drag (resoDial, resoDial.getLocalBounds().toFloat().getCentre(), { 20.0f, -30.0f }, 4,
          juce::ModifierKeys::rightButtonModifier);
    click (*pingPong, juce::ModifierKeys::rightButtonModifier);
    settle();
    EXPECT_EQ (e.gestureCounter, presses);
    EXPECT_EQ (plainValue (*processor, ParamIndex::filterReso), reso);
    EXPECT_EQ (pingPong->getToggleState(), pingPongOn);
    juce::PopupMenu::dismissAllActiveMenus();
    settle();

    // On the page background: a press like a left click. On the layer tabs
    // (no learn target): the tab switches as with the left button.
    LayerTabs tabs;
    int chosen = -1;
    tabs.onChange = [&chosen] (int tab) { chosen = tab; };
    e.padPage.addAndMakeVisible (tabs);
    tabs.setBounds (0, 400, 300, 30);

    click (e.padPage, { 800.0f, 500.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (e.gestureCounter, presses + 1);
    click (tabs, { 150.0f, 15.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (tabs.current, 1);
    EXPECT_EQ (chosen, 1);
    click (tabs, { 299.0f, 15.0f });
    EXPECT_EQ (tabs.current, 2);
    settle();
}

TEST_F (WindowGestures, HoveringTheDialShowsTheParameterText)
{
    openWithSections();
    Knob semi (*processor, ParamIndex::oscASemi, "SEMI", false);
    Knob unison (*processor, ParamIndex::unison, "UNISON", false);
    filter->addAndMakeVisible (semi);
    filter->addAndMakeVisible (unison);
    semi.setBounds (400, 50, 80, 110);
    unison.setBounds (480, 50, 80, 110);
    setPlainValue (*processor, ParamIndex::oscASemi, -5.0f);

    struct Case
    {
        Knob* knob;
        juce::String hovered;
    };
    const Case cases[] = {
        { cutoff, processor->parameters[ParamIndex::filterCutoff]->getCurrentValueAsText() },
        { &semi, "-5 st" },
        { &unison, "1 " },
    };
    for (const auto& c : cases)
    {
        move (c.knob->slider, c.knob->slider.getLocalBounds().toFloat().getCentre());
        pump (30);
        EXPECT_TRUE (c.knob->isHovering());
        EXPECT_EQ (c.knob->captionText(), c.hovered);

        // The caption area under the dial is not the dial.
        move (*c.knob, { 40.0f, (float) c.knob->getHeight() - 4.0f });
        pump (30);
        EXPECT_FALSE (c.knob->isHovering());
        EXPECT_EQ (c.knob->captionText(), c.knob->label);
    }
}

TEST_F (WindowGestures, ShortcutsUndoAndRedoAndOtherKeysPassOn)
{
    openWithSections();
    setRecorded ({ { ParamIndex::filterReso, 0.4f } });
    setRecorded ({ { ParamIndex::filterReso, 0.8f } });

    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    EXPECT_TRUE (key (juce::KeyPress ('Z', ctrl, 0)));
    EXPECT_FLOAT_EQ (plainValue (*processor, ParamIndex::filterReso), 0.4f);
    EXPECT_TRUE (key (juce::KeyPress ('y', ctrl, 0)));
    EXPECT_FLOAT_EQ (plainValue (*processor, ParamIndex::filterReso), 0.8f);
    EXPECT_TRUE (key (juce::KeyPress ('z', ctrl, 0)));
    EXPECT_TRUE (key (juce::KeyPress ('Z', juce::ModifierKeys (ctrl | juce::ModifierKeys::shiftModifier), 0)));
    EXPECT_FLOAT_EQ (plainValue (*processor, ParamIndex::filterReso), 0.8f);

    EXPECT_FALSE (key (juce::KeyPress ('z', juce::ModifierKeys (ctrl | juce::ModifierKeys::altModifier), 0)));
    EXPECT_FALSE (key (juce::KeyPress ('z', {}, 'z')));
    EXPECT_FALSE (key (juce::KeyPress ('y', juce::ModifierKeys (ctrl | juce::ModifierKeys::shiftModifier), 0)));
    EXPECT_FLOAT_EQ (plainValue (*processor, ParamIndex::filterReso), 0.8f);

    // Nothing to redo: the key is still used and changes nothing.
    EXPECT_TRUE (key (juce::KeyPress ('y', ctrl, 0)));
    EXPECT_FLOAT_EQ (plainValue (*processor, ParamIndex::filterReso), 0.8f);
}

TEST_F (WindowGestures, EscapeCancelsALearnFirstThenClosesThenReturnsToPad)
{
    auto& e = openWithSections();
    auto& learnTarget = processor->midiMap->learnTarget;
    const juce::KeyPress escape (juce::KeyPress::escapeKey);

    // A pending learn goes first, even with a dock open.
    e.randomDock = std::make_unique<RandomDock> (std::vector<RandomDock::Chip> { { "OSC", "" } }, std::vector<RandomDock::Quick> {},
                                                 juce::StringArray {}, VeyraKestaEditor::randomWords());
    learnTarget.store (ParamIndex::filterReso);
    EXPECT_TRUE (key (escape));
    EXPECT_EQ (learnTarget.load(), -1);
    EXPECT_EQ (e.statusText, "MIDI LEARN CANCELLED");
    EXPECT_NE (e.randomDock, nullptr);
    e.randomDock.reset();

    e.selectPage (3);
    e.nameSpot.onClick();
    ASSERT_TRUE (e.thanksPage.isVisible());
    EXPECT_TRUE (key (escape));
    EXPECT_FALSE (e.thanksPage.isVisible());
    EXPECT_EQ (e.currentPage, 3);

    EXPECT_TRUE (key (escape));
    EXPECT_EQ (e.currentPage, 0);
    EXPECT_TRUE (key (escape)); // nothing left to do: still used

    EXPECT_FALSE (key (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
}

// With a dock, the HISTORY list or the thanks page holding the keyboard
// focus, the first ESC cancels a pending learn and the second closes it.
TEST_F (WindowGestures, EscapeCancelsAPendingLearnWhicheverPanelHasTheFocus)
{
    auto& e = openWindow();
    auto& learnTarget = processor->midiMap->learnTarget;
    const juce::KeyPress escape (juce::KeyPress::escapeKey);

    struct Case
    {
        const char* what;
        std::function<void()> open;
        std::function<juce::Component*()> panel;
    };
    const Case cases[] = {
        { "RANDOM", [&] { click (e.randomKey); }, [&] { return e.randomDock.get(); } },
        { "RESET", [&] { click (e.resetKey); }, [&] { return e.resetDock.get(); } },
        { "HISTORY", [&] { click (e.historyKey); click (e.historyPanel->list, { 100.0f, 12.0f }); },
          [&] { return e.historyPanel.get(); } },
        { "thanks page", [&] { click (e.nameSpot); },
          [&] { return e.thanksPage.isVisible() ? &e.thanksPage : nullptr; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The panel takes the focus as it opens, in the active window (a
        // user's click activates it first); ESC reaches it while the window
        // is active and the focus in it.
        ASSERT_TRUE (waitUntilActive());
        c.open();
        settle();
        ASSERT_NE (c.panel(), nullptr);
        const auto keysReachThePanel = [&]
        {
            if (auto active = waitUntilActive(); ! active)
                return active;
            return waitFor (std::string ("the keyboard focus in the ") + c.what + " panel", [&]
            {
                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                return c.panel() != nullptr && (focused == c.panel() || c.panel()->isParentOf (focused));
            });
        };
        ASSERT_TRUE (keysReachThePanel());

        // The status line is read at once: it clears itself 4 s after it
        // was set, which a busy machine may reach within a settle.
        learnTarget.store (ParamIndex::filterReso);
        EXPECT_TRUE (key (escape));
        EXPECT_EQ (learnTarget.load(), -1);
        EXPECT_EQ (e.statusText, "MIDI LEARN CANCELLED");
        settle();
        EXPECT_NE (c.panel(), nullptr);

        ASSERT_TRUE (keysReachThePanel());
        EXPECT_TRUE (key (escape));
        EXPECT_TRUE (waitFor (std::string ("the ") + c.what + " panel closed by the second ESC", [&] { return c.panel() == nullptr; }));
        settle();
    }
}

// A click leaves no button with the keyboard focus, so RETURN after it clicks
// nothing a second time; the editor's own keys go on working.
TEST_F (WindowGestures, ClicksLeaveNoButtonWithTheKeyboardFocus)
{
    auto& p = *processor;
    auto& e = openWindow();
    settle();

    // The first button of a kind under a page, with the given text.
    auto findButton = [] (juce::Component& root, const juce::String& text, auto* kind)
    {
        using Kind = std::remove_pointer_t<decltype (kind)>;
        std::function<juce::Button* (juce::Component&)> search = [&] (juce::Component& c) -> juce::Button*
        {
            if (auto* b = dynamic_cast<Kind*> (&c); b != nullptr && b->getButtonText() == text)
                return b;
            for (auto* child : c.getChildren())
                if (auto* found = search (*child))
                    return found;
            return nullptr;
        };
        return search (root);
    };

    struct Case
    {
        const char* what;
        int page;
        juce::Button* button;
    };
    const Case cases[] = {
        { "HOLD on PAD", 0, &e.padPage.holdPill },
        { "the FX 1 target pill on SYNTH", 1, findButton (e.synthPage, "FX 1", (TargetPill*) nullptr) },
        { "the UNDO key", 0, &e.undoKey },
        { "the PAD tab", 0, &e.tabs[0] },
        { "RUN on ORBIT", 4, findButton (e.orbitPage, "RUN", (Pill*) nullptr) },
    };

    const juce::KeyPress enter (juce::KeyPress::returnKey);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_NE (c.button, nullptr);
        click (e.tabs[(size_t) c.page]);
        settle();
        setRecorded ({ { ParamIndex::filterReso, 0.3f } });
        setRecorded ({ { ParamIndex::filterReso, 0.6f } });

        click (*c.button);
        settle();
        EXPECT_FALSE (c.button->hasKeyboardFocus (true));
        const auto values = p.currentParameterValues();
        auto steps = [&p]
        {
            flushedUndo (p);
            return (p.undoManager.getUndoDescriptions().joinIntoString (" | ") + " || "
                    + p.undoManager.getRedoDescriptions().joinIntoString (" | ")).toStdString();
        };
        const auto undo = flushedUndo (p).getUndoDescriptions();
        const auto before = steps();

        key (enter);
        settle();
        EXPECT_EQ (movedParameters (values, p.currentParameterValues()), std::vector<int> {});
        EXPECT_EQ (steps(), before);

        EXPECT_TRUE (key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
        settle();
        EXPECT_EQ (flushedUndo (p).getUndoDescriptions().size(), undo.size() - 1);
    }

    ASSERT_EQ (e.currentPage, 4);
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (e.currentPage, 0);
}
