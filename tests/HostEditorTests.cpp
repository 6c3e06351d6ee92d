// The built VST3 bundle's editor in a real window of JUCE's VST3 hosting,
// opened and closed while the host renders audio, and a soak of the whole
// editor driven by the X server's pointer. Needs an X server. The OpeningSize
// suite opens many editors and standalone programs at once on an X server of
// its own (scripts/with-x.sh) and reads their sizes from the server.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include "ScreenPointer.h"
#include "XWindows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr int parameterCount = 194;

// The built bundle, loaded through JUCE's VST3 hosting and prepared to play.
std::unique_ptr<juce::AudioPluginInstance> loadBundle (juce::String& error)
{
    const auto bundle = juce::File (VEYRA_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.size() != 1)
    {
        error = "no single plug-in in " + bundle.getFullPathName();
        return nullptr;
    }

    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 256, error);
    if (instance != nullptr)
        instance->prepareToPlay (48000.0, 256);
    return instance;
}

// The host's audio thread: blocks of 256 samples with a four-note chord held
// for 30 blocks out of every 40, until it is destroyed.
class ChordPlayer
{
public:
    explicit ChordPlayer (juce::AudioPluginInstance& instance)
        : thread ([this, &instance]
          {
              juce::AudioBuffer<float> buffer (2, 256);
              juce::MidiBuffer midi;
              for (int block = 0; running; ++block)
              {
                  midi.clear();
                  const int root = 48 + (block / 40) % 12;
                  if (block % 40 == 0)
                      for (const int note : { root, root + 7, root + 12, root + 16 })
                          midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.7f), 0);
                  if (block % 40 == 30)
                      for (const int note : { root, root + 7, root + 12, root + 16 })
                          midi.addEvent (juce::MidiMessage::noteOff (1, note), 17);
                  instance.processBlock (buffer, midi);
                  std::this_thread::sleep_for (std::chrono::milliseconds (4));
              }
          })
    {
    }

    ~ChordPlayer()
    {
        running = false;
        thread.join();
    }

private:
    std::atomic<bool> running { true };
    std::thread thread;
};

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Sends this process's standard error (where JUCE writes its assertion lines
// and the sanitizers their reports, from the host's code and the plug-in's
// alike) into a file until finish, which puts it back, copies the text out
// and returns it. The file stays for a look after a crash.
class ErrorOutputCapture
{
public:
    explicit ErrorOutputCapture (const juce::File& f) : file (f)
    {
        std::cerr.flush();
        std::fflush (stderr);
        saved = ::dup (2);
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
        {
            ::dup2 (fd, 2);
            ::close (fd);
        }
    }

    ~ErrorOutputCapture() { finish(); }

    juce::String finish()
    {
        if (saved < 0)
            return {};
        std::cerr.flush();
        std::fflush (stderr);
        ::dup2 (saved, 2);
        ::close (saved);
        saved = -1;
        const auto text = file.loadFileAsString();
        std::cerr << text;
        return text;
    }

private:
    juce::File file;
    int saved = -1;
};

// The parameters whose gestures the plug-in reported to the host during the
// pointer's drags on each page. A drag moves one control (two parameters for
// the XY pad); a drag during which many parameters began gestures met a
// preset load (the host's program changes reach the plug-in's message thread)
// and says nothing about the controls under the pointer.
struct GestureLog final : public juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}

    void parameterGestureChanged (int index, bool starting) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (starting && index < parameterCount)
            duringDrag.insert (index);
    }

    void beginDrag()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        duringDrag.clear();
    }

    void endDrag (int page)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (duringDrag.size() <= 4)
            touched[(size_t) page].insert (duringDrag.begin(), duringDrag.end());
        duringDrag.clear();
    }

    std::mutex mutex;
    std::set<int> duringDrag;
    std::array<std::set<int>, 5> touched;
};

double soakSeconds()
{
    const auto text = juce::SystemStats::getEnvironmentVariable ("VEYRA_SOAK_SECONDS", "60");
    return juce::jmax (1.0, text.getDoubleValue());
}
} // namespace

