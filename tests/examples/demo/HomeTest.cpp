// The home dialog of the demo: what it shows at each depth and the value
// that its scroll bar moves, with the thumb kept where the value says.
#include "DemoHomeDlg.h"
#include "DemoTourFixture.h"

namespace demotest {
namespace {

const COLORREF kDayHighlight = RGB(0xFA, 0xB4, 0x28);
const COLORREF kDayBack = RGB(0xF0, 0xF8, 0xFF);

TEST_P(DemoTest, HomeShowsTheSkinOfItsDepthAndItsTexts) {
  const std::string strFolder = 32 == Depth() ? "day32" : "day";
  const int nResult = Tour({[&] {
    // The background is the skin's bitmap, one to one.
    for (POINT pt : {POINT{300, 255}, POINT{5, 80}, POINT{479, 271}})
      EXPECT_EQ(SkinPixel(strFolder, "bg.bmp", pt.x, pt.y, Depth()), Screen(pt.x, pt.y)) << pt.x << "," << pt.y;
    EXPECT_EQ("Qimba demo", HomeText(TEXT("title")));
    EXPECT_EQ("Settings", HomeText(TEXT("settings")));
    EXPECT_EQ("Quit", HomeText(TEXT("quit")));
    EXPECT_EQ("Volume", HomeText(TEXT("caption")));
    EXPECT_EQ("12", HomeText(TEXT("value")));
    // The title's text is drawn: its area is not the bare background.
    int nDiffer = 0;
    for (int x = 60; x < 200; ++x)
      if (Screen(x, 24) != SkinPixel(strFolder, "bg.bmp", x, 24, Depth())) ++nDiffer;
    EXPECT_GT(nDiffer, 10);
    // The level bar: 12 of 36 of 200 pixels.
    EXPECT_EQ(Stored(kDayHighlight, Depth()), Screen(220 + 66 - 1, 176));
    EXPECT_EQ(Stored(kDayBack, Depth()), Screen(220 + 67, 176));
  }});
  EXPECT_EQ(0, nResult);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

struct ScrollCase {
  const char* pName;
  std::function<void()> input;
  int nValue;
};

TEST_P(DemoTest, TheScrollBarMovesTheValueAndTheThumbFollowsIt) {
  // Track 84..216, thumb 24 high: 108 pixels for 36 steps, 3 a step.
  const ScrollCase cases[] = {
      {"down arrow", [] { Tap(452, 228); }, 13},
      {"up arrow", [] { Tap(452, 70); }, 12},
      {"track below the thumb", [] { Tap(452, 200); }, 18},
      {"track above the thumb", [] { Tap(452, 90); }, 12},
      {"thumb dragged 31 down", [] { Drag(452, 130, 460, 161); }, 22},
      {"thumb dragged past the end", [] { Drag(452, 160, 452, 271); }, 36},
      {"down arrow at the end", [] { Tap(452, 228); }, 36},
      {"key up", [] { Key(VK_UP); }, 35},
      {"thumb dragged past the top", [] { Drag(452, 195, 452, 0); }, 0},
      {"up arrow at the top", [] { Tap(452, 70); }, 0},
      {"key down", [] { Key(VK_DOWN); }, 1},
  };
  std::vector<CTourWnd::Step> steps;
  for (const ScrollCase& c : cases) {
    steps.push_back(c.input);
    steps.push_back([&] {
      SCOPED_TRACE(c.pName);
      EXPECT_EQ(c.nValue, HomeValue());
      EXPECT_EQ(std::to_string(c.nValue), HomeText(TEXT("value")));
      const RECT rcThumb = HomeRect(TEXT("thumb"));
      EXPECT_EQ(84 + 3 * c.nValue, rcThumb.top);
      EXPECT_EQ(440, rcThumb.left);
      EXPECT_EQ(24, rcThumb.bottom - rcThumb.top);
      // The thumb is painted where it stands, in its normal look.
      EXPECT_EQ(Screen(441, rcThumb.top + 1), Screen(462, rcThumb.bottom - 2));
      EXPECT_NE(Screen(452, rcThumb.top + 12), Screen(452, rcThumb.top == 84 ? 212 : 86));
    });
  }
  EXPECT_EQ(0, Tour(steps));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_P(DemoTest, TheButtonShowsItsPressedLookWhileHeld) {
  std::vector<COLORREF> normal, pressed;
  EXPECT_EQ(0, Tour({[&] {
                       normal = ScreenRect(24, 96, 160, 40);
                       Down(100, 116);
                     },
                     [&] {
                       pressed = ScreenRect(24, 96, 160, 40);
                       Move(300, 30);
                     },
                     [&] {
                       // Held outside: the focus look, here the normal one; no click on release.
                       EXPECT_EQ(normal, ScreenRect(24, 96, 160, 40));
                       Up(300, 30);
                     },
                     [&] { EXPECT_EQ(normal, ScreenRect(24, 96, 160, 40)); }}));
  EXPECT_NE(normal, pressed);
}

TEST_P(DemoTest, QuitEscapeAndCloseEndTheProgram) {
  CTourWnd* pWnd = NULL;
  const std::function<void()> inputs[] = {
      [] { Tap(100, 168); },
      [] { Key(VK_ESCAPE); },
      [] { Key('Q'); },
      [&] { PostMessageW(pWnd->m_hWnd, WM_CLOSE, 0, 0); },
  };
  for (const std::function<void()>& input : inputs) {
    CTourWnd wnd(SkinsDir().c_str(), {input, [] { ADD_FAILURE() << "still running"; }});
    pWnd = &wnd;
    EXPECT_EQ(0, wnd.Run());
    EXPECT_EQ(1u, wnd.StepsRun());
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_P(DemoTest, TheStopFlagEndsTheProgramWithTheSettingsOpen) {
  volatile sig_atomic_t nStop = 0;
  std::vector<CTourWnd::Step> steps = {[] { Tap(100, 116); },
                                       [&] {
                                         EXPECT_EQ("settings", TopName());
                                         nStop = 1;
                                       }};
  // The flag is looked at every 100 ms; the tour's steps come every 50.
  for (int i = 0; i < 5; ++i) steps.push_back([] {});
  CTourWnd wnd(SkinsDir().c_str(), steps);
  m_pWnd = &wnd;
  wnd.WatchStopFlag(&nStop);
  EXPECT_EQ(0, wnd.Run());
  m_pWnd = NULL;
  EXPECT_GE(wnd.StepsRun(), 2u);
  EXPECT_LT(wnd.StepsRun(), steps.size()) << "the flag did not end it";
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Depths, DemoTest, ::testing::Values(DemoScreen{480, 272, 16}, DemoScreen{480, 272, 32}),
                         ScreenName);

}  // namespace
}  // namespace demotest
