// The displays' costs on the message thread, run by hand:
//   build/bench/veyra_display_bench [seconds] [paint|pad|orrery|both] [skins: 1 SPACE, 0 VEYRA, 10 both] [on|off: ORBIT]
// Without an X server only the paint times are measured; under
// scripts/with-x.sh also the open editor's load.
//
// 1. Paint time of each display at 175 % with the software renderer, in both
//    skins, in the state it shows while playing (scope running, planets
//    circling and flashing, a 60 s sample with grain markers): each display
//    alone, and the XY pad and orrery in their pages, as the window repaints
//    them.
// 2. The message thread's CPU share of an open editor at 175 % showing the
//    XY pad, the orrery, or both, while an audio thread plays notes in real
//    time, with ORBIT running and stopped.
#include <juce_audio_utils/juce_audio_utils.h>

#include "../BenchSupport.h"
#include "processor/OrbitGenerator.h"
#include "processor/PluginProcessor.h"
#include "ui/controls/OnScreenKeyboard.h"
#include "ui/controls/Orrery.h"
#include "ui/controls/TextureDisplay.h"
#include "ui/controls/WaveDisplay.h"
#include "ui/controls/XYPad.h"
#include "ui/editor/PluginEditor.h"
#include "ui/look/Skins.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace veyra::kesta::ui;

namespace
{
// The editor's size, 1.75 (175 %) unless VEYRA_BENCH_SCALE says otherwise.
const float scale = std::getenv ("VEYRA_BENCH_SCALE") != nullptr ? (float) std::atof (std::getenv ("VEYRA_BENCH_SCALE")) : 1.75f;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

using bench::setPlain;
using bench::threadCpuSeconds;

// A sound with texture grains, ORBIT running on a scale with the PULSAR
// planets, and a 60 s sample loaded.
void prepareSound (VeyraKestaProcessor& p)
{
    using namespace ParamIndex;
    setPlain (p, texLevel, 1.0f);
    setPlain (p, oscBOn, 1.0f);
    setPlain (p, fmFeedbackA, 0.3f);
    setPlain (p, orbitRun, 1.0f);
    setPlain (p, orbitSource, 1.0f);
    setPlain (p, orbitBeams, 4.0f);
    setDefaultPlanets (p.orbitState.planets, pulsarLayout);

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veyra-bench-texture.wav");
    if (! file.existsAsFile())
    {
        const int frames = 60 * 48000;
        juce::AudioBuffer<float> data (1, frames);
        juce::Random random (7);
        for (int i = 0; i < frames; ++i)
            data.setSample (0, i, std::sin ((float) i * 0.013f) * (0.3f + 0.7f * random.nextFloat()));
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (data, 0, frames);
    }
    p.loadTextureFile (file);
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
}

// Plays a held chord with a moving top note, block by block.
struct Player
{
    explicit Player (VeyraKestaProcessor& p) : processor (p) {}

