/*
 * Builds two kinds of pill button. Pill ties its toggle state to a parameter through a
 * ButtonParameterAttachment. TargetPill lights when a choice parameter equals its layer + 1, and
 * it writes that choice itself. Both tag themselves with the parameter index for MIDI learn and
 * section resets. Both send keyboard- or click-triggered changes through makeOwnStep, so each one
 * lands as a named undo step of its own.
 */
#include "ui/controls/Pill.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/HelpTexts.h"
#include "ui/controls/StepNames.h"

#include <cmath>

namespace veyra::kesta::ui
{
namespace
{
// Keeps an out-of-range index from reading past the processor's parameters; the index stored in
// the component properties stays as given.
int clampedIndex (int paramIndex)
{
    return juce::jlimit (0, numParameters - 1, paramIndex);
}
} // namespace

Pill::Pill (VeyraKestaProcessor& p, int paramIndex, const juce::String& caption, bool acid)
    : Learnable<juce::TextButton> (caption), processor (p)
{
    getProperties().set ("midiTarget", paramIndex);
    setClickingTogglesState (true);
    getProperties().set ("style", acid ? "acid" : "pill");
    getProperties().set ("veyraParam", paramIndex);
    setTooltip (parameterHelpText (paramIndex));

    attachment = std::make_unique<juce::ButtonParameterAttachment> (*processor.parameters[(size_t) clampedIndex (paramIndex)],
                                                                    *this, nullptr);
}

Pill::~Pill() = default;

void Pill::handleCommandMessage (int commandId)
{
    // The base handler's click runs inside the fresh transaction that makeOwnStep opens and then
    // names.
    makeOwnStep (processor, [this, commandId] { Learnable<juce::TextButton>::handleCommandMessage (commandId); });
}

// The attachment's callback lights the pill when the rounded value equals target + 1. With target
// 1, a value of 2 (LAYER B) lights it, while 0 or 1 do not.
TargetPill::TargetPill (VeyraKestaProcessor& processor, int paramIndex, int layer, const juce::String& caption)
    : Learnable<juce::TextButton> (caption),
      attachment (*processor.parameters[(size_t) clampedIndex (paramIndex)],
                  [this] (float value) { setToggleState (std::lround (value) == target + 1, juce::dontSendNotification); },
                  nullptr),
      target (layer)
{
    getProperties().set ("style", "pill");
    getProperties().set ("midiTarget", paramIndex);
    getProperties().set ("veyraParam", paramIndex);
    setTooltip (juce::String ("Put this insert on layer ") + (target == 0 ? "A" : "B") + " (off = on the master)");

    // By mouse or by RETURN: a step of its own either way.
    onClick = [this, &processor]
    {
        // Clicking does not toggle this button, so the state read here is the one the attachment
        // last set. A lit pill writes 0 (the master) and an unlit one writes target + 1.
        makeOwnStep (processor, [this] { attachment.setValueAsCompleteGesture (getToggleState() ? 0.0f : (float) (target + 1)); });
    };

    // Lights the pill to match the parameter's current value at once, instead of waiting for the
    // first change.
    attachment.sendInitialUpdate();
}

TargetPill::~TargetPill() = default;
} // namespace veyra::kesta::ui
