// The ease-in, ease-out curve of the moving effects.
#include <gtest/gtest.h>

#include <vector>

#include "QimbaWndAnimate.h"
#include "support/BreakCatcher.h"

namespace {

// Plays the curve over one effect, frames 0 to nFrameCount - 1, so that a case can list its
// displacements as one vector.
std::vector<int> Curve(int nFrameCount, int nStotal) {
  std::vector<int> values;
  for (int f = 0; f < nFrameCount; ++f) values.push_back(CalcAnidisplacement(f, nFrameCount, nStotal));
  return values;
}

// The steps grow up to the middle and shrink after it: 3, 10, 17, 23, 30, 37, then 36, 30, 24, 16,
// 10, 4.
TEST(CalcAnidisplacement, EasesInAndOutOverTwelveFrames) {
  EXPECT_EQ((std::vector<int>{3, 13, 30, 53, 83, 120, 156, 186, 210, 226, 236, 240}), Curve(12, 240));
}

struct CurveCase {
  int nFrameCount;
  int nStotal;
  std::vector<int> expected;
};

TEST(CalcAnidisplacement, ShortAndOddCurves) {
  const CurveCase cases[] = {
      {1, 240, {240}},
      {2, 241, {120, 241}},
      {3, 10, {5, 5, 10}},             // h = 1: half way after the first frame, still there after the second
      {5, 100, {12, 50, 50, 87, 100}},  // h = 2, a = 25
      {12, 5, {0, 0, 0, 1, 1, 2, 3, 3, 4, 4, 4, 5}},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.nFrameCount);
    EXPECT_EQ(c.expected, Curve(c.nFrameCount, c.nStotal));
  }
}

TEST(CalcAnidisplacement, NeverLeavesZeroToTotal) {
  for (int n = 1; n <= 40; ++n) {
    for (int total : {1, 2, 7, 100, 479}) {
      for (int f = 0; f < n; ++f) {
        const int s = CalcAnidisplacement(f, n, total);
        EXPECT_GE(s, 0);
        EXPECT_LE(s, total);
      }
      // The last frame has to land on the total itself, whatever truncation did to the frames
      // before it.
      EXPECT_EQ(total, CalcAnidisplacement(n - 1, n, total));
    }
  }
}

// A frame equal to the count, a negative frame, a count of 0 and a distance of 0 each return 0 and
// raise one break, hence the 4.
TEST(CalcAnidisplacement, BadArgumentsAreChecksAndGiveZero) {
  qtest::BreakCatcher breaks;
  EXPECT_EQ(0, CalcAnidisplacement(12, 12, 240));
  EXPECT_EQ(0, CalcAnidisplacement(-1, 12, 240));
  EXPECT_EQ(0, CalcAnidisplacement(0, 0, 240));
  EXPECT_EQ(0, CalcAnidisplacement(0, 12, 0));
  EXPECT_EQ(4, breaks.Count());
}

}  // namespace