    void block()
    {
        juce::MidiBuffer midi;
        if (count == 0)
            for (const int note : { 48, 55, 60, 64 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        if (count % 94 == 0) // about every half second
        {
            midi.addEvent (juce::MidiMessage::noteOff (1, 67 + (count / 94 + 4) % 5), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 67 + (count / 94) % 5, 0.7f), 0);
        }
        processor.processBlock (buffer, midi);
        ++count;
    }

    VeyraKestaProcessor& processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    int count = 0;
};

struct Timing
{
    double min = 0, median = 0, mean = 0, p95 = 0;
};

Timing summarise (std::vector<double> ms)
{
    std::sort (ms.begin(), ms.end());
    Timing t;
    for (const double m : ms)
        t.mean += m / (double) ms.size();
    t.min = ms.front();
    t.median = ms[ms.size() / 2];
    t.p95 = ms[(size_t) (0.95 * (double) (ms.size() - 1))];
    return t;
}

double millisecondsOf (const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

// The display alone, painted into an image at the editor's scale.
Timing paintTimes (juce::Component& c, int runs)
{
    const auto bounds = c.getLocalBounds();
    juce::Image image (juce::Image::ARGB, (int) std::ceil (bounds.getWidth() * scale), (int) std::ceil (bounds.getHeight() * scale),
                       true, juce::SoftwareImageType());
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
    {
        image.clear (image.getBounds());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        ms.push_back (millisecondsOf ([&] { c.paintEntireComponent (g, true); }));
    }
    return summarise (ms);
}

// The display in its page, as the window repaints it: the whole editor
// painted with the display's area as the clip.
Timing paintTimesInPlace (juce::Component& editor, juce::Component& display, int runs)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    const auto area = editor.getLocalArea (&display, display.getLocalBounds());
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
    {
        image.clear (area);
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        ms.push_back (millisecondsOf ([&] { editor.paintEntireComponent (g, true); }));
    }
    return summarise (ms);
}

void printRow (const char* name, const Timing& t)
{
    std::printf ("    %s  %6.3f / %6.3f / %6.3f / %6.3f\n", name, t.min, t.median, t.mean, t.p95);
}

void benchPaint()
{
    auto p = std::make_unique<VeyraKestaProcessor>();
    prepareSound (*p);
    std::unique_ptr<VeyraKestaEditor> editor (dynamic_cast<VeyraKestaEditor*> (p->createEditor())); // installs the look and fonts
    editor->setSize (juce::roundToInt (1000.0f * scale), juce::roundToInt (640.0f * scale));
    auto& padInPlace = editor->padPage.xyPad;
    auto& orreryInPlace = editor->orbitPage.orrery;

    Player player (*p);
    XyPad pad (*p);
    Orrery orrery (*p);
    TextureDisplay texture (*p);
    WaveDisplay waveA (*p, 0), waveB (*p, 1);
    Keyboard keyboard (p->keyboardState);

    pad.setBounds (0, 0, 452, 452);
    orrery.setBounds (0, 0, 552, 552);
    texture.setBounds (0, 0, 924, 122);
    waveA.setBounds (0, 0, 138, 102);
    waveB.setBounds (0, 0, 138, 102);
    keyboard.setBounds (0, 0, 952, 82);
    keyboard.setAvailableRange (36, 96);
    keyboard.setKeyWidth (952.0f / 36.0f);
    for (const int note : { 48, 55, 60, 64 })
        p->keyboardState.noteOn (1, note, 0.8f);

    // Half a second of playing, the displays ticking as they would.
    for (int i = 0; i < 100; ++i)
    {
        player.block();
        if (i % 6 == 0)
        {
            pad.timerCallback();
            padInPlace.timerCallback();
            texture.timerCallback();
        }
        orrery.timerCallback();
        orreryInPlace.timerCallback();
    }
    waveA.timerCallback();
    waveB.timerCallback();

    struct Row { const char* name; juce::Component* c; };
    const Row rows[] = { { "XY pad + scope   452 x 452", &pad }, { "orrery           552 x 552", &orrery },
                         { "texture display  924 x 122", &texture }, { "wave display A   138 x 102", &waveA },
                         { "wave display B   138 x 102", &waveB }, { "keyboard         952 x  82", &keyboard } };

    std::printf ("Paint time at %d %% (software renderer), ms over 300 paints: min / median / mean / p95\n",
                 juce::roundToInt (100.0f * scale));
    for (const int skin : { 1, 0 })
    {
        veyra::kesta::currentSkin = skin;
        editor->lookAndFeel.applySkin();
        std::printf ("  %s skin\n", skin == 0 ? "VEYRA" : "SPACE");
        for (const auto& row : rows)
            printRow (row.name, paintTimes (*row.c, 300));

        // The pages' own pad and orrery, each on its page.
        editor->selectPage (0);
        printRow ("XY pad in place  452 x 452", paintTimesInPlace (*editor, padInPlace, 300));
        editor->selectPage (4);
        printRow ("orrery in place  552 x 552", paintTimesInPlace (*editor, orreryInPlace, 300));
    }
    veyra::kesta::currentSkin = 1;
    p->releaseResources();
}

//==============================================================================
enum class Showing { xyPad, orrery, both };

void benchEditor (Showing showing, int skin, bool orbitRuns, double seconds)
{
    auto p = std::make_unique<VeyraKestaProcessor>();
    prepareSound (*p);
    bench::setPlain (*p, ParamIndex::orbitRun, orbitRuns ? 1.0f : 0.0f);
    std::unique_ptr<VeyraKestaEditor> editor (dynamic_cast<VeyraKestaEditor*> (p->createEditor()));
    veyra::kesta::currentSkin = skin;
    editor->lookAndFeel.applySkin();

    // The pages' own displays; "both" adds a second orrery beside the pad.
    Orrery orrery (*p);
    const char* name = "";
    switch (showing)
    {
        case Showing::xyPad:
            name = "PAD page: XY pad + keyboard";
            editor->selectPage (0);
            break;
        case Showing::orrery:
            name = "ORBIT page: orrery";
            editor->selectPage (4);
            break;
        case Showing::both:
            name = "XY pad and orrery side by side";
            editor->selectPage (0);
            // In place of the macro panels, over which no control may lie
            // (the orrery paints what lies under it from the page's own
            // painting); at whole pixels at 100 and 175 %, as the pages'
            // displays are.
            for (auto* child : editor->padPage.getChildren())
                if (child != &editor->padPage.xyPad && child->getBounds().intersects (juce::Rectangle<int> (472, 0, 480, 480)))
                    child->setVisible (false);
            editor->padPage.addAndMakeVisible (orrery);
            orrery.setBounds (472, 0, 480, 480);
            break;
    }

    editor->setSize (juce::roundToInt (1000.0f * scale), juce::roundToInt (640.0f * scale));
    editor->setTopLeftPosition (20, 20);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

    // The audio thread: 256-sample blocks at the pace of a 48 kHz device.
    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        Player player (*p);
        auto next = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds ((int) (1.0e6 * blockSize / sampleRate));
        while (running)
        {
            player.block();
            next += period;
            std::this_thread::sleep_until (next);
        }
    });

