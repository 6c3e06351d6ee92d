/*
 * Lays out and serves the page panels. Section owns its header controls, knobs and hidden
 * alternates, and places them in resized. On a right-click it gathers every parameter index in its
 * component tree and offers a one-step reset. The free functions split that reset into building
 * the menu and acting on its answer, so the answer can arrive asynchronously, when the section may
 * already be gone. LayerTabs is a three-way tab strip that reports a changed selection through
 * onChange.
 */
#include "ui/controls/Section.h"

#include "processor/Material.h"
#include "processor/PluginProcessor.h"
#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Pill.h"
#include "ui/look/Skins.h"

#include <algorithm>

namespace veyra::kesta::ui
{
void collectParameterIndices (juce::Component& component, std::vector<int>& out)
{
    if (const auto* value = component.getProperties().getVarPointer ("veyraParam"))
    {
        const int index = (int) *value;
        // The linear search keeps first-seen order and drops repeats, such as two controls bound
        // to one parameter.
        if (std::find (out.begin(), out.end(), index) == out.end())
            out.push_back (index);
    }

    // Recurses into every child, hidden ones included, so the hidden alternates are collected too.
    for (auto* child : component.getChildren())
        collectParameterIndices (*child, out);
}

juce::PopupMenu sectionResetMenu (const juce::String& title)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (title);
    menu.addItem (1, "RESET " + title + "  (everything in this panel back to the start; UNDO takes it back)");
    return menu;
}

void sectionResetResult (int result, VeyraKestaProcessor& processor, const std::vector<int>& indices,
                         const juce::String& title)
{
    // A dismissed menu answers 0, which ends here.
    if (result != 1)
        return;

    // Starts from every current value, so parameters outside the section are written back
    // unchanged; out-of-range indices are skipped.
    auto values = processor.currentParameterValues();
    const auto defaults = parameterDefaults();
    for (int index : indices)
        if (index >= 0 && index < numParameters)
            values[(size_t) index] = defaults[(size_t) index];

    // The whole snapshot goes in one call, which makes the reset a single undo step.
    processor.applyParameterSnapshot (values, makeTransactionName ("RESET  " + title));
}

//==============================================================================
Section::Section (const juce::String& sectionTitle) : title (sectionTitle) {}

// Releases the owned children in this order: alternates, then header, then knobs. body is a raw
// pointer and is not deleted here.
Section::~Section()
{
    alternates.clear();
    header.clear();
    knobs.clear();
}

template <typename Control>
Control* Section::addToHeader (std::unique_ptr<Control> control)
{
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
    auto* raw = control.get();
    addAndMakeVisible (raw);
    header.push_back (std::move (control));
    return raw;
}

Knob* Section::addKnob (VeyraKestaProcessor& processor, int paramIndex, const juce::String& label)
{
    auto knob = std::make_unique<Knob> (processor, paramIndex, label, false);
    auto* raw = knob.get();
    addAndMakeVisible (raw);
    knobs.push_back (std::move (knob));
    return raw;
}

Chip* Section::addChip (VeyraKestaProcessor& processor, int paramIndex)
{
    return addToHeader (std::make_unique<Chip> (processor, paramIndex));
}

Segmented* Section::addSegmented (VeyraKestaProcessor& processor, int paramIndex)
{
    return addToHeader (std::make_unique<Segmented> (processor, paramIndex));
}

void Section::addPill (VeyraKestaProcessor& processor, int paramIndex, const char* text)
{
    addToHeader (std::make_unique<Pill> (processor, paramIndex, text, false));
}

void Section::addSyncPill (VeyraKestaProcessor& processor, int paramIndex)
{
    addToHeader (std::make_unique<Pill> (processor, paramIndex, "SYNC", false));
}

void Section::addTargetPill (VeyraKestaProcessor& processor, int paramIndex, int target, const char* text)
{
    addToHeader (std::make_unique<TargetPill> (processor, paramIndex, target, text));
}

Chip* Section::addAlternateChip (VeyraKestaProcessor& processor, int paramIndex)
{
    auto chip = std::make_unique<Chip> (processor, paramIndex);
    auto* raw = chip.get();
    // Added as a hidden child rather than made visible; the page shows it in place of a knob.
    addChildComponent (raw);
    alternates.push_back (std::move (chip));
    return raw;
}

void Section::setBody (juce::Component* component, int width)
{
    // A null body leaves no display, and resized then gives the whole row to the knobs.
    body = component;
    bodyWidth = width;
    if (component != nullptr)
        addAndMakeVisible (component);
}

void Section::collectParameterIndices (std::vector<int>& out)
{
    ui::collectParameterIndices (*this, out);
}

int Section::headerButtonWidth (const juce::String& text)
{
    return juce::jmax (44, (int) uiFont (12.5f).getStringWidthFloat (text) + 22);
}

