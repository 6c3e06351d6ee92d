// Gestures on the message thread while a host restores and saves states on
// its own thread: a restore clears the undo history under the processor's
// lock and a save writes pending parameter changes into it, so every undo
// step a gesture opens or names must be opened and named under that lock too
// (scripts/test.sh runs this under ThreadSanitizer).
#include "EditorFixture.h"
#include "TestSupport.h"

#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Pill.h"
#include "ui/controls/Section.h"
#include "ui/controls/XYPad.h"

#include <atomic>
#include <thread>

using namespace editortest;
using namespace veyra::kesta::ui;

namespace
{
juce::MouseEvent eventOn (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, juce::MouseInputSource::defaultPressure,
             0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false };
}

// A press, an optional drag and a release on a control as JUCE delivers
// them: first to the control, then to the editor that listens to all its
// descendants.
void pressAndRelease (VeyraKestaEditor& e, juce::Component& c, juce::Point<float> at, juce::Point<float> dragTo)
{
    const auto left = juce::ModifierKeys::leftButtonModifier;
    const auto down = eventOn (c, at, left);
    c.mouseDown (down);
    e.mouseDown (down);
    if (dragTo != at)
        c.mouseDrag (eventOn (c, dragTo, left));
    const auto up = eventOn (c, dragTo, {});
    c.mouseUp (up);
    e.mouseUp (up);
}

void wheelOver (VeyraKestaEditor& e, juce::Component& c, float deltaY)
{
    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    const auto event = eventOn (c, c.getLocalBounds().toFloat().getCentre(), {});
    c.mouseWheelMove (event, details);
    e.mouseWheelMove (event, details);
}
} // namespace

using GesturesDuringRestores = EditorTest;

TEST_F (GesturesDuringRestores, StepsAreOpenedAndNamedUnderTheProcessorsLock)
{
    auto& p = *processor;
    std::vector<juce::MemoryBlock> states;
    for (const int program : { 5, 50, 90 })
    {
        p.loadFactoryPreset (program);
        states.push_back (stateOf (p));
    }

    auto& e = openEditor();
    Section section ("TEST");
    auto* knob = section.addKnob (p, ParamIndex::filterCutoff, "CUTOFF");
    auto* filterType = section.addSegmented (p, ParamIndex::filterType);
    auto* fxType = section.addChip (p, ParamIndex::fx1Type);
    section.addPill (p, ParamIndex::echoPingPong, "PING PONG");
    section.addTargetPill (p, ParamIndex::fx1Target, 0, "FX 1");
    auto* pill = dynamic_cast<juce::Button*> (section.header[2].get());
    auto* targetPill = dynamic_cast<juce::Button*> (section.header[3].get());
    ASSERT_NE (pill, nullptr);
    ASSERT_NE (targetPill, nullptr);
    XyPad pad (p);
    e.padPage.addAndMakeVisible (section);
    e.padPage.addAndMakeVisible (pad);
    section.setBounds (0, 0, 600, 170);
    filterType->setSize (230, 22);
    pad.setBounds (0, 190, 300, 300);

    std::atomic<bool> hostRunning { true };
    std::thread host ([&]
    {
        for (int round = 0; round < 80; ++round)
        {
            restore (p, states[(size_t) round % states.size()]);
            stateOf (p); // a save writes the pending changes into the history
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        hostRunning = false;
    });

    auto& dial = knob->slider;
    const auto centre = dial.getLocalBounds().toFloat().getCentre();
    int gestures = 0;
    while (hostRunning)
    {
        switch (gestures++ % 7)
        {
            case 0: pressAndRelease (e, dial, centre, centre + juce::Point<float> (0.0f, -20.0f)); break;
            case 1: wheelOver (e, dial, (gestures % 2 == 0 ? 1.0f : -1.0f) * 50.0f / 256.0f); break;
            case 2:
            {
                const juce::Point<float> at ((float) (gestures % 5) * 46.0f + 10.0f, 11.0f);
                pressAndRelease (e, *filterType, at, at);
                break;
            }
            case 3: fxType->choose (1 + gestures % 15); break;
            case 4: pill->triggerClick(); break;           // RETURN on a focused pill
            case 5: targetPill->triggerClick(); break;
            default: pressAndRelease (e, pad, { 50.0f, 250.0f }, { 200.0f, 80.0f }); break;
        }
        pump (1);
    }
    host.join();
    EXPECT_GT (gestures, 20);
}
