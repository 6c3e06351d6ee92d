#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The ORBIT page (952 x 552 content units).
class OrbitPage : public juce::Component
{
public:
    explicit OrbitPage (VeyraKestaProcessor& processor);
    ~OrbitPage() override;

    VeyraKestaProcessor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrbitPage)
};
} // namespace veyra::kesta::ui
