// The editor in real windows: opened and closed while audio runs.
#include "EditorFixture.h"
#include "XScreen.h"

#include <atomic>
#include <thread>

using namespace editortest;

using WindowEditor = WindowTest;

TEST_F (WindowEditor, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    processor->prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    std::thread audio ([this, &running]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        int block = 0;
        while (running)
        {
            midi.clear();
            if (block % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (block / 40) % 24, 0.8f), 0);
            if (block % 40 == 20)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            processor->processBlock (buffer, midi);
            ++block;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    for (int round = 0; round < 50; ++round)
    {
        auto& e = openWindow();
        ASSERT_NE (e.getPeer(), nullptr);
        e.selectPage (round % 5);
        if (round % 7 == 0)
            e.setSkin (round % 2);
        pump (20);
        editor.reset();
        EXPECT_FALSE ((bool) processor->statusCallback);
    }

    running = false;
    audio.join();
    processor->releaseResources();
}

TEST_F (WindowEditor, TooltipShowsInsideTheEditorAfterHovering)
{
    for (const int skin : { 1, 0 })
    {
        SCOPED_TRACE (skin);
        storeSettings ("skin", skin);
        parkPointer();
        auto& e = openWindow();
        const auto waitForTip = [&] { return waitFor ("the tooltip to show", [&] { return e.tooltipWindow.isVisible(); }); };

        // Over the macro panel, where the page paints more than the background.
        auto& dial = e.padPage.macroKnobs[0]->slider;
        const auto centre = dial.getLocalBounds().toFloat().getCentre();
        warpPointer (peer(), inPeer (dial, centre));
        move (dial, centre);
        EXPECT_TRUE (waitForTip());
        EXPECT_EQ (e.tooltipWindow.getParentComponent(), &e);

        // Its rounded corners show on the screen what lies beneath them.
        e.tooltipWindow.hideTip();
        juce::Image beneath, shown;
        ASSERT_TRUE (readSettledScreen (peer(), beneath));
        ASSERT_TRUE (waitForTip());
        ASSERT_TRUE (readSettledScreen (peer(), shown));
        const auto tip = e.tooltipWindow.getBounds();
        const int tolerance = skin == 0 ? 0 : 3; // the glow skin's small corners cover the corner pixel a little
        for (const auto corner : { tip.getTopLeft(), tip.getTopRight() - juce::Point<int> (1, 0),
                                   tip.getBottomLeft() - juce::Point<int> (0, 1), tip.getBottomRight() - juce::Point<int> (1, 1) })
        {
            const auto a = shown.getPixelAt (corner.x, corner.y), b = beneath.getPixelAt (corner.x, corner.y);
            EXPECT_LE (std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()),
                       tolerance) << corner.toString();
        }
    }
}

// The editor in a window shaped as JUCE's standalone window holds it: a
// content component that fits itself to the editor, in a window that fits
// itself to its content. While the hold lasts, an old size that the window
// reads back from the window system (set on the window here, as JUCE does)
// is put back at once, within the call that set it: the window never paints
// at it, and its first paint, which asks the window manager once more for
// the size the window has then, can never ask for it again behind the
// editor's. A size set on the editor from outside is put back at the next
// ticks. Once the window has shown it at its opening size for about a
// second, the editor resizes again between 70 and 175 % along its ratio.
TEST_F (WindowEditor, HoldsItsOpeningSizeInAContainerUntilShownThere)
{
    auto& e = openEditor();
    struct Content : juce::Component, juce::ComponentListener
    {
        explicit Content (juce::AudioProcessorEditor& held) : editor (held)
        {
            setSize (editor.getWidth(), editor.getHeight());
            addAndMakeVisible (editor);
            editor.addComponentListener (this);
        }
        ~Content() override
        {
            editor.removeComponentListener (this);
            removeChildComponent (&editor);
        }
        void componentMovedOrResized (juce::Component&, bool, bool) override
        {
            const juce::ScopedValueSetter<bool> following (followingEditor, true);
            setSize (editor.getWidth(), editor.getHeight());
        }
        void resized() override
        {
            if (! followingEditor)
                editor.setBoundsConstrained (getLocalBounds());
        }
        juce::AudioProcessorEditor& editor;
        bool followingEditor = false;
    } content (e);
    struct Frame : juce::DocumentWindow
    {
        Frame() : juce::DocumentWindow ("VEYRA KESTA", juce::Colours::black, juce::DocumentWindow::closeButton) {}
        void paint (juce::Graphics& g) override
        {
            paintedSizes.addIfNotAlreadyThere (juce::String (getWidth()) + " x " + juce::String (getHeight()));
            juce::DocumentWindow::paint (g);
        }
        juce::StringArray paintedSizes;
    } frame;
    frame.setContentNonOwned (&content, true);
    frame.setResizable (true, false);
    frame.setTopLeftPosition (40, 40);
    const auto border = frame.getContentComponentBorder();
    const auto openingWindow = juce::Rectangle<int> (1000 + border.getLeftAndRight(), 640 + border.getTopAndBottom());
    ASSERT_EQ (frame.getBounds().withZeroOrigin().toString(), openingWindow.toString());

    frame.setVisible (true);
    frame.setSize (128, 128);
    EXPECT_EQ (frame.getBounds().withZeroOrigin().toString(), openingWindow.toString());
    ASSERT_TRUE (waitFor ("the editor on the screen", [&] { return e.isShowing() && ! frame.paintedSizes.isEmpty(); }));
    ASSERT_TRUE (e.holdsOpeningSize);
    frame.setSize (1000 + border.getLeftAndRight(), 600);
    EXPECT_EQ (frame.getBounds().withZeroOrigin().toString(), openingWindow.toString());
    pump (100);
    EXPECT_EQ (frame.paintedSizes.joinIntoString (", "),
               juce::String (openingWindow.getWidth()) + " x " + juce::String (openingWindow.getHeight()));

    // This put-back comes at a tick of the editor's timer, which a busy
    // machine may deliver late: the test waits for it, not for a time.
    e.setSize (700, 448);
    EXPECT_TRUE (waitFor ("the editor put back to the opening size",
                          [&] { return e.getBounds() == juce::Rectangle<int> (0, 0, 1000, 640); }));
    EXPECT_EQ (frame.getBounds().withZeroOrigin().toString(), openingWindow.toString());

    ASSERT_TRUE (waitFor ("the hold to end", [&] { return ! e.holdsOpeningSize; }));
    auto* rules = e.getConstrainer();
    EXPECT_EQ (juce::Rectangle<int> (rules->getMinimumWidth(), rules->getMinimumHeight(), rules->getMaximumWidth(),
                                     rules->getMaximumHeight()),
               juce::Rectangle<int> (700, 448, 1750, 1120));
    e.setBoundsConstrained ({ 0, 0, 1200, 700 });
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1200, 768));
    pump (300);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1200, 768));
    EXPECT_EQ (frame.getBounds().withZeroOrigin().toString(),
               juce::Rectangle<int> (1200 + border.getLeftAndRight(), 768 + border.getTopAndBottom()).toString());
}

