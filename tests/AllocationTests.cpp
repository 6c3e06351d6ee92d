// Counts heap allocations and releases made by the current thread while
// counting is on. JUCE's containers, MidiMessage and C libraries allocate
// through malloc and realloc, so the whole malloc family is counted, not only
// operator new:
// - in a plain build, malloc, calloc, realloc, free and the aligned forms are
//   replaced by functions that count and hand over to the C library's own
//   allocator, and every form of operator new and delete (the nothrow and
//   aligned ones included) goes through them;
// - under AddressSanitizer or ThreadSanitizer, which own malloc, the
//   sanitizer's allocation hooks count instead.
#include "TestSupport.h"

#include "processor/FactoryPresets.h"
#include "processor/TextureLoading.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <new>

#if defined(__SANITIZE_THREAD__)
 // GCC announces ThreadSanitizer with this macro and Clang through __has_feature; the flag selects
 // the hook path below and also marks the aligned cases of the first test as unseen.
 #define VEYRA_THREAD_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define VEYRA_THREAD_SANITIZER 1
 #endif
#endif

#if defined(__SANITIZE_ADDRESS__) || VEYRA_THREAD_SANITIZER
 #define VEYRA_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define VEYRA_SANITIZED_ALLOCATOR 1
 #endif
#endif

namespace
{
// The switch is per thread, so allocations that other threads make while a test counts are left
// out; a thread adds to the shared atomic totals only while its own switch is on.
thread_local bool countingAllocations = false;
std::atomic<long> allocationCount { 0 };
std::atomic<long> releaseCount { 0 };

// Relaxed order is enough here, because the totals are read on the same thread after the counted
// work.
inline void noteAllocation() noexcept
{
    if (countingAllocations)
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}

// A null pointer is not counted, since free (nullptr) releases nothing. The volatile parameter
// matches the sanitizer's free hook, so this one function serves both paths.
inline void noteRelease (const volatile void* p) noexcept
{
    if (p != nullptr && countingAllocations)
        releaseCount.fetch_add (1, std::memory_order_relaxed);
}

// The constructor zeroes the shared totals before it switches counting on, so a new counter wipes
// what an earlier one saw. Callers that need a sum over several scopes must add up each scope's
// numbers themselves.
struct CountAllocations
{
    CountAllocations()
    {
        allocationCount = 0;
        releaseCount = 0;
        countingAllocations = true;
    }
    ~CountAllocations() { countingAllocations = false; }
    long allocations() const { return allocationCount.load(); }
    long releases() const { return releaseCount.load(); }
};
} // namespace

#if VEYRA_SANITIZED_ALLOCATOR

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                          void (*) (const volatile void*));

namespace
{
// As a namespace-scope constant, the hooks go in during static initialisation, before any test
// runs. The capture-less lambdas convert to the plain function pointers that the call takes.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (
    [] (const volatile void*, size_t) { noteAllocation(); },
    [] (const volatile void* p) { noteRelease (p); });
} // namespace

#else

// These are the C library's own allocator entry points. The replacements below forward to them,
// since calling malloc from inside malloc would recurse.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);
void* __libc_memalign (size_t, size_t);
void* __libc_valloc (size_t);
void* __libc_pvalloc (size_t);

// Each replacement counts and then forwards. Because they are defined in the program, callers
// throughout the process, JUCE included, use them in place of the C library's functions.
void* malloc (size_t size) noexcept { noteAllocation(); return __libc_malloc (size); }
void* calloc (size_t count, size_t size) noexcept { noteAllocation(); return __libc_calloc (count, size); }
// realloc counts one allocation and no release, whether the block grows, shrinks or moves.
void* realloc (void* p, size_t size) noexcept { noteAllocation(); return __libc_realloc (p, size); }
void free (void* p) noexcept { noteRelease (p); __libc_free (p); }
void* aligned_alloc (size_t alignment, size_t size) noexcept { noteAllocation(); return __libc_memalign (alignment, size); }
void* memalign (size_t alignment, size_t size) noexcept { noteAllocation(); return __libc_memalign (alignment, size); }
void* valloc (size_t size) noexcept { noteAllocation(); return __libc_valloc (size); }
void* pvalloc (size_t size) noexcept { noteAllocation(); return __libc_pvalloc (size); }

