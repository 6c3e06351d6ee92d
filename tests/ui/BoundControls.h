#pragma once

// The parameter controls a page carries, found as the MIDI learn menu and the
// section RESET find them (by their "veyraParam" and "midiTarget"), and a
// uniform way to move each kind and to read what it shows.

#include "EditorFixture.h"

#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Pill.h"
#include "ui/controls/Section.h"

#include <map>
#include <thread>
#include <vector>

namespace pagetest
{
using namespace veyra::kesta::ui;

enum class Kind
{
    knob,
    pill,
    acidPill,
    chip,
    alternateChip, // hidden in its section until the page shows it
    segmented,
    amountSlider   // the MOD matrix's amount slider, bound through its own attachment
};

inline const char* kindName (Kind kind)
{
    switch (kind)
    {
        case Kind::knob: return "knob";
        case Kind::pill: return "pill";
        case Kind::acidPill: return "acid pill";
        case Kind::chip: return "chip";
        case Kind::alternateChip: return "alternate chip";
        case Kind::segmented: return "segmented switch";
        case Kind::amountSlider: return "amount slider";
    }
    return "";
}

// One row of a page's table: the parameter, the control it has, the section
// it sits in (the page's own panel title for controls placed on the page)
// and its caption (knob label or pill text; empty for the others).
struct Expected
{
    int param;
    Kind kind;
    juce::String section;
    juce::String caption;
};

// Every component under root that stands for a parameter: those with
// "veyraParam", and those with only a "midiTarget" that names a parameter
// (the MOD amount sliders).
inline std::multimap<int, juce::Component*> boundControls (juce::Component& root)
{
    std::multimap<int, juce::Component*> found;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        const auto& props = c.getProperties();
        if (props.contains ("veyraParam"))
            found.emplace ((int) props["veyraParam"], &c);
        else if (props.contains ("midiTarget") && (int) props["midiTarget"] >= 0 && (int) props["midiTarget"] < numParameters)
            found.emplace ((int) props["midiTarget"], &c);

        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (root);
    return found;
}

inline bool isKind (juce::Component& c, Kind kind)
{
    switch (kind)
    {
        case Kind::knob: return dynamic_cast<Knob*> (&c) != nullptr;
        case Kind::pill: return dynamic_cast<Pill*> (&c) != nullptr && c.getProperties()["style"] == "pill";
        case Kind::acidPill: return dynamic_cast<Pill*> (&c) != nullptr && c.getProperties()["style"] == "acid";
        case Kind::chip:
        case Kind::alternateChip: return dynamic_cast<Chip*> (&c) != nullptr;
        case Kind::segmented: return dynamic_cast<Segmented*> (&c) != nullptr;
        case Kind::amountSlider: return dynamic_cast<Learnable<juce::Slider>*> (&c) != nullptr;
    }
    return false;
}

inline juce::String captionOf (juce::Component& c)
{
    if (auto* knob = dynamic_cast<Knob*> (&c))
        return knob->label;
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        return button->getButtonText();
    return {};
}

// A press of the left button at a point of the component, as its own
// mouseDown receives it.
inline void pressAt (juce::Component& c, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at,
                              juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                              juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
    c.mouseDown (e);
}

// Moves the control to a plain value the way its user action does: a dial
// or slider turned, a pill clicked, a chip's menu answered, a segment pressed.
inline void moveControl (juce::Component& c, float plain)
{
    if (auto* knob = dynamic_cast<Knob*> (&c))
        knob->slider.setValue (plain, juce::sendNotificationSync);
    else if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        slider->setValue (plain, juce::sendNotificationSync);
    else if (auto* button = dynamic_cast<juce::Button*> (&c))
    {
        if (button->getToggleState() != (plain >= 0.5f))
            button->setToggleState (plain >= 0.5f, juce::sendNotificationSync);
    }
    else if (auto* chip = dynamic_cast<Chip*> (&c))
        chip->choose ((int) plain + 1);
    else if (auto* segmented = dynamic_cast<Segmented*> (&c))
    {
        const float segment = (float) segmented->getWidth() / (float) segmented->choices.size();
        pressAt (*segmented, { (plain + 0.5f) * segment, (float) segmented->getHeight() / 2.0f });
    }
}

// The plain value the control shows.
inline float shownValue (juce::Component& c)
{
    if (auto* knob = dynamic_cast<Knob*> (&c))
        return (float) knob->slider.getValue();
    if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        return (float) slider->getValue();
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        return button->getToggleState() ? 1.0f : 0.0f;
    if (auto* chip = dynamic_cast<Chip*> (&c))
        return (float) chip->current;
    if (auto* segmented = dynamic_cast<Segmented*> (&c))
        return (float) segmented->current;
    return -1.0e9f;
}

// A parameter change made by the host on its own thread; the controls learn
// of it through JUCE's asynchronous listener update.
inline void setFromHost (VeyraKestaProcessor& p, int index, float plain)
{
    std::thread host ([&] { editortest::setPlainValue (p, index, plain); });
    host.join();
    editortest::pump (40);
}

// Checks that the page holds exactly the controls of the table (no control
// more, none twice), each of its kind, in its section, with its caption, and
// bound both ways: a host change moves the control, moving the control moves
// the parameter. pageTitle names the controls that sit on the page itself.
inline void expectControls (VeyraKestaProcessor& p, juce::Component& page, const std::vector<Expected>& table,
                            const juce::String& pageTitle)
{
    auto found = boundControls (page);

    std::vector<int> expectedParams, foundParams;
    for (const auto& row : table)
        expectedParams.push_back (row.param);
    for (const auto& [param, control] : found)
        foundParams.push_back (param);
    std::sort (expectedParams.begin(), expectedParams.end());
    EXPECT_EQ (foundParams, expectedParams) << "the parameters the page carries";

    // What each control is and where it sits, on the page as it opens.
    for (const auto& row : table)
    {
        SCOPED_TRACE (parameterTable()[(size_t) row.param].id + " (" + kindName (row.kind) + ")");
        const auto [first, last] = found.equal_range (row.param);
        ASSERT_EQ (std::distance (first, last), 1);
        auto& control = *first->second;

        EXPECT_TRUE (isKind (control, row.kind));
        if (row.kind != Kind::alternateChip)
        {
            for (auto* c = &control; c != &page; c = c->getParentComponent())
            {
                EXPECT_TRUE (c->isVisible()) << "hidden: " << c->getName();
            }
        }
        EXPECT_EQ ((int) control.getProperties()["midiTarget"], row.param);
        EXPECT_EQ (captionOf (control), row.caption);

        auto* section = control.findParentComponentOfClass<Section>();
        if (row.section == pageTitle)
        {
            EXPECT_TRUE (section == nullptr && control.getParentComponent() == &page);
        }
        else
        {
            EXPECT_TRUE (section != nullptr && section->title == row.section && section->getParentComponent() == &page);
        }
    }

    // Bound both ways.
    for (const auto& row : table)
    {
        const auto& parameter = parameterTable()[(size_t) row.param];
        SCOPED_TRACE (parameter.id + " (" + kindName (row.kind) + ")");
        auto& control = *found.find (row.param)->second;

        auto* param = p.parameters[(size_t) row.param];
        const float a = param->convertFrom0to1 (0.25f), b = param->convertFrom0to1 (0.75f);
        const float tolerance = 1.0e-5f * (parameter.maxValue - parameter.minValue);

        setFromHost (p, row.param, a);
        EXPECT_NEAR (shownValue (control), a, tolerance) << "host change to " << a;
        setFromHost (p, row.param, b);
        EXPECT_NEAR (shownValue (control), b, tolerance) << "host change to " << b;

        moveControl (control, a);
        EXPECT_NEAR (editortest::plainValue (p, row.param), a, tolerance) << "control moved to " << a;
    }
}

// Bounds of a component in the page's coordinates.
inline juce::Rectangle<int> boundsIn (juce::Component& page, juce::Component& c)
{
    return page.getLocalArea (&c, c.getLocalBounds());
}
} // namespace pagetest
