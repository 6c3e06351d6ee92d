/*
 * Builds the SYNTH page: tabs switch between layer A, layer B and TEXTURE, above shared source, FM
 * and output sections. A row table (layerParameters) maps each layer's controls to parameters, so
 * one builder serves both layers. Layer B's filter and envelope sections follow the LINK
 * parameter: showView and timerCallback dim and disable them while it is on. A mouse click on the
 * LINK pill can copy A's values onto B. The TEXTURE view loads a sample through an async chooser
 * or clears it, reporting failures through the processor's status callback.
 */
#include "ui/editor/SynthPage.h"

#include "processor/PluginProcessor.h"
#include "processor/SafeReading.h"
#include "processor/TextureLoading.h"
#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/controls/TextureDisplay.h"
#include "ui/controls/WaveDisplay.h"
#include "ui/look/Skins.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace veyra::kesta::ui
{
namespace
{
using namespace ParamIndex;

// Rows of a layer's parameters (see layerParameters).
enum LayerRow
{
    // Rows index both layerParameters rows, so this order must match theirs exactly.
    rowOn, rowShape, rowPw, rowSuper, rowDetune, rowSides, rowOct, rowSemi, rowFine, rowLevel,
    rowFilterType, rowCutoff, rowReso, rowDrive, rowEnv, rowKey, rowVel,
    rowAmpAttack, rowAmpDecay, rowAmpSustain, rowAmpRelease, rowAmpCurve,
    rowFilterAttack, rowFilterDecay, rowFilterSustain, rowFilterRelease, rowFilterCurve,
    rowEchoSend, rowSpaceSend
};

// The filter and envelope pairs that LINK copies: rows 10 to 26.
constexpr int firstLinkedRow = rowFilterType;
// 17 rows (26 - 10 + 1). This holds only because filter type through filter-envelope curve are
// declared consecutively.
constexpr int linkedRows = rowFilterCurve - rowFilterType + 1;

struct KnobSpec
{
    int row;
    const char* label;
};

// Rows rather than indices, so one list serves both layers through layerParameters.
constexpr KnobSpec oscKnobs[] = { { rowShape, "SHAPE" }, { rowPw, "PW" },     { rowDetune, "DETUNE" }, { rowSides, "SIDES" },
                                  { rowOct, "OCT" },     { rowSemi, "SEMI" }, { rowFine, "FINE" },     { rowLevel, "LEVEL" } };
constexpr KnobSpec filterKnobs[] = { { rowCutoff, "CUTOFF" }, { rowReso, "RESO" }, { rowDrive, "DRIVE" },
                                     { rowEnv, "ENV" },       { rowKey, "KEY" },   { rowVel, "VEL" } };
constexpr KnobSpec ampKnobs[] = { { rowAmpAttack, "A" }, { rowAmpDecay, "D" }, { rowAmpSustain, "S" }, { rowAmpRelease, "R" } };
constexpr KnobSpec filterEnvKnobs[] = { { rowFilterAttack, "A" }, { rowFilterDecay, "D" },
                                        { rowFilterSustain, "S" }, { rowFilterRelease, "R" } };

struct IndexedKnob
{
    int index;
    const char* label;
};

// Direct parameter indices for controls that are not per layer.
constexpr IndexedKnob grainKnobs[] = { { texLevel, "LEVEL" }, { texPosition, "POSITION" }, { texSize, "SIZE" },
                                       { texDensity, "DENSITY" }, { texSpray, "SPRAY" }, { texScan, "SCAN" },
                                       { texPitch, "PITCH" } };
constexpr IndexedKnob sourceKnobs[] = { { subLevel, "SUB" }, { noiseLevel, "NOISE" }, { noiseColor, "COLOR" }, { drift, "DRIFT" } };
constexpr IndexedKnob fmKnobs[] = { { oscBFm, "A > B" }, { fmBA, "B > A" }, { fmFeedbackA, "FB A" }, { fmFeedbackB, "FB B" } };
constexpr IndexedKnob outputKnobs[] = { { ampLevel, "LEVEL" }, { ampVel, "VELOCITY" }, { voiceSpread, "SPREAD" } };

// Adds knobs in array order; indexOf turns each entry into a parameter index.
template <typename Knobs, typename IndexOf>
void addKnobs (Section& section, VeyraKestaProcessor& processor, const Knobs& knobs, IndexOf&& indexOf)
{
    for (const auto& knob : knobs)
        section.addKnob (processor, indexOf (knob), knob.label);
}

// The array length is deduced, so any of the IndexedKnob tables fits.
template <size_t n>
void addIndexedKnobs (Section& section, VeyraKestaProcessor& processor, const IndexedKnob (&knobs)[n])
{
    addKnobs (section, processor, knobs, [] (const IndexedKnob& k) { return k.index; });
}

void sizeChip (juce::Component* control, int width)
{
    control->setSize (width, 22);
}

// Takes a band of the given height off the top of the area, limited to
// what remains.
juce::Rectangle<int> takeTop (juce::Rectangle<int>& area, int height)
{
    // Never removes more than remains. Example: height 34 from a 20-tall area takes 20 and leaves
    // 0.
    return area.removeFromTop (juce::jmin (height, area.getHeight()));
}

juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int width)
{
    return area.removeFromLeft (juce::jmin (width, area.getWidth()));
}
} // namespace

