#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
    }
};
} // namespace veyra::kesta::ui
