#pragma once

// Checks shared by the page tests: which control a page gives a parameter
// (found by its "veyraParam"), and that it is bound both ways.

#include "EditorFixture.h"

#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Pill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pagecheck
{
enum class Kind
{
    knob,
    pill,
    chip,
    segmented,
    other
};

inline const char* kindName (Kind kind)
{
    switch (kind)
    {
        case Kind::knob:      return "knob";
        case Kind::pill:      return "pill";
        case Kind::chip:      return "chip";
        case Kind::segmented: return "segmented";
        case Kind::other:     break;
    }
    return "other";
}

inline Kind kindOf (juce::Component& c)
{
    using namespace veyra::kesta::ui;
    if (dynamic_cast<Knob*> (&c) != nullptr)      return Kind::knob;
    if (dynamic_cast<Pill*> (&c) != nullptr)      return Kind::pill;
    if (dynamic_cast<Chip*> (&c) != nullptr)      return Kind::chip;
    if (dynamic_cast<Segmented*> (&c) != nullptr) return Kind::segmented;
    return Kind::other;
}

// The caption a control shows of its own: a knob's label, a pill's text.
inline juce::String captionOf (juce::Component& c)
{
    if (auto* knob = dynamic_cast<veyra::kesta::ui::Knob*> (&c))
        return knob->label;
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        return button->getButtonText();
    return {};
}

inline void collectBound (juce::Component& c, int param, std::vector<juce::Component*>& out)
{
    for (auto* child : c.getChildren())
    {
        if (const auto* value = child->getProperties().getVarPointer ("veyraParam"); value != nullptr && (int) *value == param)
            out.push_back (child);
        collectBound (*child, param, out);
    }
}

// Every descendant of the root bound to the parameter.
inline std::vector<juce::Component*> controlsBoundTo (juce::Component& root, int param)
{
    std::vector<juce::Component*> found;
    collectBound (root, param, found);
    return found;
}

// Every parameter bound by some descendant of the root, each once.
inline std::vector<int> boundParameters (juce::Component& root)
{
    std::vector<int> indices;
    for (int i = 0; i < numParameters; ++i)
        if (! controlsBoundTo (root, i).empty())
            indices.push_back (i);
    return indices;
}

// The value the control shows, as a plain parameter value.
inline float shownValue (juce::Component& c)
{
    using namespace veyra::kesta::ui;
    switch (kindOf (c))
    {
        case Kind::knob:      return (float) dynamic_cast<Knob&> (c).slider.getValue();
        case Kind::pill:      return dynamic_cast<Pill&> (c).getToggleState() ? 1.0f : 0.0f;
        case Kind::chip:      return (float) dynamic_cast<Chip&> (c).current;
        case Kind::segmented: return (float) dynamic_cast<Segmented&> (c).current;
        case Kind::other:     break;
    }
    return std::nanf ("");
}

// A left press at a point of the component, as the mouse would deliver it.
inline juce::MouseEvent pressAt (juce::Component& c, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f,
                             0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
}

// Operates the control as its user does, to show the plain value v.
inline void operate (juce::Component& c, float v)
{
    using namespace veyra::kesta::ui;
    switch (kindOf (c))
    {
        case Kind::knob:
            dynamic_cast<Knob&> (c).slider.setValue (v, juce::sendNotificationSync);
            break;
        case Kind::pill:
            dynamic_cast<Pill&> (c).setToggleState (v >= 0.5f, juce::sendNotificationSync);
            break;
        case Kind::chip:
            dynamic_cast<Chip&> (c).choose ((int) v + 1);
            break;
        case Kind::segmented:
        {
            auto& s = dynamic_cast<Segmented&> (c);
            const float x = ((float) v + 0.5f) * (float) s.getWidth() / (float) s.choices.size();
            s.mouseDown (pressAt (s, { x, (float) s.getHeight() * 0.5f }));
            break;
        }
        case Kind::other:
            break;
    }
}

// Moving the control moves the parameter, and a host change of the
// parameter moves the control.
inline void expectBoundBothWays (VeyraKestaProcessor& p, juce::Component& control, int param)
{
    auto* parameter = p.parameters[(size_t) param];
    const float low = parameter->convertFrom0to1 (0.2f), high = parameter->convertFrom0to1 (0.8f);
    const float current = editortest::plainValue (p, param);
    const float first = std::abs (current - low) > 1.0e-4f ? low : high;
    const float second = first == low ? high : low;
    const float tolerance = 1.0e-4f * juce::jmax (1.0f, std::abs (parameter->convertFrom0to1 (1.0f)));

    operate (control, first);
    EXPECT_NEAR (editortest::plainValue (p, param), first, tolerance) << "control to parameter";

    editortest::setPlainValue (p, param, second);
    editortest::pump (5);
    EXPECT_NEAR (shownValue (control), second, tolerance) << "parameter to control";
}

// What a page gives a parameter: the kind of control, the component it sits
// in, its own caption (knobs and pills) and its "style" (pills).
struct ControlRow
{
    int param;
    Kind kind;
    juce::Component* parent;
    const char* caption = "";
    const char* style = nullptr;
};

// Each row's parameter has exactly one control on the page, as the row
// says, visible and bound both ways; and the page binds no other parameter.
inline void expectPageControls (VeyraKestaProcessor& p, juce::Component& page, const std::vector<ControlRow>& rows)
{
    std::vector<int> expected;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (parameterTable()[(size_t) row.param].id);
        expected.push_back (row.param);

        const auto controls = controlsBoundTo (page, row.param);
        ASSERT_EQ (controls.size(), 1u);
        auto& control = *controls.front();
        EXPECT_STREQ (kindName (kindOf (control)), kindName (row.kind));
        EXPECT_EQ (captionOf (control), row.caption);
        EXPECT_EQ (control.getParentComponent(), row.parent);
        for (auto* c = &control; c != &page; c = c->getParentComponent())
            EXPECT_TRUE (c->isVisible()) << c->getName();
        if (row.style != nullptr)
        {
            EXPECT_EQ (control.getProperties()["style"].toString(), row.style);
        }

        expectBoundBothWays (p, control, row.param);
    }

    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (boundParameters (page), expected);
}
} // namespace pagecheck
