#pragma once
// CPU time of this thread: the machine is shared, and wall time would count other work.
#include <chrono>
#include <ctime>

struct ThreadClock {
  using time_point = std::chrono::duration<double>;
  static time_point now() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9);
  }
};
