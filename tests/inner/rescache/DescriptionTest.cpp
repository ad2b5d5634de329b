// Bitmap and font descriptions: each key, its defaults, and the messages of
// descriptions that do not load.
#include "ResCacheFixture.h"
#include "inner/MVSystemFont.h"
#include "inner/ReadBitmapConfInfo.h"
#include "inner/ReadFontConfInfo.h"
#include "support/BreakCatcher.h"

using namespace rescachetest;

namespace {

// One description and what loading it must give. The trans, constantAlpha and perPixelAlpha fields
// are compared only when loads is true. Each name becomes part of a gtest name, so it must be
// unique and made of letters and digits.
struct BitmapCase {
  const char* name;
  const char16_t* description;  // bitmap/case.txt; "<none>": no description file
  bool loads;
  // The last messages logged, with $D for the description path and $P for
  // the path of bg.png; what other readers log before them is theirs.
  std::vector<std::string> messages;
  COLORREF trans;  // QIMBA_INVALID_TRANS_COLOR: none
  int constantAlpha;  // -1: none
  bool perPixelAlpha;
};

// Replaces every marker, $D first and then $P. Each search starts again at the front of the text,
// so a path that held its own marker would keep the loop running forever.
std::string Expand(std::string text, const std::string& desc, const std::string& png) {
  for (size_t at; (at = text.find("$D")) != std::string::npos;) text.replace(at, 2, desc);
  for (size_t at; (at = text.find("$P")) != std::string::npos;) text.replace(at, 2, png);
  return text;
}

class BitmapDescription : public ResCacheTest, public ::testing::WithParamInterface<BitmapCase> {};

}  // namespace

TEST_P(BitmapDescription, LoadsAsDescribed) {
  const BitmapCase& c = GetParam();
  // The three possible sources. plain.bmp carries alpha values, so whether the bitmap reports
  // per-pixel alpha depends on the pa key and not on the file. shared.bmp lies one directory above
  // the description, and bg.png has content that no bitmap reader accepts.
  m_skinA.Bmp565("bitmap/pics/plain.bmp", 2, 2, 0x1234, 63);
  m_skinA.Bmp565("bitmap/shared.bmp", 2, 2, 0x4321);
  m_skinA.Bytes("bitmap/pics/bg.png", "not a bitmap");
  // The skin written by SetUp has no pics/case.txt, so leaving this step out is enough to make the
  // description missing.
  if (std::u16string(c.description) != u"<none>") m_skinA.Text("bitmap/pics/case.txt", c.description);
  // Drops whatever was logged so far, so that the messages read below come from this one load.
  m_log.NewMessages();

  CQimbaGenericBitmap* pBitmap = QimbaGetBitmap(u"pics/case.txt");
  const std::string desc = qtest::U8(m_skinA.Win()) + "bitmap\\pics\\case.txt";
  const std::string png = qtest::U8(m_skinA.Win()) + "bitmap\\pics\\bg.png";
  std::vector<std::string> expected;
  for (const std::string& m : c.messages) expected.push_back(Expand(m, desc, png));
  std::vector<std::string> messages = m_log.NewMessages();
  if (c.loads) {
    EXPECT_TRUE(messages.empty());
  } else {
    // Guards the iterator arithmetic below: with fewer messages than expected, the start of the
    // range would lie before begin().
    ASSERT_GE(messages.size(), expected.size());
    // Compares only the tail of the log. With two expected messages and three logged, the first
    // logged one is ignored.
    EXPECT_EQ(expected, std::vector<std::string>(messages.end() - (long)expected.size(), messages.end()));
  }
  ASSERT_EQ(c.loads, pBitmap != nullptr);
  // Cases that must fail end here, as there is no object to ask or release.
  if (pBitmap == nullptr) return;
  // The preset is the value that stands for no colour. The getter's result is not looked at, so a
  // getter that leaves the variable alone reads as "none". The alpha below works the same way with
  // -1.
  COLORREF crTrans = QIMBA_INVALID_TRANS_COLOR;
  pBitmap->GetTransColor(&crTrans);
  EXPECT_EQ(c.trans, crTrans);
  int nAlpha = -1;
  pBitmap->GetConstantAlpha(&nAlpha);
  EXPECT_EQ(c.constantAlpha, nAlpha);
  // Comparing with FALSE first turns the BOOL into a bool, so any nonzero value counts as true.
  EXPECT_EQ(c.perPixelAlpha, pBitmap->HasPerPixelAlpha() != FALSE);
  QimbaReleaseBitmap(pBitmap);
}

const COLORREF kNone = QIMBA_INVALID_TRANS_COLOR;

