/*
 * Tests for turning audio files into a texture sample and for the processor's handling of loaded
 * samples. Files are built with JUCE's WAV, AIFF, FLAC and Ogg writers in one scratch folder, and
 * some are then corrupted by patching header bytes, cutting them short or writing them by hand.
 * The checks cover results on good input (a mono mix scaled to a 0.89 peak, with length limits)
 * and refusals on bad input. Files that might hang or crash the loader are read in a forked child
 * with a time limit. The last tests cover how the processor publishes a new sample, keeps a
 * replaced one alive for more than two seconds, and purges it later.
 */
#include "TestSupport.h"

#include "processor/TextureLoading.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // Every file written here lands in this one folder under fixed names, so tests reuse and
    // overwrite each other's files by name.
    juce::File scratchFolder()
    {
        // createDirectory runs on every call, so the folder exists even if something removed it
        // between tests.
        auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veyra-texture-tests");
        dir.createDirectory();
        return dir;
    }

    // Writes a file through one of JUCE's writers; channel c of frame i is fn (c, i).
    template <typename Fn>
    juce::File writeAudio (juce::AudioFormat& format, const juce::String& fileName, double rate, int channels,
                           int frames, Fn&& fn, int bits = 16)
    {
        auto file = scratchFolder().getChildFile (fileName);
        // JUCE's FileOutputStream continues at the end of an existing file, so an old file of the
        // same name is deleted first, or the new audio would follow the old bytes.
        file.deleteFile();

        juce::AudioBuffer<float> buffer (channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, fn (c, i));

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        // The writer takes over the stream only when it is created. That is why the stream is
        // released only on success; on failure the unique_ptr still deletes it.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, (unsigned) channels,
                                                                                 bits, {}, 0));
        // A missing writer fails the test but still returns the file path, which then points at an
        // empty or absent file.
        EXPECT_NE (writer, nullptr);
        if (writer != nullptr)
        {
            stream.release();
            writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        }
        return file;
    }

    template <typename Fn>
    juce::File writeWav (const juce::String& name, double rate, int channels, int frames, Fn&& fn, int bits = 16)
    {
        juce::WavAudioFormat wav;
        return writeAudio (wav, name, rate, channels, frames, std::forward<Fn> (fn), bits);
    }

    // A step of 0.05 rad gives a period of about 126 samples, so any file of a few hundred frames
    // reaches a peak within a hair of the amplitude.
    float sine (int i, float amplitude) { return amplitude * std::sin ((float) i * 0.05f); }

    // Largest absolute sample, or 0 for an empty sample.
    float peakOf (const TextureSample& s)
    {
        float peak = 0.0f;
        for (float v : s.samples)
            peak = std::max (peak, std::abs (v));
        return peak;
    }

    // Patches a field of numBytes at an offset from the first occurrence of
    // a chunk id, little-endian (RIFF) or big-endian (AIFF).
    void patchField (const juce::File& file, const char* chunkId, int offset, juce::uint32 value, int numBytes = 4,
                     bool bigEndian = false)
    {
        juce::MemoryBlock data;
        // ASSERT_* in a void helper only returns from the helper. The calling test goes on, but it
        // is already marked failed.
        ASSERT_TRUE (file.loadFileAsData (data));
        auto* begin = static_cast<char*> (data.getData());
        auto* end = begin + data.getSize();
        // Only the first match anywhere in the file is patched, so the id must not appear earlier
        // in the bytes.
        auto* found = std::search (begin, end, chunkId, chunkId + 4);
        ASSERT_NE (found, end);
        auto* bytes = reinterpret_cast<juce::uint8*> (found + offset);
        for (int b = 0; b < numBytes; ++b)
            bytes[bigEndian ? numBytes - 1 - b : b] = (juce::uint8) ((value >> (8 * b)) & 0xff);
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
    }

    void patchWavField (const juce::File& file, const char* chunkId, int offset, juce::uint32 value)
    {
        patchField (file, chunkId, offset, value);
    }

    // loaded and refused come from the child's exit code. crashed covers any other end and a
    // failed fork. hung means the time limit ran out.
    enum class LoadOutcome { loaded, refused, crashed, hung };

    const char* describe (LoadOutcome o)
    {
        switch (o)
        {
            case LoadOutcome::loaded: return "loaded";
            case LoadOutcome::refused: return "refused";
            case LoadOutcome::crashed: return "crashed";
            case LoadOutcome::hung: return "hung";
        }
        return "?";
    }

    // Loads a file in a forked child with a time limit, so that a loader that
    // hangs or crashes fails the test instead of stopping the test run.
    LoadOutcome loadInChild (const juce::File& file, int seconds = 30)
    {
        // _exit, not exit or return, so the child runs no static destructors or test teardown
        // shared with the parent. Exit codes 10 and 11 mark a non-null and a null result.
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit (readTextureSample (file) != nullptr ? 10 : 11);
        if (pid < 0)
            return LoadOutcome::crashed;

        int status = 0;
        // Polls every 10 ms, so seconds * 100 polls last at least the given seconds.
        for (int waited = 0; waited < seconds * 100; ++waited)
        {
            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                if (WIFEXITED (status) && WEXITSTATUS (status) == 10)
                    return LoadOutcome::loaded;
                if (WIFEXITED (status) && WEXITSTATUS (status) == 11)
                    return LoadOutcome::refused;
                // A signal, or any exit code other than 10 or 11, is counted as a crash.
                return LoadOutcome::crashed;
            }
            ::usleep (10000);
        }

        ::kill (pid, SIGKILL);
        ::waitpid (pid, &status, 0);
        // The child is killed and reaped before returning, so no stuck loader outlives the test.
        return LoadOutcome::hung;
    }

    juce::MemoryBlock contentsOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        // A failed read is ignored and gives an empty block.
        file.loadFileAsData (data);
        return data;
    }

    juce::File withContents (const juce::String& name, const void* data, size_t size)
    {
        auto file = scratchFolder().getChildFile (name);
        // Overwrites any earlier file of the same name.
        file.replaceWithData (data, size);
        return file;
    }

    // A stereo 16-bit FLAC of 9600 frames as JUCE's writer makes it: "fLaC",
    // STREAMINFO first (its fields from byte 8), then the other metadata
    // blocks and the frames.
    juce::File writeFlac (const juce::String& name)
    {
        juce::FlacAudioFormat flac;
        // The right channel is the left one shifted by 7 samples, so a header claiming mono or
        // more channels disagrees with the frames.
        return writeAudio (flac, name, 48000.0, 2, 9600, [] (int c, int i) { return sine (i + 7 * c, 0.25f); });
    }

    // Offset of the first audio frame: after the last metadata block.
    size_t firstFlacFrame (const juce::MemoryBlock& data)
    {
        const auto* d = static_cast<const juce::uint8*> (data.getData());
        // Metadata block headers start after the 4-byte "fLaC". Each header holds a last-block
        // flag in its top bit and a 24-bit body length. Example: a lone 34-byte STREAMINFO flagged
        // last gives 4 + 4 + 34 = 42.
        size_t pos = 4;
        for (;;)
        {
            const bool last = (d[pos] & 0x80) != 0;
            pos += 4 + (((size_t) d[pos + 1] << 16) | ((size_t) d[pos + 2] << 8) | d[pos + 3]);
            if (last)
                return pos;
        }
    }

    // Rewrites STREAMINFO's channel count (1..8) or bits per sample (4..32).
    juce::File flacWithHeader (const juce::String& name, int channels, int bits)
    {
        auto data = contentsOf (writeFlac (name));
        auto* d = static_cast<juce::uint8*> (data.getData());
        // Byte 20 holds the low 4 bits of the sample rate (kept), then channels - 1 in 3 bits,
        // then the top bit of bits - 1. For 8 channels and 16 bits the low nibble becomes 1110;
        // for 24 bits the top bit of 23 is 1.
        d[20] = (juce::uint8) ((d[20] & 0xf0) | ((channels - 1) << 1) | ((bits - 1) >> 4));
        // The high nibble of byte 21 takes the low 4 bits of bits - 1 (7 for 24 bits). The low
        // nibble, which starts the total sample count, is kept.
        d[21] = (juce::uint8) ((d[21] & 0x0f) | (((bits - 1) & 0x0f) << 4));
        return withContents (name, data.getData(), data.getSize());
    }

    // An AIFF whose sound data chunk comes before its COMM chunk.
    juce::File aiffWithDataFirst (const juce::String& name, int channels, int frames, int bits, int dataBytes)
    {
        juce::MemoryOutputStream ssnd;
        // SSND body: offset and block size, both zero, then dataBytes of filler unrelated to the
        // COMM fields. With 1000 mono 16-bit frames, 4000 bytes is twice what COMM needs.
        ssnd.writeIntBigEndian (0); // offset
        ssnd.writeIntBigEndian (0); // block size
        for (int i = 0; i < dataBytes; ++i)
            ssnd.writeByte ((char) (i * 37));

        juce::MemoryOutputStream comm;
        // COMM body: channels, frame count, bits and rate, 18 bytes in all. Both chunk bodies have
        // even sizes, so no pad byte is needed.
        comm.writeShortBigEndian ((short) channels);
        comm.writeIntBigEndian (frames);
        comm.writeShortBigEndian ((short) bits);
        const juce::uint8 rate48k[10] = { 0x40, 0x0e, 0xbb, 0x80, 0, 0, 0, 0, 0, 0 }; // 80-bit extended
        comm.write (rate48k, 10);

        juce::MemoryOutputStream chunks;
        chunks.write ("AIFF", 4);
        // SSND is written before COMM, so a reader meets the sound data before it knows the
        // format.
        for (auto [id, body] : { std::pair { "SSND", &ssnd }, std::pair { "COMM", &comm } })
        {
            chunks.write (id, 4);
            chunks.writeIntBigEndian ((int) body->getDataSize());
            chunks.write (body->getData(), body->getDataSize());
        }

        juce::MemoryOutputStream file;
        file.write ("FORM", 4);
        // The FORM size counts the "AIFF" tag and all chunks, but not the FORM id and size fields.
        file.writeIntBigEndian ((int) chunks.getDataSize());
        file.write (chunks.getData(), chunks.getDataSize());
        return withContents (name, file.getData(), file.getDataSize());
    }
}

