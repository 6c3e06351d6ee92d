#include "engine/BlepTable.h"

#include <cmath>
#include <vector>

namespace
{
    // Modified Bessel function of the first kind, order 0, by its power series.
    double besselI0 (double x) noexcept
    {
        const double half = 0.5 * x;
        double term = 1.0;   // (x/2)^k / k!
        double sum = 0.0;

        for (int k = 0; k < 40; ++k)
        {
            if (k > 0)
                term *= half / (double) k;

            sum += term * term;
        }

        return sum;
    }

    // Kaiser-windowed sinc (beta 7, 4 samples each side) at 0.9 of Nyquist.
    double kernel (double t) noexcept
    {
        if (std::abs (t) >= 4.0)
            return 0.0;

        constexpr double omega = 2.827433388230814;   // 0.9 pi
        constexpr double i0OfBeta = 168.59390851028974;
        const double arg = omega * t;
        const double sinc = std::abs (arg) < 1.0e-9 ? 0.9 : 0.9 * std::sin (arg) / arg;
        const double r = t / 4.0;
        const double window = besselI0 (7.0 * std::sqrt (1.0 - r * r)) / i0OfBeta;
        return sinc * window;
    }

    BlepTable makeBlepTable()
    {
        constexpr int points = 2 * (BlepTable::halfSize - 1);   // 2048 intervals
        constexpr int steps = 64;
        constexpr double width = 1.0 / 16384.0;

        std::vector<double> integral ((size_t) points + 1, 0.0);

        // Running trapezoidal integral; each sub-interval's right end is the next one's left end.
        double left = kernel (-4.0);

        for (int i = 1; i <= points; ++i)
        {
            double p = integral[(size_t) i - 1];
            const double start = (double) (i - 1) / 256.0 - 4.0;

            for (int j = 0; j < steps; ++j)
            {
                const double a = start + (double) j * width;
                const double right = kernel (a + width);
                p += (left + right) / 2.0 * width;
                left = right;
            }

            integral[(size_t) i] = p;
        }

        const double total = integral[(size_t) points];
        BlepTable table;

        for (int k = 0; k < BlepTable::halfSize; ++k)
        {
            table.before[k] = (float) (integral[(size_t) k] / total);
            table.after[k] = (float) (integral[(size_t) (BlepTable::halfSize - 1 + k)] / total - 1.0);
        }

        table.before[0] = 0.0f;
        table.after[BlepTable::halfSize - 1] = 0.0f;
        return table;
    }
}

const BlepTable& blepTable() noexcept
{
    static const BlepTable table = makeBlepTable();
    return table;
}

void buildBlepTable()
{
    (void) blepTable();
}

namespace
{
    // Build while the library loads, long before any audio callback.
    const bool blepTableBuiltAtLoad = (buildBlepTable(), true);
}
