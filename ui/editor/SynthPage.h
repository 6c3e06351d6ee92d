#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/Pill.h"
#include "ui/controls/Section.h"
#include "ui/controls/TimerOnView.h"

#include <array>
#include <memory>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
class TextureDisplay;
class WaveDisplay;

// The status line text for a texture file that did not load: "TEXTURE  |  "
// and why (not found, not a file, no decoder for its kind, or not readable
// as a sound).
juce::String textureLoadFailure (const juce::File& file);

// The SYNTH page (952 x 552 content units): the two sound layers and the
// TEXTURE grain source, one at a time under three tabs, above the SOURCES,
// FM and OUTPUT sections that both layers share. In the LAYER B view the
// LINK TO A pill makes layer B use layer A's filter and envelopes; clicking
// it off copies them into layer B.
class SynthPage : public juce::Component,
                  public juce::Timer
{
public:
    explicit SynthPage (VeyraKestaProcessor& processor);
    ~SynthPage() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Every 125 ms while the page is shown: greys layer B's filter and
    // envelopes while LINK is on.
    void timerCallback() override;

    static constexpr int timerInterval = 125;

    // 0 LAYER A, 1 LAYER B, 2 TEXTURE.
    void showView (int view);

    // LOAD: an asynchronous file chooser whose answer goes to textureChosen.
    void loadTextureWithChooser();

    // The chooser's answer: an empty path (cancelled) does nothing; a file
    // that does not load leaves the sample as it was and says why on the
    // status line.
    void textureChosen (const juce::File& file);

    // CLEAR: the engine lets go of the sample; both texture paths empty.
    void clearTexture();

    // LINK clicked off: layer A's filter, amp envelope and filter envelope
    // (17 values) copied into layer B. Nothing while LINK is on.
    void copyLayerAToB();

    // The parameter indices of each layer's controls, in the order the page
    // builds them; rows 10 to 26 are the filter and envelope pairs.
    static constexpr int layerRows = 29;
    static const std::array<std::array<int, layerRows>, 2> layerParameters;

    static constexpr const char* linkTooltip =
        "On: layer B uses layer A's filter and envelopes. Off: B gets its own (starting from A's).";
    static constexpr const char* linkedNote =
        "Layer B uses layer A's filter and envelopes. Switch LINK off to shape B on its own.";

    struct Layer
    {
        std::unique_ptr<Section> osc, routing, filter, ampEnv, filterEnv;
        std::unique_ptr<WaveDisplay> wave; // the OSC section's body
    };

    VeyraKestaProcessor& processor;
    LayerTabs tabs;
    std::unique_ptr<Pill> linkPill;
    std::array<Layer, 2> layers;
    Section texture { "TEXTURE" };
    Section grains { "GRAINS" };
    std::unique_ptr<TextureDisplay> textureDisplay; // the TEXTURE section's body; the editor lights it during a drag
    juce::TextButton loadKey { "LOAD" };
    juce::TextButton clearKey { "CLEAR" };
    std::unique_ptr<juce::FileChooser> chooser;
    Section sources { "SOURCES" };
    Section fm { "FM" };
    Section output { "OUTPUT" };
    int view = 0;
    bool shownLinked = true;
    TimerOnView polling { *this, *this, timerInterval, [this] (int) { timerCallback(); } };

private:
    void buildLayer (int layer);
    bool isLinked() const;
    // Greys layer B's filter and envelopes (and shows the note) or not.
    void showLinkedLook (bool linked);
    void status (const juce::String& text);

    // True from a left press on the LINK pill to its release: only such a
    // click copies. The pill's click callback also runs when the parameter
    // changes by automation, undo, presets or RANDOM, which must not copy.
    struct LinkPressWatch : public juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent& e) override { pressed = e.mods.isLeftButtonDown(); }
        void mouseUp (const juce::MouseEvent&) override { pressed = false; }
        bool pressed = false;
    };
    LinkPressWatch linkPressWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthPage)
};
} // namespace veyra::kesta::ui
