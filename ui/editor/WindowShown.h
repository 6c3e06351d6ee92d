#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veyra::kesta
{
// Whether the peer's window is on the screen. On Linux: mapped, with every
// window it lies in, which the window manager does for a top-level window
// only after it has applied every size asked for it before.
bool isWindowShown (juce::ComponentPeer& peer);
} // namespace veyra::kesta
