/*
 * Lays out the PAD page at fixed coordinates: the XY pad, six macro knobs in two rows of three,
 * the HOLD, FREEZE, CHORD and LEARN row, the chord line and the keyboard. learnChord reads the
 * held keys from the engine's key flags, writes them into the engine's chord memory under the
 * message lock, and switches the CHORD parameter on. timerCallback reads that memory back and
 * repaints the chord line only when its names change.
 */
#include "ui/editor/PadPage.h"

#include "processor/PluginProcessor.h"
#include "ui/look/Skins.h"

#include <mutex>

namespace veyra::kesta::ui
{
const std::array<PadPage::Macro, 6> PadPage::macros { {
    { ParamIndex::macroBloom, "BLOOM" },
    { ParamIndex::macroEvolve, "EVOLVE" },
    { ParamIndex::macroWidth, "WIDTH" },
    { ParamIndex::macroTone, "TONE" },
    { ParamIndex::macroGrit, "GRIT" },
    { ParamIndex::macroAir, "AIR" },
} };

juce::String PadPage::chordNames (const std::vector<int>& notes)
{
    juce::String text;
    for (const int note : notes)
        text << juce::MidiMessage::getMidiNoteName (note, true, true, 3) << "  ";
    return text.trim();
}

PadPage::PadPage (VeyraKestaProcessor& p)
    : processor (p),
      xyPad (p),
      holdPill (p, ParamIndex::padHold, "HOLD", false),
      freezePill (p, ParamIndex::padFreeze, "FREEZE", true),
      chordPill (p, ParamIndex::padChord, "CHORD", false),
      keyboard (p.keyboardState)
{
    addAndMakeVisible (xyPad);

    for (const auto& macro : macros)
    {
        macroKnobs.push_back (std::make_unique<Knob> (processor, macro.paramIndex, macro.label, true));
        addAndMakeVisible (*macroKnobs.back());
    }

    addAndMakeVisible (holdPill);
    addAndMakeVisible (freezePill);
    addAndMakeVisible (chordPill);

    learnKey.getProperties().set ("style", "pill");
    learnKey.setTooltip ("Hold a chord on your keyboard, then press LEARN");
    learnKey.onClick = [this] { learnChord(); };
    addAndMakeVisible (learnKey);

    addAndMakeVisible (keyboard);
}

PadPage::~PadPage() = default;

void PadPage::resized()
{
    xyPad.setBounds (0, 0, 452, 452);

    for (size_t i = 0; i < macroKnobs.size(); ++i)
        macroKnobs[i]->setBounds (482 + 153 * ((int) i % 3), 18 + 180 * ((int) i / 3), 153, 160);

    holdPill.setBounds (488, 409, 64, 26);
    freezePill.setBounds (558, 409, 64, 26);
    chordPill.setBounds (628, 409, 64, 26);
    learnKey.setBounds (698, 409, 64, 26);

    // 36 white keys, C1 to C6, fill the page's width exactly. Both setters
    // change nothing when the value is already set.
    keyboard.setBounds (0, 470, 952, 82);
    // Notes 36 to 96 span five octaves plus the top C, which is 36 white keys; each key is 952 /
    // 36 wide, about 26.4.
    keyboard.setAvailableRange (36, 96);
    keyboard.setKeyWidth (952.0f / 36.0f);
}

void PadPage::paint (juce::Graphics& g)
{
    paintPanel (g, { 472.0f, 0.0f, 480.0f, 380.0f }, 12.0f, {});
    paintPanel (g, { 472.0f, 392.0f, 480.0f, 60.0f }, 12.0f, {});

    g.setColour (currentPalette().textDim);
    g.setFont (uiFont (13.0f));
    // The chord line is right-aligned in the lower panel and ends in ellipses when it is too long.
    g.drawText (chordText, juce::Rectangle<int> (772, 392, 164, 60), juce::Justification::centredRight, true);
}

void PadPage::learnChord()
{
    std::vector<int> held;
    // The scan goes upward, so when more than maxNotes keys are held, the lowest ones are kept.
    for (int note = 0; note < 128 && held.size() < (size_t) ChordMemory::maxNotes; ++note)
        if (processor.engine.keyDownFlags[(size_t) note].load())
            held.push_back (note);

    if (held.size() >= 2)
    {
        {
            // A state restored on the host's thread writes the chord too.
            const std::lock_guard<std::recursive_mutex> lock (processor.messageLock);
            auto& chord = processor.engine.chordMemory;
            // count drops to 0 before the notes are rewritten and takes the new size after, so a
            // reader that loads count during the writes finds an empty chord.
            chord.count.exchange (0);
            for (size_t k = 0; k < held.size(); ++k)
                chord.notes[k].exchange (juce::jlimit (0, 127, held[k]));
            chord.count.exchange ((int) held.size());
        }

        auto* chordOn = processor.parameters[(size_t) ParamIndex::padChord];
        // The gesture brackets the change so the host sees a single edit.
        chordOn->beginChangeGesture();
        chordOn->setValueNotifyingHost (chordOn->convertTo0to1 (1.0f));
        chordOn->endChangeGesture();
    }
    else
    {
        // The hint stays up until timerCallback finds a stored chord with notes.
        chordText = learnHint;
    }

    repaint();
}

void PadPage::timerCallback()
{
    const auto& chord = processor.engine.chordMemory;
    // Clamping keeps the loop within the notes array whatever count holds.
    const int count = juce::jlimit (0, (int) ChordMemory::maxNotes, chord.count.load());
    std::vector<int> notes;
    for (int k = 0; k < count; ++k)
        notes.push_back (chord.notes[(size_t) k].load());

    const auto text = chordNames (notes);
    // An empty chord leaves the hint, which starts with "HOLD", in place. A stored chord replaces
    // the hint on the next tick.
    if (text.isEmpty() && chordText.startsWith ("HOLD"))
        return;

    // The page repaints only when the names change, not on every tick.
    if (text != chordText)
    {
        chordText = text;
        repaint();
    }
}
} // namespace veyra::kesta::ui
