// The displays in a real editor window, driven with real mouse events: the
// XY pad's and texture display's parameter gestures (also when cut short),
// the orrery's planet editing and the keyboard's notes.
#include "DisplayFixture.h"

#include "ui/controls/OnScreenKeyboard.h"
#include "ui/controls/Orrery.h"
#include "ui/controls/TextureDisplay.h"
#include "ui/controls/XYPad.h"

#include <cmath>

using namespace editortest;
using namespace displaytest;
using namespace veyra::kesta::ui;

namespace
{
// The editor in a window, with the displays placed where the pages put them.
struct DisplayWindow : public WindowTest
{
    std::unique_ptr<XyPad> pad;
    std::unique_ptr<TextureDisplay> texture;
    std::unique_ptr<Orrery> orrery;
    std::unique_ptr<Keyboard> keyboard;

    void TearDown() override
    {
        pad.reset();
        texture.reset();
        orrery.reset();
        keyboard.reset();
        WindowTest::TearDown();
    }

    template <typename Display>
    Display& place (std::unique_ptr<Display>& display, juce::Component& page, juce::Rectangle<int> bounds)
    {
        page.addAndMakeVisible (*display);
        display->setBounds (bounds);
        return *display;
    }

    XyPad& openPad()
    {
        auto& e = openWindow();
        e.selectPage (0);
        pad = std::make_unique<XyPad> (*processor);
        return place (pad, e.padPage, xyPadBounds());
    }

    TextureDisplay& openTexture()
    {
        auto& e = openWindow();
        e.selectPage (1);
        texture = std::make_unique<TextureDisplay> (*processor);
        return place (texture, e.synthPage, textureBounds());
    }

    Orrery& openOrrery()
    {
        auto& e = openWindow();
        e.selectPage (4);
        orrery = std::make_unique<Orrery> (*processor);
        return place (orrery, e.orbitPage, orreryBounds());
    }

    float plain (int index) { return plainValue (*processor, index); }

    // Separate clicks: far enough apart in time not to make a double-click.
    void pause() { eventTime += 1000; }
};

float stepsToAngle (float steps) { return juce::MathConstants<float>::twoPi * steps / 64.0f; }
} // namespace

//==============================================================================
using WindowXyPad = DisplayWindow;

TEST_F (WindowXyPad, DragSetsToneAndEvolveAsOneGestureWithATrailPointPerEvent)
{
    auto& xy = openPad();
    GestureCounter tone (*processor->parameters[ParamIndex::macroTone]);
    GestureCounter evolve (*processor->parameters[ParamIndex::macroEvolve]);

    drag (xy, { 100.0f, 300.0f }, { 350.0f, 120.0f }, 8);
    const auto end = xy.valuesAt ({ 350.0f, 120.0f });
    EXPECT_NEAR (plain (ParamIndex::macroTone), end.x, 1.0e-6f);
    EXPECT_NEAR (plain (ParamIndex::macroEvolve), end.y, 1.0e-6f);
    EXPECT_EQ (tone.begun, 1);
    EXPECT_EQ (tone.ended, 1);
    EXPECT_EQ (evolve.begun, 1);
    EXPECT_EQ (evolve.ended, 1);
    EXPECT_EQ (xy.trailIndex, 9); // the press and eight moves
    EXPECT_EQ (xy.trail[8], end);
    EXPECT_EQ (xy.trail[9], juce::Point<float> (-1.0f, -1.0f));

    // A press without movement: both parameters once, one trail point.
    pause();
    click (xy, { 226.0f, 226.0f });
    EXPECT_FLOAT_EQ (plain (ParamIndex::macroTone), 0.5f);
    EXPECT_FLOAT_EQ (plain (ParamIndex::macroEvolve), 0.5f);
    EXPECT_EQ (xy.trailIndex, 10);
    EXPECT_EQ (tone.ended, 2);
    EXPECT_FALSE (tone.open() || evolve.open());

    // Corners clamp: top-left is (0, 1), bottom-right (1, 0).
    pause();
    click (xy, { 0.0f, 0.0f });
    EXPECT_EQ (juce::Point<float> (plain (ParamIndex::macroTone), plain (ParamIndex::macroEvolve)), juce::Point<float> (0.0f, 1.0f));
    pause();
    click (xy, { 451.0f, 451.0f });
    EXPECT_EQ (juce::Point<float> (plain (ParamIndex::macroTone), plain (ParamIndex::macroEvolve)), juce::Point<float> (1.0f, 0.0f));

    // Released outside the pad: clamped values, gestures ended.
    pause();
    drag (xy, { 200.0f, 200.0f }, { 700.0f, -40.0f }, 6);
    EXPECT_EQ (juce::Point<float> (plain (ParamIndex::macroTone), plain (ParamIndex::macroEvolve)), juce::Point<float> (1.0f, 1.0f));
    EXPECT_FALSE (tone.open() || evolve.open());
    EXPECT_EQ (tone.begun, tone.ended);
}

