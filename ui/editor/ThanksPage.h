#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace veyra::thanks
{
// The clickable area over the header's product title.
class NameSpot : public juce::Component,
                 public juce::SettableTooltipClient
{
public:
    NameSpot() = default;
    ~NameSpot() override = default;

    void mouseUp (const juce::MouseEvent&) override;

    std::function<void()> onClick;
};

// The thanks page, shown over the whole editor content.
class Page : public juce::Component,
             private juce::Timer
{
public:
    explicit Page (const juce::String& productName);
    ~Page() override;

    void showOver (juce::Component& parent);

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    std::function<void()> onClose;
    juce::String productName;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};
} // namespace veyra::thanks
