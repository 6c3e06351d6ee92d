#include "ui/editor/PadPage.h"

#include "processor/PluginProcessor.h"

namespace veyra::kesta::ui
{
PadPage::PadPage (VeyraKestaProcessor& p) : processor (p) {}

PadPage::~PadPage() = default;
} // namespace veyra::kesta::ui
