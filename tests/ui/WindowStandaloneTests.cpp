// The standalone program's window: JUCE's standalone wrapper window, with its
// title bar and "Options" button around the editor, on the X server.
#include "EditorFixture.h"
#include "XScreen.h"

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

using namespace editortest;

struct WindowStandalone : public WindowTest
{
    std::unique_ptr<juce::StandaloneFilterWindow> standalone;

    // Opens the window as the standalone program does at its start, and waits
    // until it is on the screen with the focus.
    VeyraKestaEditor& openStandalone()
    {
        standalone.reset();
        parkPointer();
        standalone = std::make_unique<juce::StandaloneFilterWindow> (
            "VEYRA KESTA", juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            nullptr, false);
        standalone->setVisible (true);
        standalone->toFront (true);
        window = standalone.get();

        waitUntilActive();
        auto* e = dynamic_cast<VeyraKestaEditor*> (standalone->getAudioProcessor()->getActiveEditor());
        EXPECT_NE (e, nullptr);
        return *e;
    }

    // The title bar draws its buttons apart in an active window and in one
    // that is not, so shots are taken with the window active, as it has been
    // for a while. JUCE finds the active window from the component with the
    // keyboard focus; a window that got the X focus while the window closed
    // before it still had it can be left with none: it is brought to the
    // front again, as a user's click on it would.
    void waitUntilActive()
    {
        int steady = 0, tries = 0;
        EXPECT_TRUE (waitFor ("the standalone window to be active for 200 ms", [&]
        {
            steady = windowIsActive() && standalone->isActiveWindow() ? steady + 1 : 0;
            if (steady == 0 && ++tries % 25 == 0)
                standalone->toFront (true);
            return steady > 10;
        }));
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pump (50);
        standalone.reset();
        window = nullptr;
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
        WindowTest::TearDown();
    }
};

// A skin picked in the view menu looks on the screen as a start in that skin
// does: the title bar and its Options button, drawn by the editor's look but
// outside the editor, switch with everything else.
TEST_F (WindowStandalone, ASkinPickedInTheMenuLooksAsAStartInThatSkin)
{
    for (const int skin : { 0, 1 })
    {
        SCOPED_TRACE (skin);
        storeSettings ("skin", 1 - skin);
        auto& e = openStandalone();
        openMenuAndClickItem ([&] { click (e.skinKey); }, skin == 1 ? 1 : 2); // "SKIN", "SPACE", "VEYRA"
        move (*standalone, { 2.0f, 2.0f });
        waitUntilActive();
        ASSERT_EQ (veyra::kesta::currentSkin, skin);
        juce::Image switched, started;
        ASSERT_TRUE (readSettledScreen (peer(), switched));

        openStandalone();
        move (*standalone, { 2.0f, 2.0f });
        waitUntilActive();
        ASSERT_EQ (veyra::kesta::currentSkin, skin);
        ASSERT_TRUE (readSettledScreen (peer(), started));

        ASSERT_TRUE (switched.isValid());
        ASSERT_EQ (switched.getBounds(), started.getBounds());
        keepSnapshot (switched, "standalone-switched-to-" + juce::String (skin));
        keepSnapshot (started, "standalone-started-in-" + juce::String (skin));

        // The title bar exactly; in the editor, parts painted again on their
        // own (the place the menu covered) may round a few anti-aliased edge
        // pixels apart: at most one pixel in 10000 differs.
        const auto titleBar = juce::Rectangle<int> (0, 0, switched.getWidth(), standalone->getTitleBarHeight());
        EXPECT_EQ (differingPixels (switched.getClippedImage (titleBar), started.getClippedImage (titleBar)), 0);
        EXPECT_LE (differingPixels (switched, started), started.getWidth() * started.getHeight() / 10000);
    }
}
