#pragma once

// Fixtures for the editor's tests: a headless editor painted into images, and
// the same editor in a real window (needs an X server; scripts/test.sh starts
// Xvfb with a window manager) driven through its peer as a user would.

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include "XScreen.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/look/Skins.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace editortest
{
// Runs the message loop for a while, so timers, async updates and posted
// calls happen as they would for a user.
inline void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Runs the message loop in slices until done() holds, for at most
// milliseconds: for what a busy machine may deliver late. True once it holds.
inline bool pumpUntil (const std::function<bool()>& done, int milliseconds, int slice = 20)
{
    for (int waited = 0; ! done(); waited += slice)
    {
        if (waited >= milliseconds)
            return false;
        wakeJuceXEvents();
        pump (slice);
    }
    return true;
}

// How long a window test waits for a state that a busy machine may deliver
// late (the window's focus, a menu, a repaint): long enough that only a state
// that never comes runs out of it.
constexpr int lateStateLimit = 15000;

// Runs the message loop until done() holds, for at most milliseconds. A
// failure names the state that never came.
inline ::testing::AssertionResult waitFor (const std::string& state, const std::function<bool()>& done,
                                           int milliseconds = lateStateLimit, int slice = 20)
{
    if (pumpUntil (done, milliseconds, slice))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << milliseconds << " ms for " << state << ": it never came";
}

// Runs the message loop until every message posted so far has run (one
// posted now runs after them): a button's triggerClick, a posted call, a
// popup menu handing on its result.
inline ::testing::AssertionResult runPostedMessages (const std::string& what = "the messages posted so far to run")
{
    auto ran = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([ran] { *ran = true; });
    return waitFor (what, [ran] { return *ran; });
}

// Runs the message loop until every timer due within milliseconds from now
// has fired: JUCE fires timers in the order they fall due, so one started
// now with that delay comes after them. For what a page's tick or a delayed
// call does, which a busy machine may run late.
inline ::testing::AssertionResult runTimersDueWithin (int milliseconds)
{
    auto fired = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (milliseconds, [fired] { *fired = true; });
    return waitFor ("the timers due within " + std::to_string (milliseconds) + " ms to fire", [fired] { return *fired; });
}

// The undo manager after JUCE's value-tree state has written its pending
// parameter changes into it.
inline juce::UndoManager& flushedUndo (VeyraKestaProcessor& p)
{
    p.valueTreeState.copyState();
    return p.undoManager;
}

inline float plainValue (VeyraKestaProcessor& p, int index)
{
    auto* param = p.parameters[(size_t) index];
    return param->convertFrom0to1 (param->getValue());
}

inline void setPlainValue (VeyraKestaProcessor& p, int index, float plain)
{
    auto* param = p.parameters[(size_t) index];
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

// The parameter indices whose plain values differ between two snapshots.
inline std::vector<int> movedParameters (const ParameterSnapshot& before, const ParameterSnapshot& after)
{
    std::vector<int> moved;
    for (int i = 0; i < numParameters; ++i)
        if (after[(size_t) i] != before[(size_t) i])
            moved.push_back (i);
    return moved;
}

inline juce::Colour colourAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

// Records every area of a component that JUCE invalidates, as it hands them
// to the component's cached image, and paints the component as usual.
struct RepaintLog final : public juce::CachedComponentImage
{
    explicit RepaintLog (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override
    {
        areas.push_back (owner.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    bool wholeRepainted() const
    {
        return std::find (areas.begin(), areas.end(), owner.getLocalBounds()) != areas.end();
    }

    juce::Component& owner;
    std::vector<juce::Rectangle<int>> areas;
};

// The component owns the log and deletes it with itself.
inline RepaintLog& watchRepaints (juce::Component& c)
{
    auto* log = new RepaintLog (c);
    c.setCachedComponentImage (log);
    return *log;
}

// How many pixels differ between two pictures (-1 when their sizes differ).
inline int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return -1;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += pa.getPixelColour (x, y) != pb.getPixelColour (x, y) ? 1 : 0;
    return n;
}

// Columns in which more than a few pixels differ between two pictures of the
// same size: a part of a window painted again on its own must leave no line.
inline int columnsThatDiffer (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    int columns = 0;
    for (int x = 0; x < a.getWidth(); ++x)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            n += pa.getPixelColour (x, y) != pb.getPixelColour (x, y) ? 1 : 0;
        columns += n > 3 ? 1 : 0;
    }
    return columns;
}

// The editor settings file, as the editor opens it.
inline juce::PropertiesFile openSettings()
{
    return juce::PropertiesFile (VeyraKestaEditor::settingsFileLocation(), VeyraKestaEditor::settingsOptions());
}

inline void storeSettings (const juce::String& key, const juce::var& value)
{
    auto settings = openSettings();
    settings.setValue (key, value);
    settings.saveIfNeeded();
}

// Writes an image as PNG to $VEYRA_SNAPSHOT_DIR when that is set.
inline void keepSnapshot (const juce::Image& image, const juce::String& name)
{
    const auto dir = juce::SystemStats::getEnvironmentVariable ("VEYRA_SNAPSHOT_DIR", {});
    if (dir.isEmpty())
        return;

    const juce::File file = juce::File (dir).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace editortest

// A processor and its editor, headless.
struct EditorTest : public ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<VeyraKestaProcessor> processor = std::make_unique<VeyraKestaProcessor>();
    std::unique_ptr<VeyraKestaEditor> editor;

    // Each test starts as a first opening: SPACE skin, no settings file.
    void SetUp() override
    {
        veyra::kesta::currentSkin = 1;
        VeyraKestaEditor::settingsFileLocation().deleteFile();
    }

    VeyraKestaEditor& openEditor()
    {
        editor.reset();
        editor.reset (dynamic_cast<VeyraKestaEditor*> (processor->createEditor()));
        return *editor;
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    // The editor painted at its current size.
    juce::Image paintEditor()
    {
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }

    // The content painted in content units (1000 x 640).
    juce::Image paintContent()
    {
        return editor->content.createComponentSnapshot (editor->content.getLocalBounds(), true, 1.0f);
    }
};

// The editor in a real window on the X server, driven through its peer.
struct WindowTest : public EditorTest
{
    void SetUp() override
    {
        EditorTest::SetUp();
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X server (scripts/test.sh starts one)";
    }

    VeyraKestaEditor& openWindow()
    {
        auto& e = openEditor();
        e.setTopLeftPosition (40, 40);
        e.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
        e.setVisible (true);
        e.toFront (true);
        // Let the window manager place, map and focus the window before any
        // event, and the focus stay for 200 ms: while the window lacks the X
        // focus JUCE counts the process as in the background, and a popup
        // menu closes itself at once.
        EXPECT_TRUE (waitUntilActive ("the new window to hold the X focus for 200 ms", 11));
        return e;
    }

    // The window has the X focus, JUCE counts the process as in the
    // foreground and has given the focus to a component in the window.
    bool windowIsActive()
    {
        return juce::Process::isForegroundProcess() && editortest::hasXFocus (peer()) && peer().getComponent().hasKeyboardFocus (true);
    }

    // Waits until the window has been active for `slices` looks in a row. The
    // X focus is the window manager's to give: on a busy machine it may pass
    // over a new window (JUCE asks for the focus before the window is on the
    // screen, and not again), so the window asks again every half second, as
    // a user's click on it would.
    ::testing::AssertionResult waitUntilActive (const std::string& state = "the window to be active", int slices = 1)
    {
        int steady = 0, tries = 0;
        return editortest::waitFor (state, [&]
        {
            steady = windowIsActive() ? steady + 1 : 0;
            if (steady == 0 && ++tries % 25 == 0)
                peer().getComponent().toFront (true);
            return steady >= slices;
        });
    }

    // Waits until a key sent now reaches c: the window active and c holding
    // the keyboard focus (a window that lost the X focus for a moment gives
    // it back to the component that had it when it returns).
    ::testing::AssertionResult keysReach (juce::Component& c, const std::string& what)
    {
        if (auto active = waitUntilActive(); ! active)
            return active;
        auto focused = editortest::waitFor ("the keyboard focus on " + what, [&c] { return c.hasKeyboardFocus (false); });
        if (! focused)
            focused << " (it is on " << focusedComponent() << ")";
        return focused;
    }

    // Waits until a wheel notch or a move sent now over the point reaches c:
    // no mouse button held down (JUCE would take every motion for a drag of
    // the component it began on) and c the component under the mouse there.
    ::testing::AssertionResult mouseReaches (juce::Component& c, juce::Point<float> local, const std::string& what)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        if (auto up = editortest::waitFor ("every mouse button up", [&source] { return ! source.isDragging(); }); ! up)
            return up;
        return editortest::waitFor ("the mouse over " + what, [&]
        {
            move (c, local);
            return source.getComponentUnderMouse() == &c;
        });
    }

    static std::string focusedComponent()
    {
        auto* c = juce::Component::getCurrentlyFocusedComponent();
        return c == nullptr ? "nothing" : typeid (*c).name() + std::string (" \"") + c->getName().toStdString() + "\"";
    }

    // The window the events go to: the editor's own, or one that holds it.
    juce::Component* window = nullptr;
    juce::ComponentPeer& peer() { return *(window != nullptr ? window : editor.get())->getPeer(); }

    juce::Point<float> inPeer (juce::Component& c, juce::Point<float> local)
    {
        return peer().getComponent().getLocalPoint (&c, local);
    }

    juce::int64 nextTime()
    {
        eventTime += 10;
        return eventTime;
    }

    void mouseEvent (juce::Component& c, juce::Point<float> local, juce::ModifierKeys mods)
    {
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer (c, local), mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, nextTime());
    }

    void move (juce::Component& c, juce::Point<float> local) { mouseEvent (c, local, {}); }

    void press (juce::Component& c, juce::Point<float> local,
                juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        mouseEvent (c, local, {});
        mouseEvent (c, local, mods);
    }

    void release (juce::Component& c, juce::Point<float> local,
                  juce::ModifierKeys keys = {})
    {
        mouseEvent (c, local, keys.withoutMouseButtons());
    }

    void click (juce::Component& c, juce::Point<float> local,
                juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        press (c, local, mods);
        release (c, local, mods);
    }

    void click (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        click (c, c.getLocalBounds().toFloat().getCentre(), mods);
    }

    // A left-button drag from one point to another in steps.
    void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to, int steps = 8,
               juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        press (c, from, mods);
        for (int i = 1; i <= steps; ++i)
            mouseEvent (c, from + (to - from) * ((float) i / (float) steps), mods);
        release (c, to);
    }

    // One notch of the mouse wheel over a point, as the X peer sends it
    // (up for a positive count).
    void wheel (juce::Component& c, juce::Point<float> local, int notches = 1)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = (float) notches * 50.0f / 256.0f;
        peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, inPeer (c, local), nextTime(), details);
    }

    bool key (const juce::KeyPress& k) { return peer().handleKeyPress (k); }

    // The popup menu window on screen, if one is open.
    static juce::Component* shownMenu()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isVisible())
                return c;
        return nullptr;
    }

    // Clicks item n (counting section headers) of the open menu through the
    // menu window's own peer. False when no menu is open or it closed before
    // the click was whole.
    bool tryClickMenuItem (int n)
    {
        juce::Component::SafePointer<juce::Component> menu (shownMenu());
        if (menu == nullptr)
            return false;
        EXPECT_LT (n, menu->getNumChildComponents());
        if (n >= menu->getNumChildComponents())
            return false;
        auto* item = menu->getChildComponent (n);
        const auto at = menu->getPeer()->getComponent().getLocalPoint (item, item->getLocalBounds().getCentre().toFloat());

        // The menu may close between events; its window and peer go with it.
        auto send = [&] (juce::ModifierKeys mods)
        {
            if (menu == nullptr || menu->getPeer() == nullptr)
                return false;

            // As the X peer does for every event: the button state first.
            juce::ModifierKeys::currentModifiers = mods;
            menu->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                               juce::MouseInputSource::defaultPressure, 0.0f, nextTime());
            return true;
        };

        editortest::pump (300); // a menu ignores releases in its first 250 ms
        bool whole = send ({});
        editortest::pump (60);
        whole = whole && send (juce::ModifierKeys::leftButtonModifier);
        editortest::pump (60);
        whole = whole && send ({});
        editortest::pump (100);
        if (! whole)
        {
            releaseMouseButtons();
            return false;
        }
        // The menu hands its result on in a posted call, which a busy machine
        // may run late: the test waits for it, not for a time.
        EXPECT_TRUE (editortest::runPostedMessages ("the menu to hand on the result of item " + std::to_string (n)));
        return true;
    }

    // A press whose release never reached a window (the menu closed between
    // them) leaves JUCE believing the button is still down: the next motion
    // would be a drag and the wheel's target frozen. Releases every button as
    // JUCE sees it, through the editor's window, where the pointer was.
    void releaseMouseButtons()
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        if (source.isDragging())
            peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer().globalToLocal (source.getScreenPosition()),
                                     juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure, 0.0f, nextTime());
    }

    // Opens a menu with open, then clicks its item n. JUCE closes a popup menu
    // by itself when the process seems to lose the X focus for a moment (the
    // window manager refocusing under load); the menu is then opened again.
    void openMenuAndClickItem (const std::function<void()>& open, int n)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            open();
            if (tryClickMenuItem (n))
                return;
            eventTime += 1000; // the next opening click is no double-click
        }
        ADD_FAILURE() << "the menu closed three times before item " << n << " was clicked";
    }

    juce::int64 eventTime = juce::Time::currentTimeMillis();
};
