// What the editor's polling costs: the timers of pages and displays that are
// not on view stand still and catch up at once when shown; a tick that finds
// nothing changed repaints nothing; the scope repaints only the band its
// trace moved in; and a frame built from the XY pad's and the orrery's
// repaints is the frame a whole paint draws at the same moment, pixel for
// pixel.
#include "DisplayFixture.h"

#include "processor/OrbitGenerator.h"
#include "ui/controls/Chip.h"
#include "ui/controls/TextureDisplay.h"
#include "ui/controls/WaveDisplay.h"

using namespace editortest;
using namespace displaytest;
using namespace veyra::kesta::ui;

using Polling = EditorTest;

TEST_F (Polling, OnlyTheShownPageAndItsShownDisplaysPoll)
{
    auto& e = openEditor();
    struct Poller
    {
        const char* name;
        juce::Timer& timer;
        int page;
        int synthView; // for the SYNTH page's displays, the view that shows them; -1 any
    };
    const Poller pollers[] = {
        { "PAD page", e.padPage, 0, -1 },
        { "XY pad", e.padPage.xyPad, 0, -1 },
        { "SYNTH page", e.synthPage, 1, -1 },
        { "wave A", *e.synthPage.layers[0].wave, 1, 0 },
        { "wave B", *e.synthPage.layers[1].wave, 1, 1 },
        { "texture display", *e.synthPage.textureDisplay, 1, 2 },
        { "MOD page", e.modPage, 2, -1 },
        { "FX page", e.fxPage, 3, -1 },
        { "orrery", e.orbitPage.orrery, 4, -1 },
    };

    for (int page = 0; page < 5; ++page)
        for (int view = 0; view < 3; ++view)
        {
            e.selectPage (page);
            e.synthPage.showView (view);
            for (const auto& p : pollers)
                EXPECT_EQ (p.timer.isTimerRunning(), p.page == page && (p.synthView < 0 || p.synthView == view))
                    << p.name << " on page " << page << ", SYNTH view " << view;
            EXPECT_TRUE (e.isTimerRunning()); // the editor's own timer always runs
        }
}

TEST_F (Polling, AHiddenPageShowsWhatChangedMeanwhileAtOnce)
{
    auto& e = openEditor();
    e.selectPage (4);
    processor->prepareToPlay (48000.0, 256);
    pump (300);

    // Changes while the pages are hidden, and no tick of theirs since.
    auto& chord = processor->engine.chordMemory;
    chord.notes[0] = 60;
    chord.notes[1] = 64;
    chord.count = 2;
    setPlainValue (*processor, ParamIndex::lfo1Sync, 1.0f);
    setPlainValue (*processor, ParamIndex::fx1Type, 1.0f); // DRIVE
    const bool linked = plainValue (*processor, ParamIndex::layerBLink) >= 0.5f;
    setPlainValue (*processor, ParamIndex::layerBLink, linked ? 0.0f : 1.0f);
    render (*processor, 100, 256, noteOn (57));
    pump (1200);

    e.selectPage (0);
    EXPECT_EQ (e.padPage.chordText, "C3  E3");
    // The scope has settled on the last output played.
    std::vector<float> copied (ScopeCopy::length);
    ScopeCopy::copy (processor->engine.scope.samples.data(), processor->engine.scope.writeIndex.load(), copied.data());
    const int start = ScopeCopy::triggerStart (copied.data());
    for (int i = 0; i < ScopeCopy::tracePoints; i += 37)
        EXPECT_NEAR (e.padPage.xyPad.scopePoints[(size_t) i], copied[(size_t) (start + i)], 1.0e-4f) << i;
    e.selectPage (2);
    EXPECT_TRUE (e.modPage.lfo1Division->isVisible());
    EXPECT_FALSE (e.modPage.lfo1Rate->isVisible());
    e.selectPage (3);
    EXPECT_EQ (e.fxPage.insert1.knobs[0]->label, "DRIVE");
    EXPECT_TRUE (e.fxPage.insert1.knobs[2]->isEnabled());
    e.selectPage (1);
    EXPECT_EQ (e.synthPage.layers[1].filter->overlay.isNotEmpty(), ! linked);

    // Planets that played a second ago no longer flash.
    setDefaultPlanets (processor->orbitState.planets, pulsarLayout);
    setPlainValue (*processor, ParamIndex::orbitRun, 1.0f);
    render (*processor, 200, 256);
    setPlainValue (*processor, ParamIndex::orbitRun, 0.0f);
    pump (1200);
    e.selectPage (4);
    int played = 0;
    for (int i = 0; i < 16; ++i)
    {
        played += e.orbitPage.orrery.lastHits[i] != 0 ? 1 : 0;
        EXPECT_LT (e.orbitPage.orrery.planetFlash[i], 0.01f) << i;
    }
    EXPECT_GT (played, 0);
    processor->releaseResources();
}

using QuietTicks = WindowTest;