// Errors are returned rather than set in errno, and *result is left untouched on failure. The
// check wants a power of two no smaller than a pointer: with 8-byte pointers, 64 passes, 24 fails
// because 24 & 23 is 16, and 4 fails as too small.
int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    noteAllocation();
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}
}

namespace
{
// A zero-byte request becomes one byte, so operator new (0) still gets its own non-null pointer.
// std::malloc resolves to the counting replacement above, so each new is counted once, by malloc.
void* allocate (std::size_t size) noexcept { return std::malloc (size == 0 ? 1 : size); }

// aligned_alloc wants a size that is a whole multiple of the alignment, so the size is rounded up.
// For example, 40 bytes at alignment 64 becomes (40 + 63) / 64 * 64 = 64, and 0 becomes one
// alignment unit.
void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    const auto a = (std::size_t) alignment;
    size = (size + a - 1) / a * a;
    return std::aligned_alloc (a, size == 0 ? a : size);
}

// The throwing forms of new report failure with std::bad_alloc, while the nothrow forms pass null
// straight back.
void* orThrow (void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new (std::size_t size) { return orThrow (allocate (size)); }
void* operator new[] (std::size_t size) { return orThrow (allocate (size)); }
void* operator new (std::size_t size, std::align_val_t a) { return orThrow (allocateAligned (size, a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return orThrow (allocateAligned (size, a)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }
// Every form of delete releases through std::free, which the counting free sees. The size and
// alignment arguments are not needed, because free releases blocks from both malloc and
// aligned_alloc.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }

#endif

using RealTimeSafety = JuceTest;

namespace
{
// Where test allocations escape to, so that the compiler keeps them.
void* volatile escaped = nullptr;

// Storing the pointer in a volatile global stops the compiler from removing a new/delete or
// malloc/free pair that it can see whole, which would leave the counters at zero. The pointer
// comes back unchanged, so calls can nest.
template <typename T>
T* kept (T* p)
{
    escaped = p;
    return p;
}
} // namespace

TEST_F (RealTimeSafety, CountingSeesEveryWayOfAllocating)
{
    // 64-byte alignment is above the usual default for new, so new Wide() takes the
    // std::align_val_t forms of operator new and delete.
    struct alignas (64) Wide { float v[16]; };

    // ThreadSanitizer's hooks do not see aligned_alloc and posix_memalign.
    constexpr bool alignedCallsSeen =
   #if VEYRA_THREAD_SANITIZER
        false;
   #else
        true;
   #endif

    // seen defaults to true. Only the two aligned C calls take alignedCallsSeen, and for those
    // only the release is still checked.
    const struct
    {
        const char* name;
        std::function<void()> run;
        bool seen = true;
    } cases[] = {
        { "new and delete", [] { delete kept (new int (3)); } },
        { "new[] and delete[]", [] { delete[] kept (new int[3]); } },
        { "nothrow new", [] { delete kept (new (std::nothrow) int (3)); } },
        { "nothrow new[]", [] { delete[] kept (new (std::nothrow) int[3]); } },
        { "aligned new", [] { delete kept (new Wide()); } },
        { "aligned nothrow new", [] { delete kept (new (std::nothrow) Wide()); } },
        { "malloc", [] { std::free (kept (std::malloc (10))); } },
        { "calloc", [] { std::free (kept (std::calloc (3, 10))); } },
        { "realloc", [] { std::free (kept (std::realloc (kept (std::malloc (10)), 100000))); } },
        { "aligned_alloc", [] { std::free (kept (std::aligned_alloc (64, 64))); }, alignedCallsSeen },
        { "posix_memalign", [] { void* p = nullptr; if (::posix_memalign (&p, 64, 64) == 0) std::free (kept (p)); },
          alignedCallsSeen },
        { "JUCE heap block", [] { juce::HeapBlock<float> block (100); block.realloc (1000); } },
        { "JUCE MIDI buffer growing", [] { juce::MidiBuffer b; for (int i = 0; i < 100; ++i) b.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), i); } },
    };

    for (const auto& c : cases)
    {
        long allocations = 0, releases = 0;
        {
            // Each case gets a fresh counter and reads it before the scope ends, since the
            // destructor switches counting off. The release check holds for every case, so each
            // route must also be seen coming back through free or the hook.
            CountAllocations counter;
            c.run();
            allocations = counter.allocations();
            releases = counter.releases();
        }
        if (c.seen)
        {
            EXPECT_GE (allocations, 1) << c.name;
        }
        EXPECT_GE (releases, 1) << c.name;
    }
}

namespace
{
// Each draw places an event at a position in 0..blockSize-1 with a key in 36..83. Out of eight
// draws, on average two are note-ons (any channel, velocity 1..127, so none reads as a note-off)
// and two are note-offs. The rest are one each of pitch wheel, mod wheel, sustain on or off, and
// channel pressure. The caller's seeded Random makes every run repeat the same sequence.
void addRandomEvents (juce::MidiBuffer& midi, juce::Random& rng, int blockSize, int count)
{
    for (int e = 0; e < count; ++e)
    {
        const int pos = rng.nextInt (blockSize);
        const int key = 36 + rng.nextInt (48);
        switch (rng.nextInt (8))
        {
            case 0: case 1: midi.addEvent (juce::MidiMessage::noteOn (1 + rng.nextInt (16), key, (juce::uint8) (1 + rng.nextInt (127))), pos); break;
            case 2: case 3: midi.addEvent (juce::MidiMessage::noteOff (1, key), pos); break;
            case 4: midi.addEvent (juce::MidiMessage::pitchWheel (1, rng.nextInt (16384)), pos); break;
            case 5: midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, rng.nextInt (128)), pos); break;
            case 6: midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, rng.nextBool() ? 127 : 0), pos); break;
            default: midi.addEvent (juce::MidiMessage::channelPressureChange (1, rng.nextInt (128)), pos); break;
        }
    }
}
} // namespace

