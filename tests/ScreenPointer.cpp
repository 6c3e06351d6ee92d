/*
 * Drives the X server's real pointer for tests. The constructor keeps a display only when XTEST
 * answers, and every later call does nothing without one. Each move or button change sends one
 * fake event and then XSync, so the server has it before the call returns.
 */
#include "ScreenPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
Display* asDisplay (void* d)
{
    return static_cast<Display*> (d);
}
} // namespace

ScreenPointer::ScreenPointer()
{
    Display* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (! XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (d);
        return;
    }
    display = d;
}

ScreenPointer::~ScreenPointer()
{
    if (display != nullptr)
    {
        // A button still held is released first, so the server is not left with it down after the
        // display closes.
        if (leftDown)
            releaseLeft();
        XCloseDisplay (asDisplay (display));
    }
}

void ScreenPointer::moveTo (int screenX, int screenY)
{
    if (display == nullptr)
        return;
    XTestFakeMotionEvent (asDisplay (display), -1, screenX, screenY, CurrentTime);
    XSync (asDisplay (display), False);
}

void ScreenPointer::pressLeft()
{
    setLeftButton (true);
}

void ScreenPointer::releaseLeft()
{
    setLeftButton (false);
}

void ScreenPointer::setLeftButton (bool down)
{
    if (display == nullptr)
        return;
    // Button 1 is the left button; leftDown records the state so the destructor can release it.
    XTestFakeButtonEvent (asDisplay (display), 1, down ? True : False, CurrentTime);
    XSync (asDisplay (display), False);
    leftDown = down;
}
