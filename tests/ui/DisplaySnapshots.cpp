// Pictures of the displays in place while notes play, to look at, not a
// check: both skins at 100 and 175 %. Run with
//   VEYRA_SNAPSHOT_DIR=/tmp/shots veyra_ui_tests --gtest_also_run_disabled_tests --gtest_filter='Snapshots.*Displays*'
#include "DisplayFixture.h"

#include "processor/OrbitGenerator.h"
#include "ui/controls/TextureDisplay.h"
#include "ui/controls/WaveDisplay.h"

#include <cmath>

using namespace editortest;
using namespace displaytest;
using namespace veyra::kesta::ui;

using Snapshots = EditorTest;

TEST_F (Snapshots, DISABLED_DisplaysWhilePlaying)
{
    // Opens the editor so the pages' own displays exist and can be painted in place.
    auto& e = openEditor();
    using namespace ParamIndex;
    // Raises the texture level, switches oscillator B on with its shape, width, ratio and FM set,
    // and moves the macros off centre, so every display has something to show.
    setPlainValue (*processor, texLevel, 1.0f);
    setPlainValue (*processor, oscBOn, 1.0f);
    setPlainValue (*processor, oscASuper, 1.0f);
    setPlainValue (*processor, oscBShape, 0.92f);
    setPlainValue (*processor, oscBPw, 0.3f);
    setPlainValue (*processor, oscBRatio, 4.0f);
    setPlainValue (*processor, oscBFm, 0.4f);
    setPlainValue (*processor, macroTone, 0.7f);
    setPlainValue (*processor, macroEvolve, 0.35f);
    runOrbit (*processor);
    // Writes three seconds of a sine whose amplitude swells slowly between 0.2 and 1.0 as a 48 kHz
    // WAV; the ASSERT stops the test if loading fails.
    ASSERT_TRUE (processor->loadTextureFile (writeWav ("Night Rain.wav", 3 * 48000, [] (int i)
    {
        return std::sin ((float) i * 0.021f) * (0.2f + 0.8f * std::abs (std::sin ((float) i * 0.00005f)));
    })));
    // Prepares at 48 kHz with 256-sample blocks, matching the render calls below.
    processor->prepareToPlay (48000.0, 256);

    // The pages' own displays; the SYNTH page shows layer A's wave.
    auto& pad = e.padPage.xyPad;
    auto& orrery = e.orbitPage.orrery;
    auto& texture = *e.synthPage.textureDisplay;
    auto& wave = *e.synthPage.layers[0].wave;

    const auto chord = chordOn();
    // A key held in the keyboard state joins the chord.
    processor->keyboardState.noteOn (1, 67, 0.8f);
    // Runs thirty rounds of six 256-sample blocks, with the chord only in the first round. The
    // display timers are called by hand after each round so they take in the new audio.
    for (int round = 0; round < 30; ++round)
    {
        render (*processor, 6, 256, round == 0 ? chord : juce::MidiBuffer());
        pad.timerCallback();
        texture.timerCallback();
        orrery.timerCallback();
    }
    // The wave display's timer runs once, after all the audio.
    wave.timerCallback();

    const std::pair<int, const char*> pages[] = { { 0, "pad" }, { 1, "synth" }, { 4, "orbit" } };
    for (const int skin : { 1, 0 })
    {
        e.setSkin (skin);
        for (const auto& [page, name] : pages)
        {
            e.selectPage (page);
            for (const int width : { 1000, 1750 })
            {
                // Keeps the 1000 × 640 proportion, giving 1000 × 640 and 1750 × 1120, which are
                // named 100 and 175 from width / 10.
                e.setSize (width, width * 640 / 1000);
                keepSnapshot (paintEditor(), juce::String ("displays-") + name + "-" + (skin == 0 ? "veyra" : "space") + "-"
                                                 + juce::String (width / 10));
            }
        }
    }
    // Releases what prepareToPlay set up.
    processor->releaseResources();
}