    const double cpuStart = threadCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
    const double cpu = threadCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();

    running = false;
    audio.join();
    std::printf ("  %-34s %s  ORBIT %-4s %5.1f %% of one core (%.2f s CPU in %.1f s)\n", name, skin == 0 ? "VEYRA" : "SPACE",
                 orbitRuns ? "on" : "off", 100.0 * cpu / wall, cpu, wall);

    editor->removeFromDesktop();
    editor.reset();
    p->releaseResources();
}
} // namespace

int main (int argc, char** argv)
{
    // The editors opened here read and write their settings in a scratch home.
    char home[] = "/tmp/veyra-display-bench-XXXXXX";
    if (::mkdtemp (home) != nullptr)
        ::setenv ("HOME", home, 1);

    juce::ScopedJuceInitialiser_GUI gui;
    const double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    const juce::String only = argc > 2 ? argv[2] : "";

    if (only.isEmpty() || only == "paint")
        benchPaint();

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        std::printf ("\nNo X server: the open editor's load is not measured (run it under scripts/with-x.sh).\n");
        return 0;
    }

    std::printf ("\nMessage thread of an open editor at %d %% while notes play, with ORBIT on or off (%.0f s each)\n",
                 juce::roundToInt (100.0f * scale), seconds);
    const std::pair<Showing, const char*> editors[] = { { Showing::xyPad, "pad" }, { Showing::orrery, "orrery" }, { Showing::both, "both" } };
    const juce::String skins = argc > 3 ? argv[3] : "10";
    for (const int skin : { 1, 0 })
        if (skins.containsChar ((juce::juce_wchar) ('0' + skin)))
            for (const auto& [showing, name] : editors)
                if (only.isEmpty() || only == name)
                    for (const bool orbitRuns : { true, false })
                        if (argc <= 4 || juce::String (argv[4]) == (orbitRuns ? "on" : "off"))
                            benchEditor (showing, skin, orbitRuns, seconds);
    return 0;
}
