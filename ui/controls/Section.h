#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
class Knob;
class Chip;
class Segmented;

// Appends the "veyraParam" of the component and then of its descendants,
// depth first, each index once.
void collectParameterIndices (juce::Component& component, std::vector<int>& out);

// The right-click menu of a titled section: a header with the title and the
// one RESET item (id 1).
juce::PopupMenu sectionResetMenu (const juce::String& title);

// The RESET menu's answer: for 1, the given parameters back to their
// defaults as one undo step "RESET  " + title; anything else does nothing.
void sectionResetResult (int result, VeyraKestaProcessor& processor, const std::vector<int>& indices,
                         const juce::String& title);

// A titled panel of a page: header items at the right of the title bar, a
// row of knobs, an optional display left of them, and hidden alternates that
// the page shows in place of a knob. A right-click on its background offers
// to reset every parameter inside it.
class Section : public juce::Component
{
public:
    explicit Section (const juce::String& title);
    ~Section() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    Knob* addKnob (VeyraKestaProcessor&, int paramIndex, const juce::String& label);
    Chip* addChip (VeyraKestaProcessor&, int paramIndex);
    Segmented* addSegmented (VeyraKestaProcessor&, int paramIndex);
    void addPill (VeyraKestaProcessor&, int paramIndex, const char* text);
    void addSyncPill (VeyraKestaProcessor&, int paramIndex);
    void addTargetPill (VeyraKestaProcessor&, int paramIndex, int target, const char* text);
    Chip* addAlternateChip (VeyraKestaProcessor&, int paramIndex);
    void setBody (juce::Component* component, int width);

    void collectParameterIndices (std::vector<int>& out);

    // The width a header button takes: its text in the interface face at
    // 12.5 plus 22, at least 44.
    static int headerButtonWidth (const juce::String& text);

    std::vector<std::unique_ptr<Knob>> knobs;
    juce::String title;
    juce::String overlay;
    std::vector<std::unique_ptr<juce::Component>> header; // a null entry is an 8-unit gap
    std::vector<std::unique_ptr<juce::Component>> alternates;
    juce::Component* body = nullptr;
    int bodyWidth = 0;

private:
    template <typename Control>
    Control* addToHeader (std::unique_ptr<Control> control);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Section)
};

// The SYNTH page's three tabs: "LAYER A", "LAYER B", "TEXTURE".
class LayerTabs : public juce::Component
{
public:
    LayerTabs() = default;
    ~LayerTabs() override = default;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void (int)> onChange;
    int current = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerTabs)
};
} // namespace veyra::kesta::ui
