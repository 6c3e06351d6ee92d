#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace veyra::thanks
{
// The clickable area over the header's product title. It paints nothing; a
// left-button release inside it calls onClick.
class NameSpot : public juce::Component,
                 public juce::SettableTooltipClient
{
public:
    NameSpot() = default;
    ~NameSpot() override = default;

    void mouseUp (const juce::MouseEvent&) override;

    std::function<void()> onClick;
};

//==============================================================================
// One entry of the thanks list.
struct Entry
{
    enum Kind
    {
        heading = 0,
        name = 1,
        closing = 3,   // a line of thanks and a second line under it
        featured = 4   // a name and its dedication line
    };

    int kind = name;
    juce::String text;
    juce::String second;
};

// The people thanked, in display order: the featured entry, four headed
// groups of names and the closing entry.
const std::vector<Entry>& thanksList();

// A line of the laid-out page, in page coordinates before scrolling.
struct Item
{
    enum Kind
    {
        large = 1,    // the featured name, the closing line
        note = 2,     // the product line, the dedication, the closing's second line
        rule = 3,     // headings, drawn between two short rules
        listed = 4    // a name in a row; brightens under the mouse
    };

    juce::String text;
    juce::Font font;
    juce::Rectangle<float> area;
    int kind = listed;
    float order = 0.0f;   // place in the fade-in sequence
};

struct Layout
{
    std::vector<Item> items;
    float contentHeight = 0.0f;
    float nameSize = 0.0f;
};

// Lays the list out for a page of the given size: the largest name size from
// 17 down to 11 (in steps of 0.5) at which everything fits, else 11; content
// that fits is centred vertically.
Layout layOut (const std::vector<Entry>& entries, const juce::String& productName, float width, float height);

//==============================================================================
// The thanks page, shown over the whole editor content: the lines fade in one
// after another over a dark background crossed by a wandering light; the list
// scrolls by wheel and keys when it does not fit; a click, ESC, RETURN or
// SPACE closes it.
class Page : public juce::Component,
             public juce::Timer
{
public:
    explicit Page (const juce::String& productName);
    ~Page() override;

    // Shows the page over the whole of parent, from the top of the list and
    // the start of the fade-in.
    void showOver (juce::Component& parent);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void timerCallback() override;

    // The largest scroll offset: what does not fit into the page above the caption.
    float maxScroll() const;
    juce::String captionText() const;

    std::function<void()> onClose;
    juce::String productName;
    std::vector<Item> items;
    float scroll = 0.0f;
    float time = 0.0f;
    float contentHeight = 0.0f;
    int hovered = -1;

    static constexpr int fastInterval = 33;
    static constexpr int slowInterval = 66;

private:
    void scrollTo (float offset);
    void close();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};
} // namespace veyra::thanks
