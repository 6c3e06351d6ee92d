#include "ui/editor/FxPage.h"

#include "processor/PluginProcessor.h"

namespace veyra::kesta::ui
{
FxPage::FxPage (VeyraKestaProcessor& p) : processor (p) {}

FxPage::~FxPage() = default;
} // namespace veyra::kesta::ui
