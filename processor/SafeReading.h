#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// Reading of files that users share (preset files, the MIDI map, state blocks).
// Such files may name FIFOs, devices or huge files, and XML may carry DOCTYPE
// declarations pointing at other local files: nothing here follows them.

// Largest XML file read from disk.
constexpr juce::int64 maxXmlFileBytes = 4 * 1024 * 1024;

// True for an existing regular file (after following links); false for
// folders, FIFOs, sockets and devices.
bool isRegularFile (const juce::File& file);

// Reads a regular file of at most maxBytes as UTF-8 text. False (and an empty
// text) for anything else or a read that comes up short.
bool readSmallTextFile (const juce::File& file, juce::int64 maxBytes, juce::String& text);

// Parses XML from a text; no external entity is ever loaded.
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

// Reads and parses an XML file with the size cap; null when either fails.
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file);

// Reads a decimal integer the way C's atoi and strtol do (leading white space,
// an optional sign, the digits up to the first other character; no digits give
// 0), but saturates at the 64-bit range instead of overflowing.
int64_t parseLeadingInteger (const juce::String& text) noexcept;

// The same, clamped to lo..hi.
int parseLeadingIntegerClamped (const juce::String& text, int lo, int hi) noexcept;
