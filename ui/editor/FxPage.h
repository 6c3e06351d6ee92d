#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The FX page (952 x 552 content units).
class FxPage : public juce::Component
{
public:
    explicit FxPage (VeyraKestaProcessor& processor);
    ~FxPage() override;

    VeyraKestaProcessor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPage)
};
} // namespace veyra::kesta::ui
