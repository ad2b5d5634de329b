// Tick counts, sleeping and the calendar, with the manual clock of tests.
#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>

#include "qhost/hostctl.h"
#include "qhost/winbase.h"

namespace {

// The two fields are atomic one by one, not as a pair. Switching the clock off leaves dwTicks as
// it was, so switching it on again resumes from the same count.
struct manual_clock {
  std::atomic<bool> bOn{false};
  std::atomic<DWORD> dwTicks{0};
};

manual_clock& the_manual_clock() {
  static manual_clock s_clock;
  return s_clock;
}

// struct tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 become year
// 2000, month 1. Nanoseconds are cut, not rounded: 999999999 gives 999 milliseconds.
void fill_system_time(const struct tm& parts, long nNanoseconds, LPSYSTEMTIME lpSystemTime) {
  lpSystemTime->wYear = static_cast<WORD>(parts.tm_year + 1900);
  lpSystemTime->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  lpSystemTime->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  lpSystemTime->wDay = static_cast<WORD>(parts.tm_mday);
  lpSystemTime->wHour = static_cast<WORD>(parts.tm_hour);
  lpSystemTime->wMinute = static_cast<WORD>(parts.tm_min);
  // A leap second reads as the last second of its minute.
  lpSystemTime->wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
  lpSystemTime->wMilliseconds = static_cast<WORD>(nNanoseconds / 1000000);
}

}  // namespace

namespace qhost {

void use_manual_clock(bool bOn) { the_manual_clock().bOn = bOn; }
bool manual_clock_on() { return the_manual_clock().bOn; }
void set_manual_clock(DWORD dwTicks) { the_manual_clock().dwTicks = dwTicks; }
// An atomic add, so advances from several threads all count; the unsigned sum wraps past 2^32 like
// the real counter.
void advance_manual_clock(DWORD dwTicks) { the_manual_clock().dwTicks += dwTicks; }

}  // namespace qhost

DWORD GetTickCount(void) {
  manual_clock& clock = the_manual_clock();
  if (clock.bOn) return clock.dwTicks;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Milliseconds modulo 2^32, as the device's counter wraps.
  uint64_t nMilliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(nMilliseconds);
}

void Sleep(DWORD dwMilliseconds) {
  manual_clock& clock = the_manual_clock();
  // Under the manual clock the sleep takes no real time: it moves the ticks on, so after Sleep(50)
  // GetTickCount reads 50 more.
  if (clock.bOn) {
    clock.dwTicks += dwMilliseconds;
    return;
  }
  if (dwMilliseconds == 0) {
    sched_yield();
    return;
  }
  struct timespec remaining;
  // nanosleep wants less than a whole second in tv_nsec, so 1500 ms is split into 1 s and
  // 500000000 ns.
  remaining.tv_sec = dwMilliseconds / 1000;
  remaining.tv_nsec = static_cast<long>(dwMilliseconds % 1000) * 1000000L;
  // A signal ends nanosleep early with the time left written back, so the loop sleeps only the
  // rest. Any other error ends the wait.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

// Reads the real clock even while the manual clock is on; only the tick functions and Sleep follow
// that one.
void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  if (lpSystemTime == nullptr) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm parts;
  localtime_r(&now.tv_sec, &parts);
  fill_system_time(parts, now.tv_nsec, lpSystemTime);
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  if (lpSystemTime == nullptr) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm parts;
  gmtime_r(&now.tv_sec, &parts);
  fill_system_time(parts, now.tv_nsec, lpSystemTime);
}
