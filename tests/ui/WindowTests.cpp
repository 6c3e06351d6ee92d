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
        const auto waitForTip = [&]
        {
            for (int i = 0; i < 150 && ! e.tooltipWindow.isVisible(); ++i)
                pump (20);
            pump (100);
            return e.tooltipWindow.isVisible();
        };

        // Over the macro panel, where the page paints more than the background.
        auto& dial = e.padPage.macroKnobs[0]->slider;
        const auto centre = dial.getLocalBounds().toFloat().getCentre();
        warpPointer (peer(), inPeer (dial, centre));
        move (dial, centre);
        EXPECT_TRUE (waitForTip());
        EXPECT_EQ (e.tooltipWindow.getParentComponent(), &e);

        // Its rounded corners show on the screen what lies beneath them.
        e.tooltipWindow.hideTip();
        pump (100);
        const auto beneath = screenPixels (peer());
        ASSERT_TRUE (waitForTip());
        const auto shown = screenPixels (peer());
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
