/*
 * Starts and stops a component's timer as it and its ancestors below the top level change
 * visibility, by listening to the owner and each ancestor and re-subscribing whenever the parent
 * chain changes.
 */
#include "ui/controls/TimerOnView.h"

#include <algorithm>

namespace veyra::kesta::ui
{
TimerOnView::TimerOnView (juce::Component& c, juce::Timer& t, int interval, std::function<void (int)> onCatchUp,
                          std::function<void()> onLeave)
    : owner (c), timer (t), intervalMs (interval), catchUp (std::move (onCatchUp)), onHidden (std::move (onLeave))
{
    watchAncestors();
    running = isOnView (owner);
    if (running)
        timer.startTimer (intervalMs);
}

TimerOnView::~TimerOnView()
{
    forgetAncestors();
}

bool TimerOnView::isOnView (const juce::Component& c)
{
    // The loop stops at the component without a parent, so the top-level component's visibility is
    // never tested, and a component with no parent counts as on view.
    for (auto* p = &c; p->getParentComponent() != nullptr; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
    return true;
}

bool TimerOnView::isInWindow (const juce::Component& c)
{
    const auto* top = c.getTopLevelComponent();
    return isOnView (c) && top->isVisible() && top->isOnDesktop();
}

void TimerOnView::watchAncestors()
{
    std::vector<juce::Component*> chain;
    for (auto* p = &owner; p != nullptr; p = p->getParentComponent())
        chain.push_back (p);

    // A deleted ancestor's entry reads null and matches no live pointer, so the listeners are
    // rebuilt.
    if (std::equal (chain.begin(), chain.end(), watched.begin(), watched.end(),
                    [] (juce::Component* c, const juce::Component::SafePointer<juce::Component>& w) { return c == w.getComponent(); }))
        return;

    forgetAncestors();
    for (auto* p : chain)
    {
        p->addComponentListener (this);
        watched.emplace_back (p);
    }
}

void TimerOnView::forgetAncestors()
{
    for (auto& p : watched)
        if (p != nullptr)
            p->removeComponentListener (this);
    watched.clear();
}

void TimerOnView::componentVisibilityChanged (juce::Component&)
{
    update();
}

void TimerOnView::componentParentHierarchyChanged (juce::Component&)
{
    watchAncestors();
    update();
}

void TimerOnView::componentBeingDeleted (juce::Component& c)
{
    for (auto& p : watched)
        if (p == &c)
            p = nullptr;
}

void TimerOnView::update()
{
    const bool onView = isOnView (owner);
    if (onView == running)
        return;

    running = onView;
    if (running)
    {
        // Unsigned subtraction stays right across the millisecond counter's wrap; 200 ms away at
        // 33 ms gives 6 missed ticks, and catchUp receives at least 1.
        const auto missed = (int) ((juce::Time::getMillisecondCounter() - stoppedAt) / (juce::uint32) intervalMs);
        timer.startTimer (intervalMs);
        if (catchUp)
            catchUp (juce::jmax (1, missed));
    }
    else
    {
        timer.stopTimer();
        stoppedAt = juce::Time::getMillisecondCounter();
        if (onHidden)
            onHidden();
    }
}
} // namespace veyra::kesta::ui