TEST (Vst3HostEditor, OpensAndClosesWhileAudioRuns)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X server (scripts/test.sh starts one)";

    juce::ScopedJuceInitialiser_GUI gui;
    juce::String error;
    auto instance = loadBundle (error);
    ASSERT_NE (instance, nullptr) << error;

    {
        ChordPlayer audio (*instance);
        for (int round = 0; round < 10; ++round)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getWidth() * 640, editor->getHeight() * 1000) << editor->getWidth() << " x " << editor->getHeight();
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
            pump (150);
            editor.reset();
            if (round % 3 == 0)
                instance->setCurrentProgram (round);
            pump (20);
        }
    }
    instance->releaseResources();
}

// A minute of everything at once, as in a session: the host renders notes on
// its audio thread, changes programs and restores states on another thread,
// and a user works through every page of the editor with the pointer (press,
// drag, release on a grid over each page, real X input reaching the plug-in's
// own window), clicks the preset arrows and UNDO/REDO, and the editor is
// closed and opened again now and then. Nothing may crash, no JUCE assertion
// may fire (builds with JUCE_LOG_ASSERTIONS print them) and, in the
// ThreadSanitizer build, no race may be reported. VEYRA_SOAK_SECONDS changes
// the length, VEYRA_SOAK_LOG where the error output is kept.
TEST (Vst3HostEditor, SoakOfTheWholeEditorWhileTheHostPlaysRestoresAndChangesPrograms)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X server (scripts/test.sh starts one)";

    ScreenPointer pointer;
    ASSERT_TRUE (pointer.isAvailable()) << "the X server offers no XTEST extension";

    const auto logPath = juce::SystemStats::getEnvironmentVariable ("VEYRA_SOAK_LOG", {});
    const auto logFile = logPath.isNotEmpty() ? juce::File (logPath)
                                              : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("soak-errors.log");
    std::cout << "Error output of the soak: " << logFile.getFullPathName() << std::endl;
    ErrorOutputCapture capture (logFile);

    GestureLog gestures;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        juce::String error;
        auto instance = loadBundle (error);
        ASSERT_NE (instance, nullptr) << error;

        // States the host will restore: three programs, each changed a little.
        std::mt19937 random (2031);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        std::vector<juce::MemoryBlock> states;
        for (const int program : { 5, 33, 81 })
        {
            instance->setCurrentProgram (program);
            for (int i = 0; i < 12; ++i)
                instance->getParameters()[(int) (random() % parameterCount)]->setValueNotifyingHost (unit (random));
            states.emplace_back();
            instance->getStateInformation (states.back());
        }

        for (int i = 0; i < parameterCount; ++i)
            instance->getParameters()[i]->addListener (&gestures);

        auto audio = std::make_unique<ChordPlayer> (*instance);
        std::atomic<bool> running { true };
        std::atomic<int> restores { 0 }, programChanges { 0 };
        std::atomic<bool> hostDone { false };
        std::thread host ([&]
        {
            // JUCE's host restores under a MessageManagerLock, which waits
            // for the message thread: the main thread keeps pumping until
            // this thread has finished.
            std::mt19937 picks (11);
            for (int round = 0; running; ++round)
            {
                if (round % 3 == 2)
                {
                    instance->setCurrentProgram ((int) (picks() % 108));
                    ++programChanges;
                }
                else
                {
                    const auto& state = states[picks() % states.size()];
                    instance->setStateInformation (state.getData(), (int) state.getSize());
                    ++restores;
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (200));
            }
            hostDone = true;
        });

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        auto openEditor = [&]
        {
            editor.reset();
            pump (50);
            editor.reset (instance->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
            editor->toFront (true);
            pump (400);
        };

        // Content units (1000 x 640, the editor's own layout) to the screen.
        auto toScreen = [&] (float x, float y)
        {
            const auto area = editor->getScreenBounds();
            const float scale = (float) area.getWidth() / 1000.0f;
            return juce::Point<int> (area.getX() + juce::roundToInt (x * scale), area.getY() + juce::roundToInt (y * scale));
        };

        auto click = [&] (float x, float y)
        {
            const auto at = toScreen (x, y);
            pointer.moveTo (at.x, at.y);
            pump (4);
            pointer.pressLeft();
            pump (6);
            pointer.releaseLeft();
            pump (30);
        };

        auto drag = [&] (float x, float y, float dx, float dy)
        {
            auto at = toScreen (x, y);
            pointer.moveTo (at.x, at.y);
            pump (3);
            pointer.pressLeft();
            pump (4);
            for (int step = 1; step <= 3; ++step)
            {
                at = toScreen (x + dx * (float) step / 3.0f, y + dy * (float) step / 3.0f);
                pointer.moveTo (at.x, at.y);
                pump (4);
            }
            pointer.releaseLeft();
            pump (4);
        };

        // A grid over the page area (24, 64, 952, 552), in its own shuffled
        // order on each page. The SYNTH page's LOAD key is left alone: its
        // file dialog is modal and would hold every later click.
        const juce::Rectangle<float> loadKey (124.0f, 114.0f, 72.0f, 34.0f);
        std::array<std::vector<juce::Point<float>>, 5> points;
        for (int page = 0; page < 5; ++page)
        {
            for (float y = 74.0f; y < 610.0f; y += 34.0f)
                for (float x = 34.0f; x < 970.0f; x += 34.0f)
                    if (page != 1 || ! loadKey.contains (x, y))
                        points[(size_t) page].push_back ({ x, y });
            std::shuffle (points[(size_t) page].begin(), points[(size_t) page].end(), random);
        }
        std::array<size_t, 5> next {};

        // Header keys between the pages: "<", ">", UNDO and REDO.
        const juce::Point<float> headerKeys[] = { { 253, 29 }, { 415, 29 }, { 537, 29 }, { 565, 29 } };

        openEditor();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const double total = soakSeconds() * 1000.0;
        const double slice = total / 20.0;
        int drags = 0;

        for (int s = 0; juce::Time::getMillisecondCounterHiRes() - start < total; ++s)
        {
            const int page = s % 5;
            if (s > 0 && page == 0)
                openEditor();

            click (headerKeys[s % 4].x, headerKeys[s % 4].y);
            click (700.0f + 56.0f * (float) page + 28.0f, 30.0f); // the page's tab
            pump (60);

            const double sliceEnd = juce::jmin (start + total, juce::Time::getMillisecondCounterHiRes() + slice);
            auto& list = points[(size_t) page];
            while (juce::Time::getMillisecondCounterHiRes() < sliceEnd)
            {
                const auto point = list[next[(size_t) page]++ % list.size()];
                const bool vertical = drags++ % 3 != 2;
                gestures.beginDrag();
                drag (point.x, point.y, vertical ? 0.0f : 30.0f, vertical ? -24.0f : 0.0f);
                gestures.endDrag (page);
            }
        }

        running = false;
        while (! hostDone)
            pump (10);
        host.join();
        audio.reset();
        editor.reset();
        pump (100);

        for (int i = 0; i < parameterCount; ++i)
            instance->getParameters()[i]->removeListener (&gestures);
        instance->releaseResources();
        instance.reset();

        std::cout << "Soak: " << drags << " drags, " << restores.load() << " restores, " << programChanges.load()
                  << " program changes" << std::endl;
        EXPECT_GT (restores.load(), 0);
        EXPECT_GT (programChanges.load(), 0);
    }

    const auto output = capture.finish();

    // The pointer reached the editor's controls on every page (a minute's
    // soak moves dozens of parameters; the counts are printed). Under
    // ThreadSanitizer the editor runs many times slower and a minute makes a
    // tenth of the drags: there the counts are only printed.
    const char* pageNames[] = { "PAD", "SYNTH", "MOD", "FX", "ORBIT" };
    for (size_t page = 0; page < 5; ++page)
    {
        std::cout << pageNames[page] << ": gestures on " << gestures.touched[page].size() << " parameters" << std::endl;
       #if ! defined (__SANITIZE_THREAD__)
        EXPECT_FALSE (gestures.touched[page].empty()) << pageNames[page];
       #endif
    }

    // Restoring a state from a thread other than the message thread breaks
    // the VST3 rule that state calls come from the UI thread; JUCE checks it
    // on both sides (its host's setStateInformation, the restartComponent the
    // plug-in then asks for, and the wrapper's setState). The soak does it on
    // purpose, as some hosts do: those three checks are expected, any other
    // assertion fails the soak.
    const juce::StringArray threadRuleChecks { "juce_VST3PluginFormat.cpp:2994", "juce_VST3PluginFormat.cpp:3635",
                                               "juce_VST3_Wrapper.cpp:148" };
    juce::StringArray assertions;
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.contains ("JUCE Assertion failure")
            && ! std::any_of (threadRuleChecks.begin(), threadRuleChecks.end(),
                              [&line] (const juce::String& site) { return line.endsWith (site); }))
            assertions.add (line);
    EXPECT_TRUE (assertions.isEmpty()) << assertions.joinIntoString ("\n");
    EXPECT_FALSE (output.contains ("ThreadSanitizer"));
}

