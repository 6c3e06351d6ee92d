#include "ui/editor/OrbitPage.h"

#include "processor/PluginProcessor.h"

namespace veyra::kesta::ui
{
OrbitPage::OrbitPage (VeyraKestaProcessor& p) : processor (p) {}

OrbitPage::~OrbitPage() = default;
} // namespace veyra::kesta::ui
