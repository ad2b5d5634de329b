// Looks drawn from bitmaps: switching between them reads files only the first
// time each look is shown.
#include "support/ControlFixture.h"
#include "QimbaSetup.h"
#include "inner/MVBitmapResLoader.h"
#include "inner/MVGVar.h"
#include "qhost/hostctl.h"
#include "support/ResTestFiles.h"

namespace controltest {
namespace {

class ButtonLooksTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Each look's bitmap has a description, its pixels and an ".alpha" file.
    qtest::ResTree skin(m_dir, "skin");
    skin.Bmp565("bitmap/up.bmp", 15, 10, 0xF800, 63);
    skin.Text("bitmap/up.txt", u"src=up.bmp\r\npa=TRUE\r\n");
    skin.Bmp565("bitmap/down.bmp", 15, 10, 0x07E0, 63);
    skin.Text("bitmap/down.txt", u"src=down.bmp\r\npa=TRUE\r\n");
    skin.Bmp565("bitmap/focus.bmp", 15, 10, 0x001F, 63);
    skin.Text("bitmap/focus.txt", u"src=focus.bmp\r\npa=TRUE\r\n");
    skin.Text("color/qimba.color", u"text=000000\r\n");
    ASSERT_TRUE(QimbaChangeResDir(skin.Win().c_str()));
    WriteStyles(u"<dialog><style>"
                u"<up><position rect='20,0,15,10'/><background><item id='up.txt'/></background></up>"
                u"<down><position rect='20,0,15,10'/><background><item id='down.txt'/></background></down>"
                u"<focus><position rect='20,0,15,10'/><background><item id='focus.txt'/></background></focus>"
                u"</style></dialog>");
    ASSERT_TRUE(m_pDlg->LoadStyleFile(m_dir.Win(u"controls.style.xml").c_str()));
  }

  int CachedBitmaps() { return MvGetGVar()->GetBitmapResLoader()->GetCount(); }

  // Down, out, back in and up, checking each look on the screen.
  void Cycle() {
    Send(WM_LBUTTONDOWN, 25, 5);
    EXPECT_EQ(Stored(RGB(0, 255, 0)), Painted(25, 5));
    Send(WM_MOUSEMOVE, 5, 25);
    EXPECT_EQ(Stored(RGB(0, 0, 255)), Painted(25, 5));
    Send(WM_MOUSEMOVE, 25, 5);
    EXPECT_EQ(Stored(RGB(0, 255, 0)), Painted(25, 5));
    Send(WM_LBUTTONUP, 25, 5);
    EXPECT_EQ(Stored(RGB(255, 0, 0)), Painted(25, 5));
  }
};

TEST_F(ButtonLooksTest, PressesAfterTheFirstOpenNoFile) {
  CQimbaButton* pBtn = Button(u"style='up' down.style='down' focus.style='focus'");
  ASSERT_NE(nullptr, pBtn);
  const unsigned long nBefore = qhost::create_file_calls();
  EXPECT_EQ(Stored(RGB(255, 0, 0)), Painted(25, 5));
  Cycle();
  // Description, pixels and alpha of each of the three looks.
  EXPECT_EQ(9u, qhost::create_file_calls() - nBefore);

  const unsigned long nAfterFirst = qhost::create_file_calls();
  for (int i = 0; i < 20; ++i) Cycle();
  EXPECT_EQ(nAfterFirst, qhost::create_file_calls());
  EXPECT_EQ(3, CachedBitmaps());

  // The layer gives the looks back when it goes.
  m_pWnd->GetLayerCtrl()->DeleteLayer(pBtn);
  EXPECT_EQ(0, CachedBitmaps());
}

TEST_F(ButtonLooksTest, GivingTheBitmapsBackReleasesTheKeptLooksToo) {
  CQimbaButton* pBtn = Button(u"style='up' down.style='down' focus.style='focus'");
  ASSERT_NE(nullptr, pBtn);
  EXPECT_EQ(Stored(RGB(255, 0, 0)), Painted(25, 5));
  Cycle();
  EXPECT_EQ(3, CachedBitmaps());
  m_pWnd->FreeBmpRes();
  EXPECT_EQ(0, CachedBitmaps());
  // The looks load again when shown.
  Cycle();
  EXPECT_EQ(3, CachedBitmaps());
  m_pWnd->GetLayerCtrl()->DeleteLayer(pBtn);
  EXPECT_EQ(0, CachedBitmaps());
}

}  // namespace
}  // namespace controltest
