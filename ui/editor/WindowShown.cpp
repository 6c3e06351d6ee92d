// JUCE declares its X11 window system only for files that ask for the X
// headers, before juce_gui_basics is first included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/editor/WindowShown.h"

namespace veyra::kesta
{
bool isWindowShown (juce::ComponentPeer& peer)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windows == nullptr || windows->getDisplay() == nullptr)
        return false;

    XWindowAttributes attributes {};
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xGetWindowAttributes (
               windows->getDisplay(), (::Window) (juce::pointer_sized_uint) peer.getNativeHandle(), &attributes) != 0
           && attributes.map_state == IsViewable;
   #else
    return peer.getComponent().isShowing();
   #endif
}
} // namespace veyra::kesta
