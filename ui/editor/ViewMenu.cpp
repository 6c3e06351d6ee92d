#include "ui/editor/PluginEditor.h"

#include "ui/look/Skins.h"
#include "ui/look/ViewMenu.h"

juce::PopupMenu VeyraKestaEditor::buildViewMenu() const
{
    return veyra::kesta::viewMenu::build ((float) getWidth() / (float) contentWidth);
}

void VeyraKestaEditor::showViewMenu()
{
    juce::Component::SafePointer<VeyraKestaEditor> safe (this);
    buildViewMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&skinKey),
                                   [safe] (int result)
                                   {
                                       if (safe != nullptr)
                                           safe->viewMenuResult (result);
                                   });
}

void VeyraKestaEditor::viewMenuResult (int result)
{
    if (result <= 0)
        return;

    const auto choice = veyra::kesta::viewMenu::choiceFor (result);

    if (choice.skin)
        setSkin (*choice.skin);

    if (choice.scale)
    {
        const float s = *choice.scale;
        releaseOpeningSize();
        setBounds (getX(), getY(), (int) std::lround (1000.0f * s), (int) std::lround (640.0f * s));

        if (settingsFile != nullptr)
        {
            settingsFile->setValue ("scale", (double) s);
            settingsFile->saveIfNeeded();
        }
    }
}

void VeyraKestaEditor::setSkin (int skin)
{
    veyra::kesta::currentSkin = skin;
    lookAndFeel.applySkin();

    if (settingsFile != nullptr)
    {
        settingsFile->setValue ("skin", skin);
        settingsFile->saveIfNeeded();
    }

    // The title area measures the title in the skin's title font.
    layoutContent();

    // Repaints every component; those that keep skin colours in their own
    // colour ids (the keyboard, the ORBIT help) take the new ones.
    sendLookAndFeelChange();

    // The window around the editor (the standalone's title bar and Options
    // button) draws with this look too.
    if (auto* window = getTopLevelComponent(); window != this)
        window->repaint();
}
