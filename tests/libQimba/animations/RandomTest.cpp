// The random choice of an effect and of its direction, with the C run-time
// generator: the first choice in a process seeds it with the tick count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QimbaBarnAni.h"
#include "QimbaComeAni.h"
#include "QimbaGoAni.h"
#include "QimbaSliderAni.h"
#include "qhost/hostctl.h"

namespace {

// Copies the names into strings, so that comparisons go by text and not by the pointers the list
// holds.
std::vector<std::u16string> ClassList() {
  std::vector<std::u16string> names;
  CMvList<const WCHAR*>& list = CQimbaWndAnimate::GetAnimateClassList();
  MvPos pos = list.GetHeadPosition();
  while (0 != pos) names.push_back(list.GetNext(pos));
  return names;
}

// The position matters as well as the content: the tests below use rand() % 5 as an index into
// this order.
const std::vector<std::u16string> kOrder = {u"CQimbaBarnAni", u"CQimbaBlendAni", u"CQimbaSliderAni",
                                            u"CQimbaComeAni", u"CQimbaGoAni"};

TEST(AnimateClassList, HoldsTheFiveEffectsInRegistrationOrder) {
  EXPECT_EQ(kOrder, ClassList());
  // Another registration of a name it holds (another pointer, same text) adds nothing.
  const std::u16string strCopy(u"CQimbaGoAni");
  CMvAniClassRegistrar again(strCopy.c_str());
  EXPECT_EQ(kOrder, ClassList());
}

// The direction each effect's SetRandomParam makes of one rand() value; 0 for
// the blend, which draws none.
int DirectionFromRand(const std::u16string& strClass, int r) {
  if (strClass == u"CQimbaBarnAni") return (r & 7) + 1;
  if (strClass == u"CQimbaSliderAni") return (r & 3) + 1;
  // Come has no direction 6, so six values are picked by remainder: r = 11 gives index 5,
  // direction 7.
  if (strClass == u"CQimbaComeAni") return std::vector<int>{1, 2, 3, 4, 5, 7}[r % 6];
  // r & 6 can only be 0, 2, 4 or 6, so the zeros at the odd places are never reached. For example,
  // r = 13 gives index 4, direction 6.
  if (strClass == u"CQimbaGoAni") return std::vector<int>{1, 0, 3, 0, 6, 0, 8}[r & 6];
  return 0;
}

// The class name is checked first because the static_cast itself checks nothing. The blend has no
// direction and gives 0, as in DirectionFromRand.
int DirectionOf(CQimbaWndAnimate* p) {
  const std::u16string strClass = p->GetClassName();
  if (strClass == u"CQimbaBarnAni") return static_cast<CQimbaBarnAni*>(p)->GetDirection();
  if (strClass == u"CQimbaSliderAni") return static_cast<CQimbaSliderAni*>(p)->GetDirection();
  if (strClass == u"CQimbaComeAni") return static_cast<CQimbaComeAni*>(p)->GetDirection();
  if (strClass == u"CQimbaGoAni") return static_cast<CQimbaGoAni*>(p)->GetDirection();
  return 0;
}

// The child fixes the tick at 4242, lets the first choice seed itself, then repeats the draws
// after srand(4242). Its exit code tells whether class and direction agree.
TEST(GetRandomAnimate, TheFirstChoiceSeedsWithTheTickCount) {
  // In this style the child runs the test program anew, so choices made by earlier tests in this
  // process can't have used up the seeding.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A fresh process, so this is its first choice.
  EXPECT_EXIT(
      {
        qhost::use_manual_clock(true);
        qhost::set_manual_clock(4242);
        std::unique_ptr<CQimbaWndAnimate> pAnimate(CQimbaWndAnimate::GetRandomAnimate());
        srand(4242);
        const int nIndex = rand() % 5;
        const int nDirection = DirectionFromRand(kOrder[nIndex], rand());
        const bool bSame = pAnimate && kOrder[nIndex] == pAnimate->GetClassName() &&
                           nDirection == DirectionOf(pAnimate.get());
        exit(bSame ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(GetRandomAnimate, ChoosesTheClassAtRandModuloFiveAndThenItsDirection) {
  delete CQimbaWndAnimate::GetRandomAnimate();  // seeded now, later seeds stay ours
  std::set<std::u16string> seen;
  for (unsigned nSeed = 1; nSeed <= 200; ++nSeed) {
    srand(nSeed);
    const int nIndex = rand() % 5;
    const int nDirection = DirectionFromRand(kOrder[nIndex], rand());
    // Seeding again replays the same sequence, so the class must take the first draw and the
    // direction the second. Swapping the two draws would break the match.
    srand(nSeed);
    std::unique_ptr<CQimbaWndAnimate> pAnimate(CQimbaWndAnimate::GetRandomAnimate());
    ASSERT_NE(nullptr, pAnimate);
    ASSERT_EQ(kOrder[nIndex], std::u16string(pAnimate->GetClassName())) << nSeed;
    EXPECT_EQ(nDirection, DirectionOf(pAnimate.get())) << nSeed;
    // Everything else keeps its initial value.
    EXPECT_EQ(12, pAnimate->GetFrameCount());
    EXPECT_TRUE(pAnimate->IsEnable());
    RECT rc;
    pAnimate->GetRect(&rc);
    // The default rectangle reaches far beyond the bitmaps used in the tests, so an effect without
    // SetRect covers the whole bitmap.
    EXPECT_EQ(-65535, rc.left);
    EXPECT_EQ(65535, rc.bottom);
    seen.insert(pAnimate->GetClassName());
  }
  EXPECT_EQ(5u, seen.size());
}

TEST(SetRandomParam, EachEffectDrawsOnlyDirectionsItHas) {
  struct RangeCase {
    const char16_t* pClass;
    std::set<int> directions;
  };
  const RangeCase cases[] = {
      {u"CQimbaBarnAni", {1, 2, 3, 4, 5, 6, 7, 8}},
      {u"CQimbaSliderAni", {1, 2, 3, 4}},
      {u"CQimbaComeAni", {1, 2, 3, 4, 5, 7}},
      {u"CQimbaGoAni", {1, 3, 6, 8}},
  };
  srand(7);
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(qhost::utf16_to_utf8(c.pClass));
    std::unique_ptr<CQimbaWndAnimate> pAnimate(static_cast<CQimbaWndAnimate*>(QimbaCreateObject(c.pClass)));
    ASSERT_NE(nullptr, pAnimate);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      pAnimate->SetRandomParam();
      seen.insert(DirectionOf(pAnimate.get()));
    }
    // Comparing the sets works both ways: no direction outside the list was drawn, and none in the
    // list was missed in 400 draws. The fixed seed keeps this repeatable.
    EXPECT_EQ(c.directions, seen);
  }
}

}  // namespace