namespace
{
constexpr double storedScales[] = { 1.0, 1.75 };
constexpr int windowsAtOnce = 5, roundsPerScale = 3;

// The editor settings file in a home folder, with the stored scale.
void storeScale (const juce::File& home, double scale)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings (home.getChildFile (".config/Tessary Labs/VEYRA KESTA.settings"), options);
    settings.setValue ("scale", scale);
    settings.save();
}

juce::String sizeText (int width, int height)
{
    return juce::String (width) + " x " + juce::String (height);
}

// Waits, doing wait (50) between looks, until every window is on the screen
// and the sizes read have stayed the same for two seconds: the window manager,
// let go, has caught up with every size asked, and the editors have settled.
// A busy machine may take long for that; after 30 s the sizes are read as
// they are, and a window not shown by then is named by the caller.
void waitUntilShownAndSettled (const std::function<bool()>& allShown, const std::function<std::vector<int>()>& sizes,
                               const std::function<void (int)>& wait)
{
    const auto start = juce::Time::getMillisecondCounter();
    auto elapsed = [start] { return juce::Time::getMillisecondCounter() - start; };
    while (! allShown() && elapsed() < 30000)
        wait (50);

    auto last = sizes();
    auto since = juce::Time::getMillisecondCounter();
    while (juce::Time::getMillisecondCounter() - since < 2000 && elapsed() < 30000)
    {
        wait (50);
        if (auto now = sizes(); now != last)
        {
            last = std::move (now);
            since = juce::Time::getMillisecondCounter();
        }
    }
}

