#pragma once

#include <vector>

// 2:1 decimator: a 63-point linear-phase half-band low-pass evaluated only at
// every second input sample. The outer coefficients sit at even window
// positions only, so each output costs the centre tap plus 16 symmetric pairs.
struct HalfbandDecimator
{
    // The last 63 inputs, each stored twice (at p and p + 63), so any 63
    // consecutive inputs lie contiguous and the window is read without wrapping.
    std::vector<float> history = std::vector<float> (126, 0.0f);
    int writeIndex = 0;
    std::vector<float> taps;      // the 16 non-zero outer coefficients, oldest end inwards
    std::vector<int> tapOffsets;  // their window positions 0, 2, ..., 30
    float centreTap = 0.5f;       // coefficient of the window centre (position 31)

    // Reads 2 * count input samples and writes count output samples.
    void process (const float* in, float* out, int count) noexcept;

    // History to zero, write position 0; the coefficients stay.
    void reset() noexcept;
};

// Fills taps, tapOffsets and centreTap: a Kaiser-windowed (beta 9) ideal
// half-band response, normalised to unity gain at DC.
void designHalfbandTaps (HalfbandDecimator& decimator);
