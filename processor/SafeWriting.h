#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's contents so that it is never left half-written: the bytes
// go to a hidden temporary file beside it, are checked in full on disk, and
// only then does the temporary file take the target's place in one rename.
// False, with the target as it was and no temporary file left behind, when the
// folder is missing or not writable, the disk is full or the target is a
// folder.
bool replaceFileContents (const juce::File& target, const void* data, size_t size);

// The element as JUCE's default XML text (a declaration, CR LF line ends,
// attribute lines wrapped at 60 characters), replacing the file as above.
bool replaceFileWithXml (const juce::File& target, const juce::XmlElement& xml);
