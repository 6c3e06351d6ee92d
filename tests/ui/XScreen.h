#pragma once

// The X server's side of a window: its pixels as the screen shows them, read
// back from the server rather than painted again, and the server's own
// pointer, which JUCE asks for the live mouse position (hover looks, a
// button's pressed state).

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

namespace editortest
{
// The pixels of the peer's window on the screen, as an RGB image of the
// window's size; an invalid image without an X server or when the window is
// not mapped. A part of the window that was painted wrongly, or not at all,
// shows here as the user sees it.
juce::Image screenPixels (juce::ComponentPeer& peer);

// The peer's window as the screen shows it once every paint asked for has
// reached it: read again until two reads 100 ms apart are alike (no column
// with more than a few pixels apart), for at most the late-state limit. A
// failure says the screen never settled.
::testing::AssertionResult readSettledScreen (juce::ComponentPeer& peer, juce::Image& pixels);

// Whether the X focus is on the peer's window (or one inside it), asked on a
// connection of the test's own. A round trip on JUCE's connection would read
// the events that came before its answer into Xlib's queue, where JUCE does
// not see them until more arrive on its socket: a focus change or an expose
// could wait there for ever.
bool hasXFocus (juce::ComponentPeer& peer);

// Sends a harmless client message to every window JUCE has on the screen, so
// that its connection has something to read and dispatches whatever events
// wait in Xlib's queue.
void wakeJuceXEvents();

// Puts the X server's pointer on a point of the peer's window.
void warpPointer (juce::ComponentPeer& peer, juce::Point<float> inPeer);

// Puts the X server's pointer in the screen's bottom-right corner, away from
// the windows the tests open.
void parkPointer();
} // namespace editortest
