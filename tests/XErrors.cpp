#include "XErrors.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace xerrors
{
namespace
{
std::atomic<int> windowsGone { 0 };

std::string describe (Display* display, const XErrorEvent& event)
{
    char text[160] = {};
    XGetErrorText (display, event.error_code, text, sizeof (text));
    char request[80] = {};
    const std::string code = std::to_string ((int) event.request_code);
    XGetErrorDatabaseText (display, "XRequest", code.c_str(), code.c_str(), request, sizeof (request));
    return std::string (text) + " from request " + request + " (" + code + "." + std::to_string ((int) event.minor_code)
           + ") on resource " + std::to_string (event.resourceid);
}

int handleError (Display* display, XErrorEvent* event)
{
    // A window that has gone away: BadWindow, or BadDrawable from a request
    // that takes any drawable (a geometry read, an image read).
    if (event->error_code == BadWindow || event->error_code == BadDrawable)
    {
        ++windowsGone;
        std::fprintf (stderr, "X error passed (a window that has gone away): %s\n", describe (display, *event).c_str());
        return 0;
    }

    ADD_FAILURE() << "X error: " << describe (display, *event);
    return 0;
}

// Installed before any test opens a display; JUCE leaves the handler alone
// outside a JUCE application, and so does a plug-in loaded by the host tests.
const bool installed = (XSetErrorHandler (handleError), true);
} // namespace

int windowsGoneSoFar()
{
    return windowsGone.load();
}
} // namespace xerrors
