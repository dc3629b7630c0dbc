#pragma once

#include <time.h>

namespace benchclock {

inline double secondsOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// CPU time of the calling thread: a frame's own cost, without what the
/// texture loader's threads decode meanwhile.
inline double threadCpuSeconds() { return secondsOf(CLOCK_THREAD_CPUTIME_ID); }
/// CPU time of the whole process, every thread.
inline double processCpuSeconds() { return secondsOf(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace benchclock