TEST_F (QuietTicks, RepaintNothingWhenNothingChanged)
{
    auto& e = openWindow();
    processor->prepareToPlay (48000.0, 256);
    setPlainValue (*processor, ParamIndex::texLevel, 1.0f);
    setPlainValue (*processor, ParamIndex::fx1Type, 1.0f);
    setDefaultPlanets (processor->orbitState.planets, pulsarLayout);
    ASSERT_TRUE (processor->loadTextureFile (writeWav ("Quiet Rain.wav", 48000, [] (int i) { return std::sin ((float) i * 0.02f); })));
    render (*processor, 20, 256, noteOn (57));
    e.synthPage.showView (2);
    auto& repaints = watchRepaints (e.content);

    auto tickAll = [&]
    {
        e.fxPage.timerCallback();
        e.padPage.timerCallback();
        e.padPage.xyPad.timerCallback();
        e.synthPage.textureDisplay->timerCallback();
        e.orbitPage.orrery.timerCallback();
    };
    for (int page = 0; page < 5; ++page)
    {
        e.selectPage (page);
        // Settled: the trace, the flashes and the markers at rest.
        for (int tick = 0; tick < 300; ++tick)
            tickAll();
        repaints.areas.clear();
        for (int tick = 0; tick < 10; ++tick)
            tickAll();
        EXPECT_TRUE (repaints.areas.empty()) << "page " << page << ": " << repaints.areas.size() << " areas";
    }

    // A new effect type renames and repaints the slot's two knobs, and no
    // other knob of the page.
    e.selectPage (3);
    repaints.areas.clear();
    setPlainValue (*processor, ParamIndex::fx1Type, 2.0f);
    e.fxPage.timerCallback();
    std::vector<juce::Rectangle<int>> repaintedKnobs, renamed;
    for (auto* section : { &e.fxPage.insert1, &e.fxPage.insert2, &e.fxPage.send1, &e.fxPage.send2 })
        for (size_t k = 0; k < section->knobs.size(); ++k)
        {
            auto& knob = *section->knobs[k];
            const auto area = e.content.getLocalArea (&knob, knob.getLocalBounds());
            if (std::find (repaints.areas.begin(), repaints.areas.end(), area) != repaints.areas.end())
                repaintedKnobs.push_back (area);
            if (section == &e.fxPage.insert1 && k < 2)
                renamed.push_back (area);
        }
    EXPECT_EQ (repaintedKnobs, renamed);

    // New grains repaint the texture display.
    e.selectPage (1);
    repaints.areas.clear();
    render (*processor, 20, 256, noteOn (62));
    e.synthPage.textureDisplay->timerCallback();
    auto& texture = *e.synthPage.textureDisplay;
    EXPECT_NE (std::find (repaints.areas.begin(), repaints.areas.end(), e.content.getLocalArea (&texture, texture.getLocalBounds())),
               repaints.areas.end());
    processor->releaseResources();
}

using DisplayRepaints = WindowTest;

// The XY pad and the orrery, each on its page in a window at 175 and 100 %,
// in both skins, while notes play with ORBIT running: after each tick the
// areas the display asked to repaint are cleared and painted in the picture
// kept from before, as the window does, and that picture is compared with a
// whole paint. The orrery repaints the planets, beams and sun that changed;
// the pad only the band its trace moved in.
TEST_F (DisplayRepaints, BuildTheFrameAWholePaintDraws)
{
    auto& e = openWindow();
    runOrbit (*processor);
    processor->prepareToPlay (48000.0, 256);
    render (*processor, 4, 256, chordOn());

    struct Display
    {
        const char* name;
        int page;
        juce::Component& component;
        bool partly; // repaints only where it moved
    };
    const Display displays[] = {
        { "XY pad", 0, e.padPage.xyPad, true },
        { "orrery", 4, e.orbitPage.orrery, true },
    };
    auto& repaints = watchRepaints (e);

    for (const int width : { 1750, 1000 })
        for (const int skin : { 1, 0 })
            for (const auto& display : displays)
            {
                SCOPED_TRACE (juce::String (display.name) + (skin == 0 ? " VEYRA " : " SPACE ") + juce::String (width));
                e.setSize (width, width * 640 / 1000);
                e.setSkin (skin);
                e.selectPage (display.page);
                pump (100);

                auto kept = paintEditor();
                const auto displayArea = e.getLocalArea (&display.component, display.component.getLocalBounds());
                juce::int64 repainted = 0;
                int frames = 0;
                for (int frame = 0; frame < 12; ++frame)
                {
                    render (*processor, 3, 256);
                    repaints.areas.clear();
                    dynamic_cast<juce::Timer&> (display.component).timerCallback();
                    if (repaints.areas.empty())
                        continue;

                    juce::RectangleList<int> dirty;
                    for (const auto& area : repaints.areas)
                        dirty.add (area);

                    // Cleared and painted through the look's own context, as
                    // the window's repaint does.
                    for (const auto& area : dirty)
                        kept.clear (area);
                    {
                        const auto context = e.getLookAndFeel().createGraphicsContext (kept, {}, dirty);
                        juce::Graphics g (*context);
                        e.paintEntireComponent (g, true);
                    }
                    ASSERT_EQ (differingPixels (kept, paintEditor()), 0) << "frame " << frame;

                    dirty.clipTo (displayArea);
                    for (const auto& r : dirty)
                        repainted += (juce::int64) r.getWidth() * r.getHeight();
                    ++frames;
                }
                ASSERT_GT (frames, 0);
                if (display.partly)
                {
                    // Less than the whole display on average.
                    EXPECT_LT (repainted, (juce::int64) frames * displayArea.getWidth() * displayArea.getHeight());
                }
            }
    processor->releaseResources();
}