// The hold ends of itself, whatever the window does: a window that never
// shows ends it after its bound, and a size that a container or a host sets
// again after every put-back stands once the put-backs give up, the editor
// laid out in it. The ticks are the editor's own, driven here one by one.
TEST_F (WindowEditor, TheHoldEndsOfItselfWhenTheWindowNeverShowsOrKeepsAnotherSize)
{
    using Editor = VeyraKestaEditor;
    enum class Outside { neverShown, containerKeepsItsSize, hostKeepsTheEditorsSize };
    for (const auto outside : { Outside::neverShown, Outside::containerKeepsItsSize, Outside::hostKeepsTheEditorsSize })
    {
        SCOPED_TRACE ((int) outside);
        auto& e = openEditor();
        // Fits the editor to itself, as JUCE's standalone window does.
        struct Container : juce::Component
        {
            void resized() override
            {
                if (auto* child = dynamic_cast<juce::AudioProcessorEditor*> (getChildComponent (0)))
                    child->setBoundsConstrained (getLocalBounds());
            }
        } container;
        container.setOpaque (true);
        container.setBounds (40, 40, 1000, 640);
        container.addAndMakeVisible (e);
        container.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        if (outside != Outside::neverShown)
        {
            container.setVisible (true);
            for (int i = 0; i < 200 && ! e.isShowing(); ++i)
                pump (20);
        }
        ASSERT_TRUE (e.holdsOpeningSize);

        const auto setFromOutside = [&]
        {
            if (outside == Outside::containerKeepsItsSize)
                container.setSize (1400, 896);
            if (outside == Outside::hostKeepsTheEditorsSize)
                e.setSize (1400, 896);
        };

        const int bound = outside == Outside::neverShown ? Editor::ticksToHoldAtMost + 1 : Editor::putBacksAtMost + 1;
        int ticks = 0;
        while (e.holdsOpeningSize && ticks < 2 * Editor::ticksToHoldAtMost)
        {
            setFromOutside();
            e.timerCallback();
            ++ticks;
        }
        EXPECT_FALSE (e.holdsOpeningSize);
        EXPECT_LE (ticks, bound);
        auto* rules = e.getConstrainer();
        EXPECT_EQ (rules->getMinimumWidth(), Editor::smallestWidth);
        EXPECT_EQ (rules->getMaximumWidth(), Editor::largestWidth);

        // The other side's size stands from then on.
        for (int tick = 0; tick < 20; ++tick)
            e.timerCallback();
        if (outside == Outside::containerKeepsItsSize)
        {
            EXPECT_EQ (container.getBounds().withZeroOrigin(), juce::Rectangle<int> (1400, 896));
        }
        if (outside != Outside::neverShown)
        {
            EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1400, 896));
        }
        container.removeChildComponent (&e);
        editor.reset();
    }
}

// An editor that is a window of its own keeps its full limits while it holds
// its opening size: JUCE counts the system's frame into the limits it gives
// the window manager, and the opening size alone would squeeze the window.
TEST_F (WindowEditor, AsAWindowOfItsOwnItKeepsItsSizeWithItsFullLimits)
{
    auto& e = openWindow();
    auto* rules = e.getConstrainer();
    EXPECT_EQ (juce::Rectangle<int> (rules->getMinimumWidth(), rules->getMinimumHeight(), rules->getMaximumWidth(),
                                     rules->getMaximumHeight()),
               juce::Rectangle<int> (700, 448, 1750, 1120));
    EXPECT_TRUE (waitFor ("the hold to end", [&] { return ! e.holdsOpeningSize; }));
    EXPECT_EQ (e.getLocalBounds(), juce::Rectangle<int> (1000, 640));
}
