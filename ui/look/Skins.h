#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veyra::kesta
{
// The process-wide skin: 0 "VEYRA" (warm and flat), any other value "SPACE"
// (dark blue with glows). Message thread only.
extern int currentSkin;

struct SkinPalette
{
    juce::Colour background;   // window and editor background
    juce::Colour surface;      // panel fill, top of the glow panel gradient
    juce::Colour surfaceEdge;  // panel and chip outlines
    juce::Colour inset;        // recessed fills: menus, tooltips, knob bodies
    juce::Colour control;      // control fill, white keys
    juce::Colour controlEdge;  // hover shade of the white keys
    juce::Colour line;         // slider tracks, knob rings, grid lines
    juce::Colour textDim;      // secondary text, idle icons
    juce::Colour text;         // main text, thumbs, pointers
    juce::Colour accent;       // values, highlights, ticked and pressed states
    juce::Colour accentAlt;    // "acid" buttons and the displays
    bool glow = false;
};

const SkinPalette& veyraPalette();
const SkinPalette& spacePalette();

// The palette of the current skin. Read it afresh at every paint.
const SkinPalette& currentPalette();

// Text in the interface's own typeface (the look-and-feel's default sans
// serif face) with the interface's letter spacing.
juce::Font uiFont (float height);

// Titles and captions: the interface face in the VEYRA skin, the title face
// (smaller, spaced wider) in the glow skin.
juce::Font getTitleFont (float height);

// The title face, made once from the embedded font and kept until exit.
juce::Typeface::Ptr titleTypeface();

// Panel background, frame and (when not empty) title. The corner size counts
// in the VEYRA skin only; the glow skin always uses 3.
void paintPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::String& title);

// Background and outline of chips, segmented switches, idle pills and the
// preset frame; highlighted is the hover state.
void paintChipBackground (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted);
} // namespace veyra::kesta