using TextureLoading = JuceTest;

TEST_F (TextureLoading, MonoFileIsNormalisedToTheTargetPeak)
{
    // 24-bit mono at 0.5 amplitude. The name is expected without its extension, and the peak is
    // raised to 0.89.
    auto file = writeWav ("half.wav", 48000.0, 1, 4800, [] (int, int i) { return sine (i, 0.5f); }, 24);
    auto sample = readTextureSample (file);
    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->samples.size(), 4800u);
    EXPECT_DOUBLE_EQ (sample->sampleRate, 48000.0);
    EXPECT_EQ (sample->name, "half");
    EXPECT_NEAR (peakOf (*sample), 0.89f, 1e-4f);

    // One gain for the whole file: 0.89 / the written peak (about 1.78).
    float writtenPeak = 0.0f;
    // Recomputes the written peak from the same float sine. It is close to 0.5, so the single gain
    // is close to 0.89 / 0.5 = 1.78.
    for (int i = 0; i < 4800; ++i)
        writtenPeak = std::max (writtenPeak, std::abs (sine (i, 0.5f)));
    EXPECT_NEAR (0.89f / writtenPeak, 1.78f, 1e-3f);
    // One sample checked against written value times that gain, which shows the whole file is
    // scaled by one factor.
    EXPECT_NEAR (sample->samples[100], sine (100, 0.5f) * 0.89f / writtenPeak, 1e-4f);
}

