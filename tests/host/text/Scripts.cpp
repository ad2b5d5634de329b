// Text beyond Latin: characters the face lacks come from a fallback face and
// show glyphs, not the missing-glyph box; UTF-16 surrogate pairs are decoded.
#include <string>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "qhost/textctl.h"

namespace {

using gditest::Canvas;
using texttest::ink_of;
using texttest::log_font;
using texttest::pixels_of;
using texttest::prepare;
using texttest::SelectedFont;
using texttest::white;

using texttest::W;

// U+10FFFD: a private-use character no installed face maps.
const char16_t kMissing[] = u"\U0010FFFD";

// Renders short strings to pixels and an ink count, and recognises real glyphs by their difference
// from a row of missing-glyph boxes. render() makes a new canvas and font for every call, so two
// results can be compared when depth and face agree. repeat_missing() supplies the boxes, while
// the fontconfig test asks qhost::font_face_family directly which face serves a character.
struct Rendering {
  std::string strPixels;
  int nInk = 0;
};

Rendering render(const char16_t* pText, int nBits = 32, const char* pFace = "DejaVu Sans") {
  Canvas canvas(240, 40, nBits);
  prepare(canvas);
  SelectedFont font(canvas.dc(), log_font(pFace, -20));
  RECT rc = {4, 4, 236, 36};
  DrawTextW(canvas.dc(), W(pText), -1, &rc, DT_SINGLELINE | DT_NOPREFIX);
  return {pixels_of(canvas), ink_of(canvas, white(nBits)).nCount};
}

std::u16string repeat_missing(size_t n) {
  std::u16string s;
  // kMissing is a surrogate pair, so n characters become 2 * n units.
  for (size_t i = 0; i < n; ++i) s += kMissing;
  return s;
}

TEST(Scripts, DrawGlyphsNotMissingBoxes) {
  struct Case {
    const char* pName;
    const char16_t* pText;
    // Counted in characters, not units: the astral samples hold two characters in four units.
    size_t nChars;
  } cases[] = {{"Cyrillic", u"Жизнь", 5},   {"Greek", u"Ωμέγα", 5},
               {"CJK", u"中文字", 3},        {"Hangul", u"한국", 2},
               {"Arabic", u"عربي", 4},      {"astral, own face", u"\U0001D538\U0001D539", 2},
               {"astral, fallback", u"\U0001D400\U0001D401", 2}};
  const char* pFaces[] = {"DejaVu Sans", "DejaVu Serif", "WenQuanYi Micro Hei"};
  for (const char* pFace : pFaces)
    for (int nBits : {16, 32})
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pName << ", " << pFace << ", " << nBits);
        const Rendering text = render(c.pText, nBits, pFace);
        const Rendering boxes = render(repeat_missing(c.nChars).c_str(), nBits, pFace);
        EXPECT_GT(text.nInk, 30);
        // The row of boxes has as many characters as the sample, so a sample drawn entirely as
        // boxes would give identical pixels.
        EXPECT_NE(text.strPixels, boxes.strPixels);
      }
}

TEST(Scripts, FallbackFacesAreFoundThroughFontconfig) {
  const LOGFONTW lf = log_font("DejaVu Sans", -16);
  HFONT h = CreateFontIndirectW(&lf);
  EXPECT_EQ("DejaVu Sans", qhost::font_face_family(h, u'Ж'));
  const std::string strCjk = qhost::font_face_family(h, 0x4E2D);
  // An empty name means no face was found. It would also differ from "DejaVu Sans", so it is ruled
  // out first.
  EXPECT_FALSE(strCjk.empty());
  EXPECT_NE("DejaVu Sans", strCjk);
  EXPECT_FALSE(qhost::font_face_family(h, 0x1D400).empty());  // no DejaVu Sans glyph
  EXPECT_EQ("", qhost::font_face_family(h, 0x10FFFD));
  DeleteObject(h);
}

TEST(Scripts, MissingCharactersShowTheMissingGlyph) {
  const Rendering boxes = render(repeat_missing(3).c_str());
  EXPECT_GT(boxes.nInk, 30);
}

TEST(Scripts, DecodesSurrogatePairsAndReplacesUnpairedOnes) {
  // A pair is one character: it draws as U+1D538, not as two replacements.
  EXPECT_NE(render(u"\U0001D538").strPixels, render(u"\uFFFD\uFFFD").strPixels);
  const char16_t lone_high[] = {0xD835, u'a', 0};
  const char16_t lone_low[] = {u'a', 0xDD38, 0};
  EXPECT_EQ(render(u"\uFFFDa").strPixels, render(lone_high).strPixels);
  EXPECT_EQ(render(u"a\uFFFD").strPixels, render(lone_low).strPixels);
  // A count that splits a pair leaves the high half unpaired.
  Canvas a(100, 40, 32), b(100, 40, 32);
  prepare(a);
  prepare(b);
  SelectedFont fa(a.dc(), log_font("DejaVu Sans", -20));
  SelectedFont fb(b.dc(), log_font("DejaVu Sans", -20));
  RECT rc = {0, 0, 100, 40};
  // U+1D538 is the pair D835 DD38; a count of 1 passes D835 alone, which must draw as U+FFFD.
  DrawTextW(a.dc(), W(u"\U0001D538"), 1, &rc, DT_SINGLELINE);
  DrawTextW(b.dc(), W(u"\uFFFD"), -1, &rc, DT_SINGLELINE);
  EXPECT_EQ(pixels_of(a), pixels_of(b));
}

}  // namespace