// The count covers all 1000 blocks, including the event adding between them. This works because
// the buffer is reserved to 4096 bytes and processBlock empties it each time. CC 123 (all notes
// off) lands on blocks 96, 193, 290 and so on, and CC 120 (all sound off) on blocks 330, 661 and
// 992.
TEST_F (RealTimeSafety, ProcessBlockAllocatesNothingAfterPrepare)
{
    struct Case
    {
        const char* name;
        int preparedBlock;
        int hostBlock;
        std::vector<std::pair<int, float>> settings;
    };
    // In the second case, 512-sample host blocks reach a processor prepared for 128, so each block
    // is rendered in pieces.
    const Case cases[] = {
        { "poly", 512, 512, {} },
        { "poly, host blocks split in pieces", 128, 512, {} },
        { "poly, 8 voices, unison 4", 256, 256, { { ParamIndex::voiceCount, 0.0f }, { ParamIndex::unison, 4.0f } } },
        { "mono", 256, 256, { { ParamIndex::voiceMode, 1.0f } } },
        { "legato with glide", 256, 256, { { ParamIndex::voiceMode, 2.0f }, { ParamIndex::glide, 0.2f } } },
        { "layers apart, HOLD", 256, 256, { { ParamIndex::layerBLink, 0.0f }, { ParamIndex::padHold, 1.0f } } },
        { "texture grains, SUPER, ORBIT", 256, 256, { { ParamIndex::texLevel, 1.0f }, { ParamIndex::texDensity, 1.0f },
                                                     { ParamIndex::oscASuper, 1.0f }, { ParamIndex::orbitRun, 1.0f } } },
    };

    TextureSample texture;
    texture.sampleRate = 44100.0;
    for (int i = 0; i < 44100; ++i)
        texture.samples.push_back (std::sin ((float) i * 0.05f));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = makeProcessor();
        for (const auto& [index, value] : c.settings)
            setPlain (*p, index, value);
        p->setRateAndBufferSizeDetails (48000.0, c.preparedBlock);
        p->prepareToPlay (48000.0, c.preparedBlock);
        p->engine.textureSample.store (&texture);

        juce::AudioBuffer<float> buffer (2, c.hostBlock);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        juce::Random rng (1234);

        // One warm-up block outside the count.
        p->processBlock (buffer, midi);

        CountAllocations counter;
        for (int block = 0; block < 1000; ++block)
        {
            addRandomEvents (midi, rng, c.hostBlock, 6);
            if (block % 97 == 96)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), c.hostBlock - 1);
            if (block % 331 == 330)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 120, 0), 0);

            p->processBlock (buffer, midi);
        }
        EXPECT_EQ (counter.allocations(), 0);
        EXPECT_EQ (counter.releases(), 0);
        // The sample belongs to the test, so the engine's pointer to it is cleared before the
        // processor goes.
        p->engine.textureSample.store (nullptr);
    }
}

