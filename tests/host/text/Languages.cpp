// The sample language files in right-to-left languages: the IDs of the
// English file, every character drawn by an installed face, and their mixed
// Latin names and numbers kept in reading order inside right-to-left lines.
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "qhost/textctl.h"

namespace {

// id -> value of a UTF-16LE language file with a byte-order mark.
std::map<std::string, std::u16string> read_lang(const char* pName) {
  std::ifstream in(std::string(QIMBA_SOURCE_DIR) + "/examples/skins/lang/" + pName,
                   std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += (char16_t)((uint8_t)bytes[i] | ((uint8_t)bytes[i + 1] << 8));
  std::map<std::string, std::u16string> values;
  size_t s = 0;
  while (s < text.size()) {
    size_t e = text.find(u"\r\n", s);
    if (e == std::u16string::npos) e = text.size();
    const std::u16string line = text.substr(s, e - s);
    const size_t eq = line.find(u'=');
    if (!line.empty() && line[0] != u';' && eq != std::u16string::npos)
      values[std::string(line.begin(), line.begin() + (ptrdiff_t)eq)] = line.substr(eq + 1);
    s = e + 2;
  }
  return values;
}

TEST(Languages, RightToLeftFilesHaveTheEnglishIdsAndInstalledGlyphs) {
  const auto english = read_lang("en.lang");
  ASSERT_FALSE(english.empty());
  const LOGFONTW lf = texttest::log_font("DejaVu Sans", -16);
  HFONT h = CreateFontIndirectW(&lf);
  for (const char* pName : {"ar.lang", "he.lang"}) {
    SCOPED_TRACE(pName);
    const auto values = read_lang(pName);
    ASSERT_EQ(english.size(), values.size());
    for (const auto& [strId, value] : values) {
      EXPECT_EQ(1u, english.count(strId)) << strId;
      for (char16_t c : value) EXPECT_FALSE(qhost::font_face_family(h, c).empty()) << strId;
    }
    // "Qimba" reads left to right inside the right-to-left first line of about.
    const std::u16string about = values.at("about");
    const size_t nName = about.find(u"Qimba");
    ASSERT_NE(std::u16string::npos, nName);
    const auto lines = qhost::text_line_glyphs(h, reinterpret_cast<LPCWSTR>(about.c_str()),
                                               (int)about.find(u"\\n"), DT_SINGLELINE | DT_RTLREADING, 400);
    ASSERT_EQ(1u, lines.size());
    std::u16string shown;
    for (const auto& g : lines[0]) shown += about[g.nSource];
    EXPECT_EQ(0u, shown.find(u"Qimba"));  // at the line's left end: after the Arabic/Hebrew
  }
  DeleteObject(h);
}

}  // namespace
