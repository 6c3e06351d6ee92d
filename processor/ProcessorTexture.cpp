#include "processor/PluginProcessor.h"
#include "processor/SafeReading.h"
#include "processor/TextureLoading.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <FLAC/stream_decoder.h>

#include <climits>
#include <cmath>
#include <limits>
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

    // JUCE's WAV and AIFF readers copy through a stack buffer of this many
    // bytes and advance by the frames that fit in it: a frame larger than the
    // buffer makes them read nothing, forever.
    constexpr int juceUncompressedReadBuffer = 480 * 3 * 4;
    static_assert (maxTextureChannels * 4 <= juceUncompressedReadBuffer, "a frame of the widest file must fit");

    // The frames to read from a file of `length` frames at `rate`: at most
    // 60 seconds. -1 when the rate or the length is refused.
    juce::int64 framesToRead (double rate, juce::int64 length)
    {
        if (! std::isfinite (rate) || rate <= 0.0 || rate > maxTextureSampleRate || length < minTextureFrames)
            return -1;
        return juce::jmin (length, (juce::int64) (maxTextureSeconds * rate));
    }

    std::unique_ptr<TextureSample> newSample (const juce::File& file, double rate)
    {
        auto sample = std::make_unique<TextureSample>();
        sample->sampleRate = rate;
        sample->name = file.getFileNameWithoutExtension();
        return sample;
    }

    //==========================================================================
    // WAV, AIFF, Ogg Vorbis and MP3 through JUCE's readers.
    std::unique_ptr<TextureSample> readWithJuceFormats (const juce::File& file, juce::int64 fileSize)
    {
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

        const int fileChannels = (int) reader->numChannels;
        const auto frames = framesToRead (reader->sampleRate, reader->lengthInSamples);
        if (frames < 0 || fileChannels < 1 || fileChannels > maxTextureChannels)
            return nullptr;

        const bool uncompressed = isUncompressedFormat (reader->getFormatName());

        // The header's length must fit in the file: raw sample data takes its
        // full size, compressed data at least a little. Raw samples come in
        // the sizes the readers convert; any other size (0 bits included)
        // leaves them dividing by zero or copying nothing.
        if (uncompressed)
        {
            const auto bits = reader->bitsPerSample;
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
                return nullptr;

            const auto bytesPerFrame = (juce::int64) fileChannels * (juce::int64) (bits / 8);
            if (frames > fileSize / bytesPerFrame)
                return nullptr;
        }
        else if (frames > fileSize * maxCompressedFramesPerByte)
        {
            return nullptr;
        }

        const int channelsRead = fileChannels >= 2 ? 2 : 1;
        auto sample = newSample (file, reader->sampleRate);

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

        return sample;
    }

    //==========================================================================
    // FLAC through libFLAC's own decoder. Every frame must agree with the
    // stream header (channels, sample size, rate, at most the longest block
    // the header names), the decoder must report no error, and the stream
    // must hold the frames its header announces: anything else is a failed
    // load rather than silence, garbage or a crash.
    class FlacTextureReader
    {
    public:
        FlacTextureReader (const juce::File& f, juce::int64 size) : file (f), fileSize (size), input (f) {}

        ~FlacTextureReader()
        {
            if (decoder != nullptr)
                FLAC__stream_decoder_delete (decoder);
        }

        std::unique_ptr<TextureSample> read()
        {
            if (! input.openedOk() || (decoder = FLAC__stream_decoder_new()) == nullptr)
                return nullptr;

            if (FLAC__stream_decoder_init_stream (decoder, readCallback, nullptr, nullptr, nullptr, eofCallback,
                                                  writeCallback, metadataCallback, errorCallback, this)
                != FLAC__STREAM_DECODER_INIT_STATUS_OK)
                return nullptr;

            if (! FLAC__stream_decoder_process_until_end_of_metadata (decoder) || failed || ! haveInfo)
                return nullptr;

            if (info.bits_per_sample < 4 || info.bits_per_sample > 32 || info.max_blocksize < 16)
                return nullptr;

            // A header without a length (0) is read up to the 60 s limit.
            const auto announced = (juce::int64) info.total_samples; // a 36-bit field
            const auto limit = framesToRead ((double) info.sample_rate, announced > 0 ? announced : std::numeric_limits<juce::int64>::max());
            if (limit < 0 || (announced > 0 && limit > fileSize * maxCompressedFramesPerByte))
                return nullptr;

            wanted = limit;
            sample = newSample (file, (double) info.sample_rate);
            if (announced > 0)
                sample->samples.reserve ((size_t) wanted);

            while (! failed && (juce::int64) sample->samples.size() < wanted)
            {
                if (! FLAC__stream_decoder_process_single (decoder))
                    return nullptr;
                if (FLAC__stream_decoder_get_state (decoder) == FLAC__STREAM_DECODER_END_OF_STREAM)
                    break;
            }

            const auto got = (juce::int64) sample->samples.size();
            if (failed || got < minTextureFrames || (announced > 0 && got < wanted))
                return nullptr;

            return std::move (sample);
        }

    private:
        FLAC__StreamDecoderWriteStatus takeFrame (const FLAC__Frame& frame, const FLAC__int32* const buffer[])
        {
            const auto& h = frame.header;
            if (h.channels != info.channels || h.bits_per_sample != info.bits_per_sample
                || h.sample_rate != info.sample_rate || h.blocksize < 1 || h.blocksize > info.max_blocksize)
            {
                failed = true;
                return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
            }

            // The values JUCE's readers give: the sample moved to the top of a
            // 32-bit integer, then scaled by 1 / INT_MAX.
            const auto shift = (int) (32 - h.bits_per_sample);
            const float scale = 1.0f / (float) std::numeric_limits<int>::max();
            auto toFloat = [shift, scale] (FLAC__int32 v) { return (float) (int) ((juce::int64) v * ((juce::int64) 1 << shift)) * scale; };

            const auto room = wanted - (juce::int64) sample->samples.size();
            const int n = (int) juce::jmin ((juce::int64) h.blocksize, room);
            const FLAC__int32* left = buffer[0];
            const FLAC__int32* right = h.channels >= 2 ? buffer[1] : nullptr;

            for (int j = 0; j < n; ++j)
                sample->samples.push_back (right == nullptr ? toFloat (left[j]) : (toFloat (left[j]) + toFloat (right[j])) * 0.5f);

            return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
        }

        static FlacTextureReader& self (void* client) { return *static_cast<FlacTextureReader*> (client); }

        static FLAC__StreamDecoderReadStatus readCallback (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* client)
        {
            const int got = self (client).input.read (buffer, (int) juce::jmin (*bytes, (size_t) INT_MAX));
            *bytes = (size_t) juce::jmax (0, got);
            return got > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
        }

        static FLAC__bool eofCallback (const FLAC__StreamDecoder*, void* client)
        {
            return self (client).input.isExhausted();
        }

        static FLAC__StreamDecoderWriteStatus writeCallback (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                             const FLAC__int32* const buffer[], void* client)
        {
            auto& reader = self (client);
            if (reader.sample == nullptr || reader.failed)
                return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
            return reader.takeFrame (*frame, buffer);
        }

        static void metadataCallback (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* client)
        {
            auto& reader = self (client);
            if (metadata->type == FLAC__METADATA_TYPE_STREAMINFO)
            {
                reader.info = metadata->data.stream_info;
                reader.haveInfo = true;
            }
        }

        static void errorCallback (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* client)
        {
            self (client).failed = true;
        }

        juce::File file;
        juce::int64 fileSize;
        juce::FileInputStream input;
        FLAC__StreamDecoder* decoder = nullptr;
        FLAC__StreamMetadata_StreamInfo info {};
        bool haveInfo = false;
        bool failed = false;
        juce::int64 wanted = 0;
        std::unique_ptr<TextureSample> sample;
    };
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

    std::unique_ptr<TextureSample> sample;

    try
    {
        // FLAC is the only format that claims ".flac".
        if (file.hasFileExtension (".flac"))
            sample = FlacTextureReader (file, fileSize).read();
        else
            sample = readWithJuceFormats (file, fileSize);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }

    if (sample == nullptr)
        return nullptr;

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
