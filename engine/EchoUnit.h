#pragma once

#include "engine/DspCommon.h"

#include <vector>

// Catmull-Rom read of a ring buffer at a position p in [0, size): takes the
// samples at i - 1, i, i + 1 and i + 2 around the integer part i, wrapping
// both ways.
inline float readCubic (const std::vector<float>& buffer, double position) noexcept
{
    const int size = (int) buffer.size();
    const int i = (int) position;
    const float t = (float) (position - (double) i);
    const float xm1 = buffer[(size_t) wrapIndex (i - 1, size)];
    const float x0 = buffer[(size_t) wrapIndex (i, size)];
    const float x1 = buffer[(size_t) wrapIndex (i + 1, size)];
    const float x2 = buffer[(size_t) wrapIndex (i + 2, size)];
    const float c1 = 0.5f * (x1 - xm1);
    const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

// Echo types, the choices of echo_type.
enum EchoType : int
{
    echoTape = 0,
    echoDigital = 1,
    echoBucket = 2,
    echoReverse = 3
};

// What a caller asks of the echo for one call.
struct EchoParams
{
    double delaySamples = 1.0; // at the unit's rate
    float feedback = 0.0f;     // used limited to 0..1.05
    float toneHz = 6000.0f;    // feedback tone low-pass, 200..16000 Hz
    float wow = 0.0f;          // wow and flutter depth, 0..1
    bool pingPong = false;
    float mix = 0.0f;          // gain of the echo added to the outputs
    int type = echoTape;
};

// Stereo delay with four characters. Adds its echo into the caller's outputs.
struct EchoUnit
{
    // Message thread, never while the unit is being processed.
    void prepare (double rate);

    // Clears the lines, the write position, the smoothed delay, the phases
    // and the filter states; keeps the sizes and currentType.
    void clearState() noexcept;

    // Audio thread. Null inputs read as silence; the outputs are added to.
    void process (const float* inLeft, const float* inRight,
                  float* outLeft, float* outRight, int count,
                  const EchoParams& params) noexcept;

    double sampleRate = 44100.0;
    std::vector<float> lineLeft, lineRight;
    int writeIndex = 0;
    double smoothedDelay = 0.0; // 0 or less: not set yet
    double wowPhase = 0.0;
    double flutterPhase = 0.0;
    float toneLow[2] = { 0.0f, 0.0f };
    float lowCut[2] = { 0.0f, 0.0f };
    float bucketLow[2] = { 0.0f, 0.0f };
    double reversePhase = 0.0;
    int currentType = echoTape;
};
