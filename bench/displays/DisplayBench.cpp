// The displays' costs and the open editor's CPU, run by hand:
//   build/bench/veyra_display_bench [seconds] [paint|load|playing|still] [skins: 1 SPACE, 0 VEYRA, 10 both]
//                                   [repeats] [pages: 0 PAD .. 4 ORBIT, 01234 all]
// VEYRA_BENCH_SCALE=1.0 paints at 100 % and measures the load at that size
// only. Without an X server only the paint times are measured; under
// scripts/with-x.sh also the open editor's load.
//
// 1. Paint time of each display at 175 % with the software renderer, in both
//    skins, in the state it shows while playing (scope running, planets
//    circling and flashing, a 60 s sample with grain markers): each display
//    alone, and the XY pad and orrery in their pages, as the window repaints
//    them.
// 2. The CPU an open editor takes on each page, in both skins, at 175 and
//    100 %: while an audio thread plays notes in real time with ORBIT
//    running, and with nothing moving. Each row is printed with its target
//    and PASS or OVER.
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
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace veyra::kesta::ui;

namespace juce
{
// JUCE's message loop step on Linux: dispatches the next message, waiting in
// poll() for one unless told to return at once.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// The editor's size, 1.75 (175 %) unless VEYRA_BENCH_SCALE says otherwise.
const char* const chosenScale = std::getenv ("VEYRA_BENCH_SCALE");
const float scale = chosenScale != nullptr ? (float) std::atof (chosenScale) : 1.75f;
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
// Runs the message loop as an application does, waiting for the next
// message. JUCE's runDispatchLoopUntil instead looks for one every
// millisecond, a load of its own that would hide an idle editor's.
void runMessageLoop (int milliseconds)
{
    struct Alarm : juce::Timer
    {
        void timerCallback() override { stopTimer(); }
    } alarm; // wakes the loop at the end
    alarm.startTimer (milliseconds);

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    while (std::chrono::steady_clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// CPU time of the whole process (all its threads), in seconds.
double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
           + 1.0e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

double cpuSecondsOf (std::thread& thread)
{
    clockid_t clock {};
    timespec t {};
    if (pthread_getcpuclockid (thread.native_handle(), &clock) != 0 || clock_gettime (clock, &t) != 0)
        return 0.0;
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

const char* const pageNames[5] { "PAD", "SYNTH", "MOD", "FX", "ORBIT" };

// One row of the load table: a page of an open editor in a skin and at a
// size, either while notes play with ORBIT running, or with nothing moving
// (no audio thread, as the standalone program without an audio device, and
// ORBIT stopped). Page -1 is no editor at all, only an empty window of the
// same size: what JUCE's window alone costs (it repaints at the screen's
// refresh rate, 100 Hz under Xvfb, which reports none).
struct LoadCase
{
    int page = 0;
    int skin = 1;
    float scale = 1.75f;
    bool playing = true;

    // Share of one core the editor may take: while playing, 10 % at 175 %
    // and 6 % at 100 %; with nothing moving, 0.5 % at any size.
    double target() const { return ! playing ? 0.5 : (scale > 1.5f ? 10.0 : 6.0); }
    juce::String name() const
    {
        if (page < 0)
            return "empty window (no editor)      ";
        return juce::String (playing ? "playing" : "still  ") + "  " + juce::String (pageNames[page]).paddedRight (' ', 6)
               + (skin == 0 ? "VEYRA" : "SPACE");
    }
};

// Shares of one core, in percent: the message thread, and all threads of the
// process but the bench's audio thread.
struct Load
{
    double messageThread = 0.0;
    double editorThreads = 0.0;
};

// Shows the window, lets it settle, then measures the CPU of the process
// but the audio thread.
Load measureWindow (juce::Component& window, float size, std::thread& audio, int settleMs, double seconds)
{
    window.setSize (juce::roundToInt (1000.0f * size), juce::roundToInt (640.0f * size));
    window.setTopLeftPosition (20, 20);
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window.setVisible (true);
    runMessageLoop (settleMs);

    const double messageStart = threadCpuSeconds(), processStart = processCpuSeconds(), audioStart = cpuSecondsOf (audio);
    const auto wallStart = std::chrono::steady_clock::now();
    runMessageLoop ((int) (seconds * 1000.0));
    const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
    Load load;
    load.messageThread = 100.0 * (threadCpuSeconds() - messageStart) / wall;
    load.editorThreads = 100.0 * (processCpuSeconds() - processStart - (cpuSecondsOf (audio) - audioStart)) / wall;
    window.removeFromDesktop();
    return load;
}

Load measureLoad (const LoadCase& c, double seconds)
{
    std::thread none;
    if (c.page < 0)
    {
        juce::Component window;
        window.setOpaque (true);
        return measureWindow (window, c.scale, none, 1000, seconds);
    }

    auto p = std::make_unique<VeyraKestaProcessor>();
    prepareSound (*p);
    setPlain (*p, ParamIndex::orbitRun, c.playing ? 1.0f : 0.0f);
    if (! c.playing)
    {
        // Something played before: the scope shows a still trace, the
        // keyboard and the voice meter stand.
        Player player (*p);
        for (int i = 0; i < 40; ++i)
            player.block();
    }

    std::unique_ptr<VeyraKestaEditor> editor (dynamic_cast<VeyraKestaEditor*> (p->createEditor()));
    veyra::kesta::currentSkin = c.skin;
    editor->lookAndFeel.applySkin();
    editor->selectPage (c.page);

    // The audio thread: 256-sample blocks at the pace of a 48 kHz device.
    std::atomic<bool> running { true };
    std::thread audio;
    if (c.playing)
        audio = std::thread ([&]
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

    // Opened, first painted, and (with nothing moving) settled: the trace
    // and the flashes have come to rest.
    const auto load = measureWindow (*editor, c.scale, audio, c.playing ? 500 : 2000, seconds);

    running = false;
    if (audio.joinable())
        audio.join();
    editor.reset();
    p->releaseResources();
    return load;
}

// Every page in both skins at each size, playing and still, and an empty
// window; each row measured `repeats` times, interleaved, and shown as its
// median with the lowest and highest run.
void benchLoad (const juce::String& states, const std::vector<float>& scales, const juce::String& skins, const juce::String& pages,
                int repeats, double seconds)
{
    std::vector<LoadCase> cases;
    for (const bool playing : { true, false })
        if (states.contains (playing ? "playing" : "still"))
            for (const float s : scales)
            {
                for (const int skin : { 1, 0 })
                    if (skins.containsChar ((juce::juce_wchar) ('0' + skin)))
                        for (int page = 0; page < 5; ++page)
                            if (pages.containsChar ((juce::juce_wchar) ('0' + page)))
                                cases.push_back ({ page, skin, s, playing });
                if (! playing)
                    cases.push_back ({ -1, 1, s, false });
            }

    std::vector<std::vector<Load>> runs (cases.size());
    for (int r = 0; r < repeats; ++r)
        for (size_t i = 0; i < cases.size(); ++i)
            runs[i].push_back (measureLoad (cases[i], seconds));

    std::printf ("\nOpen editor's CPU, %% of one core over %.0f s, median [lowest - highest] of %d runs.\n"
                 "Playing: notes on an audio thread at a 48 kHz device's pace, ORBIT running; the editor's share is\n"
                 "all threads but that audio thread. Still: no audio thread, ORBIT stopped; all threads of the process.\n",
                 seconds, repeats);
    std::printf ("  %-30s %5s   %-24s %-24s %6s\n", "state   page  skin", "size", "message thread", "editor's threads", "target");
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        const auto spread = [&] (double Load::*figure)
        {
            std::vector<double> v;
            for (const auto& run : runs[i])
                v.push_back (run.*figure);
            std::sort (v.begin(), v.end());
            return std::make_tuple (v[v.size() / 2], v.front(), v.back());
        };
        const auto [message, messageLow, messageHigh] = spread (&Load::messageThread);
        const auto [editor, editorLow, editorHigh] = spread (&Load::editorThreads);
        std::printf ("  %-30s %4d%%   %5.2f [%5.2f - %5.2f]    %5.2f [%5.2f - %5.2f]    ", c.name().toRawUTF8(),
                     juce::roundToInt (100.0f * c.scale), message, messageLow, messageHigh, editor, editorLow, editorHigh);
        if (c.page < 0)
            std::printf ("     -\n");
        else
            std::printf ("%5.1f  %s\n", c.target(), editor <= c.target() ? "PASS" : "OVER");
        std::fflush (stdout);
    }
}
} // namespace

int main (int argc, char** argv)
{
    // The editors opened here read and write their settings in a scratch home.
    char home[] = "/tmp/veyra-display-bench-XXXXXX";
    if (::mkdtemp (home) != nullptr)
        ::setenv ("HOME", home, 1);

    juce::ScopedJuceInitialiser_GUI gui;
    const double seconds = argc > 1 ? std::atof (argv[1]) : 6.0;
    const juce::String only = argc > 2 ? argv[2] : "";
    const juce::String skins = argc > 3 ? argv[3] : "10";
    const int repeats = argc > 4 ? juce::jmax (1, std::atoi (argv[4])) : 3;
    const juce::String pages = argc > 5 ? argv[5] : "01234";

    if (only.isEmpty() || only == "paint")
        benchPaint();

    if (only.isEmpty() || only == "load" || only == "playing" || only == "still")
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        {
            std::printf ("\nNo X server: the open editor's load is not measured (run it under scripts/with-x.sh).\n");
            return 0;
        }
        benchLoad (only == "playing" || only == "still" ? only : juce::String ("playing still"),
                   chosenScale != nullptr ? std::vector<float> { scale } : std::vector<float> { 1.75f, 1.0f }, skins,
                   pages, repeats, seconds);
    }
    return 0;
}
