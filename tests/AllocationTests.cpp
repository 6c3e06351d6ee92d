// Counts heap allocations made by the current thread while counting is on,
// through a replaced global operator new.
#include "TestSupport.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingAllocations = false;
std::atomic<long> allocationCount { 0 };

void* allocate (std::size_t size)
{
    if (countingAllocations)
        allocationCount.fetch_add (1);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::size_t alignment)
{
    if (countingAllocations)
        allocationCount.fetch_add (1);
    size = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc (alignment, size == 0 ? alignment : size))
        return p;
    throw std::bad_alloc();
}

struct CountAllocations
{
    CountAllocations() { allocationCount = 0; countingAllocations = true; }
    ~CountAllocations() { countingAllocations = false; }
    long count() const { return allocationCount.load(); }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, (std::size_t) a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

using RealTimeSafety = JuceTest;

TEST_F (RealTimeSafety, CountingSeesAnAllocation)
{
    CountAllocations counter;
    auto* p = new int (3);
    delete p;
    EXPECT_EQ (counter.count(), 1);
}

TEST_F (RealTimeSafety, ProcessBlockAllocatesNothingAfterPrepare)
{
    struct Case
    {
        const char* name;
        int preparedBlock;
        int hostBlock;
        std::vector<std::pair<int, float>> settings;
    };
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
            const int n = c.hostBlock;
            for (int e = 0; e < 6; ++e)
            {
                const int pos = rng.nextInt (n);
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
            if (block % 97 == 96)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), n - 1);
            if (block % 331 == 330)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 120, 0), 0);

            p->processBlock (buffer, midi);
        }
        EXPECT_EQ (counter.count(), 0);
        p->engine.textureSample.store (nullptr);
    }
}
