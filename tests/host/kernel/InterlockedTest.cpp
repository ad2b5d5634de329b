/*
 * Checks the Interlocked calls in two ways: the value each one returns in a single thread, and
 * that no update is lost when four threads change one counter.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>
#include <vector>

namespace {

TEST(Interlocked, ReturnsWin32Values) {
  LONG volatile n = 0;
  EXPECT_EQ(1, InterlockedIncrement(&n));
  EXPECT_EQ(2, InterlockedIncrement(&n));
  EXPECT_EQ(1, InterlockedDecrement(&n));
  EXPECT_EQ(1, InterlockedExchange(&n, 10)) << "exchange returns the old value";
  EXPECT_EQ(10, InterlockedExchangeAdd(&n, 5));
  EXPECT_EQ(15, n);
  // The comparand comes last: 15 matches, so 7 is stored. The next call finds 7 instead of 15 and
  // changes nothing.
  EXPECT_EQ(15, InterlockedCompareExchange(&n, 7, 15));
  EXPECT_EQ(7, n);
  EXPECT_EQ(7, InterlockedCompareExchange(&n, 99, 15));
  EXPECT_EQ(7, n);
  n = 0x7FFFFFFF;
  EXPECT_EQ(static_cast<LONG>(0x80000000u), InterlockedIncrement(&n)) << "wraps as 32-bit";
}

TEST(Interlocked, CountsExactlyUnderContention) {
  LONG volatile n = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&n] {
      // Each pass adds a net 1, so 4 * 100000 = 400000.
      for (int j = 0; j < 100000; ++j) {
        InterlockedIncrement(&n);
        InterlockedIncrement(&n);
        InterlockedDecrement(&n);
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(400000, n);
}

}  // namespace