void Section::resized()
{
    const int w = getWidth(), h = getHeight();

    // Header items are placed right to left, starting 12 units in from the right edge, so the last
    // one added sits rightmost. Each item is followed by a 6-unit gap, and a null entry takes 8.
    // Example: width 300 and a 60-wide first item gives bounds 228..288, and the next item ends at
    // 222.
    int x = w - 12;
    for (auto entry = header.rbegin(); entry != header.rend(); ++entry)
    {
        if (*entry == nullptr)
        {
            x -= 8;
            continue;
        }

        auto& item = **entry;
        // Non-buttons keep any width they already have, or 56 if they have none; TextButtons are
        // always sized to fit their text.
        int width = item.getWidth() > 0 ? item.getWidth() : 56;
        if (auto* button = dynamic_cast<juce::TextButton*> (&item))
            width = headerButtonWidth (button->getButtonText());

        item.setBounds (x - width, 10, width, 22);
        x -= width + 6;
    }

    // Example: w 400 with bodyWidth 150 gives avail 384 and b 150. The body goes at x 14 with
    // width 138, leaving 234 units for the knobs, starting at x 158.
    int avail = juce::jmax (0, w - 16);
    const int rowHeight = juce::jmax (0, h - 60);
    int rowX = 8;

    if (body != nullptr)
    {
        const int b = juce::jmin (avail, bodyWidth);
        body->setBounds (14, 54, juce::jmax (0, b - 12), juce::jmax (0, h - 68));
        avail -= b;
        rowX = b + 8;
    }

    if (knobs.empty())
        return;

    // Integer division leaves the remainder unused at the right: 234 units over 4 knobs gives each
    // 58, with 2 spare.
    const int each = avail / (int) knobs.size();
    for (auto& knob : knobs)
    {
        const int kw = juce::jmin (avail, each);
        knob->setBounds (rowX, 50, kw, rowHeight);
        rowX += kw;
        avail -= kw;
    }
}

void Section::paint (juce::Graphics& g)
{
    paintPanel (g, getLocalBounds().toFloat(), 10.0f, title);
}

void Section::paintOverChildren (juce::Graphics& g)
{
    // When set, the overlay text is drawn over the children, in the area below the 40-unit title
    // bar.
    if (overlay.isEmpty())
        return;

    g.setColour (currentPalette().text);
    g.setFont (getTitleFont (14.0f));
    g.drawText (overlay, juce::Rectangle<int> (0, 40, getWidth(), juce::jmax (0, getHeight() - 40)),
                juce::Justification::centred, true);
}

void Section::mouseDown (const juce::MouseEvent& e)
{
    // Only a right-click that starts on the section itself, in a titled section, opens the menu.
    if (! e.mods.isRightButtonDown() || e.originalComponent != this || title.isEmpty())
        return;

    std::vector<int> indices;
    collectParameterIndices (indices);

    // The processor is found through the enclosing editor rather than stored. A section outside an
    // editor, or with no parameters inside, shows no menu.
    auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();
    auto* processor = editor != nullptr ? dynamic_cast<VeyraKestaProcessor*> (editor->getAudioProcessor()) : nullptr;
    if (processor == nullptr || indices.empty())
        return;

    // The indices and the processor pointer are captured by value. The SafePointer drops the
    // answer if the section was deleted while the menu was open, since the title is read from it.
    sectionResetMenu (title).showMenuAsync (
        juce::PopupMenu::Options().withTargetComponent (this),
        [safe = juce::Component::SafePointer<Section> (this), indices, processor] (int result)
        {
            if (safe != nullptr)
                sectionResetResult (result, *processor, indices, safe->title);
        });
}

//==============================================================================
void LayerTabs::mouseDown (const juce::MouseEvent& e)
{
    const int w = getWidth();
    // Maps x to one of three equal thirds: width 300 and x 150 give 450 / 300 = 1 (LAYER B). The
    // divisor is at least 1, and jlimit catches clicks past either edge.
    const int index = juce::jlimit (0, 2, e.getPosition().x * 3 / (w >= 2 ? w : 1));
    if (index == current)
        return;

    current = index;
    repaint();
    // onChange fires only when the tab really changes, after the repaint has been requested.
    if (onChange)
        onChange (index);
}

void LayerTabs::paint (juce::Graphics& g)
{
    static const char* const captions[] = { "LAYER A", "LAYER B", "TEXTURE" };
    const auto& p = currentPalette();
    const float t = (float) getWidth() / 3.0f;
    const float h = (float) juce::jmax (0, getHeight());
    const float tabWidth = juce::jmax (0.0f, t - 4.0f);

    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<float> tab ((float) i * t + 2.0f, 0.0f, tabWidth, h);

        if (i == current)
        {
            const juce::Rectangle<float> frame (tab.getX() + 0.5f, 0.5f, juce::jmax (0.0f, tabWidth - 1.0f),
                                                juce::jmax (0.0f, h - 1.0f));
            // Glow palettes get a small corner and a translucent accent fill; other palettes get a
            // fully rounded pill on the surface colour.
            const float corner = p.glow ? 3.0f : h / 2.0f;
            g.setColour (p.glow ? p.accent.withAlpha ((juce::uint8) 0x24) : p.surface);
            g.fillRoundedRectangle (frame, corner);
            g.setColour (p.accent);
            g.drawRoundedRectangle (frame, corner, 1.2f);
        }

        g.setColour (i == current ? p.text : p.textDim);
        g.setFont (getTitleFont (14.0f));
        g.drawText (captions[i], tab, juce::Justification::centred, true);
    }
}
} // namespace veyra::kesta::ui
