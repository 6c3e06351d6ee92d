// The editor's timer with the real processor: the voice meter, the preset
// name after a host's program change, the MIDI learn marks, a MIDI-learned
// RANDOM request, and its reads while a host restores states on its own
// thread. The status line's timeout is in EditorWindowTests.cpp.
#include "DockHelpers.h"
#include "TestSupport.h"

#include "processor/FactoryPresets.h"
#include "processor/MidiMap.h"

#include <atomic>
#include <thread>

using namespace editortest;
using namespace docktest;

namespace
{
int slotOf (int channel, int cc)
{
    return (channel - 1) * 128 + cc;
}

constexpr int blockSize = 256;

void process (VeyraKestaProcessor& p, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    p.processBlock (buffer, midi);
}

juce::MidiBuffer controller (int channel, int cc, std::initializer_list<int> values)
{
    juce::MidiBuffer midi;
    int time = 0;
    for (const int v : values)
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, cc, v), time++);
    return midi;
}

int randomSteps (VeyraKestaProcessor& p)
{
    int n = 0;
    for (const auto& label : undoLabels (p))
        n += label.startsWith ("RANDOM  ") ? 1 : 0;
    return n;
}

} // namespace

using EditorTimer = EditorTest;

TEST_F (EditorTimer, PlayingVoicesLightTheMeterAndRepaintOnlyItsArea)
{
    auto& e = openEditor();
    e.setSkin (0);
    auto& p = *processor;
    p.prepareToPlay (48000.0, blockSize);
    auto& repaints = watchRepaints (e.content);
    e.timerCallback(); // the first tick draws the learn marks
    repaints.areas.clear();

    juce::MidiBuffer chord;
    for (const int note : { 48, 55, 60, 64 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
    process (p, chord);
    const int voices = p.engine.activeVoiceCount.load();
    ASSERT_GE (voices, 4);

    e.timerCallback();
    EXPECT_EQ (e.lastVoiceCount, voices);
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { VeyraKestaEditor::voiceMeterArea() }));

    const auto& palette = veyra::kesta::veyraPalette();
    auto image = paintContent();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (image.getPixelAt (27 + 7 * i, 47), i < voices ? palette.accent : palette.line) << "dot " << i;

    // The same count again: the tick repaints nothing.
    repaints.areas.clear();
    process (p);
    e.timerCallback();
    EXPECT_TRUE (repaints.areas.empty());

    // Released voices die away and the dots go out.
    juce::MidiBuffer off;
    for (const int note : { 48, 55, 60, 64 })
        off.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    process (p, off);
    for (int block = 0; block < 48000 * 30 / blockSize && p.engine.activeVoiceCount.load() > 0; ++block)
        process (p);
    ASSERT_EQ (p.engine.activeVoiceCount.load(), 0);

    repaints.areas.clear();
    e.timerCallback();
    EXPECT_EQ (e.lastVoiceCount, 0);
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { VeyraKestaEditor::voiceMeterArea() }));
    image = paintContent();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (image.getPixelAt (27 + 7 * i, 47), palette.line) << "dot " << i;
    p.releaseResources();
}

// A VST3 host changes programs on its own thread; a MIDI program change
// arrives through the processor's timer. Either shows at the next tick.
TEST_F (EditorTimer, AProgramChangeShowsInThePresetBoxAtTheNextTick)
{
    auto& e = openEditor();
    auto& p = *processor;
    e.timerCallback();
    EXPECT_EQ (e.presetBox.getButtonText(), "INIT");

    std::thread host ([&p] { p.setCurrentProgram (17); });
    host.join();
    EXPECT_EQ (e.presetBox.getButtonText(), "INIT");
    e.timerCallback();
    EXPECT_EQ (e.presetBox.getButtonText(), factoryPresets()[17].name);

    p.prepareToPlay (48000.0, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::programChange (1, 42), 0);
    process (p, midi);
    p.timerCallback();
    e.timerCallback();
    EXPECT_EQ (e.presetBox.getButtonText(), factoryPresets()[42].name);
    EXPECT_EQ (e.statusText, "MIDI  |  PROGRAM 42  |  " + factoryPresets()[42].name);
    p.releaseResources();
}

