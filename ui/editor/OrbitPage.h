#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/Orrery.h"
#include "ui/controls/Section.h"

#include <array>

class VeyraKestaProcessor;

namespace veyra::kesta::ui
{
// The ORBIT page (952 x 552 content units): the orrery, the generator's
// ORBIT and NOTES settings, and the SYSTEM keys that replace the planets with a preset
// layout, a random one, or none.
class OrbitPage : public juce::Component
{
public:
    explicit OrbitPage (VeyraKestaProcessor& processor);
    ~OrbitPage() override;

    void resized() override;

    // A skin switch reaches the page as a change of the look-and-feel: the
    // help takes the new skin's text colour.
    void lookAndFeelChanged() override;

    // SYSTEM key k: 0 BIG BANG (5 to 10 random planets), 1 PULSAR,
    // 2 TRIPLETS, 3 SPIRAL (the built-in layouts), 4 CLEAR. A key that
    // changes the planets makes one undo step, "ORBIT  " and its text.
    void applySystemKey (int k);

    struct SystemKey
    {
        const char* text;
        const char* style;
    };
    static const std::array<SystemKey, 5> systemKeyTable;

    static juce::String helpText();

    VeyraKestaProcessor& processor;
    Orrery orrery;
    Section orbitSection { "ORBIT" };
    Section notesSection { "NOTES" };
    Section systemSection { "SYSTEM" };
    std::array<juce::TextButton, 5> systemKeys;
    juce::Label helpLabel;
    juce::Random randomGenerator;

private:
    void layoutNotes();
    void layoutSystem();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrbitPage)
};
} // namespace veyra::kesta::ui
