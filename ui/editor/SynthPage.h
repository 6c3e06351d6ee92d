#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The SYNTH page (952 x 552 content units).
class SynthPage : public juce::Component
{
public:
    explicit SynthPage (VeyraKestaProcessor& processor);
    ~SynthPage() override;

    VeyraKestaProcessor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthPage)
};
} // namespace veyra::kesta::ui
