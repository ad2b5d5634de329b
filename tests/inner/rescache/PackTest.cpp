// Resources read from a pack made by QimbaPack: a resource directory inside a
// pack, and a skin change from a directory on disk to a pack.
#include "QimbaSetup.h"
#include "ResCacheFixture.h"
#include "support/PackFixture.h"

using namespace rescachetest;

TEST_F(ResCacheTest, ResourcesComeFromAPack) {
  ASSERT_EQ(0, qpacktest::CreatePack(m_dir.Host("skinB.pack"), m_skinB.Host("")).nExitCode);
  const std::u16string packDir = m_dir.Win(u"skinB.pack\\");

  // First straight from the pack.
  ASSERT_TRUE(SetResDir(packDir));
  CQimbaGenericBitmap* pOk = QimbaGetBitmap(u"icons/ok.txt");
  CQimbaFont* pBig = QimbaGetFont(u"big.font");
  CQimbaColor* pText = QimbaGetColor(u"text");
  ASSERT_TRUE(pOk && pBig && pText) << (m_log.Messages().empty() ? "" : m_log.Messages().back());
  EXPECT_EQ(0x07E0, First565(pOk));
  EXPECT_EQ(20, pOk->GetData()->pAlphaBits[0]);
  EXPECT_EQ(-30, LogFontOf(pBig).lfHeight);
  EXPECT_EQ(RGB(0xA0, 0xB0, 0xC0), pText->GetColor());

  // Then a change to skin A on disk and back into the pack, in place.
  EXPECT_TRUE(QimbaChangeResDir(m_skinA.Win().c_str()));
  EXPECT_EQ(0xF800, First565(pOk));
  EXPECT_TRUE(QimbaChangeResDir(packDir.c_str()));
  EXPECT_EQ(0x07E0, First565(pOk));
  EXPECT_EQ(6, pOk->GetWidth());
  EXPECT_EQ(-30, LogFontOf(pBig).lfHeight);
  EXPECT_EQ(RGB(0xA0, 0xB0, 0xC0), pText->GetColor());
  EXPECT_TRUE(m_log.NewMessages().empty());

  QimbaReleaseBitmap(pOk);
  QimbaReleaseFont(pBig);
  QimbaReleaseColor(pText);
}

TEST_F(ResCacheTest, PackedResourcesNeedThePassword) {
  qtest::WriteHostFile(m_dir.Host("pw"), "Sesame");
  ASSERT_EQ(0, qpacktest::CreatePack(m_dir.Host("locked.pack"), m_skinA.Host(""), m_dir.Host("pw")).nExitCode);
  QimbaSetPackPassword(NULL);
  EXPECT_FALSE(SetResDir(m_dir.Win(u"locked.pack")));
  EXPECT_EQ(nullptr, QimbaGetBitmap(u"key.txt"));
  QimbaSetPackPassword(u"Sesame");
  CQimbaGenericBitmap* pKey = QimbaGetBitmap(u"key.txt");
  ASSERT_NE(nullptr, pKey);
  EXPECT_EQ(0x001F, First565(pKey));
  QimbaReleaseBitmap(pKey);
  QimbaSetPackPassword(NULL);
}
