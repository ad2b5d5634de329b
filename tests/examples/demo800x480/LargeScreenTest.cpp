// The demo on an 800 x 480 screen: the layout of wnd-800x480/ places every
// control where the 480 x 272 one does, scaled; the scroll bar keeps the
// thumb where the value says on the longer track; the settings work the same.
#include "DemoHomeDlg.h"
#include "DemoTourFixture.h"
#include "support/Program.h"
#include "support/ScratchDir.h"

namespace demotest {
namespace {

const COLORREF kNightBack = RGB(0x14, 0x18, 0x30);

void TapAt(POINT pt) { DemoTest::Tap(pt.x, pt.y); }

class LargeScreenTest : public DemoTest {
 protected:
  // Where the thumb's top stands for a value.
  int ThumbTopFor(int nValue) {
    // The thumb can travel the track's length less its own height. Value 0 puts it at the track's
    // top and kMaxValue puts its bottom at the track's bottom; values between are rounded down to
    // a whole pixel. Both rectangles are read from the dialog, so the layout's scaling is already
    // in them.
    const RECT rcPage = HomeRect(TEXT("page")), rcThumb = HomeRect(TEXT("thumb"));
    const int nSpan = (rcPage.bottom - rcPage.top) - (rcThumb.bottom - rcThumb.top);
    return rcPage.top + nSpan * nValue / CDemoHomeDlg::kMaxValue;
  }
};

// An input and the value after it. The cases run in one tour and each starts from the value the
// one before it left, so their order matters.
struct LargeScrollCase {
  const char* pName;
  std::function<void()> input;
  int nValue;
};

// From 12 the arrow adds 1 (13), the track below the thumb adds 6 (19), the up arrow takes 1 (18),
// and the two drags stop at the ends, 36 and 0.
TEST_P(LargeScreenTest, TheScrollBarKeepsTheThumbWithTheValue) {
  const LargeScrollCase cases[] = {
      {"down arrow", [] { TapAt(Pt(452, 228)); }, 13},
      {"track below the thumb", [] { TapAt(Pt(452, 200)); }, 19},
      {"up arrow", [] { TapAt(Pt(452, 70)); }, 18},
      {"thumb dragged past the end", [] {
         // The middle of the thumb at value 18 in the small layout: track top 84, 3 pixels for
         // each value, half of the 24 pixel thumb, so y = 150 before Pt() scales it. The drag must
         // start on the thumb, so this follows the value of the case before.
         const POINT pt = Pt(452, 84 + 3 * 18 + 12);
         Drag(pt.x, pt.y, pt.x, 479);
       }, 36},
      {"thumb dragged past the top", [] {
         // The same for value 36, where the last drag left the thumb: y = 204.
         const POINT pt = Pt(452, 84 + 3 * 36 + 12);
         Drag(pt.x, pt.y, pt.x, 0);
       }, 0},
  };
  std::vector<CTourWnd::Step> steps = {[] {}};
  steps.push_back([&] {
    EXPECT_EQ("Qimba demo", HomeText(TEXT("title")));
    const RECT rcThumb = HomeRect(TEXT("thumb"));
    EXPECT_EQ(ScaleRect(440, 84, 24, 24, 800, 480).left, rcThumb.left);
    EXPECT_EQ(ThumbTopFor(12), rcThumb.top);
  });
  for (const LargeScrollCase& c : cases) {
    steps.push_back(c.input);
    steps.push_back([&] {
      SCOPED_TRACE(c.pName);
      EXPECT_EQ(c.nValue, HomeValue());
      const RECT rcThumb = HomeRect(TEXT("thumb"));
      EXPECT_EQ(ThumbTopFor(c.nValue), rcThumb.top);
      // Painted there: the track shows beside it (the arrows have its colour).
      const int yTrack = 0 == c.nValue ? rcThumb.bottom : rcThumb.top - 1;
      // At value 0 the up arrow and not the track is above the thumb, so the row just below is
      // compared; a RECT's bottom is already outside it. At 36 the row above is still track.
      EXPECT_NE(Screen(rcThumb.left + 5, rcThumb.top + 5), Screen(rcThumb.left + 5, yTrack));
    });
  }
  EXPECT_EQ(0, Tour(steps));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_P(LargeScreenTest, TheSettingsChangeSkinAndLanguage) {
  const std::string strNight = 32 == Depth() ? "night32" : "night";
  const int nResult = Tour({
      [] { TapAt(Pt(100, 116)); },
      [&] {
        EXPECT_EQ("settings", TopName());
        // The same count as on the small screen: the number of frames does not grow with the size.
        EXPECT_EQ(10, m_pWnd->TakeFrames());
        TapAt(Pt(154, 96));
      },
      [&] {
        EXPECT_EQ(Stored(kNightBack, Depth()), Screen(Pt(64, 150).x, Pt(64, 150).y));
        TapAt(Pt(326, 96));
      },
      [&] {
        EXPECT_EQ("Настройки", TopText(TEXT("title")));
        TapAt(Pt(326, 184));
      },
      [&] {
        EXPECT_EQ("home", TopName());
        EXPECT_EQ("Демо Qimba", HomeText(TEXT("title")));
        EXPECT_EQ(Screen(2, 470), Screen(790, 470));
        // Row 470 of the screen comes from row 470 * 272 / 480 = 266 of the skin's picture. The
        // picture is stretched here, so the colour may be off by up to 8.
        EXPECT_TRUE(Near(SkinPixel(strNight, "bg.bmp", 2, 470 * 272 / 480, Depth()), Screen(2, 470), 8));
      },
  });
  EXPECT_EQ(0, nResult);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Makes the large layout again in a scratch folder and compares it byte for byte with the one in
// the source tree, so an edit to only one of the two layouts fails here. It needs python3 on the
// PATH.
TEST(LargeLayout, IsWhatTheScriptMakesFromTheSmallOne) {
  qtest::ScratchDir dir;
  const std::string strDemo = std::string(QIMBA_SOURCE_DIR) + "/examples/QimbaDemo";
  qtest::ProgramResult result =
      qtest::RunProgram("/usr/bin/env", {"python3", strDemo + "/make_layouts.py", "--out", dir.HostPath()});
  ASSERT_EQ(0, result.nExitCode) << result.strErrors;
  for (const char* pName : {"CDemoHomeDlg.dlg.xml", "CDemoHomeDlg.style.xml", "CDemoSettingsDlg.dlg.xml",
                            "CDemoSettingsDlg.style.xml"}) {
    const std::string strMade = qtest::ReadHostFile(dir.Host(pName));
    // Two empty strings would be equal, so an empty result is ruled out before the comparison.
    EXPECT_FALSE(strMade.empty()) << pName;
    EXPECT_EQ(strMade, qtest::ReadHostFile(strDemo + "/wnd-800x480/" + pName))
        << pName << ": run examples/QimbaDemo/make_layouts.py after editing wnd/";
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, LargeScreenTest,
                         ::testing::Values(DemoScreen{800, 480, 16}, DemoScreen{800, 480, 32}), ScreenName);

}  // namespace
}  // namespace demotest
