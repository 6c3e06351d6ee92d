#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/ParameterTable.h"
#include "ui/controls/Learnable.h"
#include "ui/editor/FxPage.h"
#include "ui/editor/HistoryPanel.h"
#include "ui/editor/ModPage.h"
#include "ui/editor/OrbitPage.h"
#include "ui/editor/PadPage.h"
#include "ui/editor/SynthPage.h"
#include "ui/editor/ThanksPage.h"
#include "ui/editor/TickAndActDock.h"
#include "ui/look/IconKeys.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Skins.h"

#include <array>
#include <memory>

class VeyraKestaProcessor;

// The synthesizer's editor: a content component of 1000 x 640 units, scaled
// to the window, with the header, the five pages and the docks and panels.
//
// Its methods live in several files: the window and its wiring here and in
// PluginEditor.cpp, the content and header in EditorContent.cpp, the view
// menu in ui/look/ViewMenu.cpp, and one file per behaviour (EditorTimer,
// Gestures, MidiLearnMenus, PresetMenu, SampleDrop, RandomDock, ResetPanel,
// HistoryPanel).
class VeyraKestaEditor : public juce::AudioProcessorEditor,
                         public juce::FileDragAndDropTarget,
                         public juce::Timer
{
public:
    explicit VeyraKestaEditor (VeyraKestaProcessor&);
    ~VeyraKestaEditor() override;

    // Content units: the editor draws everything into this component and
    // scales it by the window width / 1000.
    static constexpr int contentWidth = 1000;
    static constexpr int contentHeight = 640;

    class Content : public juce::Component
    {
    public:
        explicit Content (VeyraKestaEditor& owner) : editor (owner) {}
        void paint (juce::Graphics&) override;
        void resized() override;

        // The glow skin's sky (background, gradient and grid), kept at the
        // screen's pixel size: every repaint of a display would otherwise
        // compute the gradient under it again.
        void paintSky (juce::Graphics&);

        VeyraKestaEditor& editor;
        juce::Image skyImage;
        const veyra::kesta::SkinPalette* skyPalette = nullptr;
    };

    //==========================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void parentSizeChanged() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void timerCallback() override;

    //==========================================================================
    void selectPage (int page);
    void setStatus (const juce::String& text);
    void layoutContent();

    // Names the step of an open gesture once, when it holds a change (RANDOM,
    // RESET and BACK/ORIGINAL do so before their own step).
    void nameGestureStep();
    // Names the step of the last press, at its release and once more after
    // the naming delay; a double-click's second press names it again.
    void namePressStep();
    // Opens a new undo step for a gesture that starts on control, with the
    // values recorded before it; the caller holds the processor's lock.
    void openGestureStep (juce::Component* control, const ParameterSnapshot& before);
    // Undo (or redo, forward) one step, as the UNDO and REDO keys and the
    // shortcuts do.
    void stepHistory (bool forward);
    void showMidiLinks();
    void showPresetMenu();
    void savePreset();
    void stepPreset (int direction);
    void toggleRandomDock();
    void toggleResetPanel();
    void toggleHistory();
    void showViewMenu();
    void viewMenuResult (int result);
    void setSkin (int skin);

    juce::PopupMenu buildViewMenu() const;
    juce::Component* pageAt (int index);

    // The RANDOM dock (RandomDock.cpp) and the RESET panel (ResetPanel.cpp).
    static veyra::kesta::ui::RandomDock::Words randomWords();
    static veyra::kesta::ui::RandomDock::Words resetWords();
    juce::String rollAndApply (const juce::StringArray& ticked, float amount);
    void rollFromDock (const juce::StringArray& ticked, float amount);
    void flipOriginal();
    void pollRandomDock();
    void resetFromDock (const juce::StringArray& ticked);
    void openStepAfterAction();
    using DockMember = std::unique_ptr<veyra::kesta::ui::RandomDock> VeyraKestaEditor::*;
    void showDock (DockMember dock, juce::Button& key, const char* settingKey, void (VeyraKestaEditor::*toggle)());
    void closeDock (std::unique_ptr<veyra::kesta::ui::RandomDock>& dock, juce::Button& key, const char* settingKey);

    //==========================================================================
    VeyraKestaProcessor& processorRef;
    veyra::kesta::LookAndFeel lookAndFeel;
    Content content { *this };

    veyra::kesta::ui::Learnable<juce::TextButton> prevPresetKey { "<" };
    veyra::kesta::ui::Learnable<juce::TextButton> nextPresetKey { ">" };
    juce::TextButton presetBox;
    juce::TextButton saveKey { "SAVE" };
    veyra::kesta::ui::IconKey midiKey { "MIDI", veyra::kesta::ui::IconKey::midi };
    SkinButton skinKey;
    veyra::kesta::ui::Learnable<veyra::kesta::ui::IconKey> randomKey { randomTip, veyra::kesta::ui::IconKey::random };
    veyra::kesta::ui::Learnable<veyra::kesta::ui::IconKey> undoKey { "UNDO (cmd-Z)", veyra::kesta::ui::IconKey::undo };
    veyra::kesta::ui::Learnable<veyra::kesta::ui::IconKey> redoKey { "REDO (cmd-shift-Z)", veyra::kesta::ui::IconKey::redo };
    veyra::kesta::ui::Learnable<veyra::kesta::ui::IconKey> historyKey { historyTip, veyra::kesta::ui::IconKey::history };
    veyra::kesta::ui::Learnable<veyra::kesta::ui::IconKey> resetKey { resetTip, veyra::kesta::ui::IconKey::reset };

    // ESC cancels a pending MIDI learn first, whoever has the keyboard focus:
    // the docks, the HISTORY panel and the thanks page take ESC themselves,
    // so this listener hears their keys before they do.
    struct LearnEscape final : public juce::KeyListener
    {
        explicit LearnEscape (VeyraKestaEditor& owner) : editor (owner) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override { return editor.cancelLearnOnEscape (key); }
        VeyraKestaEditor& editor;
    };
    LearnEscape learnEscape { *this };
    // ESC without shift, ctrl or alt while a learn is pending: cancels it and
    // says so. True when it did.
    bool cancelLearnOnEscape (const juce::KeyPress& key);

    std::unique_ptr<veyra::kesta::ui::RandomDock> randomDock;
    std::unique_ptr<veyra::kesta::ui::RandomDock> resetDock;
    std::unique_ptr<veyra::kesta::ui::HistoryPanel> historyPanel;

    juce::TooltipWindow tooltipWindow { nullptr, 650 };
    veyra::thanks::NameSpot nameSpot;
    veyra::thanks::Page thanksPage { "VEYRA KESTA" };

    ParameterSnapshot gestureSnapshot {};
    int gestureCounter = 0;
    // The control the current gesture began on, the name it gave its step,
    // whether a second click of a double-click goes on with that step, and
    // the event time of the last wheel notch when the gesture is a wheel run
    // (0 for a press).
    juce::Component::SafePointer<juce::Component> gestureControl;
    juce::String gestureStepName;
    bool gestureGoesOn = false;
    juce::int64 lastWheelNotch = 0;
    juce::Random randomGenerator;
    std::unique_ptr<juce::PropertiesFile> settingsFile;

    std::array<juce::TextButton, 5> tabs;
    veyra::kesta::ui::PadPage padPage { processorRef };
    veyra::kesta::ui::SynthPage synthPage { processorRef };
    veyra::kesta::ui::ModPage modPage { processorRef };
    veyra::kesta::ui::FxPage fxPage { processorRef };
    veyra::kesta::ui::OrbitPage orbitPage { processorRef };

    int currentPage = 0;
    int lastVoiceCount = 0;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::String statusText;
    juce::uint32 statusStamp = 0;
    juce::int64 lastMidiMapHash = -1;

    //==========================================================================
    static constexpr const char* randomTip = "RANDOM: pick what changes (OSC, FILTER, ENV, FX ...) and how much, then ROLL";
    static constexpr const char* historyTip = "HISTORY: every change, newest at the top; click one to go back to it";
    static constexpr const char* resetTip = "RESET: choose what to reset (SOUND ONLY, ALL BUT NOTES + SAMPLE, EVERYTHING, or part by part). "
                                            "Everything else stays; UNDO takes it back. The skin and size always stay";
    static constexpr const char* midiTip = "MIDI: what your controller is linked to. Right-click any knob, switch or button > MIDI LEARN; "
                                           "PROGRAM CHANGE picks a preset";
    static constexpr const char* skinTip = "SKIN (SPACE / VEYRA) and SIZE (70 to 175 %). You can also drag the bottom-right corner.";

    static constexpr float minScale = 0.7f;
    static constexpr float maxScale = 1.75f;
    static constexpr int smallestWidth = 700, smallestHeight = 448, largestWidth = 1750, largestHeight = 1120;

    // Until its window has shown it at the size it opened at for about a
    // second, the editor holds that size: its size limits are that size
    // alone, a container resized to another size gets the editor's size back
    // at once, and the timer puts back a size set from outside
    // (PluginEditor.cpp). A size chosen in the view menu ends the hold. So
    // does its own end: about six seconds in a window, shown or not, or a
    // size that something else sets again after six put-backs, which then
    // stands.
    bool holdsOpeningSize = false;
    juce::Point<int> openingSize;
    int ticksShownAtOpeningSize = 0;
    int ticksHeldInWindow = 0;
    juce::Point<int> lastOtherSize;
    int putBacksOfThatSize = 0;
    // The container's size last put back since the timer's last tick ({0, 0}
    // for none), and whether a put-back is under way.
    juce::Point<int> containerSizePutBack;
    bool puttingBackContainer = false;
    static constexpr int ticksToSettle = 12;
    static constexpr int ticksToHoldAtMost = 72;
    static constexpr int putBacksAtMost = 6;
    void holdOpeningSize();
    void keepOpeningSize();
    void releaseOpeningSize();
    void useFullSizeLimits();
    void putBackContainer();

    // The editor settings file: ~/.config/Tessary Labs/VEYRA KESTA.settings.
    static juce::File settingsFileLocation();
    static juce::PropertiesFile::Options settingsOptions();

    // Fixed areas of the content.
    static juce::Rectangle<int> statusTextBox() { return { 150, 49, 540, 13 }; }
    static juce::Rectangle<int> statusRepaintArea() { return { 150, 48, 540, 15 }; }
    static juce::Rectangle<int> voiceMeterArea() { return { 20, 40, 130, 12 }; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeyraKestaEditor)
};
