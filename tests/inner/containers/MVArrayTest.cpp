/*
 * Tests how CMvArray grows, zeroes its elements and reacts to bad indexes, mostly by comparing
 * size and capacity after a run of calls. A derived probe reads the base class's capacity, which
 * shows whether a call took new memory or reused what was there. Bad calls are counted by a
 * BreakCatcher, so the test carries on and can look at the array afterwards.
 */
#include "inner/MVArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/BreakCatcher.h"

namespace {

class ArrayProbe : public CMvArray<DWORD> {
 public:
  int Capacity() const { return m_nMaxSize; }
};

}  // namespace

TEST(MvArray, AutomaticGrowthStepsAreAnEighthBetween4And1024) {
  ArrayProbe array;
  std::vector<int> capacities;
  for (int i = 0; i < 60; i++) {
    ASSERT_EQ(i, array.Add((DWORD)i));
    if (capacities.empty() || capacities.back() != array.Capacity())
      capacities.push_back(array.Capacity());
  }
  // 1 exactly, then +4 while size / 8 < 4, then + size / 8.
  EXPECT_EQ((std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51, 57, 64}),
            capacities);
  for (int i = 0; i < 60; i++) ASSERT_EQ((DWORD)i, array.GetAt(i));

  ArrayProbe big;
  big.SetSize(100);
  EXPECT_EQ(100, big.Capacity());
  // No step was given, so the array grows by size / 8: 100 / 8 = 12, giving 112.
  big.Add(1);
  EXPECT_EQ(112, big.Capacity());
  big.SetSize(20000);  // beyond one step: exactly the size asked for
  EXPECT_EQ(20000, big.Capacity());
  // 20000 / 8 = 2500 is cut to the upper limit of 1024, giving 21024.
  big.Add(1);
  EXPECT_EQ(21024, big.Capacity());
}

TEST(MvArray, FixedStepAndZeroedElements) {
  ArrayProbe array;
  // The second argument fixes the growth step, so the Add below takes the capacity from 128 to
  // 256.
  EXPECT_TRUE(array.SetSize(128, 128));
  EXPECT_EQ(128, array.GetSize());
  EXPECT_EQ(128, array.Capacity());
  for (int i = 0; i < 128; i++) ASSERT_EQ(0u, array.GetAt(i));
  EXPECT_EQ(128, array.Add(7));
  EXPECT_EQ(256, array.Capacity());

  // Shrinking keeps the memory; growing again exposes zeros, not old values.
  array.SetAt(1, 11);
  array.ElementAt(2) = 12;
  array.SetSize(1);
  EXPECT_EQ(256, array.Capacity());
  array.SetSize(3);
  EXPECT_EQ(0u, array.GetAt(1));
  EXPECT_EQ(0u, array.GetAt(2));

  EXPECT_TRUE(array.SetAtGrow(9, 99));
  EXPECT_EQ(10, array.GetSize());
  EXPECT_EQ(99u, array.GetAt(9));
  EXPECT_EQ(0u, array.GetAt(5));

  array.SetSize(0);
  EXPECT_EQ(0, array.GetSize());
  EXPECT_EQ(0, array.Capacity());
  EXPECT_EQ(nullptr, array.GetData());
}

TEST(MvArray, OutOfRangeIndexesAreProgrammingErrors) {
  qtest::BreakCatcher breaks;
  ArrayProbe array;
  array.Add(5);
  EXPECT_EQ(0u, array.GetAt(1));
  EXPECT_EQ(0u, array.GetAt(-1));
  array.SetAt(1, 9);
  EXPECT_FALSE(array.SetSize(-1));
  EXPECT_FALSE(array.SetAtGrow(-1, 1));
  // One break for each of the five bad calls above, none of which changed the array.
  EXPECT_EQ(5, breaks.Count());
  EXPECT_EQ(1, array.GetSize());
  EXPECT_EQ(5u, array.GetAt(0));
}
