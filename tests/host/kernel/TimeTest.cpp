/*
 * Checks the tick counter and the calendar calls. Tests on the fixture run with the manual clock
 * on, so they set the time themselves and Sleep moves it instead of waiting; the fixture turns the
 * clock off again afterwards. The plain Clock tests read real time.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <ctime>

#include "qhost/hostctl.h"

namespace {

class ManualClock : public testing::Test {
 protected:
  void SetUp() override { qhost::use_manual_clock(true); }
  void TearDown() override { qhost::use_manual_clock(false); }
};

TEST_F(ManualClock, TicksFollowTheTest) {
  EXPECT_TRUE(qhost::manual_clock_on());
  qhost::set_manual_clock(1000);
  EXPECT_EQ(1000u, GetTickCount());
  EXPECT_EQ(1000u, GetTickCount()) << "the manual clock does not move by itself";
  qhost::advance_manual_clock(250);
  EXPECT_EQ(1250u, GetTickCount());
}

TEST_F(ManualClock, SleepAdvancesInsteadOfSleeping) {
  qhost::set_manual_clock(5);
  Sleep(3600 * 1000);
  EXPECT_EQ(5u + 3600 * 1000, GetTickCount());
  Sleep(0);
  EXPECT_EQ(5u + 3600 * 1000, GetTickCount());
}

TEST_F(ManualClock, WrapsAtTwoToThe32) {
  // 0xFFFFFFF0 + 0x20 is 0x100000010, which keeps only 0x10 in 32 bits.
  qhost::set_manual_clock(0xFFFFFFF0u);
  Sleep(0x20);
  EXPECT_EQ(0x10u, GetTickCount());
  // Elapsed time across the wrap is still the unsigned difference.
  EXPECT_EQ(0x20u, GetTickCount() - 0xFFFFFFF0u);
}

TEST(Clock, RealTicksNeverGoBack) {
  qhost::use_manual_clock(false);
  EXPECT_FALSE(qhost::manual_clock_on());
  DWORD dwFirst = GetTickCount();
  Sleep(1);
  // Had the ticks gone back by 1, the unsigned difference would be 0xFFFFFFFF and fail this bound.
  EXPECT_LT(GetTickCount() - dwFirst, 0x80000000u);
}

bool SameMinute(const SYSTEMTIME& st, const struct tm& parts) {
  // struct tm counts years from 1900 and months from 0.
  return st.wYear == parts.tm_year + 1900 && st.wMonth == parts.tm_mon + 1 && st.wDay == parts.tm_mday &&
         st.wHour == parts.tm_hour && st.wMinute == parts.tm_min && st.wDayOfWeek == parts.tm_wday;
}

TEST(Clock, CalendarTimesMatchTheCLibrary) {
  for (bool bLocal : {true, false}) {
    time_t before = time(nullptr);
    SYSTEMTIME st;
    if (bLocal) GetLocalTime(&st);
    else GetSystemTime(&st);
    time_t after = time(nullptr);
    struct tm partsBefore, partsAfter;
    if (bLocal) {
      localtime_r(&before, &partsBefore);
      localtime_r(&after, &partsAfter);
    } else {
      gmtime_r(&before, &partsBefore);
      gmtime_r(&after, &partsAfter);
    }
    // The minute may turn between the two time() calls, so a match with either end is enough.
    EXPECT_TRUE(SameMinute(st, partsBefore) || SameMinute(st, partsAfter)) << (bLocal ? "local" : "system");
    EXPECT_LE(st.wSecond, 59);
    EXPECT_LE(st.wMilliseconds, 999);
  }
  // A null pointer must simply be tolerated.
  GetLocalTime(nullptr);
  GetSystemTime(nullptr);
}

}  // namespace
