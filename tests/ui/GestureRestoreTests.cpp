// The editor in use while a host works on a thread of its own, as a host that
// restores on a loader thread does: it restores states unlike the one the
// processor holds, changes programs and parameters, and saves. A restore and
// a program change clear the undo history, and a save writes the parameter
// changes still pending into it; so every undo step the editor opens, names,
// undoes or redoes must be handled under the processor's lock. On the message
// thread: gestures on the pages' own knobs, pills and XY pad, undo and redo
// by shortcut and by key, a HISTORY jump, a RANDOM roll and a RESET.
// scripts/test.sh runs this under ThreadSanitizer.
//
// ThreadSanitizer sees a race only when the host touches the history after
// an unlocked access on the message thread and before that thread next
// releases something the host then takes: a lock, or an atomic such as a
// parameter's pending flag. The message loop's timers take such locks within
// milliseconds, so between a press and what follows it, and after every
// action, the message thread holds still (as a user holding the button, or a
// thread busy painting) until the host has finished two more of its steps;
// only then does the loop run. Reading the host's count of steps orders
// nothing the message thread did before the host.
#include "EditorFixture.h"
#include "TestSupport.h"

#include "ui/controls/Knob.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace editortest;

namespace
{
juce::MouseEvent eventOn (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, juce::MouseInputSource::defaultPressure,
             0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false };
}

juce::Point<float> centreOf (juce::Component& c)
{
    return c.getLocalBounds().toFloat().getCentre();
}

// A state from a factory preset in which every stepped parameter (integer,
// choice, switch) lies between two of its steps: restoring it sets snapped
// values that differ from the restored tree, so the value-tree state records
// them into the history before the restore clears it.
juce::MemoryBlock offStepState (VeyraKestaProcessor& p, int program)
{
    p.loadFactoryPreset (program);
    const auto saved = stateOf (p);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    for (const auto& row : parameterTable())
    {
        auto* child = xml->getChildByAttribute ("id", row.id);
        if (child == nullptr || row.kind == ParameterKind::Float)
            continue;

        const double value = child->getDoubleAttribute ("value");
        child->setAttribute ("value", value + 0.4 <= row.maxValue ? value + 0.4 : value - 0.4);
    }

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    return state;
}

// The user's actions, delivered to a control and then to the editor (which
// listens to all its descendants) as JUCE delivers them, with the pauses
// described above.
struct User
{
    VeyraKestaEditor& editor;
    std::function<void()> holdStill;

    void done()
    {
        holdStill();
        pump (5);
    }

    // A press, a pause, a drag when the points differ, and the release.
    void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to)
    {
        const auto left = juce::ModifierKeys::leftButtonModifier;
        const auto down = eventOn (c, from, left);
        c.mouseDown (down);
        editor.mouseDown (down);
        holdStill();
        if (to != from)
            c.mouseDrag (eventOn (c, to, left));
        const auto up = eventOn (c, to, {});
        c.mouseUp (up);
        editor.mouseUp (up);
        done();
    }

    void wheel (juce::Component& c, float notches)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = notches * 50.0f / 256.0f;
        const auto event = eventOn (c, centreOf (c), {});
        c.mouseWheelMove (event, details);
        editor.mouseWheelMove (event, details);
        done();
    }

    // A press, a pause and a release on a component, which does what the
    // release makes it do (click) before the editor hears of the release.
    void click (juce::Component& c, const std::function<void()>& click)
    {
        const auto down = eventOn (c, centreOf (c), juce::ModifierKeys::leftButtonModifier);
        editor.mouseDown (down);
        holdStill();
        click();
        editor.mouseUp (eventOn (c, centreOf (c), {}));
        done();
    }

    // A button outside a window is not showing and ignores the mouse: its
    // release's part is done for it (a toggle, or its click callback).
    void click (juce::Button& b)
    {
        click (b, [&b]
        {
            if (b.getClickingTogglesState())
                b.setToggleState (! b.getToggleState(), juce::sendNotificationSync);
            else if (b.onClick)
                b.onClick();
        });
    }

    // Keys pressed one right after the other.
    void keys (std::initializer_list<juce::KeyPress> presses)
    {
        for (const auto& press : presses)
            editor.keyPressed (press);
        done();
    }
};
} // namespace

using GesturesDuringRestores = EditorTest;

