// The editor window: size rules, header layout, settings file, view menu,
// page tabs and the header keys' wiring.
#include "EditorFixture.h"

#include "ui/look/ViewMenu.h"

using namespace editortest;

using EditorWindow = EditorTest;

namespace
{
// A button's triggerClick posts the click, which a busy machine may run late.
::testing::AssertionResult postedClickRun (const std::string& what)
{
    // Wraps the fixture's runPostedMessages with a message that names the control, so a failed
    // wait says which click never ran; each caller asserts on it before checking what the click
    // changed.
    return runPostedMessages ("the click on " + what + " to run");
}
} // namespace

TEST_F (EditorWindow, FirstOpeningIsSpaceAtFullSizeOnPagePad)
{
    // Precondition: no settings file exists yet, so the editor must fall back to its defaults
    // rather than to anything a previous run stored.
    ASSERT_FALSE (VeyraKestaEditor::settingsFileLocation().exists());
    auto& e = openEditor();

    // Skin 1 is the default; in the view menu it is the SPACE entry (item 1), while skin 0 is
    // VEYRA (item 2).
    EXPECT_EQ (veyra::kesta::currentSkin, 1);
    // 1000 by 640 is the content size at scale 1.0, which the header test below treats as the
    // fixed layout size.
    EXPECT_EQ (e.getWidth(), 1000);
    EXPECT_EQ (e.getHeight(), 640);
    EXPECT_EQ (e.currentPage, 0);
    EXPECT_TRUE (e.padPage.isVisible());
    // Exactly one tab is toggled and exactly one page is visible, and they are the same index,
    // here 0.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (e.tabs[(size_t) i].getToggleState(), i == 0);
        EXPECT_EQ (e.pageAt (i)->isVisible(), i == 0);
    }
    // The random and reset docks and the history panel start as null pointers, not as hidden
    // components.
    EXPECT_EQ (e.randomDock, nullptr);
    EXPECT_EQ (e.resetDock, nullptr);
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_FALSE (e.thanksPage.isVisible());
    EXPECT_EQ (VeyraKestaEditor::settingsFileLocation().getFullPathName(),
               juce::File ("~/.config/Tessary Labs/VEYRA KESTA.settings").getFullPathName());
}

// Trace of the cases: scale 0.5 is raised to the smallest size 0.7, so 700 by 448; 2.0 is capped
// at 1.75, so 1750 by 1120; skin 7 is out of range and gives the default 1; 0.85 and 1.15 are kept
// as they are.
TEST_F (EditorWindow, StoredSkinAndScaleDecideTheOpening)
{
    struct Case
    {
        juce::var skin, scale;
        int expectedSkin, width, height;
    };
    const Case cases[] = {
        { 0, 0.5, 0, 700, 448 },
        { 7, 2.0, 1, 1750, 1120 },
        { 1, 0.85, 1, 850, 544 },
        { 0, 1.15, 0, 1150, 736 },
        { "dark", "big", 0, 700, 448 }, // not numbers: 0, so VEYRA and the smallest size
    };

    for (const auto& c : cases)
    {
        storeSettings ("skin", c.skin);
        storeSettings ("scale", c.scale);
        // Reset before each open so a skin set by the previous case cannot pass for the one read
        // from the file.
        veyra::kesta::currentSkin = 1;
        auto& e = openEditor();
        EXPECT_EQ (veyra::kesta::currentSkin, c.expectedSkin) << c.skin.toString();
        EXPECT_EQ (e.getWidth(), c.width) << c.scale.toString();
        EXPECT_EQ (e.getHeight(), c.height) << c.scale.toString();
    }
}

// Until its window has shown it, the editor holds the size it opened at: the
// limits are that size alone, so a host's check and JUCE's standalone window
// get it back for any size they try. In no window there is nothing to put
// back: a size set from outside stays, and so does the hold.
TEST_F (EditorWindow, UntilShownTheEditorHoldsItsOpeningSize)
{
    storeSettings ("scale", 1.15);
    auto& e = openEditor();
    auto* rules = e.getConstrainer();
    ASSERT_NE (rules, nullptr);
    // Minimum and maximum are both the opening size of 1150 by 736, so no other size fits the
    // limits.
    EXPECT_EQ (juce::Rectangle<int> (rules->getMinimumWidth(), rules->getMinimumHeight(), rules->getMaximumWidth(),
                                     rules->getMaximumHeight()),
               juce::Rectangle<int> (1150, 736, 1150, 736));
    // The aspect ratio is 1000 / 640, that is 1.5625, the content's own shape.
    EXPECT_DOUBLE_EQ (rules->getFixedAspectRatio(), 1000.0 / 640.0);
    EXPECT_TRUE (e.isResizable());

    // Going through the constrainer, the requested 994 by 634 is put back to the held 1150 by 736.
    e.setBoundsConstrained ({ 0, 0, 994, 634 });
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1150, 736));

    // setSize skips the constrainer; with no window showing the editor, 30 timer ticks neither
    // restore 1150 nor end the hold.
    e.setSize (850, 544);
    for (int tick = 0; tick < 30; ++tick)
        e.timerCallback();
    EXPECT_EQ (e.getWidth(), 850);
    EXPECT_TRUE (e.holdsOpeningSize);
    EXPECT_EQ (rules->getMinimumWidth(), 1150);
}

