#include "ui/controls/Pill.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/HelpTexts.h"

#include <cmath>

namespace veyra::kesta::ui
{
namespace
{
int clampedIndex (int paramIndex)
{
    return juce::jlimit (0, numParameters - 1, paramIndex);
}
} // namespace

Pill::Pill (VeyraKestaProcessor& processor, int paramIndex, const juce::String& caption, bool acid)
    : Learnable<juce::TextButton> (caption)
{
    getProperties().set ("midiTarget", paramIndex);
    setClickingTogglesState (true);
    getProperties().set ("style", acid ? "acid" : "pill");
    getProperties().set ("veyraParam", paramIndex);
    setTooltip (parameterHelpText (paramIndex));

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        processor.valueTreeState, parameterTable()[(size_t) clampedIndex (paramIndex)].id, *this);
}

Pill::~Pill() = default;

TargetPill::TargetPill (VeyraKestaProcessor& processor, int paramIndex, int layer, const juce::String& caption)
    : Learnable<juce::TextButton> (caption),
      attachment (*processor.parameters[(size_t) clampedIndex (paramIndex)],
                  [this] (float value) { setToggleState (std::lround (value) == target + 1, juce::dontSendNotification); },
                  &processor.undoManager),
      target (layer)
{
    getProperties().set ("style", "pill");
    getProperties().set ("midiTarget", paramIndex);
    getProperties().set ("veyraParam", paramIndex);
    setTooltip (juce::String ("Put this insert on layer ") + (target == 0 ? "A" : "B") + " (off = on the master)");

    onClick = [this] { attachment.setValueAsCompleteGesture (getToggleState() ? 0.0f : (float) (target + 1)); };

    attachment.sendInitialUpdate();
}

TargetPill::~TargetPill() = default;
} // namespace veyra::kesta::ui
