#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veyra::kesta
{
// The look of the whole editor. Buttons are drawn after their "style"
// property ("pill", "acid", "tab", "preset", "icon"), rotary sliders after
// their "bipolar" property, in the colours of the current skin.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    int getPopupMenuBorderSize() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The renderer a window paints with: JUCE's software renderer, except
    // that a path crossing the right edge of the part being painted fills
    // the part's last column whole, and that opaque images are copied row
    // by row (the same pixels).
    std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext (const juce::Image& imageToRenderOn,
                                                                          juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip) override;

    // Copies the current palette into JUCE's colour table.
    void applySkin();

    juce::Typeface::Ptr uiTypeface;

private:
    static void layoutTooltip (juce::TextLayout& out, const juce::String& text, float maxWidth);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};

// Draws an image all of whose pixels are opaque, as drawImageTransformed
// does; through the look's renderer, onto whole pixels and within a clip
// made of rectangles, its rows are copied straight.
void drawOpaqueImage (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& t);

// The style a button is drawn in: its "style" property, "pill" when absent.
juce::String buttonStyle (const juce::Component& button);
} // namespace veyra::kesta