TEST_F (TextureLoading, StereoIsMixedAndSilenceStaysUnscaled)
{
    // The two channels cancel exactly, so the mix is all zeros. A zero peak is expected to stay
    // zero, not be scaled.
    auto opposite = writeWav ("opposite.wav", 44100.0, 2, 1000,
                              [] (int c, int i) { return c == 0 ? sine (i, 0.7f) : -sine (i, 0.7f); }, 32);
    auto silent = readTextureSample (opposite);
    ASSERT_NE (silent, nullptr);
    EXPECT_EQ (peakOf (*silent), 0.0f);

    // Left only at 0.8: the mix is 0.4, normalised to 0.89; a third channel is ignored.
    auto three = writeWav ("three.wav", 44100.0, 3, 1000,
                           [] (int c, int i) { return c == 0 ? sine (i, 0.8f) : (c == 2 ? 0.9f : 0.0f); });
    auto mixed = readTextureSample (three);
    ASSERT_NE (mixed, nullptr);
    EXPECT_NEAR (peakOf (*mixed), 0.89f, 1e-3f);
    // Equal ratios between two samples before and after show the mix kept its shape under the one
    // gain.
    EXPECT_NEAR (mixed->samples[200] / mixed->samples[300], sine (200, 1.0f) / sine (300, 1.0f), 1e-3f);
}

