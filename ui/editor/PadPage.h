#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The PAD page (952 x 552 content units).
class PadPage : public juce::Component
{
public:
    explicit PadPage (VeyraKestaProcessor& processor);
    ~PadPage() override;

    VeyraKestaProcessor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadPage)
};
} // namespace veyra::kesta::ui
