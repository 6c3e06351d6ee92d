#include "ui/editor/ModPage.h"

#include "processor/PluginProcessor.h"

namespace veyra::kesta::ui
{
ModPage::ModPage (VeyraKestaProcessor& p) : processor (p) {}

ModPage::~ModPage() = default;
} // namespace veyra::kesta::ui
