#include "ui/editor/SynthPage.h"

#include "processor/PluginProcessor.h"

namespace veyra::kesta::ui
{
SynthPage::SynthPage (VeyraKestaProcessor& p) : processor (p) {}

SynthPage::~SynthPage() = default;
} // namespace veyra::kesta::ui
