#include "TestSupport.h"

#include "processor/TextureLoading.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <sys/stat.h>

namespace
{
    juce::File scratchFolder()
    {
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
        file.deleteFile();

        juce::AudioBuffer<float> buffer (channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, fn (c, i));

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, (unsigned) channels,
                                                                                 bits, {}, 0));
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

    float sine (int i, float amplitude) { return amplitude * std::sin ((float) i * 0.05f); }

    float peakOf (const TextureSample& s)
    {
        float peak = 0.0f;
        for (float v : s.samples)
            peak = std::max (peak, std::abs (v));
        return peak;
    }

    // Patches a little-endian 32-bit field at an offset from the start of a
    // RIFF chunk's id.
    void patchWavField (const juce::File& file, const char* chunkId, int offset, juce::uint32 value)
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (file.loadFileAsData (data));
        auto* begin = static_cast<char*> (data.getData());
        auto* end = begin + data.getSize();
        auto* found = std::search (begin, end, chunkId, chunkId + 4);
        ASSERT_NE (found, end);
        auto* bytes = reinterpret_cast<juce::uint8*> (found + offset);
        for (int b = 0; b < 4; ++b)
            bytes[b] = (juce::uint8) ((value >> (8 * b)) & 0xff);
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
    }
}

using TextureLoading = JuceTest;

TEST_F (TextureLoading, MonoFileIsNormalisedToTheTargetPeak)
{
    auto file = writeWav ("half.wav", 48000.0, 1, 4800, [] (int, int i) { return sine (i, 0.5f); }, 24);
    auto sample = readTextureSample (file);
    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->samples.size(), 4800u);
    EXPECT_DOUBLE_EQ (sample->sampleRate, 48000.0);
    EXPECT_EQ (sample->name, "half");
    EXPECT_NEAR (peakOf (*sample), 0.89f, 1e-4f);

    // One gain for the whole file: 0.89 / the written peak (about 1.78).
    float writtenPeak = 0.0f;
    for (int i = 0; i < 4800; ++i)
        writtenPeak = std::max (writtenPeak, std::abs (sine (i, 0.5f)));
    EXPECT_NEAR (0.89f / writtenPeak, 1.78f, 1e-3f);
    EXPECT_NEAR (sample->samples[100], sine (100, 0.5f) * 0.89f / writtenPeak, 1e-4f);
}

TEST_F (TextureLoading, StereoIsMixedAndSilenceStaysUnscaled)
{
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
    EXPECT_NEAR (mixed->samples[200] / mixed->samples[300], sine (200, 1.0f) / sine (300, 1.0f), 1e-3f);
}

TEST_F (TextureLoading, LengthLimits)
{
    EXPECT_EQ (readTextureSample (writeWav ("short.wav", 48000.0, 1, 255, [] (int, int i) { return sine (i, 0.5f); })), nullptr);

    auto minimal = readTextureSample (writeWav ("minimal.wav", 48000.0, 1, 256, [] (int, int i) { return sine (i, 0.5f); }));
    ASSERT_NE (minimal, nullptr);
    EXPECT_EQ (minimal->samples.size(), 256u);

    // 90 s at 48 kHz: the first 60 s are read.
    auto longFile = writeWav ("long.wav", 48000.0, 1, 90 * 48000, [] (int, int i) { return sine (i, 0.5f); });
    auto cut = readTextureSample (longFile);
    ASSERT_NE (cut, nullptr);
    EXPECT_EQ (cut->samples.size(), 2880000u);
}