TEST_F (TextureLoading, LengthLimits)
{
    // 255 frames is refused and 256 is kept, so 256 is the shortest accepted length.
    EXPECT_EQ (readTextureSample (writeWav ("short.wav", 48000.0, 1, 255, [] (int, int i) { return sine (i, 0.5f); })), nullptr);

    auto minimal = readTextureSample (writeWav ("minimal.wav", 48000.0, 1, 256, [] (int, int i) { return sine (i, 0.5f); }));
    ASSERT_NE (minimal, nullptr);
    EXPECT_EQ (minimal->samples.size(), 256u);

    // 90 s at 48 kHz: the first 60 s are read.
    auto longFile = writeWav ("long.wav", 48000.0, 1, 90 * 48000, [] (int, int i) { return sine (i, 0.5f); });
    auto cut = readTextureSample (longFile);
    ASSERT_NE (cut, nullptr);
    // 60 s * 48000 Hz = 2,880,000 frames are kept from the 90 s file.
    EXPECT_EQ (cut->samples.size(), 2880000u);
}

TEST_F (TextureLoading, CompressedFormatsLoad)
{
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;

    auto flacFile = writeAudio (flac, "tone.flac", 48000.0, 2, 9600, [] (int, int i) { return sine (i, 0.25f); });
    // The Ogg file is written with a bits value of 0 and is mono with 48000 frames.
    auto oggFile = writeAudio (ogg, "tone.ogg", 48000.0, 1, 48000, [] (int, int i) { return sine (i, 0.25f); }, 0);

    for (const auto& file : { flacFile, oggFile })
    {
        auto sample = readTextureSample (file);
        ASSERT_NE (sample, nullptr) << file.getFileName();
        // At least 9600 samples from each file, and a 1e-3 peak tolerance, which leaves room for
        // lossy Ogg decoding.
        EXPECT_GE (sample->samples.size(), 9600u);
        EXPECT_NEAR (peakOf (*sample), 0.89f, 1e-3f);
    }
}

TEST_F (TextureLoading, RefusesWhatIsNotAReadableRegularFile)
{
    auto dir = scratchFolder();
    auto good = writeWav ("good.wav", 48000.0, 1, 1000, [] (int, int i) { return sine (i, 0.5f); });

    // Same content under names that no reader may take.
    auto renamed = dir.getChildFile ("good.txt");
    // The bytes are a valid WAV, so only the extension decides the refusal.
    ASSERT_TRUE (good.copyFileTo (renamed));
    EXPECT_EQ (readTextureSample (renamed), nullptr);

    for (auto ext : { ".m4a", ".caf" })
    {
        auto f = dir.getChildFile (juce::String ("undecodable") + ext);
        ASSERT_TRUE (good.copyFileTo (f));
        EXPECT_EQ (readTextureSample (f), nullptr) << ext;
    }

    // A folder with an audio extension, a missing path and a path under /dev must all give null
    // rather than an error.
    auto folder = dir.getChildFile ("folder.wav");
    folder.createDirectory();
    EXPECT_EQ (readTextureSample (folder), nullptr);
    EXPECT_EQ (readTextureSample (dir.getChildFile ("missing.wav")), nullptr);
    EXPECT_EQ (readTextureSample (juce::File ("/dev/zero.wav")), nullptr);

    auto garbage = dir.getChildFile ("garbage.wav");
    garbage.replaceWithText ("this is not audio at all");
    EXPECT_EQ (readTextureSample (garbage), nullptr);
}