// One processor goes through scenes that mix message-thread work with blocks, and only
// processBlock calls are counted. Every scene must end with both sums at zero. The scenes run in
// order and share the processor's state.
TEST_F (RealTimeSafety, AudioThreadAllocatesNothingAcrossHostAndEditorActions)
{
    // What the message thread, the editor and the host do between blocks is
    // not counted; every block after it is.
    constexpr int prepared = 256;
    auto p = makeProcessor();

    // The learn scene writes the shared "MIDI Map.xml"; other tests in this
    // process must not find its links.
    struct RemoveMapFile
    {
        juce::File file;
        ~RemoveMapFile() { file.deleteFile(); }
    } removeMapFile { p->midiMap->mapFile() };
    setPlain (*p, ParamIndex::texLevel, 1.0f);
    setPlain (*p, ParamIndex::texDensity, 1.0f);
    setPlain (*p, ParamIndex::orbitRun, 1.0f);
    setDefaultPlanets (p->orbitState.planets, spiralLayout);
    p->setRateAndBufferSizeDetails (48000.0, prepared);
    p->prepareToPlay (48000.0, prepared);

    juce::AudioBuffer<float> buffer (2, 4 * prepared);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    juce::Random rng (99);

    // Writes a mono 16-bit sine WAV at 48 kHz: 24000 frames is half a second and 48000 is one
    // second. The writer takes over the output stream and completes the file when it is destroyed
    // at the end of the lambda.
    auto textureFile = [] (const juce::String& name, int frames)
    {
        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
        juce::AudioBuffer<float> audio (1, frames);
        for (int i = 0; i < frames; ++i)
            audio.setSample (0, i, std::sin ((float) i * 0.03f));
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, frames);
        return file;
    };
    const auto firstTexture = textureFile ("first-texture.wav", 24000);
    const auto secondTexture = textureFile ("second-texture.wav", 48000);

    long allocations = 0, releases = 0;

    // Blocks of the given size with random playing and the extra events.
    auto play = [&] (int blocks, int blockSize, std::vector<juce::MidiMessage> extra = {})
    {
        // The view points at the first blockSize samples of the shared 1024-sample buffer, so no
        // audio memory is made per call.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            // Random::nextInt needs a range above zero, so 0-sample blocks draw positions from
            // 0..0 and get two events instead of four.
            addRandomEvents (midi, rng, juce::jmax (1, blockSize), blockSize > 0 ? 4 : 2);
            if (b == 0)
                for (const auto& m : extra)
                    midi.addEvent (m, 0);

            // A counter is made anew for each block and zeroes the shared totals, so each block's
            // numbers are added to the sums here. The events added above fall outside the count.
            CountAllocations counter;
            p->processBlock (view, midi);
            allocations += counter.allocations();
            releases += counter.releases();
        }
    };

    play (4, prepared); // warm-up outside the checks below
    allocations = releases = 0;

    const struct
    {
        const char* name;
        std::function<void()> run;
    } scenes[] = {
        { "effect type changes in every slot",
          [&]
          {
              // For each of the four slots, every effect type is set in turn, with blocks both
              // before and after timerCallback; then the slot goes back to type 0.
              for (const int slot : { ParamIndex::fx1Type, ParamIndex::fx2Type, ParamIndex::send1Type, ParamIndex::send2Type })
              {
                  for (int type = 0; type < (int) std::size (FxTypeNames); ++type)
                  {
                      setPlain (*p, slot, (float) type);
                      play (2, prepared); // before the timer has built a unit
                      p->timerCallback();
                      play (2, prepared);
                  }
                  setPlain (*p, slot, 0.0f);
              }
              setPlain (*p, ParamIndex::fx1Target, 1.0f);
              setPlain (*p, ParamIndex::fx1Type, 1.0f);
              p->timerCallback();
              play (4, prepared);
          } },
        { "program changes",
          [&]
          {
              // Programs 1, 10, 19 and so on up to the last factory preset are each sent as a MIDI
              // program change. The timer call applies each one, and currentProgram confirms it.
              for (int program = 1; program < (int) factoryPresets().size(); program += 9)
              {
                  play (1, prepared, { juce::MidiMessage::programChange (1, program) });
                  p->timerCallback();
                  EXPECT_EQ (p->currentProgram, program);
                  play (3, prepared);
              }
          } },
        { "texture swaps",
          [&]
          {
              setPlain (*p, ParamIndex::texLevel, 1.0f);
              // loadTextureFile runs on the test thread outside the count; retireTexture is also
              // called between blocks.
              ASSERT_TRUE (p->loadTextureFile (firstTexture));
              play (8, prepared);
              ASSERT_TRUE (p->loadTextureFile (secondTexture));
              play (8, prepared);
              p->retireTexture();
              play (4, prepared);
          } },
        { "ORBIT from the keys",
          [&]
          {
              setPlain (*p, ParamIndex::orbitRun, 1.0f);
              setPlain (*p, ParamIndex::orbitSource, 0.0f);
              // Keys 48 and 55 feed ORBIT from the keys (source 0). Then 200 blocks of 256 samples
              // at 48 kHz, about 1.07 s, must produce at least one planet hit.
              play (1, prepared, { juce::MidiMessage::noteOn (1, 48, 0.8f), juce::MidiMessage::noteOn (1, 55, 0.8f) });
              play (200, prepared);
              int hits = 0;
              for (const auto& count : p->orbitState.hitCounts)
                  hits += count.load();
              EXPECT_GT (hits, 0);
              setPlain (*p, ParamIndex::orbitRun, 0.0f);
              play (4, prepared);
          } },
        { "MIDI learn captures and learned controllers",
          [&]
          {
              // A learn target captures the next controller: channel 1 CC 21 links to the cutoff
              // and CC 22 to the next-preset action, with links holding target + 1. The 16 rounds
              // that follow then drive both learned controllers.
              p->midiMap->learnTarget.store (ParamIndex::filterCutoff);
              play (1, prepared, { juce::MidiMessage::controllerEvent (1, 21, 64) });
              p->midiMap->learnTarget.store (midiActionBase + midiActionNextPreset);
              play (1, prepared, { juce::MidiMessage::controllerEvent (1, 22, 0) });
              p->timerCallback();
              EXPECT_EQ (p->midiMap->links[21].load(), ParamIndex::filterCutoff + 1);
              EXPECT_EQ (p->midiMap->links[22].load(), midiActionBase + midiActionNextPreset + 1);
              for (int i = 0; i < 16; ++i)
                  play (1, prepared, { juce::MidiMessage::controllerEvent (1, 21, (i * 37) % 128),
                                       juce::MidiMessage::controllerEvent (1, 22, (i & 1) * 127) });
              p->timerCallback();
              play (2, prepared);
          } },
        { "on-screen keyboard",
          [&]
          {
              for (int i = 0; i < 8; ++i)
              {
                  p->keyboardState.noteOn (1, 60 + i, 0.7f);
                  play (2, prepared);
                  p->keyboardState.noteOff (1, 60 + i, 0.0f);
                  play (1, prepared);
              }
          } },
        { "0-sample blocks",
          [&]
          {
              for (int i = 0; i < 8; ++i)
              {
                  play (1, 0, { juce::MidiMessage::noteOn (1, 70 + i, 0.6f) });
                  play (1, prepared, { juce::MidiMessage::noteOff (1, 70 + i) });
              }
          } },
        { "host blocks larger than prepared",
          [&]
          {
              // These are 512 and 1024 samples, twice and four times the prepared size, then 269
              // samples, which leaves a last piece of 13.
              play (8, 2 * prepared);
              play (8, 4 * prepared);
              play (4, prepared + 13);
          } },
    };

    for (const auto& scene : scenes)
    {
        SCOPED_TRACE (scene.name);
        allocations = releases = 0;
        scene.run();
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (releases, 0);
    }
}
