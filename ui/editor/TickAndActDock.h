#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace veyra::kesta::ui
{
// What a dock has ticked, as the settings file keeps it: the amount 0..100,
// "|", then the ticked names joined by single blanks ("60|OSC FILTER ENV FX").
struct DockSelection
{
    int amount = 60;
    juce::StringArray names;

    // Nothing for a text without "|". The amount is read as JUCE reads an
    // integer (no digits give 0) and clamped to 0..100; the names are the
    // blank-separated tokens after the first "|", empty ones included.
    static std::optional<DockSelection> parse (const juce::String& text);
    juce::String toText() const;
};

// The tick-and-act panel of the RANDOM and RESET docks: a grid of group chips,
// quick picks that tick predefined sets, an optional amount slider, a result
// line and the action, close and BACK/ORIGINAL keys. It knows only group
// names; its owner acts on them through the callbacks.
class RandomDock : public juce::Component
{
public:
    struct Chip
    {
        juce::String name;
        juce::String description;
    };

    struct Quick
    {
        juce::String label;
        juce::StringArray ticks;
    };

    struct Words
    {
        juce::String title;
        juce::String actionWord;
        juce::String closeWord;
        juce::String actionTip;
        juce::String closeTip;
        juce::String hint;
        bool showAmount = false;
    };

    struct ChipKey
    {
        juce::TextButton button;
        juce::String name;
    };

    struct QuickKey
    {
        std::unique_ptr<juce::TextButton> button;
        juce::StringArray ticks;
    };

    RandomDock (std::vector<Chip> chipList, std::vector<Quick> quickList, const juce::StringArray& ticked, Words dockWords);
    ~RandomDock() override;

    // Hands the ticked names (chip order) and the amount 0..1 to onAction;
    // nothing when no chip is ticked.
    void runAction();
    void setTicked (const juce::StringArray& names);
    juce::StringArray tickedNames() const;

    // Shows, hides and labels the BACK/ORIGINAL key; nothing when neither
    // flag changed since the last call.
    void setBackState (bool visible, bool atOriginal);

    juce::String getSelection() const;
    void setSelection (const juce::String& text);

    static juce::String amountWord (int percent);

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    std::function<void (const juce::StringArray&, float)> onAction;
    std::function<void()> onClose;
    std::function<void()> onBack;

    std::vector<std::unique_ptr<ChipKey>> chips;
    std::vector<QuickKey> quicks;
    juce::TextButton actionKey { "ROLL" };
    juce::TextButton closeKey { "CLOSE" };
    juce::TextButton backKey { "ORIGINAL" };
    juce::Slider amount;
    juce::String resultLine;
    Words words;
    bool wideLayout = true;
    int backState = -1;

private:
    void updateActionKey();
    juce::Rectangle<float> bottomLineBox() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomDock)
};
} // namespace veyra::kesta::ui