// The standalone programs a test has started. Each is ended and reaped when
// the owner goes, on every way out of the test (an ASSERT's included): SIGTERM,
// then SIGKILL for one that has not ended within ten seconds.
class StartedPrograms
{
public:
    StartedPrograms() = default;
    ~StartedPrograms() { endAll(); }

    // Starts the program with a home folder of its own, and its settings and
    // data folders in it, as every test process has. 0 or spawn's error.
    int start (const std::string& program, const juce::File& home)
    {
        const auto homePath = home.getFullPathName().toStdString();
        std::vector<std::string> environment { "HOME=" + homePath, "XDG_CONFIG_HOME=" + homePath + "/.config",
                                               "XDG_DATA_HOME=" + homePath + "/.local/share" };
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp (*e, "HOME=", 5) != 0 && std::strncmp (*e, "XDG_CONFIG_HOME=", 16) != 0
                && std::strncmp (*e, "XDG_DATA_HOME=", 14) != 0)
                environment.emplace_back (*e);
        std::vector<char*> envp, argv { const_cast<char*> (program.c_str()), nullptr };
        for (auto& entry : environment)
            envp.push_back (entry.data());
        envp.push_back (nullptr);

        pid_t pid = 0;
        const int error = ::posix_spawn (&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
        if (error == 0)
            running.push_back (pid);
        return error;
    }

