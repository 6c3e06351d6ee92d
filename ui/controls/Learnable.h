#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <type_traits>

namespace veyra::kesta::ui
{
// A control that leaves right-button presses, drags and releases alone, so
// the editor's MIDI learn menu can take them.
template <typename Base>
class Learnable : public Base
{
public:
    using Base::Base;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (! e.mods.isRightButtonDown())
            Base::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! e.mods.isRightButtonDown())
            Base::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! e.mods.isRightButtonDown())
            Base::mouseUp (e);
        else if constexpr (std::is_base_of_v<juce::Button, Base>)
            // A button takes its pressed look from the mouse's button state
            // whenever it looks again during the press (it does when the
            // press gives it the keyboard focus); the release it never sees
            // must still end that look, without a click.
            Base::setState (Base::isMouseOver (true) ? juce::Button::buttonOver : juce::Button::buttonNormal);
    }
};

// The buttons under root leave the keyboard focus to the nearest parent that
// wants it (the editor, a dock): a click must not leave a button ready to be
// clicked again by RETURN or SPACE, behind the user's back.
inline void leaveKeyboardFocusToOwners (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (dynamic_cast<juce::Button*> (child) != nullptr)
            child->setWantsKeyboardFocus (false);
        leaveKeyboardFocusToOwners (*child);
    }
}
} // namespace veyra::kesta::ui
