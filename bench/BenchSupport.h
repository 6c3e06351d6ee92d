#pragma once

// What the benchmark programs share.

#include "processor/PluginProcessor.h"

#include <ctime>

namespace bench
{
// CPU time of this thread, in seconds: a load figure built on it does not
// count the time other processes take from this core.
inline double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

inline void setPlain (VeyraKestaProcessor& p, int index, float value)
{
    auto* param = p.parameters[(size_t) index];
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}
} // namespace bench
