#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

// Headless JUCE for tests that build a processor or a component.
struct JuceTest : public ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
};

inline std::unique_ptr<VeyraKestaProcessor> makeProcessor()
{
    return std::make_unique<VeyraKestaProcessor>();
}

// The plug-in state as a host saves it, and its restore.
inline juce::MemoryBlock stateOf (VeyraKestaProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline void restore (VeyraKestaProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// A plug-in state block around any text: "VC2!", the text's length in bytes,
// the text and a zero byte.
inline juce::MemoryBlock stateBlockOf (const std::string& text)
{
    juce::MemoryOutputStream block;
    block.writeInt (0x21324356);
    block.writeInt ((int) text.size());
    block.write (text.data(), text.size());
    block.writeByte (0);
    return block.getMemoryBlock();
}

inline void setPlain (VeyraKestaProcessor& p, int index, float plainValue)
{
    auto* param = p.parameters[(size_t) index];
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

// Runs a check in a forked child and waits at most `seconds` for it, so that a
// check that hangs or crashes (what some of the file tests guard against) fails
// its test instead of stopping the run. The check returns an empty text when it
// holds, else what went wrong.
inline ::testing::AssertionResult holdsInChild (const std::function<std::string()>& check, double seconds = 60.0)
{
    int pipeEnds[2];
    if (::pipe (pipeEnds) != 0)
        return ::testing::AssertionFailure() << "no pipe";

    std::fflush (nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return ::testing::AssertionFailure() << "fork failed";

    if (child == 0)
    {
        ::close (pipeEnds[0]);
        const auto problem = check();
        [[maybe_unused]] const auto written = ::write (pipeEnds[1], problem.data(), problem.size());
        ::_exit (problem.empty() ? 0 : 1);
    }

    ::close (pipeEnds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    int status = 0;
    bool finished = false;
    while (! finished)
    {
        finished = ::waitpid (child, &status, WNOHANG) == child;
        if (! finished && std::chrono::steady_clock::now() > deadline)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, &status, 0);
            ::close (pipeEnds[0]);
            return ::testing::AssertionFailure() << "did not finish within " << seconds << " s";
        }
        if (! finished)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    std::string problem;
    char buffer[512];
    for (ssize_t n; (n = ::read (pipeEnds[0], buffer, sizeof (buffer))) > 0;)
        problem.append (buffer, (size_t) n);
    ::close (pipeEnds[0]);

    if (WIFSIGNALED (status))
        return ::testing::AssertionFailure() << "crashed with signal " << WTERMSIG (status);
    if (WEXITSTATUS (status) != 0)
        return ::testing::AssertionFailure() << problem;
    return ::testing::AssertionSuccess();
}
