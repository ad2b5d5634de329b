// The static text: presses, moves, releases and double taps, timed on the
// tick count.
#include "support/ControlFixture.h"
#include "QimbaObject.h"
#include "qhost/hostctl.h"

namespace controltest {
namespace {

using Events = std::vector<std::string>;

// Puts a static named "st" under the fixture's parent layer for each test. The tests compare
// g_events in full, so an extra or missing notification fails them as much as a wrong one.
class StaticTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    m_pStatic = Make<CQimbaStatic>(m_pParent, TEXT("CQimbaStatic"), TEXT("st"), u"", 20, 10, 20, 20);
    ASSERT_NE(nullptr, m_pStatic);
  }
  // Presses and releases at one point without moving the clock, so the time between two taps is
  // just what the test advances between the calls.
  void Tap(int x, int y) {
    Send(WM_LBUTTONDOWN, x, y);
    Send(WM_LBUTTONUP, x, y);
  }
  CQimbaStatic* m_pStatic = NULL;
};

TEST(Static, IsRegisteredAsALayer) {
  CQimbaObject* p = QimbaCreateObject(TEXT("CQimbaStatic"));
  ASSERT_NE(nullptr, p);
  EXPECT_TRUE(p->IsKindOf(TEXT("CQimbaLayer")));
  EXPECT_FALSE(p->IsKindOf(TEXT("CQimbaButton")));
  EXPECT_FALSE(static_cast<CQimbaStatic*>(p)->IsPressed());
  delete p;
}

TEST_F(StaticTest, ReportsPressMoveAndReleaseWithoutTakingTheCapture) {
  Send(WM_LBUTTONDOWN, 25, 20);
  EXPECT_TRUE(m_pStatic->IsPressed());
  // Without a capture each mouse message goes to the layer under the pointer. That is why the move
  // to 7,7 reaches layer "a", and why the release is sent back over the static.
  EXPECT_EQ(nullptr, m_pWnd->GetCapture());
  Send(WM_MOUSEMOVE, 28, 20);
  // Off the static: the move goes to the layer under the pointer.
  Send(WM_MOUSEMOVE, 7, 7);
  Send(WM_LBUTTONUP, 28, 20);
  EXPECT_FALSE(m_pStatic->IsPressed());
  EXPECT_EQ(Events({"down st(25,20)", "move st(28,20)", "a:move(7,7)", "up st(28,20)"}), g_events);
}

// One pair of taps: the second comes dwGap milliseconds after the first, moved by dx, dy. It
// counts as double only below 300 ms and with less than 8 pixels of offset on each axis, so 299 ms
// at 7,-7 passes, while 300 ms at no distance fails. One axis at the limit is enough to fail, as 7
// left and 8 down shows.
struct TapCase {
  const char* pName;
  DWORD dwGap;
  int dx, dy;
  bool bDouble;
};

TEST_F(StaticTest, ASecondTapCloseInTimeAndPlaceIsADoubleTap) {
  const TapCase cases[] = {
      {"200 ms, 3 px", 200, 3, 3, true},   {"299 ms, 7 px", 299, 7, -7, true},  {"300 ms", 300, 0, 0, false},
      {"400 ms", 400, 0, 0, false},        {"8 px right", 100, 8, 0, false},    {"8 px up", 100, 0, -8, false},
      {"7 px left, 8 down", 100, -7, 8, false},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.pName);
    // Far enough apart that the previous case leaves nothing behind.
    qhost::advance_manual_clock(1000);
    g_events.clear();
    Tap(28, 20);
    qhost::advance_manual_clock(c.dwGap);
    Tap(28 + c.dx, 20 + c.dy);
    std::string strSecond = "(" + std::to_string(28 + c.dx) + "," + std::to_string(20 + c.dy) + ")";
    Events expected = {"down st(28,20)", "up st(28,20)"};
    // A double tap replaces the second press report and does not follow it; the release is
    // reported in both cases.
    expected.push_back((c.bDouble ? "dblclk st" : "down st") + strSecond);
    expected.push_back("up st" + strSecond);
    EXPECT_EQ(expected, g_events);
  }
}

// The third tap comes 100 ms after the second, well inside the interval, yet it is a plain press:
// a double tap uses up the pair. The fourth then pairs with the third.
TEST_F(StaticTest, AThirdTapStartsANewSequence) {
  Tap(28, 20);
  qhost::advance_manual_clock(100);
  Tap(28, 20);
  qhost::advance_manual_clock(100);
  Tap(28, 20);
  qhost::advance_manual_clock(100);
  Tap(28, 20);
  EXPECT_EQ(Events({"down st(28,20)", "up st(28,20)", "dblclk st(28,20)", "up st(28,20)", "down st(28,20)",
                    "up st(28,20)", "dblclk st(28,20)", "up st(28,20)"}),
            g_events);
}

// Only 50 ms and no distance lie between the presses, so the missing release alone keeps the
// second from being a double tap.
TEST_F(StaticTest, APressWithoutAReleaseIsNoDoubleTap) {
  Send(WM_LBUTTONDOWN, 28, 20);
  qhost::advance_manual_clock(50);
  Send(WM_LBUTTONDOWN, 28, 20);
  EXPECT_EQ(Events({"down st(28,20)", "down st(28,20)"}), g_events);
}

TEST_F(StaticTest, TheIntervalHoldsAcrossTheWrapOfTheTickCount) {
  // Adding 0x80 wraps the 32-bit count to 0x40. The unsigned difference is still 0x80, or 128 ms,
  // which is below 300.
  qhost::set_manual_clock(0xFFFFFFC0u);
  Tap(28, 20);
  qhost::advance_manual_clock(0x80);
  Tap(28, 20);
  EXPECT_EQ(Events({"down st(28,20)", "up st(28,20)", "dblclk st(28,20)", "up st(28,20)"}), g_events);
}

TEST_F(StaticTest, AStaticUnderTheRootNotifiesItself) {
  CSelfStatic* p = TopLevel<CSelfStatic>(TEXT("top"));
  ASSERT_NE(nullptr, p);
  p->OnLButtonDown(0, {1, 1});
  p->OnMouseMove(0, {2, 1});
  p->OnLButtonUp(0, {2, 1});
  // One pixel from the first press with no time passed: a double tap, even though a move came
  // between press and release.
  p->OnLButtonDown(0, {2, 2});
  EXPECT_EQ(Events({"down top(1,1)", "move top(2,1)", "up top(2,1)", "dblclk top(2,2)"}), g_events);
}

}  // namespace
}  // namespace controltest