    const std::vector<pid_t>& pids() const { return running; }

    // Ends and reaps every program. Returns those that had to be killed.
    std::vector<pid_t> endAll()
    {
        for (const auto pid : running)
            ::kill (pid, SIGTERM);

        std::vector<pid_t> killed;
        const auto start = std::chrono::steady_clock::now();
        for (const auto pid : running)
        {
            int status = 0;
            while (::waitpid (pid, &status, WNOHANG) == 0)
            {
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds (10))
                {
                    ::kill (pid, SIGKILL);
                    ::waitpid (pid, &status, 0);
                    killed.push_back (pid);
                    break;
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
            }
        }
        running.clear();
        return killed;
    }

private:
    std::vector<pid_t> running;

    StartedPrograms (const StartedPrograms&) = delete;
    StartedPrograms& operator= (const StartedPrograms&) = delete;
};
} // namespace

// Every editor opens at the stored size, also when a project opens several at
// once on a machine under load. Each editor sits in a host's window (a JUCE
// window with its title bar, resizable, the editor its content, as JUCE-based
// hosts show one) whose first sizes reach the window manager as
// requests; the window manager is held back while they open, so that the
// host reads old sizes back and hands them to the plug-in. The sizes are
// read from the X server once it has caught up.
TEST (OpeningSize, Vst3EditorsInHostWindowsOpenAtTheStoredSize)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X server (run it through scripts/with-x.sh)";
    if (! xwindows::StarvedWindowManager::isAvailable())
        std::cout << "No WITH_X_WM_PID: the window manager is not held back" << std::endl;

    juce::ScopedJuceInitialiser_GUI gui;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    for (int i = 0; i < windowsAtOnce; ++i)
    {
        juce::String error;
        instances.push_back (loadBundle (error));
        ASSERT_NE (instances.back(), nullptr) << error;
    }

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    int opened = 0;
    juce::StringArray wrong;
    for (const double scale : storedScales)
    {
        storeScale (home, scale);
        const int width = juce::roundToInt (1000.0 * scale), height = juce::roundToInt (640.0 * scale);

        for (int round = 0; round < roundsPerScale; ++round)
        {
            std::vector<std::unique_ptr<juce::DocumentWindow>> windows;
            {
                xwindows::StarvedWindowManager starved;
                for (int i = 0; i < windowsAtOnce; ++i)
                {
                    auto* editor = instances[(size_t) i]->createEditorIfNeeded();
                    ASSERT_NE (editor, nullptr);
                    auto& window = *windows.emplace_back (std::make_unique<juce::DocumentWindow> (
                        "host window", juce::Colours::black, juce::DocumentWindow::closeButton));
                    window.setContentOwned (editor, true);
                    window.setResizable (true, false);
                    window.setTopLeftPosition (20 + 30 * i, 20 + 20 * i);
                    window.setVisible (true);
                }
                pump (1500);
            }
            const auto handle = [] (auto& w) { return (unsigned long) (juce::pointer_sized_uint) w->getPeer()->getNativeHandle(); };
            waitUntilShownAndSettled (
                [&]
                { return std::all_of (windows.begin(), windows.end(), [&] (auto& w) { return xwindows::isViewable (handle (w)); }); },
                [&]
                {
                    std::vector<int> sizes;
                    for (auto& w : windows)
                    {
                        const auto onServer = xwindows::serverSize (handle (w));
                        const auto* editor = w->getContentComponent();
                        sizes.insert (sizes.end(), { onServer.width, onServer.height, editor->getWidth(), editor->getHeight() });
                    }
                    return sizes;
                },
                pump);

            for (auto& window : windows)
            {
                ++opened;
                const auto* editor = window->getContentComponent();
                const auto border = window->getContentComponentBorder();
                const auto onServer = xwindows::serverSize ((unsigned long) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle());
                const int shownWidth = onServer.width - border.getLeftAndRight(), shownHeight = onServer.height - border.getTopAndBottom();
                if (shownWidth != width || shownHeight != height || editor->getWidth() != width || editor->getHeight() != height)
                    wrong.add ("stored " + sizeText (width, height) + ": window shows " + sizeText (shownWidth, shownHeight)
                               + ", editor " + sizeText (editor->getWidth(), editor->getHeight()));
            }
            windows.clear();
            pump (50);
        }
    }

    std::cout << "VST3 editors opened at another size: " << wrong.size() << " of " << opened << std::endl;
    EXPECT_TRUE (wrong.isEmpty()) << wrong.joinIntoString ("\n");
    for (auto& instance : instances)
        instance->releaseResources();
}

