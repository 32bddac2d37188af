/*
 * Reads the system's monotonic clock in whole milliseconds, so changes to the wall clock do not
 * move timer deadlines.
 */
#include "tick_clock.h"

#include <ctime>

namespace revadedi {

int64_t MonotonicClock::nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool MonotonicClock::works() {
  timespec ts{};
  return clock_gettime(CLOCK_MONOTONIC, &ts) == 0;
}

}  // namespace revadedi