TEST_F (TextureLoading, FifoNamedAsTextureDoesNotHang)
{
    auto fifo = scratchFolder().getChildFile ("pipe.wav");
    fifo.deleteFile();
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // The fifo is captured by value. The reader would block opening a fifo with no writer.
    auto result = std::async (std::launch::async, [fifo] { return readTextureSample (fifo) == nullptr; });
    const bool finished = result.wait_for (std::chrono::seconds (5)) == std::future_status::ready;

    // A std::async future's destructor waits for its task, so a blocked reader would stop the test
    // here. Opening a writer end releases it.
    if (! finished)
    {
        // Unblock the reader so the test process can end.
        juce::FileOutputStream writer (fifo);
    }

    EXPECT_TRUE (finished);
    if (finished)
    {
        EXPECT_TRUE (result.get());
    }
    fifo.deleteFile();
}

TEST_F (TextureLoading, CorruptHeadersAndTruncatedFilesFail)
{
    const auto make = [] (const juce::String& name)
    { return writeWav (name, 48000.0, 1, 48000, [] (int, int i) { return sine (i, 0.5f); }); };

    // Cut off half way through the sample data.
    auto truncated = make ("truncated.wav");
    {
        juce::MemoryBlock data;
        truncated.loadFileAsData (data);
        // Half the sample data is missing, but the header still claims all of it.
        truncated.replaceWithData (data.getData(), data.getSize() / 2);
    }
    EXPECT_EQ (readTextureSample (truncated), nullptr);

    // Cut by a few bytes: the header still fits the file, the read comes up short.
    auto nearlyWhole = make ("nearly.wav");
    {
        juce::MemoryBlock data;
        nearlyWhole.loadFileAsData (data);
        nearlyWhole.replaceWithData (data.getData(), data.getSize() - 64);
    }
    EXPECT_EQ (readTextureSample (nearlyWhole), nullptr);

    // A data chunk that claims far more than the file holds.
    auto hugeLength = make ("huge.wav");
    // The RIFF size sits 4 bytes after "RIFF" and the data chunk size 4 bytes after "data". Both
    // are raised far beyond the real file length.
    patchWavField (hugeLength, "RIFF", 4, 0xfffffff0u);
    patchWavField (hugeLength, "data", 4, 0xffffff00u);
    EXPECT_EQ (readTextureSample (hugeLength), nullptr);

    // The sample rate sits 12 bytes after the "fmt " id.
    auto absurdRate = make ("rate.wav");
    // 2,000,000,000 Hz and 0 Hz must both be refused, whatever the rest of the file holds.
    patchWavField (absurdRate, "fmt ", 12, 2000000000u);
    EXPECT_EQ (readTextureSample (absurdRate), nullptr);

    auto zeroRate = make ("zero.wav");
    patchWavField (zeroRate, "fmt ", 12, 0u);
    EXPECT_EQ (readTextureSample (zeroRate), nullptr);
}