TEST_F (GesturesDuringRestores, UndoStepsAreOpenedNamedAndWalkedUnderTheProcessorsLock)
{
    auto& p = *processor;
    std::vector<juce::MemoryBlock> states;
    for (const int program : { 5, 50, 90 })
        states.push_back (offStepState (p, program));
    const int programs[] = { 12, 64, 3, 77 };

    auto& e = openEditor();

    // Each step restores, changes the program or saves changed parameters:
    // each records into the undo history, clears it, or both.
    std::atomic<int> hostSteps { 0 };
    std::atomic<bool> hostRunning { true };
    std::thread host ([&]
    {
        juce::Random random (17);
        auto changeAndSave = [&]
        {
            for (int i = 0; i < 2; ++i)
                p.parameters[(size_t) random.nextInt (numParameters)]->setValueNotifyingHost (random.nextFloat());
            stateOf (p);
            ++hostSteps;
        };

        for (size_t round = 0; hostRunning; ++round)
        {
            restore (p, states[round % states.size()]);
            ++hostSteps;
            for (int i = 0; i < 8; ++i)
                changeAndSave();
            p.setCurrentProgram (programs[round % std::size (programs)]);
            ++hostSteps;
            for (int i = 0; i < 8; ++i)
                changeAndSave();
        }
    });
    const juce::ScopeGuard stopHost { [&] // at the end, after a failed assertion too
    {
        hostRunning = false;
        host.join();
    } };

    // A pause lasts until the host has finished two more steps: one of them,
    // at least, began after the pause did.
    int stalls = 0;
    User user { e, [&hostSteps, &stalls]
    {
        const int from = hostSteps.load();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (hostSteps.load() < from + 2)
        {
            if (std::chrono::steady_clock::now() > giveUp)
            {
                ++stalls;
                return;
            }
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    } };

    auto& pad = e.padPage;
    auto& filter = *e.synthPage.layers[0].filter;
    auto& eq = e.fxPage.eq;
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const juce::KeyPress undo ('z', ctrl, 0), redo ('z', ctrl | juce::ModifierKeys::shiftModifier, 0);

    for (int cycle = 0; cycle < 6; ++cycle)
    {
        // HISTORY stays open while gestures on the PAD page make steps.
        user.click (e.historyKey);
        ASSERT_NE (e.historyPanel, nullptr);
        auto& panel = *e.historyPanel;

        const juce::Point<float> up (0.0f, cycle % 2 == 0 ? -24.0f : 24.0f);
        e.selectPage (0);
        auto& macro = pad.macroKnobs[(size_t) cycle % pad.macroKnobs.size()]->slider;
        user.drag (macro, centreOf (macro), centreOf (macro) + up);
        auto& other = pad.macroKnobs[(size_t) (cycle + 3) % pad.macroKnobs.size()]->slider;
        user.wheel (other, 1.0f);
        user.wheel (other, -2.0f);
        user.click (cycle % 2 == 0 ? pad.holdPill : pad.freezePill);
        user.drag (pad.xyPad, { 50.0f, 250.0f }, { 200.0f, 80.0f });

        // A jump in HISTORY two steps back, or as far as the history goes.
        {
            // The panel's own refresh skips a tick while the host holds the
            // lock; this one waits for it.
            const std::lock_guard<std::recursive_mutex> lock (p.messageLock);
            panel.refresh();
        }
        const int row = juce::jmin (panel.redoNames.size() + 2, panel.getNumRows() - 1);
        user.click (panel, [&panel, row] { panel.listBoxItemClicked (row, eventOn (panel, {}, {})); });
        user.keys ({ undo });
        user.keys ({ undo, redo }); // the redo finds the step just undone

        e.selectPage (1);
        auto& knob = filter.knobs[(size_t) cycle % filter.knobs.size()]->slider;
        user.drag (knob, centreOf (knob), centreOf (knob) - up);
        e.selectPage (3);
        auto& band = eq.knobs[(size_t) cycle % eq.knobs.size()]->slider;
        user.wheel (band, 1.0f);
        user.wheel (band, -2.0f);

        user.click (e.undoKey);
        user.click (e.redoKey);
        user.keys ({ undo, juce::KeyPress ('y', ctrl, 0) });
        user.click (e.historyKey);

        // A roll and a reset by their docks' action keys.
        for (auto* key : { &e.randomKey, &e.resetKey })
        {
            user.click (*key);
            auto* dock = key == &e.randomKey ? e.randomDock.get() : e.resetDock.get();
            ASSERT_NE (dock, nullptr);
            user.click (dock->actionKey, [dock] { dock->runAction(); });
            user.click (*key);
        }
    }

    EXPECT_EQ (stalls, 0) << "the host thread stopped working";
}
