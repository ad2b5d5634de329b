// Complex text: shaped glyphs and positions equal HarfBuzz's own for the same
// face, size and text; mixed directions are reordered as in the bidirectional
// algorithm's examples; lines wrap at the Unicode line-break opportunities.
#include <hb.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "qhost/textctl.h"

namespace {

using gditest::Canvas;
using texttest::log_font;

using texttest::W;

// Compares the glyphs, positions and source units of qhost::text_line_glyphs with independent
// references: HarfBuzz run directly on the same font file, and written-out visual orders and line
// breaks. lines_of() is the common route to the layout. visual() and broken() turn its glyphs back
// into strings through nSource, so that expected results can be written as text. The size is
// shared by the GDI fonts and the HarfBuzz scale, and the exact position checks depend on that.
constexpr LONG kPixels = 20;  // lfHeight -20: an em of 20 pixels, 1280 in 26.6

// Owns one GDI font handle. Copying is deleted because two owners would delete the same handle
// twice.
class Font {
 public:
  explicit Font(const char* pFace = "DejaVu Sans") {
    const LOGFONTW lf = log_font(pFace, -kPixels);
    m_h = CreateFontIndirectW(&lf);
  }
  ~Font() { DeleteObject(m_h); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  HFONT handle() const { return m_h; }

 private:
  HFONT m_h;
};

// Returns one vector of glyphs per line, ordered from left to right. The huge default width keeps
// lines from wrapping unless a test passes its own.
std::vector<std::vector<qhost::text_glyph_info>> lines_of(const Font& f, const char16_t* p,
                                                          UINT uFormat, int nWidth = 100000) {
  return qhost::text_line_glyphs(f.handle(), W(p), -1, uFormat, nWidth);
}

// HarfBuzz alone on the file: glyphs and pen positions in visual order.
std::vector<qhost::text_glyph_info> harfbuzz_glyphs(const std::string& strFile,
                                                    const std::u16string& text) {
  hb_blob_t* pBlob = hb_blob_create_from_file(strFile.c_str());
  hb_face_t* pFace = hb_face_create(pBlob, 0);
  hb_font_t* pFont = hb_font_create(pFace);
  // 20 * 64 = 1280 units per em makes HarfBuzz report 26.6 positions, directly comparable with x26
  // and y26.
  hb_font_set_scale(pFont, kPixels * 64, kPixels * 64);
  hb_buffer_t* b = hb_buffer_create();
  // Clusters added this way are indices of UTF-16 units, the same numbering as nSource.
  hb_buffer_add_utf16(b, reinterpret_cast<const uint16_t*>(text.data()), (int)text.size(), 0,
                      (int)text.size());
  // Script and direction are derived from the text itself, so one call suits text of a single
  // script and direction.
  hb_buffer_guess_segment_properties(b);
  hb_shape(pFont, b, nullptr, 0);
  unsigned int n = 0;
  const hb_glyph_info_t* pInfo = hb_buffer_get_glyph_infos(b, &n);
  const hb_glyph_position_t* pPos = hb_buffer_get_glyph_positions(b, nullptr);
  std::vector<qhost::text_glyph_info> out;
  int32_t nPen = 0;
  for (unsigned int i = 0; i < n; ++i) {
    // An offset shifts just this glyph, as for a mark above its base, while the advance moves the
    // pen for those that follow. HarfBuzz already returns right-to-left runs in visual order, so
    // the pen runs left to right in either case.
    out.push_back({pInfo[i].codepoint, nPen + pPos[i].x_offset, pPos[i].y_offset, pInfo[i].cluster});
    nPen += pPos[i].x_advance;
  }
  // Each create call above returned a reference that has to be released here.
  hb_buffer_destroy(b);
  hb_font_destroy(pFont);
  hb_face_destroy(pFace);
  hb_blob_destroy(pBlob);
  return out;
}

TEST(Shaping, GlyphsAndPositionsAreHarfBuzzsOwn) {
  struct Case {
    const char* pName;
    const char16_t* pText;
  } cases[] = {
      {"Arabic joining forms and lam-alef", u"\u0645\u0631\u062D\u0628\u0627 \u0644\u0627"},
      {"Arabic with marks", u"\u0628\u0650\u0633\u0652\u0645\u0650"},
      {"Hebrew with points", u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD"},
      {"Latin kerning", u"AVATAR Wave To"},
      {"Latin combining marks", u"e\u0301a\u0308o\u0302"},
      {"Cyrillic", u"\u0416\u0438\u0437\u043D\u044C"},
      {"Devanagari conjuncts and reordered vowel signs", u"\u0915\u094D\u0937\u093F \u0939\u093F\u0928\u094D\u0926\u0940"},
      {"Thai marks", u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u0E19\u0E49\u0E33"},
  };
  Font font;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    // The file is chosen by the first character alone, so the comparison expects that face to
    // serve the whole sample.
    const std::string strFile = qhost::font_face_file(font.handle(), c.pText[0]);
    ASSERT_FALSE(strFile.empty());
    const auto lines = lines_of(font, c.pText, DT_SINGLELINE | DT_NOPREFIX);
    ASSERT_EQ(1u, lines.size());
    const auto expected = harfbuzz_glyphs(strFile, c.pText);
    // Equal counts are required before the loop indexes both vectors with i.
    ASSERT_EQ(expected.size(), lines[0].size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(expected[i].nGlyph, lines[0][i].nGlyph) << i;
      EXPECT_EQ(expected[i].x26, lines[0][i].x26) << i;
      EXPECT_EQ(expected[i].y26, lines[0][i].y26) << i;
      EXPECT_EQ(expected[i].nSource, lines[0][i].nSource) << i;
    }
  }
}

TEST(Shaping, ArabicJoinsAndLatinKerns) {
  Font font;
  // Joined Arabic letters are not their isolated forms.
  const auto word = lines_of(font, u"\u0645\u0631\u062D\u0628\u0627", DT_SINGLELINE);
  const auto alone = lines_of(font, u"\u0645 \u0631 \u062D \u0628 \u0627", DT_SINGLELINE);
  // Five letters must give five glyphs, which also makes index 4 valid below.
  ASSERT_EQ(5u, word[0].size());
  EXPECT_NE(word[0][4].nGlyph, alone[0][0].nGlyph);  // the initial meem, drawn leftmost... last
  // "AV" is narrower than its letters apart.
  Canvas canvas(10, 10, 32);
  // This context serves for measuring only, so the canvas size does not matter.
  texttest::SelectedFont selected(canvas.dc(), log_font("DejaVu Sans", -kPixels));
  SIZE av = {}, a = {}, v = {};
  GetTextExtentPoint32W(canvas.dc(), W(u"AV"), 2, &av);
  GetTextExtentPoint32W(canvas.dc(), W(u"A"), 1, &a);
  GetTextExtentPoint32W(canvas.dc(), W(u"V"), 1, &v);
  EXPECT_LT(av.cx, a.cx + v.cx);
}

TEST(Shaping, EachRunTakesTheFaceThatHasIt) {
  Font font;
  const char16_t* pText = u"Abc\u4E2D\u6587def";
  const std::string strLatin = qhost::font_face_file(font.handle(), 'A');
  const std::string strCjk = qhost::font_face_file(font.handle(), 0x4E2D);
  // The test means nothing unless the two scripts really come from different files.
  ASSERT_NE(strLatin, strCjk);
  const auto lines = lines_of(font, pText, DT_SINGLELINE);
  ASSERT_EQ(1u, lines.size());
  // One glyph per character: "Abc" at 0 to 2, the ideographs at 3 and 4, "def" at 5 to 7.
  ASSERT_EQ(8u, lines[0].size());
  const auto cjk = harfbuzz_glyphs(strCjk, u"\u4E2D\u6587");
  EXPECT_EQ(cjk[0].nGlyph, lines[0][3].nGlyph);
  EXPECT_EQ(cjk[1].nGlyph, lines[0][4].nGlyph);
  // Distances are compared instead of positions, because the ideographs start after "Abc" here and
  // at zero in the reference.
  EXPECT_EQ(cjk[1].x26 - cjk[0].x26, lines[0][4].x26 - lines[0][3].x26);
  EXPECT_EQ(harfbuzz_glyphs(strLatin, u"Abc")[2].nGlyph, lines[0][2].nGlyph);
}

// Upper-case Latin letters stand for Hebrew ones, as the algorithm's examples
// write right-to-left letters.
std::u16string hebrew(const char* p) {
  std::u16string s;
  // 'A' becomes U+05D0 and 'C' U+05D2; spaces, digits, punctuation and lower case pass through
  // unchanged.
  for (; *p; ++p) s += (*p >= 'A' && *p <= 'Z') ? (char16_t)(0x05D0 + (*p - 'A')) : (char16_t)*p;
  return s;
}

std::u16string visual(const Font& f, const std::u16string& text, UINT uFormat) {
  const auto lines = lines_of(f, text.c_str(), uFormat | DT_SINGLELINE | DT_NOPREFIX);
  std::u16string out;
  // A mirrored bracket is reported as its source character, not as the shape drawn. Characters
  // merged into one glyph would appear once, so the samples need one glyph per character.
  for (const auto& g : lines.at(0)) out += text[g.nSource];
  return out;
}

TEST(Bidi, ReordersMixedLinesAsTheAlgorithmsExamples) {
  struct Case {
    const char* pLogical;
    UINT uFormat;
    const char* pVisual;
  } cases[] = {
      {"car means CAR.", 0, "car means RAC."},
      {"car MEANS CAR.", DT_RTLREADING, ".RAC SNAEM car"},
      {"he said \"THE VALUES ARE 123, 456, 789, OK\".", 0,
       "he said \"KO ,789 ,456 ,123 ERA SEULAV EHT\"."},
      {"ABC 123 DE", 0, "ED 123 CBA"},
      {"abc ABC", DT_RTLREADING, "CBA abc"},
      {"ABC (abc) DEF", 0, "CBA (abc) FED"},
      // Brackets in a right-to-left run are reversed here and drawn mirrored.
      {"ABC [DEF] abc", DT_RTLREADING, "abc ]FED[ CBA"},
      {"plain ltr", DT_RTLREADING, "plain ltr"},
  };
  Font font;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pLogical);
    // Both sides go through hebrew(), so the expected order can be written in the same capitals.
    EXPECT_EQ(hebrew(c.pVisual), visual(font, hebrew(c.pLogical), c.uFormat));
  }
  const auto mirrored = lines_of(font, hebrew("ABC [DEF] abc").c_str(), DT_RTLREADING | DT_SINGLELINE);
  const auto plain = lines_of(font, u"[]", DT_SINGLELINE);
  // In the visual order "abc ]FED[ CBA" the brackets stand at 4 and 8.
  EXPECT_EQ(plain[0][0].nGlyph, mirrored[0][4].nGlyph);  // ']' reversed shows as '['
  EXPECT_EQ(plain[0][1].nGlyph, mirrored[0][8].nGlyph);
}

// The lines of a text laid out one break opportunity at a time (a width of
// one pixel), as strings: from a line's first character to the next line's,
// without the spaces at the break.
std::vector<std::u16string> broken(const Font& f, const std::u16string& text) {
  std::vector<size_t> starts;
  for (const auto& line : lines_of(f, text.c_str(), DT_WORDBREAK | DT_NOPREFIX, 1)) {
    uint32_t nFirst = UINT32_MAX;
    // The smallest unit is taken because in a right-to-left line the leftmost glyph is not the
    // first character.
    for (const auto& g : line) nFirst = std::min(nFirst, g.nSource);
    starts.push_back(nFirst);
  }
  std::vector<std::u16string> out;
  for (size_t k = 0; k < starts.size(); ++k) {
    // "Hello, world!" has starts 0 and 7, so the first piece is "Hello, " until its trailing space
    // is removed. The last piece runs to the end of the text.
    std::u16string s = text.substr(starts[k], k + 1 < starts.size() ? starts[k + 1] - starts[k]
                                                                     : std::u16string::npos);
    while (!s.empty() && s.back() == u' ') s.pop_back();
    out.push_back(s);
  }
  return out;
}

TEST(LineBreaks, FollowTheUnicodeRules) {
  struct Case {
    const char* pName;
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"Latin words", u"Hello, world!", {u"Hello,", u"world!"}},
      {"hyphens", u"well-known fact", {u"well-", u"known", u"fact"}},
      {"apostrophes and numbers", u"don't 3.14 (x)", {u"don't", u"3.14", u"(x)"}},
      {"CJK between ideographs", u"\u4E2D\u6587\u5B57", {u"\u4E2D", u"\u6587", u"\u5B57"}},
      {"CJK closing punctuation stays", u"\u4E2D\u6587\u3002\u5B57\u300D",
       {u"\u4E2D", u"\u6587\u3002", u"\u5B57\u300D"}},
      {"CJK opening punctuation stays", u"\u4E2D\u300C\u6587", {u"\u4E2D", u"\u300C\u6587"}},
      {"Thai words between spaces", u"\u0E20\u0E32\u0E29\u0E32 \u0E44\u0E17\u0E22",
       {u"\u0E20\u0E32\u0E29\u0E32", u"\u0E44\u0E17\u0E22"}},
      {"Thai words without spaces", u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22",
       {u"\u0E20\u0E32\u0E29\u0E32", u"\u0E44\u0E17\u0E22"}},
      {"Thai words and Latin", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A Qimba",
       {u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", u"\u0E04\u0E23\u0E31\u0E1A", u"Qimba"}},
      {"noncharacters break as letters", u"a\uFFFFb c\uFFFF", {u"a\uFFFFb", u"c\uFFFF"}},
      {"Arabic words", u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643",
       {u"\u0645\u0631\u062D\u0628\u0627", u"\u0628\u0643"}},
  };
  Font font;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    // Comparing whole vectors also catches a missing or additional break.
    EXPECT_EQ(c.lines, broken(font, c.text));
  }
}

TEST(LineBreaks, FillEachLineBeforeBreaking) {
  Font font;
  Canvas canvas(10, 10, 32);
  texttest::SelectedFont selected(canvas.dc(), log_font("DejaVu Sans", -kPixels));
  SIZE two = {};
  // The width is exactly that of "one two", so the first line must accept text that just fits, and
  // "three four" is too wide to share a line.
  GetTextExtentPoint32W(canvas.dc(), W(u"one two"), 7, &two);
  const std::u16string text = u"one two three four";
  const auto lines = lines_of(font, text.c_str(), DT_WORDBREAK, two.cx);
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(7u, lines[0].size());   // "one two", the space at the break dropped
  EXPECT_EQ(5u, lines[1].size());   // "three"
  EXPECT_EQ(4u, lines[2].size());   // "four"
}

}  // namespace
