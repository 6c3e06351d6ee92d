/*
 * Reads a JUCE window's state from the X server on connections apart from JUCE's own: its pixels,
 * whether it has the focus, and the pointer's place. Pixel reads and pointer moves each open and
 * close a fresh connection. The focus check and the wake-up share one connection that stays open
 * for the whole process. readSettledScreen builds on screenPixels, reading again until two reads
 * agree.
 */
#include "XScreen.h"
#include "EditorFixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace editortest
{
namespace
{
::Window windowOf (juce::ComponentPeer& peer)
{
    // The peer's native handle is the X window id, cast through a pointer-sized integer.
    return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
}
} // namespace

juce::Image screenPixels (juce::ComponentPeer& peer)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    XWindowAttributes attributes {};
    juce::Image result;

    // Only a viewable window is read; an unmapped one leaves the result an invalid image.
    if (XGetWindowAttributes (display, windowOf (peer), &attributes) != 0 && attributes.map_state == IsViewable)
    {
        if (XImage* pixels = XGetImage (display, windowOf (peer), 0, 0, (unsigned) attributes.width,
                                        (unsigned) attributes.height, AllPlanes, ZPixmap))
        {
            result = juce::Image (juce::Image::RGB, attributes.width, attributes.height, false);
            juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                {
                    const auto p = XGetPixel (pixels, x, y);
                    // Assumes 8 bits per channel at bits 16, 8 and 0: a pixel 0x336699 gives red
                    // 0x33, green 0x66 and blue 0x99.
                    out.setPixelColour (x, y, juce::Colour ((juce::uint8) ((p & pixels->red_mask) >> 16),
                                                            (juce::uint8) ((p & pixels->green_mask) >> 8),
                                                            (juce::uint8) (p & pixels->blue_mask)));
                }
            XDestroyImage (pixels);
        }
    }

    XCloseDisplay (display);
    return result;
}

namespace
{
// One connection for the process's looks at the server, beside JUCE's own.
Display* ownConnection()
{
    // A function-local static, so it is opened once, on first use, and never closed; a failed open
    // stays null for every later call.
    static Display* display = XOpenDisplay (nullptr);
    return display;
}
} // namespace

bool hasXFocus (juce::ComponentPeer& peer)
{
    Display* display = ownConnection();
    if (display == nullptr)
        return false;

    ::Window focus = None;
    int revert = 0;
    XGetInputFocus (display, &focus, &revert);
    // Climbs from the focused window through its parents; no focus, or focus following the
    // pointer, counts as not focused.
    for (::Window w = focus; w != None && w != PointerRoot;)
    {
        if (w == windowOf (peer))
            return true;
        ::Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        // A window destroyed meanwhile makes the query return 0, taken as no focus.
        if (XQueryTree (display, w, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree (children);
        // Reaching a child of the root means the top-level window was passed without meeting the
        // peer.
        if (parent == root)
            return false;
        w = parent;
    }
    return false;
}

void wakeJuceXEvents()
{
    Display* display = ownConnection();
    if (display == nullptr)
        return;

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* peer = desktop.getComponent (i)->getPeer())
        {
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = windowOf (*peer);
            event.xclient.message_type = XInternAtom (display, "VEYRA_TEST_WAKE", False);
            event.xclient.format = 32;
            // With no event mask, the event goes to the client that made the window, which is
            // JUCE.
            XSendEvent (display, windowOf (*peer), False, NoEventMask, &event);
        }
    XFlush (display);
}

::testing::AssertionResult readSettledScreen (juce::ComponentPeer& peer, juce::Image& pixels)
{
    juce::Image last;
    pixels = {};
    return waitFor ("the window's screen to stop changing", [&]
    {
        auto now = screenPixels (peer);
        // The first read has nothing to compare with, so at least two reads are always made.
        const bool alike = now.isValid() && last.isValid() && now.getBounds() == last.getBounds() && columnsThatDiffer (last, now) == 0;
        last = now;
        if (alike)
            pixels = now;
        return alike;
    }, lateStateLimit, 100);
}

void warpPointer (juce::ComponentPeer& peer, juce::Point<float> inPeer)
{
    if (Display* display = XOpenDisplay (nullptr))
    {
        const auto at = inPeer.roundToInt();
        // The target coordinates are relative to the peer's window.
        XWarpPointer (display, None, windowOf (peer), 0, 0, 0, 0, at.x, at.y);
        XSync (display, False);
        XCloseDisplay (display);
    }
}

void parkPointer()
{
    if (Display* display = XOpenDisplay (nullptr))
    {
        const int screen = DefaultScreen (display);
        // The last pixel of the screen is at width - 1, height - 1.
        XWarpPointer (display, None, RootWindow (display, screen), 0, 0, 0, 0, DisplayWidth (display, screen) - 1,
                      DisplayHeight (display, screen) - 1);
        XSync (display, False);
        XCloseDisplay (display);
    }
}
} // namespace editortest
