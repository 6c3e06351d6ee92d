#pragma once

// The X server's side of the windows a test opens, read from the server
// itself rather than from the bounds JUCE last recorded, and the window
// manager of the test's own X server held back as on a machine under load.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace xwindows
{
struct Size
{
    int width = 0, height = 0;
};

// The window's size as the server has it now ({0, 0} for an unknown window).
Size serverSize (unsigned long window);

// Whether the window is mapped, and every window it lies in.
bool isViewable (unsigned long window);

// The windows of the process (by _NET_WM_PID) with this name, at any depth
// under the root (the window manager puts top-level windows in frames).
std::vector<unsigned long> windowsOfProcess (int pid, const std::string& name);

// Holds back the window manager that scripts/with-x.sh started for this
// test's own X server (WITH_X_WM_PID): stopped for 10 ms, let run for 0.3 ms,
// over and over until destroyed, so that it applies a window's sizes long
// after they were asked for. Does nothing without WITH_X_WM_PID.
class StarvedWindowManager
{
public:
    StarvedWindowManager();
    ~StarvedWindowManager();

    static bool isAvailable();

private:
    int pid = 0;
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace xwindows