TEST_F (TextureLoading, HostileFilesFailWithoutHangingOrCrashing)
{
    // 1.1 M mono 16-bit frames (2.2 MB) claimed as 4000 channels: 275 frames
    // of 8000 bytes, each larger than JUCE's read buffer.
    const auto wideWav = [] (const juce::String& name)
    {
        auto file = writeWav (name, 48000.0, 1, 1100000, [] (int, int i) { return sine (i, 0.5f); });
        // The channel count is 2 bytes at offset 10 from "fmt ": after the 4-byte id, the 4-byte
        // size and the 2-byte format tag.
        patchField (file, "fmt ", 10, 4000, 2);
        return file;
    };
    const auto wideAiff = [] (const juce::String& name)
    {
        juce::AiffAudioFormat aiff;
        auto file = writeAudio (aiff, name, 48000.0, 1, 1100000, [] (int, int i) { return sine (i, 0.5f); });
        // The AIFF channel count is the first field of the COMM body, 8 bytes after the id,
        // big-endian.
        patchField (file, "COMM", 8, 4000, 2, true);
        return file;
    };
    const auto flacCut = [] (const juce::String& name, bool afterHeader)
    {
        auto data = contentsOf (writeFlac (name));
        // Either keep only the metadata blocks, or cut at half the file, part way through the
        // frames.
        const auto size = afterHeader ? firstFlacFrame (data) : data.getSize() / 2;
        return withContents (name, data.getData(), size);
    };
    const auto flacChanged = [] (const juce::String& name)
    {
        auto data = contentsOf (writeFlac (name));
        auto* d = static_cast<juce::uint8*> (data.getData());
        // XOR with 0x5a changes 4 bytes in the middle of the frame data. The header stays intact.
        for (size_t i = data.getSize() / 2; i < data.getSize() / 2 + 4; ++i)
            d[i] ^= 0x5a;
        return withContents (name, data.getData(), data.getSize());
    };
    const auto flacWithoutLength = [] (const juce::String& name)
    {
        auto data = contentsOf (writeFlac (name));
        auto* d = static_cast<juce::uint8*> (data.getData());
        // Clears all 36 bits of STREAMINFO's total sample count: the low nibble of byte 21 and
        // bytes 22 to 25. A count of zero means the length is unknown.
        d[21] &= 0xf0;
        std::fill (d + 22, d + 26, (juce::uint8) 0);
        return withContents (name, data.getData(), data.getSize());
    };

    // Each case builds its file in the parent, then loads it in a child and compares the outcome
    // with the expected one.
    const struct
    {
        const char* name;
        std::function<juce::File()> make;
        LoadOutcome expected;
    } cases[] = {
        { "WAV claiming 4000 channels", [&] { return wideWav ("wide.wav"); }, LoadOutcome::refused },
        { "AIFF claiming 4000 channels", [&] { return wideAiff ("wide.aiff"); }, LoadOutcome::refused },
        { "AIFF, sound data before COMM, 0 bits", [] { return aiffWithDataFirst ("zero-bits.aiff", 1, 1000, 0, 4000); },
          LoadOutcome::refused },
        { "AIFF, sound data before COMM, 12 bits", [] { return aiffWithDataFirst ("12-bits.aiff", 1, 1000, 12, 4000); },
          LoadOutcome::refused },
        { "AIFF, sound data before COMM, 16 bits", [] { return aiffWithDataFirst ("16-bits.aiff", 1, 1000, 16, 4000); },
          LoadOutcome::loaded },
        { "FLAC whose header says mono over stereo frames", [] { return flacWithHeader ("mono-header.flac", 1, 16); },
          LoadOutcome::refused },
        { "FLAC whose header says 8 channels", [] { return flacWithHeader ("eight-header.flac", 8, 16); },
          LoadOutcome::refused },
        { "FLAC whose header says 24 bits over 16-bit frames", [] { return flacWithHeader ("bits-header.flac", 2, 24); },
          LoadOutcome::refused },
        { "FLAC with a few bytes changed", [&] { return flacChanged ("changed.flac"); }, LoadOutcome::refused },
        { "FLAC with a header and no audio", [&] { return flacCut ("empty.flac", true); }, LoadOutcome::refused },
        { "FLAC cut in the middle", [&] { return flacCut ("half.flac", false); }, LoadOutcome::refused },
        { "FLAC whose header gives no length", [&] { return flacWithoutLength ("no-length.flac"); }, LoadOutcome::loaded },
    };

    for (const auto& c : cases)
    {
        // c.make() runs in the parent, outside the time limit. Only the read is guarded.
        const auto outcome = loadInChild (c.make());
        EXPECT_EQ (outcome, c.expected) << c.name << ": " << describe (outcome);
    }

    // Where it loads, a FLAC without a length in its header gives every frame.
    auto noLength = readTextureSample (flacWithoutLength ("no-length.flac"));
    ASSERT_NE (noLength, nullptr);
    EXPECT_EQ (noLength->samples.size(), 9600u);
}

