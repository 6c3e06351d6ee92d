// The header's icon keys under real clicks in a window.
#include "EditorFixture.h"
#include "XScreen.h"

using namespace editortest;

using WindowHeaderKeys = WindowTest;

// A right-click on UNDO, REDO, HISTORY or RESET runs nothing, and the key,
// with the pointer still on it, looks as it does under a pointer that only
// hovers: no pressed background.
TEST_F (WindowHeaderKeys, ARightClickLeavesNoKeyDrawnPressed)
{
    parkPointer();
    auto& e = openWindow();
    processor->undoManager.beginNewTransaction();
    setPlainValue (*processor, ParamIndex::macroBloom, 0.7f);
    const auto steps = flushedUndo (*processor).getUndoDescriptions().size();

    // The server's pointer goes along: JUCE asks it whether the mouse is on a key.
    const auto pointAt = [this] (juce::Component& c, juce::Point<float> p)
    {
        warpPointer (peer(), inPeer (c, p));
        move (c, p);
        pump (100);
    };

    for (juce::Button* key : { (juce::Button*) &e.undoKey, (juce::Button*) &e.redoKey, (juce::Button*) &e.historyKey,
                               (juce::Button*) &e.resetKey })
    {
        SCOPED_TRACE (key->getName());
        const auto centre = key->getLocalBounds().toFloat().getCentre();
        const auto picture = [&] { return e.createComponentSnapshot (e.getLocalArea (key, key->getLocalBounds()), true, 1.0f); };

        pointAt (*key, centre);
        click (*key, centre, juce::ModifierKeys::rightButtonModifier);
        pump (100);
        EXPECT_TRUE (key->isOver());
        EXPECT_FALSE (key->isDown());
        const auto afterRightClick = picture();

        pointAt (e.content, { 900.0f, 500.0f });
        pointAt (*key, centre);
        EXPECT_EQ (differingPixels (afterRightClick, picture()), 0);
        eventTime += 1000;
    }

    EXPECT_EQ (shownMenu(), nullptr);
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_EQ (e.resetDock, nullptr);
    EXPECT_EQ (flushedUndo (*processor).getUndoDescriptions().size(), steps);
    EXPECT_FLOAT_EQ (plainValue (*processor, ParamIndex::macroBloom), 0.7f);
}
