#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The MOD page (952 x 552 content units).
class ModPage : public juce::Component
{
public:
    explicit ModPage (VeyraKestaProcessor& processor);
    ~ModPage() override;

    VeyraKestaProcessor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModPage)
};
} // namespace veyra::kesta::ui
