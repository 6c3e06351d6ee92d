// How long the editor takes to open, run by hand:
//   build/bench/veyra_opening_bench [openings]
// Under scripts/with-x.sh the editor opens in a window at 100 %: from the
// start of its construction to the end of its first paint on the screen.
// Without an X server it is painted into an image instead. The first opening
// in a process comes first (fonts, look-and-feel, JUCE's own start-up), then
// the later ones; each step is timed on its own.
#include <juce_audio_utils/juce_audio_utils.h>

#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

// Lies over the whole editor and paints nothing: the first time it is asked
// to paint, the editor's first paint is done but for this last child.
struct PaintProbe : juce::Component
{
    PaintProbe() { setInterceptsMouseClicks (false, false); }

    void paint (juce::Graphics&) override
    {
        if (! painted)
            paintedAt = Clock::now();
        painted = true;
    }

    bool painted = false;
    Clock::time_point paintedAt;
};

struct Opening
{
    double construct = 0, window = 0, firstPaint = 0, total = 0;
};

Opening openOnce (VeyraKestaProcessor& processor, bool onScreen)
{
    Opening o;
    const auto start = Clock::now();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (VeyraKestaEditor::contentWidth, VeyraKestaEditor::contentHeight);
    o.construct = msSince (start);

    PaintProbe probe;
    editor->addAndMakeVisible (probe);
    probe.setBounds (editor->getLocalBounds());

    if (onScreen)
    {
        const auto windowStart = Clock::now();
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        o.window = msSince (windowStart);

        const auto waitStart = Clock::now();
        while (! probe.painted && msSince (waitStart) < 5000.0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        o.firstPaint = std::chrono::duration<double, std::milli> (probe.paintedAt - waitStart).count();
        o.total = std::chrono::duration<double, std::milli> (probe.paintedAt - start).count();
    }
    else
    {
        const auto paintStart = Clock::now();
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        o.firstPaint = msSince (paintStart);
        o.total = msSince (start);
    }

    editor->removeChildComponent (&probe);
    if (onScreen)
        editor->removeFromDesktop();
    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return o;
}
} // namespace

int main (int argc, char** argv)
{
    // The editors opened here read and write their settings in a scratch home.
    char home[] = "/tmp/veyra-opening-bench-XXXXXX";
    if (::mkdtemp (home) != nullptr)
        ::setenv ("HOME", home, 1);

    const int openings = argc > 1 ? juce::jmax (2, std::atoi (argv[1])) : 10;
    const auto processStart = Clock::now();
    juce::ScopedJuceInitialiser_GUI gui;
    const double initialise = msSince (processStart);

    auto processor = std::make_unique<VeyraKestaProcessor>();
    const bool onScreen = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();

    std::printf ("Opening the editor at 100 %% %s, ms (JUCE's GUI start-up before it: %.1f)\n",
                 onScreen ? "in a window (construction to the end of the first paint on screen)"
                          : "without an X server (construction, then a paint into an image)",
                 initialise);
    std::printf ("  %-10s %10s %10s %12s %10s\n", "opening", "construct", "window", "first paint", "total");

    std::vector<double> later;
    for (int i = 0; i < openings; ++i)
    {
        const auto o = openOnce (*processor, onScreen);
        if (i > 0)
            later.push_back (o.total);
        if (i == 0 || i == openings - 1)
            std::printf ("  %-10s %10.1f %10.1f %12.1f %10.1f\n", i == 0 ? "first" : "last", o.construct, o.window,
                         o.firstPaint, o.total);
    }

    std::sort (later.begin(), later.end());
    std::printf ("  later openings (%d): total min %.1f / median %.1f / max %.1f\n", (int) later.size(), later.front(),
                 later[later.size() / 2], later.back());
    return 0;
}
