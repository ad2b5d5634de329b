// The settings dialog of the demo, run modal over the home dialog: skin,
// pack, language and hue change what the screen shows, each effect opens
// and closes it with its own transition, and keys reach every setting.
#include <cstdlib>

#include "DemoTourFixture.h"
#include "support/ResTestFiles.h"

namespace demotest {
namespace {

// Backgrounds of the settings dialog in the two skins, as 24-bit colours; they are compared
// through Stored(), since a 16-bit screen can not hold them exactly.
const COLORREF kDayBack = RGB(0xF0, 0xF8, 0xFF);
const COLORREF kNightBack = RGB(0x14, 0x18, 0x30);

// Window points of the settings dialog's buttons.
const POINT kSkin = {154, 96}, kLanguage = {326, 96}, kPack = {154, 140}, kHue = {326, 140};
const POINT kEffect = {154, 184}, kOk = {326, 184};
// A point of the home dialog, unlike the six above: it opens the settings only while no dialog
// covers it.
const POINT kOpenSettings = {100, 116};

void TapAt(POINT pt) { DemoTest::Tap(pt.x, pt.y); }

// Each step checks what the step before it caused and then sends the next input. The choices add
// up from step to step (night, then ru, then pack, then hue 60), so moving or dropping one step
// changes every status line expected after it.
TEST_P(DemoTest, SkinPackLanguageAndHueChangeWhatTheScreenShows) {
  const std::string strDay = 32 == Depth() ? "day32" : "day";
  const std::string strNight = 32 == Depth() ? "night32" : "night";
  std::vector<COLORREF> titleBefore;
  const int nResult = Tour({
      [&] { TapAt(kOpenSettings); },
      [&] {
        EXPECT_EQ("settings", TopName());
        // Each take starts the count afresh: closing gives 10 again below, not 20, and the
        // repaints for skin, language, pack and hue in between add nothing to it.
        EXPECT_EQ(10, m_pWnd->TakeFrames()) << "the barn door opens it";
        EXPECT_EQ("Settings", TopText(TEXT("title")));
        EXPECT_EQ(strDay + " \u00B7 en \u00B7 disk \u00B7 hue 0", TopText(TEXT("status")));
        // (64, 150) lies on the dialog's own background, while (5, 255) lies outside the dialog,
        // on the picture of the home dialog.
        EXPECT_EQ(Stored(kDayBack, Depth()), Screen(64, 150));
        // The home dialog stays painted around it.
        EXPECT_EQ(SkinPixel(strDay, "bg.bmp", 5, 255, Depth()), Screen(5, 255));
        TapAt(kSkin);
      },
      [&] {
        EXPECT_EQ(strNight + " \u00B7 en \u00B7 disk \u00B7 hue 0", TopText(TEXT("status")));
        EXPECT_EQ(Stored(kNightBack, Depth()), Screen(64, 150));
        // The home dialog under the modal one takes the new skin at once, not only when the
        // settings close.
        EXPECT_EQ(SkinPixel(strNight, "bg.bmp", 5, 255, Depth()), Screen(5, 255));
        // Taken after the skin has changed, so that the language is the only thing that can make
        // these pixels differ in the next step.
        titleBefore = ScreenRect(60, 40, 360, 32);
        TapAt(kLanguage);
      },
      [&] {
        EXPECT_EQ("Настройки", TopText(TEXT("title")));
        EXPECT_EQ("Оформление", TopText(TEXT("skin")));
        EXPECT_NE(titleBefore, ScreenRect(60, 40, 360, 32));
        TapAt(kPack);
      },
      [&] {
        // The night skin read from its pack looks the same.
        EXPECT_EQ(strNight + " \u00B7 ru \u00B7 pack \u00B7 hue 0", TopText(TEXT("status")));
        EXPECT_EQ(SkinPixel(strNight, "bg.bmp", 5, 255, Depth()), Screen(5, 255));
        EXPECT_EQ(Stored(kNightBack, Depth()), Screen(64, 150));
        TapAt(kHue);
      },
      [&] {
        EXPECT_EQ(strNight + " \u00B7 ru \u00B7 pack \u00B7 hue 60", TopText(TEXT("status")));
        // The hue has to reach both the skin's bitmaps and its plain colours, so a point of each
        // kind is checked.
        EXPECT_NE(SkinPixel(strNight, "bg.bmp", 5, 255, Depth()), Screen(5, 255));
        EXPECT_NE(Stored(kNightBack, Depth()), Screen(64, 150));
        // One tap adds 60 degrees, so five more taps go from 60 to 360, which wraps to 0.
        for (int i = 0; i < 5; ++i) TapAt(kHue);
      },
      [&] {
        EXPECT_EQ(strNight + " \u00B7 ru \u00B7 pack \u00B7 hue 0", TopText(TEXT("status")));
        // Equal to the pixel and not just near it: going round the hues must leave no rounding
        // error behind.
        EXPECT_EQ(SkinPixel(strNight, "bg.bmp", 5, 255, Depth()), Screen(5, 255));
        TapAt(kOk);
      },
      [&] {
        EXPECT_EQ("home", TopName());
        EXPECT_EQ(10, m_pWnd->TakeFrames()) << "the barn door closes it";
        EXPECT_EQ("Демо Qimba", HomeText(TEXT("title")));
        EXPECT_EQ("Выход", HomeText(TEXT("quit")));
        // Points below, left of and above the closed dialog, all on the home dialog's background
        // picture.
        for (POINT pt : {POINT{300, 255}, POINT{5, 80}, POINT{479, 0}})
          EXPECT_EQ(SkinPixel(strNight, "bg.bmp", pt.x, pt.y, Depth()), Screen(pt.x, pt.y)) << pt.x << "," << pt.y;
      },
  });
  EXPECT_EQ(0, nResult);
  // The message is built only when the expectation fails, so front() is not reached on an empty
  // list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The language button cycles through the four sample languages, the two
// right-to-left ones among them, and back to English.
TEST_P(DemoTest, TheLanguageButtonCyclesThroughTheFourLanguages) {
  // Kept for the Arabic step: a title whose text changed but whose glyphs were not drawn again
  // would still match these pixels.
  std::vector<COLORREF> titleRussian;
  const int nResult = Tour({
      [&] { TapAt(kOpenSettings); },
      [&] {
        EXPECT_EQ("Settings", TopText(TEXT("title")));
        TapAt(kLanguage);
      },
      [&] {
        EXPECT_EQ("Настройки", TopText(TEXT("title")));
        titleRussian = ScreenRect(60, 40, 360, 32);
        TapAt(kLanguage);
      },
      [&] {
        EXPECT_EQ("الإعدادات", TopText(TEXT("title")));
        // The spaces around the code make it match the whole language field and not two letters
        // inside another word of the status line.
        EXPECT_NE(std::string::npos, TopText(TEXT("status")).find(" ar "));
        EXPECT_NE(titleRussian, ScreenRect(60, 40, 360, 32)) << "the Arabic title is drawn";
        TapAt(kLanguage);
      },
      [&] {
        EXPECT_EQ("הגדרות", TopText(TEXT("title")));
        EXPECT_NE(std::string::npos, TopText(TEXT("status")).find(" he "));
        TapAt(kLanguage);
      },
      [&] {
        // The fourth tap: English, Russian, Arabic, Hebrew and English again.
        EXPECT_EQ("Settings", TopText(TEXT("title")));
        TapAt(kOk);
      },
      [&] { EXPECT_EQ("home", TopName()); },
  });
  EXPECT_EQ(0, nResult);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// One row for each effect. The rows must stand in the order the effect button goes through them,
// starting with the effect the demo starts with, because the test takes the following row as the
// effect after one tap.
struct EffectCase {
  const char* pFile;     // the name of its frames for the guide
  const char* pLabel;    // the effect button's text
  int nIn, nOut;         // frames of its "in" and "out" animations
};

// Each round opens with one effect, taps to the next and closes with that one: barn door in 10 and
// slide out 9, slide in 9 and come / go out 7, come / go in 8 and blend out 6, blend in 6 and barn
// door out 10. So four rounds run every effect once each way.
TEST_P(DemoTest, EachEffectOpensAndClosesTheSettingsWithItsOwnTransition) {
  const EffectCase cases[] = {
      {"barn", "Barn door", 10, 10}, {"slide", "Slide", 9, 9}, {"comego", "Come / go", 8, 7}, {"blend", "Blend", 6, 6},
  };
  // QIMBA_GUIDE_FRAMES=DIR keeps the frames of each transition there as
  // "<file>_in_<n>.bmp" and "<file>_out_<n>.bmp"
  // (docs/guide/make_transition_pictures.py uses them).
  const char* pFramesDir = getenv("QIMBA_GUIDE_FRAMES");
  // Sets where the next transition's frames go. The file names carry no depth, so only the 16-bit
  // run writes them; a 32-bit run would use the same names.
  auto keepFrames = [&, pFramesDir](const char* pFile, const char* pWay) {
    if (NULL == pFramesDir || 16 != Depth()) return;
    m_pWnd->m_strFramesDir = qtest::ToWinPath(std::string(pFramesDir) + "/");
    m_pWnd->m_strFramePrefix = qtest::U16(std::string(pFile) + pWay);
  };
  // The steps are only collected here and run in Tour() below. They may refer to the rows of
  // cases, which live until the function returns, but must copy i, which is gone by then.
  std::vector<CTourWnd::Step> steps;
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const EffectCase& c = cases[i];
    steps.push_back([&, keepFrames] {
      keepFrames(c.pFile, "_in_");
      // Drops what was counted so far, so that the next step sees the frames of this opening
      // alone.
      m_pWnd->TakeFrames();
      TapAt(kOpenSettings);
    });
    steps.push_back([&] {
      // The prefix belongs to one transition; it is cleared as soon as that has run, before
      // another input is sent.
      m_pWnd->m_strFramePrefix.clear();
      SCOPED_TRACE(c.pLabel);
      EXPECT_EQ("settings", TopName());
      EXPECT_EQ(c.nIn, m_pWnd->TakeFrames());
      EXPECT_EQ(c.pLabel, TopText(TEXT("effect")));
      // The next effect closes it.
      TapAt(kEffect);
    });
    steps.push_back([&, i, keepFrames] {
      // The last row wraps to the first: for i = 3, (3 + 1) % 4 is 0, the barn door.
      const EffectCase& next = cases[(i + 1) % (sizeof(cases) / sizeof(cases[0]))];
      EXPECT_EQ(next.pLabel, TopText(TEXT("effect")));
      keepFrames(next.pFile, "_out_");
      TapAt(kOk);
    });
    steps.push_back([&, i] {
      const EffectCase& next = cases[(i + 1) % (sizeof(cases) / sizeof(cases[0]))];
      SCOPED_TRACE(next.pLabel);
      m_pWnd->m_strFramePrefix.clear();
      EXPECT_EQ("home", TopName());
      EXPECT_EQ(next.nOut, m_pWnd->TakeFrames());
    });
  }
  EXPECT_EQ(0, Tour(steps));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Each letter changes one setting by one step, as a tap on its button does, so the five keys sent
// together must give the same state as five taps.
TEST_P(DemoTest, KeysReachTheSettingsAndEscapeClosesEachDialog) {
  const std::string strNight = 32 == Depth() ? "night32" : "night";
  const int nResult = Tour({
      [&] { Key('S'); },
      [&] {
        EXPECT_EQ("settings", TopName());
        for (UINT nKey : {(UINT)'K', (UINT)'L', (UINT)'P', (UINT)'H', (UINT)'E'}) Key(nKey);
      },
      [&] {
        EXPECT_EQ(strNight + " \u00B7 ru \u00B7 pack \u00B7 hue 60", TopText(TEXT("status")));
        // The second effect, "Slide", in Russian: L changed the language before E moved on from
        // the barn door.
        EXPECT_EQ("Сдвиг", TopText(TEXT("effect")));
        Key(VK_ESCAPE);
      },
      [&] {
        EXPECT_EQ("home", TopName());
        // Escape closes the dialog but takes nothing back: the language chosen in it stays.
        EXPECT_EQ("Демо Qimba", HomeText(TEXT("title")));
        // With no dialog above it the home dialog takes this Escape, which ends the tour with
        // result 0.
        Key(VK_ESCAPE);
      },
  });
  EXPECT_EQ(0, nResult);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace demotest