// The learn marks are redrawn (the whole content) at the first tick after the
// links or the pending target changed, and at no other tick.
TEST_F (EditorTimer, LearnMarksRedrawExactlyWhenTheMapOrThePendingLearnChanged)
{
    auto& e = openEditor();
    auto& p = *processor;
    auto& map = *p.midiMap;
    p.prepareToPlay (48000.0, blockSize);
    auto& repaints = watchRepaints (e.content);
    e.timerCallback();
    EXPECT_TRUE (repaints.wholeRepainted()) << "the first tick draws the marks";

    const int cutoff = ParamIndex::filterCutoff;
    const int random = midiActionBase + midiActionRandom;

    // A state that carries one link, and one that carries another.
    map.links[(size_t) slotOf (4, 4)].store (cutoff + 1);
    const auto stateWithLinkA = stateOf (p);
    map.links[(size_t) slotOf (4, 4)].store (0);
    map.links[(size_t) slotOf (9, 99)].store (ParamIndex::glide + 1);
    const auto stateWithLinkB = stateOf (p);
    map.links[(size_t) slotOf (9, 99)].store (0);
    e.timerCallback();

    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool redraws, midiKeyLit;
    };
    const Step steps[] = {
        { "nothing", [] {}, false, false },
        { "learn armed for CUTOFF", [&] { map.learnTarget = cutoff; }, true, true },
        { "still armed", [] {}, false, true },
        { "controller taken in a block", [&] { process (p, controller (1, 20, { 90 })); }, true, false },
        { "the learned controller moves the knob", [&] { process (p, controller (1, 20, { 10, 70 })); }, false, false },
        { "armed and cancelled between two ticks", [&] { map.learnTarget = cutoff; map.learnTarget = -1; }, false, false },
        { "learned again on another controller",
          [&] { map.learnTarget = cutoff; process (p, controller (2, 21, { 5 })); }, true, false },
        { "RANDOM linked on the last slot", [&] { map.links[(size_t) slotOf (16, 127)].store (random + 1); }, true, false },
        { "the same link written again", [&] { map.links[(size_t) slotOf (16, 127)].store (random + 1); }, false, false },
        { "a link moved to another target", [&] { map.links[(size_t) slotOf (2, 21)].store (ParamIndex::glide + 1); }, true, false },
        { "a link forgotten", [&] { map.links[(size_t) slotOf (16, 127)].store (0); }, true, false },
        { "two more links",
          [&] {
              map.links[(size_t) slotOf (2, 21)].store (cutoff + 1);
              map.links[(size_t) slotOf (3, 3)].store (ParamIndex::glide + 1);
          },
          true, false },
        { "the two targets swap their controllers",
          [&] {
              map.links[(size_t) slotOf (2, 21)].store (ParamIndex::glide + 1);
              map.links[(size_t) slotOf (3, 3)].store (cutoff + 1);
          },
          true, false },
        { "a restored state with another map", [&] { restore (p, stateWithLinkA); }, true, false },
        { "the same state restored again", [&] { restore (p, stateWithLinkA); }, false, false },
        { "a state with a third map", [&] { restore (p, stateWithLinkB); }, true, false },
        { "every slot linked (the value wraps many times)",
          [&] {
              for (int s = 0; s < midiMapSlots; ++s)
                  map.links[(size_t) s].store (random + 3 - s % 3);
          },
          true, false },
        { "one slot of the full map changed", [&] { map.links[1000].store (cutoff + 1); }, true, false },
        { "a learn armed over the full map", [&] { map.learnTarget = random; }, true, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto hashBefore = e.lastMidiMapHash;
        repaints.areas.clear();
        step.change();
        e.timerCallback();
        EXPECT_EQ (repaints.wholeRepainted(), step.redraws);
        EXPECT_EQ (e.lastMidiMapHash != hashBefore, step.redraws);
        EXPECT_EQ (e.midiKey.getToggleState(), step.midiKeyLit);
    }
    p.releaseResources();
}

