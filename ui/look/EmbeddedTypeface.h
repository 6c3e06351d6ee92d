#pragma once

#include <juce_graphics/juce_graphics.h>

namespace veyra::kesta
{
// A typeface read with FreeType from font data in memory, each glyph loaded
// when text first needs it, as JUCE's own typefaces are on Linux, with the
// same outlines, advances and kerning. Unlike JUCE's loader for font data,
// it does not first scan every font folder of the system (a tenth of a second
// or more), which the editor's embedded fonts never need. Glyphs load on the
// thread that draws or measures text, like JUCE's: message thread only.
// nullptr when the data is not a font FreeType can read.
juce::Typeface::Ptr createEmbeddedTypeface (const void* data, size_t size);
} // namespace veyra::kesta