// At widths 700, 1000 and 1750, with heights 448, 640 and 1120, the content keeps its 1000 by 640
// bounds and only its transform scales; so every bound below is in content units and is the same
// at each width.
TEST_F (EditorWindow, HeaderLayoutIsFixedInContentUnitsAtEverySize)
{
    for (const int width : { 700, 1000, 1750 })
    {
        auto& e = openEditor();
        e.setSize (width, width * 640 / 1000);
        const float scale = (float) width / 1000.0f;

        EXPECT_EQ (e.content.getBounds(), juce::Rectangle<int> (0, 0, 1000, 640));
        EXPECT_TRUE (e.content.getTransform() == juce::AffineTransform::scale (scale));

        // The name spot is as wide as the title measured in the 26-point title font, plus 8, so
        // its width follows the font rather than a constant.
        const int titleWidth = (int) veyra::kesta::getTitleFont (26.0f).getStringWidthFloat ("VEYRA KESTA");
        EXPECT_EQ (e.nameSpot.getBounds(), juce::Rectangle<int> (20, 12, titleWidth + 8, 32));

        // The icon keys are 26 wide and step by 28 from 496 to 636, the skin key sits 30 further
        // on, and the preset arrows flank the box 6 from its ends.
        const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
            { &e.presetBox, { 272, 14, 124, 30 } }, { &e.prevPresetKey, { 240, 16, 26, 26 } },
            { &e.nextPresetKey, { 402, 16, 26, 26 } }, { &e.saveKey, { 440, 17, 50, 24 } },
            { &e.randomKey, { 496, 16, 26, 26 } }, { &e.undoKey, { 524, 16, 26, 26 } },
            { &e.redoKey, { 552, 16, 26, 26 } }, { &e.historyKey, { 580, 16, 26, 26 } },
            { &e.resetKey, { 608, 16, 26, 26 } }, { &e.midiKey, { 636, 16, 26, 26 } },
            { &e.skinKey, { 666, 16, 26, 26 } },
        };
        for (const auto& [component, bounds] : expected)
            EXPECT_EQ (component->getBounds(), bounds) << component->getName() << " at " << width;

        for (int i = 0; i < 5; ++i)
        {
            // Tabs are 56 wide from x 700, so the fifth ends at 980; each page fills 24 to 976
            // across and 64 to 616 down, leaving 24 at the sides and bottom.
            EXPECT_EQ (e.tabs[(size_t) i].getBounds(), juce::Rectangle<int> (700 + 56 * i, 12, 56, 36));
            EXPECT_EQ (e.pageAt (i)->getBounds(), juce::Rectangle<int> (24, 64, 952, 552));
        }
    }
}

// Only the two preset arrows and the random key carry a learn target, each a different one; every
// other header control must lack the property entirely, not merely hold an empty value.
TEST_F (EditorWindow, KeysCarryTheirStylesTooltipsAndLearnTargets)
{
    auto& e = openEditor();
    EXPECT_EQ (e.prevPresetKey.getProperties()["midiTarget"], juce::var (100002));
    EXPECT_EQ (e.nextPresetKey.getProperties()["midiTarget"], juce::var (100001));
    EXPECT_EQ (e.randomKey.getProperties()["midiTarget"], juce::var (100000));
    for (juce::Component* c : std::initializer_list<juce::Component*> { &e.undoKey, &e.redoKey, &e.historyKey,
                                                                        &e.resetKey, &e.midiKey, &e.saveKey, &e.presetBox })
        EXPECT_FALSE (c->getProperties().contains ("midiTarget")) << c->getName();

    EXPECT_EQ (e.prevPresetKey.getProperties()["style"], juce::var ("icon"));
    EXPECT_EQ (e.presetBox.getProperties()["style"], juce::var ("preset"));
    EXPECT_EQ (e.saveKey.getProperties()["style"], juce::var ("pill"));
    EXPECT_EQ (e.tabs[2].getProperties()["style"], juce::var ("tab"));

    // The undo key's name doubles as its tooltip, shortcut included.
    EXPECT_EQ (e.undoKey.getName(), "UNDO (cmd-Z)");
    EXPECT_EQ (e.undoKey.getTooltip(), "UNDO (cmd-Z)");
    EXPECT_EQ (e.midiKey.getName(), "MIDI");
    EXPECT_TRUE (e.midiKey.getTooltip().startsWith ("MIDI: what your controller is linked to."));
    EXPECT_TRUE (e.resetKey.getTooltip().endsWith ("The skin and size always stay"));
    EXPECT_EQ (e.skinKey.getName(), "skin");
    EXPECT_EQ (e.tabs[4].getTooltip(), "ORBIT: planets circle a sun and play a note each time they cross a beam.");
    EXPECT_EQ (e.nameSpot.getTooltip(), "THANK YOU: the people behind this");
    // The tooltip window is a child of the editor, so tooltips are drawn inside it.
    EXPECT_EQ (e.tooltipWindow.getParentComponent(), &e);
}

