// The test programs' X error handler, on the test's own X server.
#include "XErrors.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
Display* display = nullptr; // static: the failure-expecting macro takes no locals

void readNameOfAnAtomThatDoesNotExist()
{
    XGetAtomName (display, (Atom) 0x3fffffff);
    XSync (display, False);
}
} // namespace

TEST (WindowXErrors, AWindowGoneUnderAQueryPassesAndAnyOtherErrorFailsTheTest)
{
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
        GTEST_SKIP() << "no X server";

    // A window destroyed by another client while this one walks the tree
    // from it, as a focus check meets a window manager's frame going away.
    Display* other = XOpenDisplay (nullptr);
    ASSERT_NE (other, nullptr);
    const Window window = XCreateSimpleWindow (other, DefaultRootWindow (other), 0, 0, 10, 10, 0, 0, 0);
    XSync (other, False);
    XDestroyWindow (other, window);
    XSync (other, False);

    const int goneBefore = xerrors::windowsGoneSoFar();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    EXPECT_EQ (XQueryTree (display, window, &root, &parent, &children, &count), 0);
    XWindowAttributes attributes {};
    EXPECT_EQ (XGetWindowAttributes (display, window, &attributes), 0);
    XSync (display, False);
    EXPECT_EQ (xerrors::windowsGoneSoFar(), goneBefore + 2);

    // Any other error is reported as a failure of the running test.
    EXPECT_NONFATAL_FAILURE (readNameOfAnAtomThatDoesNotExist(), "BadAtom");

    XCloseDisplay (other);
    XCloseDisplay (display);
    display = nullptr;
}