// Row 0 is layer A and row 1 is layer B, each ordered by LayerRow.
const std::array<std::array<int, SynthPage::layerRows>, 2> SynthPage::layerParameters { {
    { oscAOn, oscAShape, oscAPw, oscASuper, oscADetune, oscASuperMix, oscAOct, oscASemi, oscAFine, oscALevel,
      filterType, filterCutoff, filterReso, filterDrive, filterEnv, filterKey, filterVel,
      env1Attack, env1Decay, env1Sustain, env1Release, env1Curve,
      env2Attack, env2Decay, env2Sustain, env2Release, env2Curve,
      echoSendA, spaceSendA },
    { oscBOn, oscBShape, oscBPw, oscBSuper, oscBDetune, oscBSuperMix, oscBOct, oscBSemi, oscBFine, oscBLevel,
      filterBType, filterBCutoff, filterBReso, filterBDrive, filterBEnv, filterBKey, filterBVel,
      env1BAttack, env1BDecay, env1BSustain, env1BRelease, env1BCurve,
      env2BAttack, env2BDecay, env2BSustain, env2BRelease, env2BCurve,
      echoSendB, spaceSendB },
} };

// Tests run in order and the first failure wins. The last message is the fallback when every test
// passes but loading still failed.
juce::String textureLoadFailure (const juce::File& file)
{
    const juce::String prefix ("TEXTURE  |  ");
    const auto name = file.getFileName();

    if (! file.exists())
        return prefix + name + " was not found";
    if (! isRegularFile (file))
        return prefix + name + " is not a file";
    if (! hasTextureExtension (file))
        return prefix + name + " is not a sound file";

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // An accepted extension may still lack a decoder among the basic formats.
    if (formats.findFormatForFileExtension (file.getFileExtension()) == nullptr)
        return prefix + "cannot read " + name + ": no decoder for " + file.getFileExtension().toLowerCase() + " files here";

    return prefix + "cannot read " + name + ": damaged, not audio, or shorter than 256 frames";
}

