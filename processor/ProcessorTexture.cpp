#include "processor/PluginProcessor.h"
#include "processor/SafeReading.h"
#include "processor/TextureLoading.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <new>

namespace
{
    // Counts short reads on the file under a reader. For uncompressed formats a
    // short read inside the sample data means the file was cut off.
    class ShortReadWatcher final : public juce::InputStream
    {
    public:
        explicit ShortReadWatcher (std::unique_ptr<juce::InputStream> s) : source (std::move (s)) {}

        juce::int64 getTotalLength() override { return source->getTotalLength(); }
        bool isExhausted() override { return source->isExhausted(); }
        juce::int64 getPosition() override { return source->getPosition(); }
        bool setPosition (juce::int64 pos) override { return source->setPosition (pos); }

        int read (void* dest, int numBytes) override
        {
            const int got = source->read (dest, numBytes);
            if (got < numBytes)
                shortReads = true;
            return got;
        }

        bool shortReads = false;

    private:
        std::unique_ptr<juce::InputStream> source;
    };

    bool isUncompressedFormat (const juce::String& formatName)
    {
        return formatName == "WAV file" || formatName == "AIFF file";
    }

    // Frames that one byte of a compressed file can reasonably decode to; a
    // header that claims more is corrupt or crafted.
    constexpr juce::int64 maxCompressedFramesPerByte = 1024;
    constexpr int readChunkFrames = 16384;
}

bool hasTextureExtension (const juce::File& file)
{
    static const juce::StringArray extensions { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".mp3", ".m4a", ".caf" };
    return extensions.contains (file.getFileExtension(), true);
}

std::unique_ptr<TextureSample> readTextureSample (const juce::File& file)
{
    if (! hasTextureExtension (file) || ! isRegularFile (file))
        return nullptr;

    const auto fileSize = file.getSize();
    if (fileSize <= 0)
        return nullptr;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // The formats are tried in order; the first that claims the file by its
    // extension and yields a reader is used.
    std::unique_ptr<juce::AudioFormatReader> reader;
    ShortReadWatcher* watcher = nullptr;

    for (int i = 0; i < formats.getNumKnownFormats() && reader == nullptr; ++i)
    {
        auto* format = formats.getKnownFormat (i);
        if (! format->canHandleFile (file))
            continue;

        auto stream = std::make_unique<juce::FileInputStream> (file);
        if (! stream->openedOk())
            continue;

        // The format takes the stream: a reader owns it, a failed attempt
        // deletes it.
        auto* wrapped = new ShortReadWatcher (std::move (stream));

        if (auto* r = format->createReaderFor (wrapped, true))
        {
            reader.reset (r);
            watcher = wrapped;
        }
    }

    if (reader == nullptr)
        return nullptr;

    const double rate = reader->sampleRate;
    const auto length = reader->lengthInSamples;
    const int fileChannels = (int) reader->numChannels;

    if (! std::isfinite (rate) || rate <= 0.0 || rate > maxTextureSampleRate)
        return nullptr;
    if (length < minTextureFrames || fileChannels < 1)
        return nullptr;

    const auto frames = juce::jmin (length, (juce::int64) (maxTextureSeconds * rate));
    const bool uncompressed = isUncompressedFormat (reader->getFormatName());

    // The header's length must fit in the file: raw sample data takes its
    // full size, compressed data at least a little.
    if (uncompressed)
    {
        const auto bytesPerFrame = (juce::int64) fileChannels * (juce::int64) juce::jmax (1u, reader->bitsPerSample / 8);
        if (frames > fileSize / bytesPerFrame)
            return nullptr;
    }
    else if (frames > fileSize * maxCompressedFramesPerByte)
    {
        return nullptr;
    }

    const int channelsRead = fileChannels >= 2 ? 2 : 1;

    auto sample = std::make_unique<TextureSample>();
    sample->sampleRate = rate;
    sample->name = file.getFileNameWithoutExtension();

    try
    {
        sample->samples.resize ((size_t) frames);

        juce::AudioBuffer<float> chunk (channelsRead, readChunkFrames);
        watcher->shortReads = false;

        for (juce::int64 start = 0; start < frames; start += readChunkFrames)
        {
            const int n = (int) juce::jmin ((juce::int64) readChunkFrames, frames - start);

            if (! reader->read (chunk.getArrayOfWritePointers(), channelsRead, start, n))
                return nullptr;

            if (uncompressed && watcher->shortReads)
                return nullptr;

            auto* dest = sample->samples.data() + start;
            const float* left = chunk.getReadPointer (0);

            if (channelsRead == 1)
            {
                for (int j = 0; j < n; ++j)
                    dest[j] = left[j];
            }
            else
            {
                const float* right = chunk.getReadPointer (1);
                for (int j = 0; j < n; ++j)
                    dest[j] = (left[j] + right[j]) * 0.5f;
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }

    // Floating-point files may hold NaN or infinities, which would poison
    // every filter downstream: they read as silence.
    float peak = 0.0f;
    for (auto& s : sample->samples)
    {
        if (! std::isfinite (s))
            s = 0.0f;
        peak = juce::jmax (peak, std::abs (s));
    }

    if (peak > 1.0e-4f)
    {
        const float gain = 0.89f / peak;
        for (auto& s : sample->samples)
            s *= gain;
    }

    return sample;
}

void deleteTextureSample (TextureSample* sample)
{
    delete sample;
}

void destroyRetiredSamples (std::vector<RetiredSample>& retired)
{
    for (auto& entry : retired)
        deleteTextureSample (entry.sample);
    retired.clear();
    retired.shrink_to_fit();
}

void purgeRetiredSamples (std::vector<RetiredSample>& retired, juce::uint32 now)
{
    auto keep = retired.begin();

    for (auto& entry : retired)
    {
        if ((juce::uint32) (now - entry.stamp) > textureRetireMilliseconds)
            deleteTextureSample (entry.sample);
        else
            *keep++ = entry;
    }

    retired.erase (keep, retired.end());
}

//==============================================================================
bool VeyraKestaProcessor::loadTextureFile (const juce::File& file)
{
    // Reading and decoding happen before the lock; only the hand-over is
    // guarded.
    auto sample = readTextureSample (file);
    if (sample == nullptr)
        return false;

    std::lock_guard<std::recursive_mutex> lock (messageLock);

    try
    {
        retiredSamples.reserve (retiredSamples.size() + 1);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }

    retireTexture();
    textureSample = std::move (sample);
    engine.textureSample.exchange (textureSample.get());
    texturePath = file.getFullPathName();
    missingTexturePath = {};
    return true;
}

void VeyraKestaProcessor::retireTexture()
{
    std::lock_guard<std::recursive_mutex> lock (messageLock);

    engine.textureSample.store (nullptr);

    if (textureSample != nullptr)
    {
        // The engine no longer sees it, but a block that loaded the pointer
        // before may still read it: it is deleted by the timer later.
        retiredSamples.push_back ({ textureSample.get(), millisecondClock() });
        textureSample.release();
    }
}

void VeyraKestaProcessor::purgeRetiredSamples()
{
    std::lock_guard<std::recursive_mutex> lock (messageLock);
    ::purgeRetiredSamples (retiredSamples, millisecondClock());
}
