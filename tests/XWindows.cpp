/*
 * Reads window state from the X server itself and pauses the test's window manager in short
 * bursts. Each query goes through withDisplay, which opens its own connection, installs an error
 * handler that drops every error, runs the query, syncs, then restores the earlier handler and
 * closes. windowsOfProcess walks the whole tree from the root and matches _NET_WM_PID and WM_NAME
 * at every depth. StarvedWindowManager's constructor starts a thread that stops and continues the
 * process named in WITH_X_WM_PID, and its destructor ends that loop.
 */
#include "XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>

namespace xwindows
{
namespace
{
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// One connection per call: the tests call these between pumps of JUCE's
// message loop, whose own connection they leave alone. A window may go while
// it is read (another program's, closing): its errors are ignored, and the
// handler that was there before is put back.
template <typename Result>
Result withDisplay (Result fallback, const std::function<Result (Display*)>& use)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return fallback;
    // The handler in place before, such as the tests' own, is kept so it can be put back
    // afterwards.
    auto* previous = XSetErrorHandler (ignoreError);
    const Result result = use (display);
    // The sync comes before the handler is restored, so errors from requests still in flight
    // arrive while ignoreError is installed instead of reaching the earlier handler.
    XSync (display, False);
    XSetErrorHandler (previous);
    XCloseDisplay (display);
    return result;
}

// A property's items, as 8-bit text or 32-bit numbers (empty without it).
std::string property (Display* display, Window window, const char* name, Atom type, int format)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    // Reads at most 256 items. A format other than the one asked for leaves the value empty. With
    // format 32, Xlib hands each item over as a long, so one CARDINAL on a 64-bit build is 8
    // bytes.
    if (XGetWindowProperty (display, window, XInternAtom (display, name, False), 0, 256, False, type, &actualType,
                            &actualFormat, &items, &after, &data) == Success
        && data != nullptr && actualFormat == format)
        value.assign (reinterpret_cast<const char*> (data), format == 32 ? items * sizeof (long) : items);
    if (data != nullptr)
        XFree (data);
    return value;
}

long processOf (Display* display, Window window)
{
    const auto value = property (display, window, "_NET_WM_PID", XA_CARDINAL, 32);
    // Only a property of exactly one item counts. Anything else gives -1, which matches no
    // process.
    return value.size() == sizeof (long) ? *reinterpret_cast<const long*> (value.data()) : -1;
}

void collect (Display* display, Window window, int pid, const std::string& name, std::vector<unsigned long>& found)
{
    // JUCE names its windows in UTF-8 (WM_NAME of type UTF8_STRING).
    if (processOf (display, window) == pid && property (display, window, "WM_NAME", AnyPropertyType, 8) == name)
        found.push_back (window);

    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // XQueryTree returns zero for a window that is gone, and then there are no children to walk or
    // free.
    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
            collect (display, children[i], pid, name, found);
        if (children != nullptr)
            XFree (children);
    }
}
} // namespace

Size serverSize (unsigned long window)
{
    return withDisplay<Size> ({}, [window] (Display* display)
    {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        if (XGetGeometry (display, window, &root, &x, &y, &width, &height, &border, &depth) == 0)
            return Size {};
        return Size { (int) width, (int) height };
    });
}

bool isViewable (unsigned long window)
{
    return withDisplay<bool> (false, [window] (Display* display)
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    });
}

std::vector<unsigned long> windowsOfProcess (int pid, const std::string& name)
{
    return withDisplay<std::vector<unsigned long>> ({}, [pid, &name] (Display* display)
    {
        std::vector<unsigned long> found;
        collect (display, DefaultRootWindow (display), pid, name, found);
        return found;
    });
}

bool StarvedWindowManager::isAvailable()
{
    const char* text = std::getenv ("WITH_X_WM_PID");
    // atoi gives 0 for text that is not a number, so that case counts as unavailable too.
    return text != nullptr && std::atoi (text) > 0;
}

StarvedWindowManager::StarvedWindowManager()
{
    if (! isAvailable())
        return;

    pid = std::atoi (std::getenv ("WITH_X_WM_PID"));
    // running is atomic because the destructor clears it from another thread while this loop reads
    // it.
    thread = std::thread ([this]
    {
        while (running)
        {
            ::kill (pid, SIGSTOP);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
            ::kill (pid, SIGCONT);
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });
}

StarvedWindowManager::~StarvedWindowManager()
{
    // The flag is cleared before the join, or the loop would never end. The last SIGCONT leaves
    // the window manager running once the thread is gone. With no WITH_X_WM_PID, pid stays 0 and
    // no signal is sent.
    running = false;
    if (thread.joinable())
        thread.join();
    if (pid > 0)
        ::kill (pid, SIGCONT);
}
} // namespace xwindows
