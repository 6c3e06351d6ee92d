/*
 * Builds the rotary control of one parameter. The constructor binds a Learnable slider to the
 * processor's parameter through a SliderParameterAttachment and gives it a tooltip, an
 * Alt-double-click default and a "bipolar" flag. paint draws the caption and the
 * learned-controller mark around the slider. Hover, learn state and controller links are not
 * cached: they are read from the desktop's mouse sources and from the processor's MIDI map atomics
 * at each paint. Mouse enter, mouse exit and value changes only trigger repaints, so the caption
 * switches between label and value text.
 */
#include "ui/controls/Knob.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/HelpTexts.h"
#include "ui/look/Skins.h"

namespace veyra::kesta::ui
{
namespace
{
const ParameterSpec& rowOf (int paramIndex)
{
    // The index is clamped into 0..numParameters-1, so an out-of-range index reads the first or
    // last row; for example, -3 reads row 0.
    return parameterTable()[(size_t) juce::jlimit (0, numParameters - 1, paramIndex)];
}
} // namespace

bool isBipolarParameter (int paramIndex)
{
    // TONE and TILT count as bipolar by their index even when their range starts at 0. Any other
    // parameter is bipolar only when its minimum is negative.
    return paramIndex == ParamIndex::macroTone || paramIndex == ParamIndex::masterTilt
           || rowOf (paramIndex).minValue < 0.0f;
}

Knob::Knob (VeyraKestaProcessor& p, int index, const juce::String& text, bool isLarge)
    : processor (p), paramIndex (index), label (text), large (isLarge)
{
    const auto& row = rowOf (paramIndex);
    // This uses the same clamp as rowOf, so the row and the parameter name the same entry even for
    // an out-of-range index.
    parameter = processor.parameters[(size_t) juce::jlimit (0, numParameters - 1, paramIndex)];

    // Both properties hold the raw, unclamped index.
    getProperties().set ("midiTarget", paramIndex);
    getProperties().set ("veyraParam", paramIndex);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The arc runs from 1.25 pi to 2.75 pi: 270 degrees centred on the top. The true stops the
    // dial at its ends instead of wrapping.
    slider.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
    // This is the drag distance in pixels for the full range, so the large dial needs a longer
    // drag.
    slider.setMouseDragSensitivity (large ? 320 : 220);
    slider.setVelocityBasedMode (false);
    slider.getProperties().set ("bipolar", isBipolarParameter (paramIndex));
    slider.setPopupDisplayEnabled (false, false, nullptr, 2000);

    // The knob hears the slider's mouse events, so its mouseEnter and mouseExit repaint the
    // caption when the pointer crosses the dial. The destructor removes this listener.
    slider.addMouseListener (this, false);
    slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible (slider);

    attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, nullptr);

    // This runs after the attachment has given the slider the parameter's range, so
    // row.defaultValue is taken in plain units.
    slider.setDoubleClickReturnValue (true, row.defaultValue, juce::ModifierKeys::altModifier);
    slider.setTooltip (parameterHelpText (paramIndex));
}

Knob::~Knob()
{
    slider.removeMouseListener (this);
}

void Knob::mouseEnter (const juce::MouseEvent&) { repaint(); }
void Knob::mouseExit (const juce::MouseEvent&) { repaint(); }

void Knob::resized()
{
    const int captionHeight = large ? 24 : 18;
    // For example, a large knob of 120 x 150 gives a caption of 24 and a side of min (110, 120,
    // 96) = 96. The dial is centred in the area above the caption.
    const int side = juce::jmin (getWidth() - 10, getHeight() - captionHeight - 6, large ? 96 : 58);
    slider.setBounds (getWidth() / 2 - side / 2, (getHeight() - captionHeight - side) / 2, side, side);
}

bool Knob::isHovering() const
{
    // A touch source counts only while it drags, so a finger that tapped and lifted does not leave
    // the value showing.
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getComponentUnderMouse() == &slider && ! (source.isTouch() && ! source.isDragging()))
            return true;

    return false;
}

juce::String Knob::captionText() const
{
    if (isWaitingForLearn())
        return "MOVE A CONTROL";

    if (! isHovering())
        return label;

    auto text = parameter->getCurrentValueAsText();
    if (dynamic_cast<const juce::AudioParameterInt*> (parameter) != nullptr)
        text << " " << parameter->getLabel();
    return text;
}

bool Knob::isWaitingForLearn() const
{
    return processor.midiMap->learnTarget.load() == paramIndex;
}

juce::String Knob::controllerMark() const
{
    const auto& links = processor.midiMap->links;
    // Links store paramIndex + 1, so a stored 0 never matches parameter 0. Masking the slot with
    // 127 keeps the number in 0..127.
    for (int slot = 0; slot < midiMapSlots; ++slot)
        if (links[(size_t) slot].load() == paramIndex + 1)
            return "CC" + juce::String (slot & 127);

    return {};
}

void Knob::paint (juce::Graphics& g)
{
    const auto& p = currentPalette();
    const bool hovering = isHovering();

    // Learn waiting wins over hover. When idle, a large caption is the text colour at reduced
    // alpha and a small one is textDim.
    if (isWaitingForLearn())
        g.setColour (p.accent);
    else
        g.setColour (hovering ? p.text : large ? p.text.withAlpha ((juce::uint8) 0xd9) : p.textDim);

    g.setFont (uiFont (large ? 17.0f : 13.0f));
    g.drawFittedText (captionText(), 0, slider.getBottom() + (large ? 3 : 0) + 1, getWidth(), large ? 22 : 16,
                      juce::Justification::centredTop, 1, 0.8f);

    const auto mark = controllerMark();
    if (mark.isNotEmpty())
    {
        g.setColour (p.accent.withAlpha ((juce::uint8) 0xcc));
        g.setFont (uiFont (10.0f));
        // The mark sits at the dial's top-right corner, clamped to stay inside the width and not
        // above the top.
        g.drawText (mark, juce::jmin (getWidth() - 34, slider.getRight() - 4), juce::jmax (0, slider.getY() - 4), 34, 12,
                    juce::Justification::centredLeft, true);
    }
}
} // namespace veyra::kesta::ui
