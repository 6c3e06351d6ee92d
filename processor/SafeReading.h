#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// Reading of files that users share (preset files, the MIDI map, state blocks).
// Such files may name FIFOs, devices or huge files, and their XML may be cut
// off, nested without end, not UTF-8, or carry DOCTYPE declarations pointing
// at other local files: nothing here follows or trusts them.

// Largest XML file read from disk.
constexpr juce::int64 maxXmlFileBytes = 4 * 1024 * 1024;

// The deepest element nesting of the program's XML formats: a state block's
// root, its "MIDI_MAP" child and that child's "LINK" children.
constexpr int maxXmlDepth = 3;

// True for an existing regular file (after following links); false for
// folders, FIFOs, sockets and devices.
bool isRegularFile (const juce::File& file);

// Reads a regular file of at most maxBytes. False (and an empty block) for
// anything else or a read that comes up short.
bool readSmallFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data);

// True when the bytes are UTF-8: no overlong forms, surrogates, code points
// beyond U+10FFFF or sequences cut short.
bool isValidUtf8 (const char* text, size_t size) noexcept;

// True when the UTF-8 text (without zero bytes) is one whole, well-formed XML
// document of the kind the program writes: an optional declaration at the
// start, then one root element, its start and end tags matching and complete,
// nested at most maxXmlDepth deep, with comments, CDATA and whitespace around
// and between; character references that name a character and the five
// predefined entities only. Processing instructions other than the leading
// declaration and DOCTYPE declarations are refused: JUCE's parser loops forever
// on some of the former, and entities could name other local files or expand
// a short file into gigabytes.
bool isWholeXmlDocument (const char* text, size_t size) noexcept;

// The one XML reader for everything that arrives from outside (state blocks,
// user preset files, the MIDI map). The text ends at the first zero byte and
// may start with a UTF-8 byte order mark; it must be valid UTF-8 and a whole
// document (above) before JUCE's parser sees it. Null otherwise, or when the
// parser still finds a fault.
std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size);

// The XML of a plug-in state block: "VC2!", a little-endian 32-bit length
// (read as signed, must be above 0), then that many bytes of UTF-8 text, cut
// to the data present. Null for anything else or text that does not parse.
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);

// Reads and parses an XML file with the size cap; null when either fails.
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file);

// Reads a decimal integer the way C's atoi and strtol do (leading white space,
// an optional sign, the digits up to the first other character; no digits give
// 0), but saturates at the 64-bit range instead of overflowing.
int64_t parseLeadingInteger (const juce::String& text) noexcept;

// The same, clamped to lo..hi.
int parseLeadingIntegerClamped (const juce::String& text, int lo, int hi) noexcept;