// Clicking the tab that is already selected leaves it on and the others off, so a tab click
// selects rather than toggles.
TEST_F (EditorWindow, TabsSelectPagesAndNeverToggleThemselves)
{
    auto& e = openEditor();
    e.tabs[3].triggerClick();
    ASSERT_TRUE (postedClickRun ("the FX tab"));
    EXPECT_EQ (e.currentPage, 3);
    EXPECT_TRUE (e.fxPage.isVisible());
    EXPECT_FALSE (e.padPage.isVisible());

    e.tabs[3].triggerClick();
    ASSERT_TRUE (postedClickRun ("the FX tab again"));
    EXPECT_TRUE (e.tabs[3].getToggleState());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (e.tabs[(size_t) i].getToggleState(), i == 3);
}

// From program 0, previous wraps to 107 and next from 107 wraps back to 0, so the factory list
// holds 108 presets.
TEST_F (EditorWindow, PresetStepsWrapAroundTheFactoryList)
{
    auto& e = openEditor();
    e.prevPresetKey.triggerClick();
    ASSERT_TRUE (postedClickRun ("the previous-preset key"));
    EXPECT_EQ (processor->getCurrentProgram(), 107);
    e.nextPresetKey.triggerClick();
    ASSERT_TRUE (postedClickRun ("the next-preset key"));
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    e.nextPresetKey.triggerClick();
    ASSERT_TRUE (postedClickRun ("the next-preset key again"));
    EXPECT_EQ (processor->getCurrentProgram(), 1);

    // The preset box text is refreshed from presetName on a timer tick, not when the program
    // changes.
    e.timerCallback();
    EXPECT_EQ (e.presetBox.getButtonText(), processor->presetName);
    EXPECT_NE (processor->presetName, "INIT");
}

TEST_F (EditorWindow, ViewMenuTicksTheSkinAndTheNearestSize)
{
    // Collects the ids of every ticked item, headers included, in menu order.
    const auto ticked = [] (const juce::PopupMenu& menu)
    {
        std::vector<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked)
                ids.push_back (it.getItem().itemID);
        return ids;
    };

    veyra::kesta::currentSkin = 1;
    // At scale 1.0 the SPACE skin (1) and the 100 % size (12) are ticked; the size ids run from 10
    // for 70 % to 16 for 175 %.
    EXPECT_EQ (ticked (veyra::kesta::viewMenu::build (1.0f)), (std::vector<int> { 1, 12 }));
    // A size is ticked only when the scale is close to it: 1.1 is 0.05 from 115 % and ticks no
    // size, while 1.16 is 0.01 from it and ticks 13.
    EXPECT_EQ (ticked (veyra::kesta::viewMenu::build (1.1f)), (std::vector<int> { 1 }));
    EXPECT_EQ (ticked (veyra::kesta::viewMenu::build (1.16f)), (std::vector<int> { 1, 13 }));
    veyra::kesta::currentSkin = 0;
    EXPECT_EQ (ticked (veyra::kesta::viewMenu::build (0.7f)), (std::vector<int> { 2, 10 }));
    veyra::kesta::currentSkin = 3;
    // Skin 3 has no entry in the menu, so only the size is ticked.
    EXPECT_EQ (ticked (veyra::kesta::viewMenu::build (1.75f)), (std::vector<int> { 16 }));

    juce::StringArray texts;
    const auto menu = veyra::kesta::viewMenu::build (1.0f);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().text);
    // The SKIN and SIZE headers come out as items too, each before its entries.
    EXPECT_EQ (texts.joinIntoString ("/"),
               "SKIN/SPACE/VEYRA/SIZE  (or drag the bottom-right corner)/70 %/85 %/100 %/115 %/130 %/150 %/175 %");
}