// The same for the standalone program: five started at once, each with its
// own home folder and the stored scale, while the window manager is held
// back. Its window is the editor in JUCE's standalone window: 4 pixels of
// border around it and a title bar of 26.
TEST (OpeningSize, StandaloneWindowsOpenAtTheStoredSize)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X server (run it through scripts/with-x.sh)";
    if (! xwindows::StarvedWindowManager::isAvailable())
        std::cout << "No WITH_X_WM_PID: the window manager is not held back" << std::endl;

    const std::string program = VEYRA_STANDALONE_BINARY;
    const auto homes = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("standalone-homes");
    int opened = 0;
    juce::StringArray wrong;
    for (const double scale : storedScales)
    {
        const int width = juce::roundToInt (1000.0 * scale) + 8, height = juce::roundToInt (640.0 * scale) + 34;

        for (int round = 0; round < roundsPerScale; ++round)
        {
            StartedPrograms programs;
            std::vector<unsigned long> programWindows ((size_t) windowsAtOnce, 0);
            {
                xwindows::StarvedWindowManager starved;
                for (int i = 0; i < windowsAtOnce; ++i)
                {
                    const auto home = homes.getChildFile (juce::String (i));
                    home.deleteRecursively();
                    storeScale (home, scale);
                    ASSERT_EQ (programs.start (program, home), 0) << program;
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (3000));
            }

            // Each program's window, once it is on the screen.
            const auto& pids = programs.pids();
            auto allShown = [&]
            {
                for (size_t i = 0; i < pids.size(); ++i)
                {
                    if (programWindows[i] == 0)
                        if (const auto found = xwindows::windowsOfProcess (pids[i], "VEYRA KESTA"); ! found.empty())
                            programWindows[i] = found.front();
                    if (programWindows[i] == 0 || ! xwindows::isViewable (programWindows[i]))
                        return false;
                }
                return true;
            };
            auto sizes = [&]
            {
                std::vector<int> all;
                for (const auto window : programWindows)
                {
                    const auto onServer = window != 0 ? xwindows::serverSize (window) : xwindows::Size {};
                    all.insert (all.end(), { onServer.width, onServer.height });
                }
                return all;
            };
            waitUntilShownAndSettled (allShown, sizes, [] (int ms) { std::this_thread::sleep_for (std::chrono::milliseconds (ms)); });

            for (size_t i = 0; i < pids.size(); ++i)
            {
                ++opened;
                if (programWindows[i] == 0)
                {
                    wrong.add ("stored " + sizeText (width, height) + ": no window on the screen within 30 s");
                    continue;
                }
                const auto onServer = xwindows::serverSize (programWindows[i]);
                if (onServer.width != width || onServer.height != height)
                    wrong.add ("stored " + sizeText (width, height) + ": window " + sizeText (onServer.width, onServer.height));
            }
            const auto killed = programs.endAll();
            EXPECT_TRUE (killed.empty()) << killed.size() << " standalone programs ignored SIGTERM for 10 s and were killed";
        }
    }
    homes.deleteRecursively();

    std::cout << "Standalone windows opened at another size: " << wrong.size() << " of " << opened << std::endl;
    EXPECT_TRUE (wrong.isEmpty()) << wrong.joinIntoString ("\n");
}