TEST_F (TextureLoading, ProcessorLoadPublishesAndFailureChangesNothing)
{
    auto p = makeProcessor();
    auto file = writeWav ("first.wav", 48000.0, 1, 1000, [] (int, int i) { return sine (i, 0.5f); });

    // A good load must set the engine's pointer to the processor's own sample and record the path.
    // It must also clear any missing-path note and leave nothing retired.
    ASSERT_TRUE (p->loadTextureFile (file));
    auto* first = p->engine.textureSample.load();
    EXPECT_EQ (first, p->textureSample.get());
    EXPECT_EQ (p->texturePath, file.getFullPathName());
    EXPECT_TRUE (p->missingTexturePath.isEmpty());
    EXPECT_TRUE (p->retiredSamples.empty());

    p->missingTexturePath = "kept";
    // A failed load must leave the published sample, the path and even the stale
    // missingTexturePath exactly as they were.
    EXPECT_FALSE (p->loadTextureFile (scratchFolder().getChildFile ("nothing.wav")));
    EXPECT_EQ (p->engine.textureSample.load(), first);
    EXPECT_EQ (p->texturePath, file.getFullPathName());
    EXPECT_EQ (p->missingTexturePath, "kept");
    EXPECT_TRUE (p->retiredSamples.empty());

    // A second load retires the first sample instead of freeing it.
    ASSERT_TRUE (p->loadTextureFile (writeWav ("second.wav", 48000.0, 1, 2000, [] (int, int i) { return sine (i, 0.3f); })));
    // The first sample moves to the retired list, not freed, and the engine now points at the
    // 2000-frame one.
    ASSERT_EQ (p->retiredSamples.size(), 1u);
    EXPECT_EQ (p->retiredSamples[0].sample, first);
    EXPECT_EQ (p->engine.textureSample.load()->samples.size(), 2000u);
    EXPECT_TRUE (p->missingTexturePath.isEmpty());
}

namespace
{
    // A free function over a global, so it can be assigned where the processor takes a plain
    // function pointer.
    juce::uint32 fakeNow = 0;
    juce::uint32 fakeClock() { return fakeNow; }
}

TEST_F (TextureLoading, RetiredSamplesLiveMoreThanTwoSecondsAcrossTheCounterWrap)
{
    auto p = makeProcessor();
    p->millisecondClock = &fakeClock;
    auto file = writeWav ("retire.wav", 48000.0, 1, 1000, [] (int, int i) { return sine (i, 0.5f); });

    // The second start is 500 ms before the 32-bit counter wraps. 0xffffffff - 500 + 2000 wraps to
    // 1499, and unsigned subtraction still gives 2000 ms.
    for (juce::uint32 start : { 1000u, 0xffffffffu - 500u })
    {
        fakeNow = start;
        ASSERT_TRUE (p->loadTextureFile (file));
        // Retiring clears both the engine's pointer and the processor's own sample, and moves the
        // sample to the retired list.
        p->retireTexture();
        EXPECT_EQ (p->engine.textureSample.load(), nullptr);
        EXPECT_EQ (p->textureSample, nullptr);
        ASSERT_EQ (p->retiredSamples.size(), 1u);

        fakeNow = start + 2000u; // wraps past zero for the second start
        p->timerCallback();
        // At exactly 2000 ms the entry is kept. It goes on the next tick at 2001 ms.
        EXPECT_EQ (p->retiredSamples.size(), 1u) << start;

        fakeNow = start + 2001u;
        p->timerCallback();
        EXPECT_TRUE (p->retiredSamples.empty()) << start;
    }
}

TEST (RetiredSampleList, PurgeKeepsYoungEntriesInOrder)
{
    std::vector<RetiredSample> list {
        { new TextureSample(), 100 }, { new TextureSample(), 3000 }, { new TextureSample(), 50 }, { new TextureSample(), 2500 }
    };
    auto* young1 = list[1].sample;
    auto* young2 = list[3].sample;

    // At time 4200 the entries from 100 and 50 are more than 4000 ms old and go. The ones from
    // 3000 and 2500 (ages 1200 and 1700) stay, in their original order.
    purgeRetiredSamples (list, 4200);
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].sample, young1);
    EXPECT_EQ (list[1].sample, young2);

    // Expected to leave the list empty.
    destroyRetiredSamples (list);
    EXPECT_TRUE (list.empty());
}
