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

// CPU time of the thread and wall time, each added up over a benchmark's runs.
struct BenchTimes {
  double cpu = 0, wall = 0;
  void Add(ThreadClock::time_point c0, std::chrono::steady_clock::time_point w0) {
    cpu += (ThreadClock::now() - c0).count();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  }
};