TEST_F (TextureLoading, CompressedFormatsLoad)
{
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;

    auto flacFile = writeAudio (flac, "tone.flac", 48000.0, 2, 9600, [] (int, int i) { return sine (i, 0.25f); });
    auto oggFile = writeAudio (ogg, "tone.ogg", 48000.0, 1, 48000, [] (int, int i) { return sine (i, 0.25f); }, 0);

    for (const auto& file : { flacFile, oggFile })
    {
        auto sample = readTextureSample (file);
        ASSERT_NE (sample, nullptr) << file.getFileName();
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
    ASSERT_TRUE (good.copyFileTo (renamed));
    EXPECT_EQ (readTextureSample (renamed), nullptr);

    for (auto ext : { ".m4a", ".caf" })
    {
        auto f = dir.getChildFile (juce::String ("undecodable") + ext);
        ASSERT_TRUE (good.copyFileTo (f));
        EXPECT_EQ (readTextureSample (f), nullptr) << ext;
    }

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

    auto result = std::async (std::launch::async, [fifo] { return readTextureSample (fifo) == nullptr; });
    const bool finished = result.wait_for (std::chrono::seconds (5)) == std::future_status::ready;

    if (! finished)
    {
        // Unblock the reader so the test process can end.
        juce::FileOutputStream writer (fifo);
    }

    EXPECT_TRUE (finished);
    if (finished)
        EXPECT_TRUE (result.get());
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
    patchWavField (hugeLength, "RIFF", 4, 0xfffffff0u);
    patchWavField (hugeLength, "data", 4, 0xffffff00u);
    EXPECT_EQ (readTextureSample (hugeLength), nullptr);

    // The sample rate sits 12 bytes after the "fmt " id.
    auto absurdRate = make ("rate.wav");
    patchWavField (absurdRate, "fmt ", 12, 2000000000u);
    EXPECT_EQ (readTextureSample (absurdRate), nullptr);

    auto zeroRate = make ("zero.wav");
    patchWavField (zeroRate, "fmt ", 12, 0u);
    EXPECT_EQ (readTextureSample (zeroRate), nullptr);
}

TEST_F (TextureLoading, ProcessorLoadPublishesAndFailureChangesNothing)
{
    auto p = makeProcessor();
    auto file = writeWav ("first.wav", 48000.0, 1, 1000, [] (int, int i) { return sine (i, 0.5f); });

    ASSERT_TRUE (p->loadTextureFile (file));
    auto* first = p->engine.textureSample.load();
    EXPECT_EQ (first, p->textureSample.get());
    EXPECT_EQ (p->texturePath, file.getFullPathName());
    EXPECT_TRUE (p->missingTexturePath.isEmpty());
    EXPECT_TRUE (p->retiredSamples.empty());

    p->missingTexturePath = "kept";
    EXPECT_FALSE (p->loadTextureFile (scratchFolder().getChildFile ("nothing.wav")));
    EXPECT_EQ (p->engine.textureSample.load(), first);
    EXPECT_EQ (p->texturePath, file.getFullPathName());
    EXPECT_EQ (p->missingTexturePath, "kept");
    EXPECT_TRUE (p->retiredSamples.empty());

    // A second load retires the first sample instead of freeing it.
    ASSERT_TRUE (p->loadTextureFile (writeWav ("second.wav", 48000.0, 1, 2000, [] (int, int i) { return sine (i, 0.3f); })));
    ASSERT_EQ (p->retiredSamples.size(), 1u);
    EXPECT_EQ (p->retiredSamples[0].sample, first);
    EXPECT_EQ (p->engine.textureSample.load()->samples.size(), 2000u);
    EXPECT_TRUE (p->missingTexturePath.isEmpty());
}

namespace
{
    juce::uint32 fakeNow = 0;
    juce::uint32 fakeClock() { return fakeNow; }
}

TEST_F (TextureLoading, RetiredSamplesLiveMoreThanTwoSecondsAcrossTheCounterWrap)
{
    auto p = makeProcessor();
    p->millisecondClock = &fakeClock;
    auto file = writeWav ("retire.wav", 48000.0, 1, 1000, [] (int, int i) { return sine (i, 0.5f); });

    for (juce::uint32 start : { 1000u, 0xffffffffu - 500u })
    {
        fakeNow = start;
        ASSERT_TRUE (p->loadTextureFile (file));
        p->retireTexture();
        EXPECT_EQ (p->engine.textureSample.load(), nullptr);
        EXPECT_EQ (p->textureSample, nullptr);
        ASSERT_EQ (p->retiredSamples.size(), 1u);

        fakeNow = start + 2000u; // wraps past zero for the second start
        p->timerCallback();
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

    purgeRetiredSamples (list, 4200);
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].sample, young1);
    EXPECT_EQ (list[1].sample, young2);

    destroyRetiredSamples (list);
    EXPECT_TRUE (list.empty());
}
