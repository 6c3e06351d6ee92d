#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"
#include "ui/look/Skins.h"

namespace
{
struct TabText
{
    const char* text;
    const char* tooltip;
};

constexpr TabText tabTexts[5] = {
    { "PAD", "PAD: six big macros, the XY pad, HOLD / FREEZE / CHORD. A pad in two minutes." },
    { "SYNTH", "SYNTH: the oscillators, SUB, NOISE, TEXTURE, the filters and envelopes, the voices." },
    { "MOD", "MOD: the LFOs and the MOD matrix (what moves what)." },
    { "FX", "FX: the inserts, sends, ECHO, SPACE, EQ and the master." },
    { "ORBIT", "ORBIT: planets circle a sun and play a note each time they cross a beam." },
};

// The look-and-feels of the editors open in this process, oldest first. The
// newest is JUCE's default; when it closes, the one before takes over, so the
// other editors keep their typeface.
juce::Array<veyra::kesta::LookAndFeel*>& openEditorLooks()
{
    static juce::Array<veyra::kesta::LookAndFeel*> looks;
    return looks;
}
} // namespace

juce::File VeyraKestaEditor::settingsFileLocation()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".config")
        .getChildFile ("Tessary Labs")
        .getChildFile ("VEYRA KESTA.settings");
}

juce::PropertiesFile::Options VeyraKestaEditor::settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VEYRA KESTA";
    options.folderName = "Tessary Labs";
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

VeyraKestaEditor::VeyraKestaEditor (VeyraKestaProcessor& p)
    : juce::AudioProcessorEditor (p), processorRef (p)
{
    using namespace veyra::kesta;

    midiKey.setTooltip (midiTip);
    skinKey.setTooltip (skinTip);

    nameSpot.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    nameSpot.setTooltip ("THANK YOU: the people behind this");

    // Every component of the editor draws with its look-and-feel, and so do
    // menus and alert windows shown without a parent in the editor.
    setLookAndFeel (&lookAndFeel);
    openEditorLooks().add (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    juce::Typeface::clearTypefaceCache();

    setOpaque (true);         // the editor and its content paint every pixel:
    content.setOpaque (true); // nothing behind them needs clearing or painting
    addAndMakeVisible (content);
    // JUCE makes a tooltip window opaque, as it is on the desktop; inside the
    // editor its rounded corners and translucent fill show the editor beneath.
    tooltipWindow.setOpaque (false);
    addAndMakeVisible (tooltipWindow);
    content.addAndMakeVisible (nameSpot);
    nameSpot.onClick = [this] { thanksPage.showOver (content); };
    thanksPage.addKeyListener (&learnEscape);

    processorRef.statusCallback = [this] (const juce::String& text) { setStatus (text); };

    prevPresetKey.getProperties().set ("style", "icon");
    nextPresetKey.getProperties().set ("style", "icon");
    presetBox.getProperties().set ("style", "preset");
    saveKey.getProperties().set ("style", "pill");
    prevPresetKey.getProperties().set ("midiTarget", midiActionBase + midiActionPreviousPreset);
    nextPresetKey.getProperties().set ("midiTarget", midiActionBase + midiActionNextPreset);
    randomKey.getProperties().set ("midiTarget", midiActionBase + midiActionRandom);

    prevPresetKey.onClick = [this] { stepPreset (-1); };
    nextPresetKey.onClick = [this] { stepPreset (1); };
    presetBox.onClick = [this] { showPresetMenu(); };
    saveKey.onClick = [this] { savePreset(); };
    midiKey.onClick = [this] { showMidiLinks(); };
    skinKey.onClick = [this] { showViewMenu(); };
    randomKey.onClick = [this] { toggleRandomDock(); };
    undoKey.onClick = [this] { stepHistory (false); };
    redoKey.onClick = [this] { stepHistory (true); };
    historyKey.onClick = [this] { toggleHistory(); };
    resetKey.onClick = [this] { toggleResetPanel(); };

    for (juce::Component* key : std::initializer_list<juce::Component*> {
             &prevPresetKey, &nextPresetKey, &presetBox, &saveKey, &midiKey, &randomKey,
             &undoKey, &redoKey, &historyKey, &resetKey, &skinKey })
        content.addAndMakeVisible (key);

    settingsFile = std::make_unique<juce::PropertiesFile> (settingsFileLocation(), settingsOptions());

    currentSkin = settingsFile->getIntValue ("skin", 1) != 0 ? 1 : 0;
    lookAndFeel.applySkin();

    for (int i = 0; i < (int) tabs.size(); ++i)
    {
        auto& tab = tabs[(size_t) i];
        tab.setButtonText (tabTexts[i].text);
        tab.getProperties().set ("style", "tab");
        tab.setClickingTogglesState (false);
        tab.onClick = [this, i] { selectPage (i); };
        tab.setTooltip (tabTexts[i].tooltip);
        content.addAndMakeVisible (tab);
    }

    for (int i = 0; i < 5; ++i)
        content.addChildComponent (pageAt (i));
    selectPage (0);

    // The pages were built before the stored skin was read: the parts that
    // keep colours of the skin in their own colour ids take them again.
    sendLookAndFeelChange();

    setResizable (true, true);
    setResizeLimits (700, 448, 1750, 1120);
    if (auto* sizeRules = getConstrainer())
        sizeRules->setFixedAspectRatio ((double) contentWidth / (double) contentHeight);

    addMouseListener (this, true);
    setWantsKeyboardFocus (true);
    // Keys go to the editor (or an open dock), whatever was clicked last.
    veyra::kesta::ui::leaveKeyboardFocusToOwners (content);

    setSize (contentWidth, contentHeight);
    const float scale = juce::jlimit (minScale, maxScale, (float) settingsFile->getDoubleValue ("scale", 1.0));
    setSize ((int) std::lround (1000.0f * scale), (int) std::lround (640.0f * scale));

    startTimer (83);
}

VeyraKestaEditor::~VeyraKestaEditor()
{
    processorRef.statusCallback = nullptr;

    // Another editor of this process may have made its look-and-feel the
    // default since; only ours is handed back, to the newest editor left.
    openEditorLooks().removeFirstMatchingValue (&lookAndFeel);
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (openEditorLooks().getLast());
        juce::Typeface::clearTypefaceCache();
    }
    setLookAndFeel (nullptr);
}

juce::Component* VeyraKestaEditor::pageAt (int index)
{
    switch (index)
    {
        case 0: return &padPage;
        case 1: return &synthPage;
        case 2: return &modPage;
        case 3: return &fxPage;
        case 4: return &orbitPage;
        default: return nullptr;
    }
}

void VeyraKestaEditor::selectPage (int page)
{
    currentPage = page;
    for (int k = 0; k < 5; ++k)
    {
        pageAt (k)->setVisible (k == page);
        tabs[(size_t) k].setToggleState (k == page, juce::dontSendNotification);
    }
}

void VeyraKestaEditor::stepPreset (int direction)
{
    const int n = processorRef.getNumPrograms();
    const int c = processorRef.getCurrentProgram();
    processorRef.loadFactoryPreset ((n + c + (direction < 0 ? -1 : 1)) % n);
}
