#include "ui/editor/ThanksPage.h"

#include "ui/look/Skins.h"

namespace veyra::thanks
{
void NameSpot::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    if (getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}

Page::Page (const juce::String& name) : productName (name)
{
    setWantsKeyboardFocus (true);
}

Page::~Page() = default;

void Page::showOver (juce::Component& parent)
{
    if (getParentComponent() != &parent)
        parent.addChildComponent (this);

    if (! onClose)
        onClose = [this] { stopTimer(); setVisible (false); };

    setBounds (parent.getLocalBounds());
    setVisible (true);
    startTimer (33);
}

void Page::mouseUp (const juce::MouseEvent&)
{
    if (onClose)
        onClose();
}

void Page::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0b0b0a));
    g.setColour (juce::Colour (0xffdcd8cc));
    g.setFont (kesta::uiFont (26.0f));
    g.drawText ("THANK YOU", getLocalBounds(), juce::Justification::centred, true);
}

bool Page::keyPressed (const juce::KeyPress&)
{
    if (onClose)
        onClose();
    return true;
}

void Page::timerCallback()
{
    repaint();
}
} // namespace veyra::thanks