// Values of ca are tested at the edges: 0 loads without an alpha, 255 is kept, 300 and -1 fail.
// 4294967396 is 2^32 + 100, so a parser that wrapped to 32 bits would see a valid 100; it must
// fail like 300. For pa, "True" and "TRUE" switch alpha on, while "yes" loads with alpha off and
// no message.
INSTANTIATE_TEST_SUITE_P(
    Keys, BitmapDescription,
    ::testing::Values(
        BitmapCase{"SrcOnly", u"src=plain.bmp", true, {}, kNone, -1, false},
        BitmapCase{"RelativeToTheDescription", u"src=..\\shared.bmp", true, {}, kNone, -1, false},
        BitmapCase{"AllKeys", u"src=plain.bmp\npa=True\ntc=0x00FF00\nca=128", true, {}, RGB(0, 0xFF, 0), 128, true},
        BitmapCase{"FalseValuesInAnyCase", u"src=plain.bmp\ntc=FALSE\nca=False\npa=false", true, {}, kNone, -1,
                   false},
        BitmapCase{"PaOtherThanTrue", u"src=plain.bmp\npa=yes", true, {}, kNone, -1, false},
        // A bitmap takes a constant alpha of 1 to 255; 0 loads without one.
        BitmapCase{"CaZeroMeansNone", u"src=plain.bmp\nca=0", true, {}, kNone, -1, false},
        BitmapCase{"CaAtTheTop", u"src=plain.bmp\nca=255", true, {}, kNone, 255, false},
        BitmapCase{"CaTooLarge", u"src=plain.bmp\nca=300", false, {"invalid ca in $D", "load file $D failed"}, kNone,
                   -1, false},
        BitmapCase{"CaNegative", u"src=plain.bmp\nca=-1", false, {"invalid ca in $D", "load file $D failed"}, kNone,
                   -1, false},
        BitmapCase{"CaTooLongToWrap", u"src=plain.bmp\nca=4294967396", false,
                   {"invalid ca in $D", "load file $D failed"}, kNone, -1, false},
        BitmapCase{"NoSrc", u"pa=true", false, {"Load $D failed no src item", "load file $D failed"}, kNone, -1,
                   false},
        // The alpha path needs a name ending in .bmp; no message of its own.
        BitmapCase{"PerPixelAlphaNeedsBmp", u"src=bg.png\npa=TRUE", false, {"load file $D failed"}, kNone, -1,
                   false},
        BitmapCase{"NotABitmap", u"src=bg.png", false, {"QimbaLoadBmpFromFile $P failed"}, kNone, -1, false},
        BitmapCase{"NoDescription", u"<none>", false, {"can not load file $D", "load file $D failed"}, kNone, -1,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResCacheTest, BitmapDescriptionGettersBeforeALoadAreProgrammingErrors) {
  qtest::BreakCatcher breaks;
  CReadBitmapConfInfo confInfo;
  COLORREF crTrans = 0;
  int nAlpha = 0;
  EXPECT_FALSE(confInfo.GetTransColor(&crTrans));
  EXPECT_FALSE(confInfo.GetConstantAlpha(&nAlpha));
  // No return value tells this misuse apart from a bitmap without alpha, so only the count of
  // breaks below covers the call.
  confInfo.HasPerPixelAlpha();
  EXPECT_EQ(3, breaks.Count());
}

TEST_F(ResCacheTest, FontKeysSetTheirFieldsAndTheRestIsTheSystemFont) {
  // Most numbers differ from each other, so two mixed-up fields would show. The face name is
  // longer than lfFaceName can hold; the part expected below ends in a space because that space is
  // its 31st character.
  m_skinA.Text("font/all.font",
               u"height=-20\nwidth=7\nescapement=900\norientation=450\nweight=600\nitalic=1\n"
               u"underline=257\nstrikeout=1\ncharset=134\noutprecision=3\nclipprecision=2\nquality=3\n"
               u"pitchandfamily=34\nfacename=An Extremely Long Face Name Of Forty Chars\n");
  m_skinA.Text("font/some.font", u"; only the height\nheight=-9\n");
  CReadFontConfInfo confInfo;
  LOGFONTW logFont;
  // Before a load the getter just returns false. No BreakCatcher is set up here, unlike in the
  // test of the bitmap getters.
  EXPECT_FALSE(confInfo.GetLogFont(&logFont));
  ASSERT_TRUE(confInfo.LoadFontConfFile((m_skinA.Win() + u"font\\all.font").c_str()));
  ASSERT_TRUE(confInfo.GetLogFont(&logFont));
  EXPECT_EQ(-20, logFont.lfHeight);
  EXPECT_EQ(7, logFont.lfWidth);
  EXPECT_EQ(900, logFont.lfEscapement);
  EXPECT_EQ(450, logFont.lfOrientation);
  EXPECT_EQ(600, logFont.lfWeight);
  EXPECT_EQ(1, logFont.lfItalic);
  EXPECT_EQ(1, logFont.lfUnderline);  // the low 8 bits of 257
  EXPECT_EQ(1, logFont.lfStrikeOut);
  EXPECT_EQ(134, logFont.lfCharSet);
  EXPECT_EQ(3, logFont.lfOutPrecision);
  EXPECT_EQ(2, logFont.lfClipPrecision);
  EXPECT_EQ(3, logFont.lfQuality);
  EXPECT_EQ(34, logFont.lfPitchAndFamily);
  // At most 31 characters, and always terminated.
  EXPECT_EQ(std::u16string(u"An Extremely Long Face Name Of "), logFont.lfFaceName);

  LOGFONTW systemFont;
  MvGetSystemLogFont(&systemFont);
  // A zero height would mean that the structure was not filled in, and the comparison below would
  // rest on nothing.
  EXPECT_NE(0, systemFont.lfHeight);
  // The same object loads a second file. Values of the first, such as the weight of 600 or the
  // italic flag, must not survive into fields that some.font leaves out.
  ASSERT_TRUE(confInfo.LoadFontConfFile((m_skinA.Win() + u"font\\some.font").c_str()));
  ASSERT_TRUE(confInfo.GetLogFont(&logFont));
  EXPECT_EQ(-9, logFont.lfHeight);
  // With the one described key copied over, the system font must equal the loaded one in whatever
  // IsSameLogFont compares.
  systemFont.lfHeight = -9;
  EXPECT_TRUE(CQimbaFont::IsSameLogFont(systemFont, logFont));
}

TEST_F(ResCacheTest, MissingFontDescriptionIsLogged) {
  EXPECT_EQ(nullptr, QimbaGetFont(u"sub/none.font"));
  const std::string desc = qtest::U8(m_skinA.Win()) + "font\\sub\\none.font";
  std::vector<std::string> messages = m_log.NewMessages();
  // Needed before the index below: size() is unsigned, so subtracting 2 from a shorter list would
  // wrap to a huge index.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ("can not load file " + desc, messages[messages.size() - 2]);
  EXPECT_EQ("load file " + desc + " failed", messages.back());
}

TEST(QimbaFontObject, SameLogicalFontKeepsTheNativeFontAndAnotherDropsIt) {
  CQimbaFont font;
  LOGFONTW logFont;
  font.GetLogFont(&logFont);
  HFONT hFirst = font.GetHFont();
  ASSERT_NE(nullptr, hFirst);
  // Setting an equal logical font must not throw the native one away, so the handle stays the
  // same.
  font.SetLogFont(logFont);
  EXPECT_EQ(hFirst, font.GetHFont());
  logFont.lfHeight = -31;
  font.SetLogFont(logFont);
  HFONT hSecond = font.GetHFont();
  ASSERT_NE(nullptr, hSecond);
  // The new font is recognised by its height and not by a handle different from hFirst, since the
  // system may give out a freed handle value again.
  LOGFONTW fromHandle;
  ASSERT_EQ((int)sizeof(LOGFONTW), GetObjectW(hSecond, sizeof(LOGFONTW), &fromHandle));
  EXPECT_EQ(-31, fromHandle.lfHeight);
  // A copy has the logical font and a native font of its own.
  CQimbaFont copy(font);
  // Both fonts exist at this point, so different handles do prove two separate native fonts.
  EXPECT_NE(hSecond, copy.GetHFont());
  EXPECT_EQ(-31, LogFontOf(&copy).lfHeight);
}

TEST(QimbaColorObject, SameColourKeepsTheBrushAndAnotherDropsIt) {
  CQimbaColor color(RGB(1, 2, 3));
  HBRUSH hFirst = color.GetBrush();
  ASSERT_NE(nullptr, hFirst);
  // An equal colour leaves the brush in place, so a handle taken earlier stays usable. A different
  // colour invalidates it, and GetBrush has to be called again.
  color.SetColor(RGB(1, 2, 3));
  EXPECT_EQ(hFirst, color.GetBrush());
  color.SetColor(RGB(3, 2, 1));
  EXPECT_EQ(RGB(3, 2, 1), color.GetColor());
  LOGBRUSH logBrush;
  // Reads the colour back from the brush itself. GetColor alone would not notice a brush still
  // painted in the old colour.
  ASSERT_NE(0, GetObjectW(color.GetBrush(), sizeof(LOGBRUSH), &logBrush));
  EXPECT_EQ(RGB(3, 2, 1), logBrush.lbColor);
  CQimbaColor copy(color);
  EXPECT_EQ(RGB(3, 2, 1), copy.GetColor());
  EXPECT_NE(color.GetBrush(), copy.GetBrush());
}
