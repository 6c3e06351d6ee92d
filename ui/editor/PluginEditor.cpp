#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/WindowShown.h"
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
    setResizeLimits (smallestWidth, smallestHeight, largestWidth, largestHeight);
    if (auto* sizeRules = getConstrainer())
        sizeRules->setFixedAspectRatio ((double) contentWidth / (double) contentHeight);

    addMouseListener (this, true);
    setWantsKeyboardFocus (true);
    // Keys go to the editor (or an open dock), whatever was clicked last.
    veyra::kesta::ui::leaveKeyboardFocusToOwners (content);

    setSize (contentWidth, contentHeight);
    const float scale = juce::jlimit (minScale, maxScale, (float) settingsFile->getDoubleValue ("scale", 1.0));
    setSize ((int) std::lround (1000.0f * scale), (int) std::lround (640.0f * scale));
    holdOpeningSize();

    startTimer (83);
}

// On Linux a window's first sizes go to the window manager as requests, and
// each configure event that comes back has JUCE read the window's size from
// the X server again: a read while the window manager is still behind gives
// the window a size it had asked for before (JUCE's standalone window is
// 128 x 128, then its content's size, before it has the editor's). The
// window fits the editor into such an old size (JUCE's standalone window
// through the editor's constrainer, a VST3 host through checkSizeConstraint,
// which reads the limits and the ratio); the fixed ratio would make a new
// size of it that the window then asks for, and keeps. So until the window
// has shown the editor at its opening size for a while, the limits are that
// size alone, and a window that was left around an old size is made to fit
// the editor again.
void VeyraKestaEditor::holdOpeningSize()
{
    openingSize = { getWidth(), getHeight() };
    ticksShownAtOpeningSize = 0;
    ticksHeldInWindow = 0;
    lastOtherSize = {};
    putBacksOfThatSize = 0;
    containerSizePutBack = {};
    holdsOpeningSize = true;
    if (auto* sizeRules = getConstrainer())
        sizeRules->setSizeLimits (getWidth(), getHeight(), getWidth(), getHeight());
}

void VeyraKestaEditor::releaseOpeningSize()
{
    holdsOpeningSize = false;
    useFullSizeLimits();
}

void VeyraKestaEditor::useFullSizeLimits()
{
    if (auto* sizeRules = getConstrainer())
        sizeRules->setSizeLimits (smallestWidth, smallestHeight, largestWidth, largestHeight);
}

// An editor that is a window of its own (a host may put it on the desktop
// with the system's frame): JUCE hands the window manager its limits with the
// frame counted in, so the opening size alone would squeeze it. Its size
// reaches it straight from its window, not through the ratio, so the timer's
// putting back is hold enough.
void VeyraKestaEditor::parentHierarchyChanged()
{
    if (holdsOpeningSize && isOnDesktop())
        useFullSizeLimits();
}

// The container is put back within the same call that resized it, never at a
// later tick: when JUCE's window first paints, it asks the window manager
// once more for the size it has at that moment. An old size read back and
// still there at that paint would be asked for again behind every size asked
// before it; a window manager that is behind would apply it after the hold
// has ended, and the window would keep it.
void VeyraKestaEditor::parentSizeChanged()
{
    if (holdsOpeningSize)
        putBackContainer();
}

void VeyraKestaEditor::putBackContainer()
{
    auto* parent = getParentComponent();
    if (parent == nullptr || puttingBackContainer || (parent->getWidth() == getRight() && parent->getHeight() == getBottom()))
        return;

    containerSizePutBack = { parent->getWidth(), parent->getHeight() };
    const juce::ScopedValueSetter<bool> putting (puttingBackContainer, true);
    parent->setSize (getRight(), getBottom()); // JUCE's standalone window fits itself to its content
}

// The hold has an end of its own, so that nothing outside can keep it: a
// window that never shows (hidden, on another workspace), or a host or a
// window manager that keeps setting a size of its own (a saved editor size,
// a tile), would otherwise keep the corner from resizing, and keep the timer
// asking the X server about the window, for as long as the editor lives.
void VeyraKestaEditor::keepOpeningSize()
{
    auto* peer = getPeer();
    if (peer == nullptr) // in no window: none to read an old size back
        return;

    if (++ticksHeldInWindow > ticksToHoldAtMost)
    {
        releaseOpeningSize();
        return;
    }

    juce::Point<int> otherSize;
    const bool setFromOutside = getWidth() != openingSize.x || getHeight() != openingSize.y;
    if (setFromOutside)
    {
        otherSize = { getWidth(), getHeight() }; // a host's onSize
    }
    else
    {
        // A container that got another size without a resize reaching the
        // editor (the editor put into it) is put back here.
        putBackContainer();
        otherSize = containerSizePutBack;
    }
    containerSizePutBack = {};

    if (otherSize == juce::Point<int>())
    {
        if (isShowing() && veyra::kesta::isWindowShown (*peer))
        {
            if (++ticksShownAtOpeningSize >= ticksToSettle)
                releaseOpeningSize();
        }
        else
        {
            ticksShownAtOpeningSize = 0;
        }
        return;
    }

    ticksShownAtOpeningSize = 0;

    // An old size read back comes once or twice, each time another; a size
    // that comes back after every put-back is someone's choice, and stands.
    putBacksOfThatSize = otherSize == lastOtherSize ? putBacksOfThatSize + 1 : 1;
    lastOtherSize = otherSize;
    if (putBacksOfThatSize > putBacksAtMost)
    {
        releaseOpeningSize();
        // The container gets its size back and lays the editor out in it,
        // now within the full limits (JUCE's standalone window fits it along
        // the ratio).
        if (! setFromOutside)
            if (auto* parent = getParentComponent())
                parent->setSize (otherSize.x, otherSize.y);
        return;
    }

    if (setFromOutside)
        setSize (openingSize.x, openingSize.y); // the host is asked to follow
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