TEST_F (WindowXyPad, ADragCutShortEndsBothGesturesAndMovesNothingAfter)
{
    auto& xy = openPad();
    GestureCounter tone (*processor->parameters[ParamIndex::macroTone]);
    GestureCounter evolve (*processor->parameters[ParamIndex::macroEvolve]);

    // The pad hidden mid-drag.
    press (xy, { 100.0f, 100.0f });
    mouseEvent (xy, { 150.0f, 150.0f }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (tone.open() && evolve.open());
    xy.setVisible (false);
    EXPECT_FALSE (tone.open() || evolve.open());
    const float toneThen = plain (ParamIndex::macroTone);
    mouseEvent (xy, { 300.0f, 300.0f }, juce::ModifierKeys::leftButtonModifier);
    release (xy, { 300.0f, 300.0f });
    EXPECT_EQ (plain (ParamIndex::macroTone), toneThen);
    EXPECT_EQ (tone.begun, 1);
    EXPECT_EQ (tone.ended, 1);
    xy.setVisible (true);

    // Its page hidden mid-drag (ESC, a tab): the timer ends the gesture.
    pause();
    press (xy, { 100.0f, 100.0f });
    mouseEvent (xy, { 120.0f, 140.0f }, juce::ModifierKeys::leftButtonModifier);
    editor->selectPage (4);
    EXPECT_TRUE (waitFor ("the timer to end both gestures", [&] { return ! (tone.open() || evolve.open()); }));
    const float evolveThen = plain (ParamIndex::macroEvolve);
    mouseEvent (xy, { 400.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (plain (ParamIndex::macroEvolve), evolveThen);
    release (xy, { 400.0f, 20.0f });
    editor->selectPage (0);

    // The pad deleted mid-drag.
    pause();
    press (xy, { 100.0f, 100.0f });
    EXPECT_TRUE (tone.open() && evolve.open());
    pad.reset();
    EXPECT_FALSE (tone.open() || evolve.open());
    EXPECT_EQ (tone.begun, 3);
    EXPECT_EQ (evolve.ended, 3);
}

//==============================================================================
using WindowTextureDisplay = DisplayWindow;

TEST_F (WindowTextureDisplay, DragSetsPositionClampedToTheSampleOnlyWhileOneIsShown)
{
    auto& display = openTexture();
    GestureCounter position (*processor->parameters[ParamIndex::texPosition]);

    // No sample: a press changes nothing and opens no gesture.
    click (display, { 400.0f, 60.0f });
    EXPECT_EQ (position.begun, 0);
    EXPECT_FLOAT_EQ (plain (ParamIndex::texPosition), 0.3f);

    ASSERT_TRUE (processor->loadTextureFile (writeWav ("Drag.wav", 9600, [] (int i) { return std::sin ((float) i * 0.01f); })));
    ASSERT_TRUE (waitFor ("the display's timer to show the sample", [&] { return display.shownSample != nullptr; }));

    pause();
    drag (display, { 100.0f, 60.0f }, { 10.0f + 0.75f * 904.0f, 60.0f });
    EXPECT_NEAR (plain (ParamIndex::texPosition), 0.75f, 1.0e-5f);
    EXPECT_NEAR (display.position, 0.75f, 1.0e-5f);

    pause();
    drag (display, { 100.0f, 60.0f }, { 921.0f, 60.0f }); // beyond the wave area
    EXPECT_EQ (plain (ParamIndex::texPosition), 1.0f);
    pause();
    drag (display, { 100.0f, 60.0f }, { 2.0f, 110.0f });
    EXPECT_EQ (plain (ParamIndex::texPosition), 0.0f);
    EXPECT_EQ (position.begun, 3);
    EXPECT_EQ (position.ended, 3);

    // The sample cleared between press and release: the release still ends the gesture.
    pause();
    press (display, { 300.0f, 60.0f });
    mouseEvent (display, { 320.0f, 60.0f }, juce::ModifierKeys::leftButtonModifier);
    processor->retireTexture();
    EXPECT_TRUE (waitFor ("the display's timer to drop the sample", [&] { return display.shownSample == nullptr; }));
    release (display, { 320.0f, 60.0f });
    EXPECT_EQ (position.begun, 4);
    EXPECT_EQ (position.ended, 4);
}

//==============================================================================
using WindowOrrery = DisplayWindow;

TEST_F (WindowOrrery, ClicksAddStepAndRemovePlanetsAndDragsMoveThem)
{
    auto& view = openOrrery();
    auto& planets = processor->orbitState.planets;
    clearPlanets (planets);
    const auto g = view.geometry();
    auto at = [&] (int ring, float steps, float offset = 0.0f) { return g.pointAt (stepsToAngle (steps), g.ringRadius (ring) + offset); };

    // A click beside ring 2 adds a planet in the first free slot, on a coarse step, with a note 0..7.
    planets[0].store (makePlanetWord (0, 0, 0));
    press (view, at (2, 9.3f, 6.0f));
    const uint32_t added = planets[1].load();
    release (view, at (2, 9.3f, 6.0f));
    ASSERT_TRUE (planetIsActive (added));
    EXPECT_EQ (planetRateIndex (added), 2);
    EXPECT_EQ (planetPhase (added), 8);
    EXPECT_LT (planetNoteStep (added), 8);
    EXPECT_EQ (planets[1].load(), added); // its release keeps the random note

    // A click on it steps its note; 11 wraps to 0 and stored steps 12..15 go to 1..4.
    pause();
    click (view, at (2, 8.0f));
    EXPECT_EQ (planetNoteStep (planets[1].load()), (planetNoteStep (added) + 1) % 12);
    for (const auto& [from, to] : { std::pair<int, int> { 11, 0 }, { 13, 2 } })
    {
        planets[1].store (makePlanetWord (2, 8, from));
        pause();
        click (view, at (2, 8.0f));
        EXPECT_EQ (planets[1].load(), makePlanetWord (2, 8, to));
    }

    // A drag shorter than 3 px is a click.
    pause();
    drag (view, at (2, 8.0f), at (2, 8.0f) + juce::Point<float> (2.0f, 0.0f), 2);
    EXPECT_EQ (planets[1].load(), makePlanetWord (2, 8, 3));

    // Shift places on single steps. (The X peer keeps the keys held in
    // JUCE's current modifiers; mouse events carry only the buttons.)
    pause();
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    click (view, at (1, 9.4f), juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_EQ (planetPhase (planets[2].load()), 9);
    EXPECT_EQ (planetRateIndex (planets[2].load()), 1);

    // Dragged onto another ring, then far from every ring: along its own.
    pause();
    drag (view, at (2, 8.0f), at (3, 20.2f, -20.0f), 6);
    EXPECT_EQ (planets[1].load(), makePlanetWord (3, 20, 3));
    pause();
    drag (view, at (3, 20.0f), g.centre() + juce::Point<float> (-12.0f, 0.0f), 1); // left of the sun
    EXPECT_EQ (planets[1].load(), makePlanetWord (3, 48, 3));

    // A click far from every ring and planet changes nothing.
    const auto before = view.loadWords();
    pause();
    click (view, at (0, 40.0f, -40.0f));
    EXPECT_EQ (view.loadWords(), before);

    // A double-click removes a planet.
    pause();
    press (view, at (1, 9.0f));
    release (view, at (1, 9.0f));
    press (view, at (1, 9.0f));
    release (view, at (1, 9.0f));
    EXPECT_EQ (planets[2].load(), 0x01000000u);
    EXPECT_EQ (view.selected, -1);

    // With all 16 slots taken a click beside a ring adds nothing.
    for (int slot = 0; slot < 16; ++slot)
        planets[(size_t) slot].store (makePlanetWord (3, 4 * slot, 0));
    const auto full = view.loadWords();
    pause();
    click (view, at (1, 30.0f));
    EXPECT_EQ (view.loadWords(), full);
}

//==============================================================================
using WindowKeyboard = DisplayWindow;

TEST_F (WindowKeyboard, ClickedKeysReachTheKeyboardStateAndSound)
{
    auto& e = openWindow();
    processor->prepareToPlay (48000.0, 256);
    keyboard = std::make_unique<Keyboard> (processor->keyboardState);
    auto& keys = place (keyboard, e.padPage, keyboardBounds());
    keys.setAvailableRange (36, 96);
    keys.setKeyWidth (952.0f / 36.0f);

    const auto key = keys.getRectangleForKey (64);
    press (keys, { key.getCentreX(), 70.0f });
    EXPECT_TRUE (processor->keyboardState.isNoteOn (1, 64));

    const auto output = render (*processor, 20, 256);
    EXPECT_TRUE (processor->engine.keyDownFlags[64].load());
    float peak = 0.0f;
    for (const float s : output)
        peak = juce::jmax (peak, std::abs (s));
    EXPECT_GT (peak, 0.01f);

    release (keys, { key.getCentreX(), 70.0f });
    EXPECT_FALSE (processor->keyboardState.isNoteOn (1, 64));
    render (*processor, 2, 256);
    EXPECT_FALSE (processor->engine.keyDownFlags[64].load());
    processor->releaseResources();
}
