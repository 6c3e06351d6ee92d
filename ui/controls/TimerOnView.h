#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace veyra::kesta::ui
{
// Runs a component's polling timer only while the component is on view in
// its window: it and every ancestor under the top-level component visible.
// A page that is not the current one, or a section of a page that its view
// hides, then costs no timer wake-ups. When the component comes into view
// again the timer restarts and the owner catches up at once with the ticks
// it missed, so it shows the current state from its first paint.
//
// The top-level component's own visibility does not count: an editor that is
// not on the desktop (painted into images) keeps its shown page's timers.
class TimerOnView : private juce::ComponentListener
{
public:
    // catchUp runs when the component comes into view, with the number of
    // whole intervals it was out of view (at least 1); onHidden runs when it
    // leaves the view, after the timer stopped. The timer starts at once when
    // the component is on view.
    TimerOnView (juce::Component& owner, juce::Timer& timer, int intervalMs, std::function<void (int missedTicks)> catchUp,
                 std::function<void()> onHidden = {});
    ~TimerOnView() override;

    // Whether the component and its ancestors under the top-level one are visible.
    static bool isOnView (const juce::Component& c);

    // Whether the component shows in a window: as isShowing, but without
    // asking whether the window is minimised, which on Linux is a round trip
    // to the X server. A minimised window is painted whole when it returns.
    static bool isInWindow (const juce::Component& c);

private:
    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    // Listens to the owner and its ancestors as they are now.
    void watchAncestors();
    void forgetAncestors();
    void update();

    juce::Component& owner;
    juce::Timer& timer;
    const int intervalMs;
    std::function<void (int)> catchUp;
    std::function<void()> onHidden;
    std::vector<juce::Component::SafePointer<juce::Component>> watched;
    bool running = false;
    juce::uint32 stoppedAt = 0;
};
} // namespace veyra::kesta::ui
