#pragma once

// The X error handler of the test programs that open windows. A plain main
// leaves Xlib's default handler in place, which ends the process on any error
// at all; JUCE installs its own only in a JUCE application. Errors about a
// window that has gone away (a window manager's frame destroyed while a
// focus check walks the tree, a test window closed under a query) are
// expected of a live desktop and pass; any other error fails the running
// test, naming the error and the request.

namespace xerrors
{
// How many errors about windows that had gone away have passed so far.
int windowsGoneSoFar();
} // namespace xerrors
