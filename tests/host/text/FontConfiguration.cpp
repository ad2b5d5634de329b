// The fonts the tests see: the project's own fontconfig configuration when the
// test command gives one, and the machine's own still resolving families.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "qhost/textctl.h"

namespace {

std::string family_for(const char* pFace, BYTE nPitchAndFamily) {
  LOGFONTW lf = texttest::log_font(pFace, -16);
  lf.lfPitchAndFamily = nPitchAndFamily;
  HFONT h = CreateFontIndirectW(&lf);
  const std::string strFamily = qhost::font_face_family(h, 'A');
  DeleteObject(h);
  return strFamily;
}

TEST(FontConfiguration, TheTestCommandUsesTheProjectsOwnFonts) {
  const char* pFile = std::getenv("FONTCONFIG_FILE");
  if (pFile == nullptr) GTEST_SKIP() << "run with the machine's own configuration";
  EXPECT_EQ(std::string(QIMBA_BINARY_DIR) + "/fonts.conf", pFile);
}

// Under any configuration: the machine's (the entry that clears FONTCONFIG_FILE
// runs this alone) or the project's.
TEST(FontConfiguration, TheConfigurationResolvesFamilies) {
  EXPECT_EQ("DejaVu Sans", family_for("DejaVu Sans", VARIABLE_PITCH | FF_SWISS));
  EXPECT_FALSE(family_for("No Such Face Anywhere", FIXED_PITCH | FF_MODERN).empty());
}

}  // namespace