//==============================================================================
SynthPage::SynthPage (VeyraKestaProcessor& p) : processor (p)
{
    // Layers are built before showView(0) at the end, which touches their sections.
    for (int layer = 0; layer < 2; ++layer)
        buildLayer (layer);

    textureDisplay = std::make_unique<TextureDisplay> (processor);
    // A provisional width; resized() sets the real one.
    texture.setBody (textureDisplay.get(), 900);
    addChildComponent (texture);
    addChildComponent (grains);

    loadKey.getProperties().set ("style", "pill");
    clearKey.getProperties().set ("style", "pill");
    loadKey.onClick = [this] { loadTextureWithChooser(); };
    clearKey.onClick = [this] { clearTexture(); };

    sizeChip (texture.addChip (processor, texLayer), 116);
    texture.addPill (processor, texKeytrack, "KEYTRACK");
    addIndexedKnobs (grains, processor, grainKnobs);

    texture.addAndMakeVisible (loadKey);
    texture.addAndMakeVisible (clearKey);
    addAndMakeVisible (tabs);
    tabs.onChange = [this] (int index) { showView (index); };

    linkPill = std::make_unique<Pill> (processor, layerBLink, "LINK TO A", false);
    linkPill->setTooltip (linkTooltip);
    // Only a click copies (see LinkPressWatch); the keyboard does not
    // toggle LINK behind the copy's back.
    linkPill->setWantsKeyboardFocus (false);
    // The watch records mouse presses; the destructor removes it again.
    linkPill->addMouseListener (&linkPressWatch, false);
    // onClick can also fire without a mouse press, so the copy runs only when the watch saw one.
    linkPill->onClick = [this]
    {
        if (linkPressWatch.pressed)
            copyLayerAToB();
    };
    addChildComponent (*linkPill);

    addAndMakeVisible (sources);
    addAndMakeVisible (fm);
    addAndMakeVisible (output);
    sizeChip (sources.addChip (processor, subOct), 52);
    sizeChip (sources.addChip (processor, subShape), 84);
    sizeChip (sources.addChip (processor, subLayer), 84);
    sizeChip (sources.addChip (processor, noiseLayer), 100);
    addIndexedKnobs (sources, processor, sourceKnobs);
    sizeChip (fm.addChip (processor, oscBRatio), 70);
    addIndexedKnobs (fm, processor, fmKnobs);
    addIndexedKnobs (output, processor, outputKnobs);

    // Runs last because showView uses linkPill and every section.
    showView (0);
}

SynthPage::~SynthPage()
{
    // The timer is stopped and the watch detached from the pill before members are torn down.
    stopTimer();
    linkPill->removeMouseListener (&linkPressWatch);
}

void SynthPage::buildLayer (int layer)
{
    const juce::String letter (layer == 0 ? "A" : "B");
    const auto& row = layerParameters[(size_t) layer];
    auto& l = layers[(size_t) layer];

    l.osc = std::make_unique<Section> ("OSC " + letter);
    l.routing = std::make_unique<Section> ("ROUTING " + letter);
    l.filter = std::make_unique<Section> ("FILTER " + letter);
    l.ampEnv = std::make_unique<Section> ("AMP ENV " + letter);
    l.filterEnv = std::make_unique<Section> ("FILTER ENV " + letter);

    // Clicks on the wave reach its section.
    l.wave = std::make_unique<WaveDisplay> (processor, layer);
    l.wave->setInterceptsMouseClicks (false, false);

    for (auto* section : { l.osc.get(), l.routing.get(), l.filter.get(), l.ampEnv.get(), l.filterEnv.get() })
        addChildComponent (section);

    l.osc->addPill (processor, row[rowOn], "ON");
    l.osc->addPill (processor, row[rowSuper], "SUPER");
    // Only layer B has a sync pill.
    if (layer == 1)
        l.osc->addSyncPill (processor, oscBSync);
    l.osc->setBody (l.wave.get(), 150);
    // Maps each spec's row to this layer's parameter index.
    addKnobs (*l.osc, processor, oscKnobs, [&row] (const KnobSpec& k) { return row[(size_t) k.row]; });

    l.routing->addTargetPill (processor, fx1Target, layer, "FX 1");
    l.routing->addTargetPill (processor, fx2Target, layer, "FX 2");
    l.routing->addKnob (processor, row[rowEchoSend], "ECHO");
    l.routing->addKnob (processor, row[rowSpaceSend], "SPACE");
    // The send knobs are not layer rows, so the parameter is picked per layer here.
    l.routing->addKnob (processor, layer == 0 ? send1SendA : send1SendB, "SEND 1");
    l.routing->addKnob (processor, layer == 0 ? send2SendA : send2SendB, "SEND 2");

    l.filter->addSegmented (processor, row[rowFilterType])->setSize (230, 22);
    addKnobs (*l.filter, processor, filterKnobs, [&row] (const KnobSpec& k) { return row[(size_t) k.row]; });
    l.ampEnv->addSegmented (processor, row[rowAmpCurve])->setSize (118, 22);
    addKnobs (*l.ampEnv, processor, ampKnobs, [&row] (const KnobSpec& k) { return row[(size_t) k.row]; });
    l.filterEnv->addSegmented (processor, row[rowFilterCurve])->setSize (118, 22);
    addKnobs (*l.filterEnv, processor, filterEnvKnobs, [&row] (const KnobSpec& k) { return row[(size_t) k.row]; });
}

