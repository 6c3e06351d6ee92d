#pragma once

// The band-limited step residual: a linear-phase step (integral of a
// Kaiser-windowed sinc, cut off at 0.9 of Nyquist) minus the ideal step,
// 4 samples on each side of the step at 256 points per sample. `before`
// covers t = -4..0 samples at index (t + 4) * 256 and rises from 0 to 0.5;
// `after` covers t = 0..4 at index t * 256 and rises from -0.5 to 0.
struct BlepTable
{
    static constexpr int pointsPerSample = 256;
    static constexpr int halfSize = 1025;

    float before[halfSize];
    float after[halfSize];
};

// The process-wide table. It is built while the library loads (and
// buildBlepTable makes sure of it), so the audio thread only ever reads it.
const BlepTable& blepTable() noexcept;

// Builds the table if it does not exist yet; safe to call from any thread and
// any number of times. The processor's constructor calls it so that no note
// ever pays for the build.
void buildBlepTable();

// Residual t samples after the step (t < 0: before it), linearly interpolated.
inline float blepResidual (const BlepTable& table, float t) noexcept
{
    constexpr float scale = (float) BlepTable::pointsPerSample;
    constexpr int last = BlepTable::halfSize - 1;

    if (t < 0.0f)
    {
        const float x = (t + 4.0f) * scale;

        if (x <= 0.0f)
            return 0.0f;

        if (x >= (float) last)
            return table.before[last];

        const int i = (int) x;
        return table.before[i] + (table.before[i + 1] - table.before[i]) * (x - (float) i);
    }

    const float x = t * scale;

    if (x <= 0.0f)
        return table.after[0];

    if (x >= (float) last)
        return 0.0f;

    const int i = (int) x;
    return table.after[i] + (table.after[i + 1] - table.after[i]) * (x - (float) i);
}