TEST_F (EditorWindow, ViewMenuChoicesResizeSwitchSkinsAndAreStoredAtOnce)
{
    auto& e = openEditor();

    // Result 0, a dismissed menu, changes nothing and does not even create the settings file.
    e.viewMenuResult (0);
    EXPECT_FALSE (VeyraKestaEditor::settingsFileLocation().exists());

    e.viewMenuResult (10);
    EXPECT_EQ (e.getWidth(), 700);
    EXPECT_EQ (e.getHeight(), 448);
    // The scale is stored as the float 0.7, so the expected value is that float widened to double,
    // not 0.7 itself.
    EXPECT_EQ (openSettings().getDoubleValue ("scale"), (double) 0.7f);
    // A chosen size ends the hold of the opening size.
    e.timerCallback();
    EXPECT_EQ (e.getWidth(), 700);
    // Once the hold ends, the limits span the menu's range, 700 by 448 up to 1750 by 1120.
    EXPECT_EQ (e.getConstrainer()->getMinimumWidth(), 700);
    EXPECT_EQ (e.getConstrainer()->getMaximumHeight(), 1120);

    e.viewMenuResult (2);
    EXPECT_EQ (veyra::kesta::currentSkin, 0);
    EXPECT_EQ (openSettings().getIntValue ("skin", -1), 0);
    // Choosing a skin also recolours the editor's look-and-feel at once, here to the VEYRA
    // palette's inset colour.
    EXPECT_EQ (e.lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), veyra::kesta::veyraPalette().inset);

    e.viewMenuResult (16);
    EXPECT_EQ (e.getWidth(), 1750);
    EXPECT_EQ (e.getHeight(), 1120);

    editor.reset();
    // Reopening reads back both stored choices, the 175 % size and skin 0.
    auto& reopened = openEditor();
    EXPECT_EQ (reopened.getWidth(), 1750);
    EXPECT_EQ (veyra::kesta::currentSkin, 0);

    // Resizing by the corner stores nothing.
    reopened.setSize (1100, 704);
    // The corner resize leaves the stored scale at 1.75, the last menu choice.
    EXPECT_EQ (openSettings().getDoubleValue ("scale"), (double) 1.75f);
}

TEST_F (EditorWindow, ClosingTheEditorClearsTheStatusCallback)
{
    auto& e = openEditor();
    // The processor reports status through a callback that the editor installs and that writes
    // straight into statusText.
    processor->statusCallback ("MIDI  |  CC 7");
    EXPECT_EQ (e.statusText, "MIDI  |  CC 7");
    editor.reset();
    // Closing the editor leaves the callback empty, so the processor no longer calls into a
    // destroyed editor.
    EXPECT_FALSE ((bool) processor->statusCallback);
}

TEST_F (EditorWindow, StatusMessagesTimeOutUnlessALearnIsPending)
{
    auto& e = openEditor();
    e.setStatus ("PRESET  |  X");
    e.timerCallback();
    EXPECT_EQ (e.statusText, "PRESET  |  X");

    // A message 3.9 seconds old is still shown, so the timeout is longer than that.
    e.statusStamp = juce::Time::getMillisecondCounter() - 3900;
    e.timerCallback();
    EXPECT_EQ (e.statusText, "PRESET  |  X");

    // While a learn target is pending (here 5; -1 means none), even a 5-second-old message stays
    // and the MIDI key stays lit.
    processor->midiMap->learnTarget = 5;
    e.statusStamp = juce::Time::getMillisecondCounter() - 5000;
    e.timerCallback();
    EXPECT_EQ (e.statusText, "PRESET  |  X");
    EXPECT_TRUE (e.midiKey.getToggleState());

    processor->midiMap->learnTarget = -1;
    // With no learn pending, the same old message is cleared and the MIDI key goes off.
    e.timerCallback();
    EXPECT_TRUE (e.statusText.isEmpty());
    EXPECT_FALSE (e.midiKey.getToggleState());
}

TEST_F (EditorWindow, TwoEditorsKeepTheirLookWhenEitherCloses)
{
    auto other = std::make_unique<VeyraKestaProcessor>();
    auto& first = openEditor();
    std::unique_ptr<VeyraKestaEditor> second (dynamic_cast<VeyraKestaEditor*> (other->createEditor()));

    // The most recently opened editor's look-and-feel is the default; closing it hands the default
    // back to the editor still open, whose font stays the default font's typeface.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second->lookAndFeel);
    second.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first.lookAndFeel);
    EXPECT_EQ (juce::Font (12.0f).getTypefacePtr()->getName(), "Saira Condensed");

    second.reset (dynamic_cast<VeyraKestaEditor*> (other->createEditor()));
    editor.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second->lookAndFeel);
    second.reset();
    // Once every editor is closed, the default is no longer one of this plugin's look-and-feels.
    EXPECT_EQ (dynamic_cast<veyra::kesta::LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