//==============================================================================
void SynthPage::showView (int newView)
{
    // 0 shows layer A, 1 layer B, 2 the texture view.
    view = newView;
    tabs.current = newView;
    tabs.repaint();

    for (int layer = 0; layer < 2; ++layer)
    {
        auto& l = layers[(size_t) layer];
        for (auto* section : { l.osc.get(), l.routing.get(), l.filter.get(), l.ampEnv.get(), l.filterEnv.get() })
            section->setVisible (view == layer);
    }
    // LINK belongs to layer B's view only.
    linkPill->setVisible (view == 1);
    texture.setVisible (view == 2);
    grains.setVisible (view == 2);

    // The look is applied afresh from the parameter as it is now, also when
    // it changed since the last tick.
    showLinkedLook (isLinked());
    repaint();
}

bool SynthPage::isLinked() const
{
    // Reads the normalised value: 0.5 and above counts as linked.
    return processor.parameters[(size_t) layerBLink]->getValue() >= 0.5f;
}

void SynthPage::timerCallback()
{
    const bool linked = isLinked();
    // Restyles only when the parameter differs from what is shown.
    if (linked != shownLinked)
        showLinkedLook (linked);
}

void SynthPage::showLinkedLook (bool linked)
{
    shownLinked = linked;
    auto& b = layers[1];
    // Only B's filter and envelope sections are dimmed; its oscillator and routing stay live.
    for (auto* section : { b.filter.get(), b.ampEnv.get(), b.filterEnv.get() })
    {
        section->overlay = linked ? "LINKED TO A" : "";
        section->setEnabled (! linked);
        // 140/255 is about 55% opacity.
        section->setAlpha (linked ? 140.0f / 255.0f : 1.0f);
        section->repaint();
    }
    repaint();
}

void SynthPage::copyLayerAToB()
{
    // Copies only while the pill reads off; when it reads on, nothing is written.
    if (linkPill->getToggleState())
        return;

    const auto& a = layerParameters[0];
    const auto& b = layerParameters[1];
    for (int k = 0; k < linkedRows; ++k)
    {
        const int row = firstLinkedRow + k;
        // Reads A's plain value and converts it into B's normalised range. Each write is wrapped
        // in its own gesture so the host records it.
        const float value = processor.rawParameterValues[(size_t) a[(size_t) row]]->load();
        auto* destination = processor.parameters[(size_t) b[(size_t) row]];
        destination->beginChangeGesture();
        destination->setValueNotifyingHost (destination->convertTo0to1 (value));
        destination->endChangeGesture();
    }
}