// A controller learned for RANDOM and moved up past the middle in a processed
// block asks for one roll: the processor's timer raises the flag, the next
// editor tick takes it down and rolls, and later ticks roll no more. With no
// editor open the request waits for the next editor's first tick.
TEST_F (EditorTimer, ALearnedRandomControllerRollsOncePerMove)
{
    enum class Editor { dockClosed, dockOpen, openedAfterTheRequest };

    for (const auto how : { Editor::dockClosed, Editor::dockOpen, Editor::openedAfterTheRequest })
    {
        SCOPED_TRACE ((int) how);
        editor.reset();
        processor = std::make_unique<VeyraKestaProcessor>();
        auto& p = *processor;
        p.prepareToPlay (48000.0, blockSize);
        p.midiMap->links[(size_t) slotOf (1, 20)].store (midiActionBase + midiActionRandom + 1);

        if (how != Editor::openedAfterTheRequest)
            openEditor();
        if (how == Editor::dockOpen)
        {
            editor->toggleRandomDock();
            editor->randomDock->setSelection ("40|SUB LFO");
        }

        // Up and down and up again inside one block, then held up: one request.
        process (p, controller (1, 20, { 0, 100, 30, 127 }));
        process (p, controller (1, 20, { 127, 110 }));
        p.timerCallback();
        EXPECT_TRUE (p.randomRequested);

        if (how == Editor::openedAfterTheRequest)
        {
            for (int i = 0; i < 3; ++i)
                p.timerCallback();
            EXPECT_EQ (randomSteps (p), 0);
            openEditor();
        }

        auto& e = *editor;
        e.timerCallback();
        EXPECT_FALSE (p.randomRequested);
        EXPECT_EQ (randomSteps (p), 1);

        for (int i = 0; i < 4; ++i)
        {
            process (p);
            p.timerCallback();
            e.timerCallback();
        }
        EXPECT_EQ (randomSteps (p), 1);

        if (how == Editor::dockOpen)
        {
            EXPECT_EQ (e.randomDock->resultLine, "SUB + LFO");
            EXPECT_EQ (undoLabels (p)[0], "RANDOM  SUB + LFO");
            EXPECT_TRUE (e.statusText.isEmpty());
        }
        else
        {
            EXPECT_EQ (e.randomDock, nullptr);
            EXPECT_EQ (e.statusText, "RANDOM (MIDI)  |  OSC + FILTER + ENV + FX");
        }

        // The next move up rolls again.
        process (p, controller (1, 20, { 20, 64 }));
        p.timerCallback();
        e.timerCallback();
        EXPECT_EQ (randomSteps (p), 2);
        p.releaseResources();
    }
}

// A host restores states and changes programs on its own thread while the
// editor's timer ticks with the RANDOM dock open and rolls are made: the timer
// reads the preset name and the roll flags only under the processor's lock,
// so it never sees a torn or freed name (scripts/test.sh runs this under
// ThreadSanitizer). When the host stops, the next tick shows where it ended.
TEST_F (EditorTimer, ReadsStayWholeWhileAHostRestoresStatesOnItsOwnThread)
{
    auto& p = *processor;
    p.prepareToPlay (48000.0, blockSize);

    juce::StringArray names;
    std::vector<juce::MemoryBlock> states;
    for (const int program : { 3, 40, 77 })
    {
        p.loadFactoryPreset (program);
        p.presetName = "RESTORED " + juce::String (program) + juce::String::repeatedString ("-", program);
        names.add (p.presetName);
        states.push_back (stateOf (p));
    }

    auto& e = openEditor();
    e.toggleRandomDock();

    std::atomic<bool> hostRunning { true };
    std::atomic<int> restores { 0 }, ticks { 0 };
    std::thread host ([&]
    {
        for (int round = 0; round < 60; ++round)
        {
            // The host keeps pace with the editor's ticks, so the two overlap
            // however a busy machine shares its cores between them.
            while (ticks.load() < round / 4)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            restore (p, states[(size_t) round % states.size()]);
            if (round % 5 == 4)
                p.setCurrentProgram (round);
            ++restores;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        hostRunning = false;
    });

    while (hostRunning)
    {
        e.timerCallback();
        if (++ticks % 10 == 0)
            p.applyRandomRoll (p.currentParameterValues(), "OSC");
        pump (1);
    }
    host.join();

    EXPECT_GT (ticks.load(), 10);
    EXPECT_EQ (restores.load(), 60);

    std::thread ([&] { restore (p, states.back()); }).join();
    e.timerCallback();
    EXPECT_EQ (e.presetBox.getButtonText(), names[2]);
    EXPECT_FALSE (e.randomDock->backKey.isVisible()); // the restore forgot the rolls
    p.releaseResources();
}
