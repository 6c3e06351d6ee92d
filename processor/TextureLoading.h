#pragma once

#include "engine/TextureSample.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Reading of texture sample files. Paths arrive from files that users share
// (state blocks, preset files), so the reader only opens regular files with
// one of the texture extensions, and refuses anything whose header asks for
// more than the file can hold, an absurd sample rate, more than 256 channels
// or a sample size the readers cannot convert.

constexpr int minTextureFrames = 256;
constexpr double maxTextureSeconds = 60.0;
constexpr double maxTextureSampleRate = 384000.0;
constexpr int maxTextureChannels = 256;
constexpr juce::uint32 textureRetireMilliseconds = 2000;

// wav, aif, aiff, flac, ogg, mp3, m4a, caf (any case). m4a and caf have no
// decoder on this platform: they are accepted here and then fail to load.
bool hasTextureExtension (const juce::File& file);

// Reads a sample: mono frames (stereo and wider files mixed from their first
// two channels), at most 60 s, normalised to a peak of 0.89 unless nearly
// silent. Null when the file cannot be loaded.
std::unique_ptr<TextureSample> readTextureSample (const juce::File& file);

// Deletes a sample (nothing for null).
void deleteTextureSample (TextureSample* sample);

// Deletes every retired sample and empties the list.
void destroyRetiredSamples (std::vector<RetiredSample>& retired);

// Deletes the retired samples whose age at `now` is more than 2000 ms, the
// age taken in unsigned 32-bit arithmetic so that a wrapped millisecond
// counter still measures it; the others keep their order.
void purgeRetiredSamples (std::vector<RetiredSample>& retired, juce::uint32 now);