//==============================================================================
void SynthPage::loadTextureWithChooser()
{
    // Kept as a member so the chooser outlives this call while it runs asynchronously.
    chooser = std::make_unique<juce::FileChooser> ("Load a TEXTURE sample",
                                                   juce::File::getSpecialLocation (juce::File::userMusicDirectory),
                                                   "*.wav;*.aif;*.aiff;*.flac;*.ogg;*.mp3;*.m4a;*.caf", true);

    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::Component::SafePointer<SynthPage> (this)] (const juce::FileChooser& fc)
                          {
                              // The page may be deleted before the chooser returns; SafePointer
                              // becomes null then.
                              if (safe != nullptr)
                                  safe->textureChosen (fc.getResult());
                          });
}

void SynthPage::textureChosen (const juce::File& file)
{
    // An empty path means the chooser was cancelled.
    if (file.getFullPathName().isEmpty())
        return;

    if (! processor.loadTextureFile (file))
        status (textureLoadFailure (file));
}

void SynthPage::clearTexture()
{
    // The texture is retired before its paths are cleared under the message lock.
    processor.retireTexture();

    const std::lock_guard<std::recursive_mutex> lock (processor.messageLock);
    processor.texturePath = {};
    processor.missingTexturePath = {};
}

void SynthPage::status (const juce::String& text)
{
    // The callback may be unset, and then the text is dropped.
    if (processor.statusCallback)
        processor.statusCallback (text);
}

//==============================================================================
void SynthPage::paint (juce::Graphics& g)
{
    // The note shows only on layer B's view while it is drawn as linked.
    if (view != 1 || ! shownLinked)
        return;

    // The note starts 150 px right of the tabs, where the LINK pill area ends.
    const int x = tabs.getRight() + 150;
    g.setColour (currentPalette().textDim);
    g.setFont (uiFont (13.0f));
    g.drawText (linkedNote, juce::Rectangle<int> (x, 0, juce::jmax (0, getWidth() - x), 34),
                juce::Justification::centredLeft, true);
}

void SynthPage::resized()
{
    auto area = getLocalBounds();

    auto top = takeTop (area, 34);
    tabs.setBounds (takeLeft (top, 450));
    takeLeft (top, 16);
    linkPill->setBounds (takeLeft (top, 110).withSizeKeepingCentre (110, 26));

    takeTop (area, 12);
    auto oscBand = takeTop (area, 170);
    const auto oscBounds = takeLeft (oscBand, 600);
    takeLeft (oscBand, 12);

    takeTop (area, 12);
    auto envBand = takeTop (area, 160);
    const auto filterBounds = takeLeft (envBand, 400);
    takeLeft (envBand, 12);
    // The rest is split with a 12 px gap. Example: 600 px left gives the amp envelope (600 - 12) /
    // 2 = 294, and after the gap the filter envelope gets the other 294.
    const auto ampBounds = takeLeft (envBand, (envBand.getWidth() - 12) / 2);
    takeLeft (envBand, 12);

    // Both layers share the same bounds; showView makes only one visible.
    for (auto& l : layers)
    {
        l.osc->setBounds (oscBounds);
        l.routing->setBounds (oscBand);
        l.filter->setBounds (filterBounds);
        l.ampEnv->setBounds (ampBounds);
        l.filterEnv->setBounds (envBand);
    }

    // Texture controls use fixed positions, not the shrinking area.
    texture.setBody (textureDisplay.get(), getWidth() - 16);
    texture.setBounds (0, 46, getWidth(), 190);
    grains.setBounds (0, 248, getWidth(), 140);
    loadKey.setBounds (106, 10, 60, 22);
    clearKey.setBounds (172, 10, 60, 22);

    // Sources, FM and output take what is left below the envelope band.
    takeTop (area, 12);
    sources.setBounds (takeLeft (area, 444));
    takeLeft (area, 12);
    fm.setBounds (takeLeft (area, 304));
    takeLeft (area, 12);
    output.setBounds (area);
}
} // namespace veyra::kesta::ui
