/*
 * Checks the bucket count chosen for n expected entries, which is derived from t = n + n / 4. The
 * listed cases cover zero and negative counts, both sides of the switch from primes to round
 * figures, and the largest int. The second test compares every count from 0 to 7977 with primes
 * from its own sieve.
 */
#include "inner/MVHashTableSize.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

struct HashSizeCase {
  int nCount;
  UINT nExpected;
};

class MvGetHashTableSizeCases : public testing::TestWithParam<HashSizeCase> {};

TEST_P(MvGetHashTableSizeCases, PicksTheBucketCount) {
  EXPECT_EQ(GetParam().nExpected, MvGetHashTableSize(GetParam().nCount))
      << "n = " << GetParam().nCount;
}

// The prime must be strictly below t: n = 19 gives t = 19 + 4 = 23 and still yields 19. For
// INT_MAX, t = 2684354558 exceeds an int, and 2684354500 plus 19 is expected.
INSTANTIATE_TEST_SUITE_P(
    Listed, MvGetHashTableSizeCases,
    testing::Values(HashSizeCase{0, 17}, HashSizeCase{-1, 17}, HashSizeCase{-1000, 17},
                    HashSizeCase{INT_MIN, 17}, HashSizeCase{13, 17},  // t = 16
                    HashSizeCase{14, 17},                             // t = 17
                    HashSizeCase{15, 17},                             // t = 18
                    HashSizeCase{16, 19},                             // t = 20
                    HashSizeCase{19, 19},                             // t = 23, a prime
                    HashSizeCase{100, 113}, HashSizeCase{1000, 1249},
                    HashSizeCase{7977, 9967},  // t = 9971
                    HashSizeCase{7978, 9919},  // t = 9972: round figure plus 19
                    HashSizeCase{8000, 10019}, HashSizeCase{100000, 125019},
                    HashSizeCase{INT_MAX, 2684354519u}));

// Every count up to the end of the prime range against primes found here.
TEST(MvGetHashTableSize, MatchesTheLargestPrimeBelowOneAndAQuarterTimes) {
  const int nLimit = 9973;
  std::vector<bool> composite(nLimit + 1, false);
  std::vector<int> primes;
  for (int i = 2; i <= nLimit; i++) {
    if (composite[i]) continue;
    if (i >= 17) primes.push_back(i);
    for (int j = i * i; j <= nLimit; j += i) composite[j] = true;
  }
  ASSERT_EQ(1223u, primes.size());
  EXPECT_EQ(17, primes.front());
  EXPECT_EQ(9973, primes.back());

  for (int n = 0; n <= 7977; n++) {
    int t = n + (n >> 2);
    // 17 is the floor, kept when no prime in the list is below t, as for n = 13 with t = 16.
    UINT nExpected = 17;
    for (int p : primes) {
      if (p >= t) break;
      nExpected = (UINT)p;
    }
    ASSERT_EQ(nExpected, MvGetHashTableSize(n)) << "n = " << n;
  }
}
