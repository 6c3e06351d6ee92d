#pragma once

#include "engine/EchoUnit.h"
#include "engine/SpaceUnit.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// Effect type numbers, the index into FxTypeNames.
enum FxType : int
{
    fxOff = 0,
    fxDrive = 1,
    fxFold = 2,
    fxLofi = 3,
    fxChorus = 4,
    fxPhaser = 5,
    fxFlanger = 6,
    fxRing = 7,
    fxStutter = 8,
    fxResonator = 9,
    fxTapeStop = 10,
    fxFreqShift = 11,
    fxEcho = 12,
    fxSpace = 13,
    fxFilter = 14,
    fxDjFilter = 15
};

// STUTTER segment lengths in beats, by round (4 A).
extern const double StutterBeats[5];
// ECHO delay times in beats, by round (8 A).
extern const double SlotEchoBeats[9];

// One effect slot: runs one of the effect types on a stereo sample in place.
// It keeps the state of every type at once, so switching type clears nothing.
// The ECHO and SPACE types use units that are built and prepared on the
// message thread (ensureUnit) and published to the audio thread by an atomic
// pointer; a published unit lives until the slot is destroyed.
struct FxSlot
{
    FxSlot() = default;
    FxSlot (const FxSlot&) = delete;
    FxSlot& operator= (const FxSlot&) = delete;

    // Message thread, while the host is not processing. Sizes the buffers,
    // prepares any owned units and resets.
    void prepare (double rate);

    // Message thread, while the host is not processing. Clears every type's
    // state and the units' buffers and states.
    void reset();

    // Message thread, possibly while process runs. Builds, prepares and then
    // publishes the unit that type needs, once. May throw std::bad_alloc, in
    // which case nothing is published.
    void ensureUnit (int type);

    // Audio thread: one stereo sample in place. Takes no lock and allocates
    // nothing.
    void process (float& left, float& right, int type, float a, float b, float mix,
                  double samplesPerBeat) noexcept;

    float spacePreDelayMs = 10.0f;
    double sampleRate = 44100.0;
    float dryMeanSquare = 0.0f;
    float wetMeanSquare = 0.0f;
    float matchGain = 1.0f;
    float matchCoef = 1.0e-4f;
    double lfoPhase = 0.0;
    double ringPhase = 0.0;
    float driveLow[2] = {};
    float foldLast[2] = {};
    float foldDc[2] = {};
    float lofiHeld[2] = {};
    int lofiCountdown = 0;
    std::vector<float> shortBuffer[2];
    int shortIndex = 0;
    float flangerLast[2] = {};
    float phaserStage[2][6] = {};
    float phaserLast[2] = {};
    std::vector<float> longBuffer[2];
    int stutterCount = 0;
    int stutterLength = 0;
    int stutterTotal = 0;
    int tapeWrite = 0;
    double tapeRead = 0.0;
    double tapeSpeed = 1.0;
    float filterState[2][2] = {}; // [integrator][channel]
    float cutoffLog = -1.0f;      // -1: not set since the last reset
    float resonanceSmooth = 0.0f;
    float resonatorLow[2] = {};
    float shifterHistory[2][2][4][4] = {}; // [chain two, chain one][channel][section][x1, x2, y1, y2]
    float shifterDelayed[2] = {}; // chain two's output of the previous sample
    float shifterLast[2] = {};
    double shifterPhase = 0.0;
    std::unique_ptr<EchoUnit> echoUnit;
    std::unique_ptr<SpaceUnit> spaceUnit;
    std::atomic<EchoUnit*> echoForAudio { nullptr };
    std::atomic<SpaceUnit*> spaceForAudio { nullptr };

    // Serialises the message-thread work on this slot (prepare, reset and
    // ensureUnit may come from the host's preparing thread and the timer at
    // once). The audio thread never takes it.
    std::mutex unitLock;

private:
    void clearAllState() noexcept;
    void filterCore (float& left, float& right, float cutoffHz, float damping, float drive,
                     bool highPass, bool outputStage) noexcept;
};
