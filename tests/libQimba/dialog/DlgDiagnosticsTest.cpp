// Mistakes in a dialog's files that used to show nothing (or end the process)
// each get a log line that names the cause, and the dialog goes on.
#include "DlgFixture.h"
#include "QimbaGenericBitmap.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "support/BreakCatcher.h"

namespace dlgtest {
namespace {

// A valid style file with nothing in it, for tests where only the dialog file matters.
const char16_t kNoStyles[] = u"<dialog><style/></dialog>";

TEST_F(DlgTest, RunningWithoutAWindowRectSaysSo) {
  struct Case {
    const char* pName;
    std::u16string strAttrs;
    bool bModal;
    std::vector<std::string> messages;
  };
  const std::string kNoRect = ", dialog %s has no window rectangle (the body's windowrect): its window is empty";
  // Builds the expected line by putting the dialog's name in place of %s: "DoModal" and "modal"
  // give "CQimbaDlg::DoModal, dialog modal has no window rectangle" and so on.
  auto NoRect = [&](const std::string& strCaller, const std::string& strDlg) {
    std::string str = "CQimbaDlg::" + strCaller + kNoRect;
    return str.replace(str.find("%s"), 2, strDlg);
  };
  // A rectangle of four zeros counts as none. The two cases with a real size expect an empty log.
  const Case kCases[] = {
      {"modeless", u"", false, {NoRect("RunModeless", "modeless")}},
      {"modal", u"", true, {NoRect("DoModal", "modal")}},
      {"zero", u"windowrect='0,0,0,0'", false, {NoRect("RunModeless", "zero")}},
      {"given", u"windowrect='0,0,40,30'", false, {}},
      {"givenmodal", u"windowrect='0,0,40,30'", true, {}},
  };
  for (const Case& c : kCases) {
    CDlgTestDlg* pDlg = Plain(c.pName, c.strAttrs, kNoStyles);
    ASSERT_NE(nullptr, pDlg) << c.pName;
    // Drops what loading the dialog logged, so that the comparison below sees only the lines from
    // running it.
    m_log.NewMessages();
    if (c.bModal) {
      // DoModal returns only once the dialog has ended, so the dialog ends itself when shown. The
      // 4 coming back proves that it really ran.
      pDlg->m_fnShow = [](CDlgTestDlg* p) { p->EndDialog(4); };
      EXPECT_EQ(4, pDlg->DoModal()) << c.pName;
    } else {
      EXPECT_TRUE(pDlg->RunModeless()) << c.pName;
      EXPECT_TRUE(pDlg->EndModeless()) << c.pName;
    }
    EXPECT_EQ(c.messages, m_log.NewMessages()) << c.pName;
  }
  // A warning: the dialog still runs.
  EXPECT_TRUE(m_log.Contains("warning: CQimbaDlg::DoModal, dialog modal has no window rectangle"));
}

// The third value is a word and the fourth is missing. The message quotes the text as written, and
// the dialog is still created. It is never run here, so no line about a missing rectangle joins
// this one.
TEST_F(DlgTest, AWindowRectThatIsNoRectangleIsNamed) {
  CDlgTestDlg* pDlg = Plain("bad", u"windowrect='10,20,wide'", kNoStyles);
  ASSERT_NE(nullptr, pDlg);
  EXPECT_EQ(std::vector<std::string>{"CQimbaDlg::SetProperties, windowrect \"10,20,wide\" of dialog bad is not "
                                     "x,y,width,height"},
            m_log.NewMessages());
}

// The warning needs both a container and a background, be it a colour or an image. The last two
// styles have only one of the two each and must stay silent.
TEST_F(DlgTest, AContainerBodyWithABackgroundIsNamed) {
  const char16_t kStyles[] =
      u"<dialog><style>"
      u"<boxed><layout container='true'/><background color='0xff0000'/></boxed>"
      u"<boxedimage><layout container='true'/><background><item id='bg'/></background></boxedimage>"
      u"<plainbox><layout container='true'/></plainbox>"
      u"<coloured><background color='0x00ff00'/></coloured>"
      u"</style></dialog>";
  struct Case {
    const char* pName;
    const char16_t* pStyle;
    bool bWarned;
  };
  const Case kCases[] = {
      {"a", u"boxed", true}, {"b", u"boxedimage", true}, {"c", u"plainbox", false}, {"d", u"coloured", false}};
  for (const Case& c : kCases) {
    CDlgTestDlg* pDlg = Plain(c.pName, u"style='" + std::u16string(c.pStyle) + u"'", kStyles);
    ASSERT_NE(nullptr, pDlg) << c.pName;
    std::vector<std::string> expected;
    if (c.bWarned) {
      expected.push_back("In CQimbaDlg::Init, the body of dialog " + std::string(c.pName) +
                         " is a container: its background is never drawn");
    }
    // Compares the whole log, so a second warning for the same body would fail as well.
    EXPECT_EQ(expected, m_log.NewMessages()) << c.pName;
  }
}

// The style file is a proper one, so the failure can only come from the dialog file.
TEST_F(DlgTest, ADialogFileInUtf8IsToldToBeUtf16AndTheNextDialogLoads) {
  m_wnd.Bytes("utf8.dlg.xml", "<dialog><body name='u'/></dialog>");
  m_wnd.Text("utf8.style.xml", kNoStyles);
  EXPECT_EQ(nullptr, LoadFiles(DlgPath("utf8"), StylePath("utf8")));
  const std::vector<std::string> messages = m_log.NewMessages();
  // The cause may stand anywhere in the log, but the line naming the dialog file has to be the
  // last: the loader reports first, then Init, which called it.
  EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(),
                                      "CQimbaXmlDoc::LoadXmlFile, the file looks like UTF-8: it must be UTF-16 "
                                      "with a byte-order mark"));
  EXPECT_EQ("In CQimbaDlg::Init, can not load dlg file " + qtest::U8(DlgPath("utf8")), messages.back());
  // A dialog that failed to load must leave nothing behind that stops the next one.
  EXPECT_NE(nullptr, Plain("next", u"windowrect='0,0,4,4'", kNoStyles));
}

TEST_F(DlgTest, StylesAndBitmapsThatAreNotFoundAreNamedWithWhoAskedForThem) {
  qtest::ResTree res(m_dir, "res");
  // Gives the resource directory a bitmap description, but none for "nobmp", so that only the
  // lookup of that id fails.
  res.Text("bitmap/other", u"src=other.bmp\r\n");
  CMvGlobalData* pGlobal = MvGetGVar()->GetGlobalData();
  // The resource directory is global and outlives the test, so it is set again at the end.
  ASSERT_TRUE(pGlobal->SetResDir(res.Win().c_str()));
  // Layer "a" asks for two styles that do not exist, as its normal and its common style. Layer "b"
  // has a real style whose background names a missing bitmap, so its fault shows only when it is
  // drawn.
  CDlgTestDlg* pDlg = Load("main",
                           u"<dialog><body name='main'>"
                           u"<l type='CDlgTestLayer' name='a' style='nothere' common.style='gone'/>"
                           u"<l type='CDlgTestLayer' name='b' style='pic'/></body></dialog>",
                           u"<dialog><style><pic><position rect='0,0,4,4'/><background><item id='nobmp'/>"
                           u"</background></pic></style></dialog>");
  ASSERT_NE(nullptr, pDlg);
  std::vector<std::string> messages = m_log.NewMessages();
  // Holds messages by reference, so it searches whatever was read last; assign a new list before
  // checking the lines of a later step.
  auto Has = [&](const std::string& str) { return std::find(messages.begin(), messages.end(), str) != messages.end(); };
  EXPECT_TRUE(Has("style nothere not found for layer a: not in the style file of dialog main, or unreadable"));
  EXPECT_TRUE(Has("style gone not found for layer a: not in the style file of dialog main, or unreadable"));
  // The lines that were there stay.
  EXPECT_TRUE(Has("Can not load style nothere"));
  EXPECT_TRUE(Has("Can not load the style gone"));
  {
    // This layer has a layer control but belongs to no dialog, so there is no style file to
    // search. The message says so, and writes "(unnamed)" where the name would be.
    CQimbaLayer loose;
    loose.SetLayerCtrl(&m_ctrl);
    qtest::BreakCatcher breaks;
    EXPECT_FALSE(loose.SetStyle(TEXT("one")));
    messages = m_log.NewMessages();
    EXPECT_TRUE(Has("style one not found: layer (unnamed) is in no dialog, and styles come from a dialog's style "
                    "file"));
  }

  CQimbaGenericBitmap* pWnd = QimbaCreateBitmapObject(16);
  ASSERT_TRUE(pWnd->CreateDIB(8, 8));
  const RECT rc = {0, 0, 8, 8};
  // Drawing is what looks up the bitmap here, so the log is read again afterwards.
  pDlg->GetChildByName(TEXT("b"))->OnDraw(pWnd, rc);
  messages = m_log.NewMessages();
  // The escape stands for a single backslash between "bitmap" and "nobmp", not for a line break.
  EXPECT_TRUE(Has("bitmap id nobmp not found or not loaded: its description is bitmap\\nobmp of the resource "
                  "directory"));
  EXPECT_EQ("In CQimbaLoadBitmap::GetBitmap, load bitmap id nobmp failed", messages.back());
  delete pWnd;
  pGlobal->SetResDir(TEXT(""));
}

// A skin bitmap of the other depth, named by its ID in the one warning.
TEST_F(DlgTest, ASkinBitmapOfTheOtherDepthIsDrawnConvertedAndNamed) {
  qtest::ResTree res(m_dir, "res");
  // 0xF800 is full red in 5-6-5: the upper five bits set, green and blue zero.
  res.Bmp565("bitmap/badge.bmp", 4, 4, 0xF800, 63);
  res.Text("bitmap/badge", u"src=badge.bmp\r\npa=True\r\n");
  CMvGlobalData* pGlobal = MvGetGVar()->GetGlobalData();
  ASSERT_TRUE(pGlobal->SetResDir(res.Win().c_str()));
  CDlgTestDlg* pDlg = Load("skin",
                           u"<dialog><body name='skin'><l type='CDlgTestLayer' name='pic' style='pic'/></body>"
                           u"</dialog>",
                           u"<dialog><style><pic><position rect='0,0,4,4'/><background><item id='badge'/>"
                           u"</background></pic></style></dialog>");
  ASSERT_NE(nullptr, pDlg);
  // The 32-bit target against the 16-bit badge forces the conversion.
  CQimbaGenericBitmap* pWnd = QimbaCreateBitmapObject(32);
  ASSERT_TRUE(pWnd->CreateDIB(8, 8));
  m_log.NewMessages();

  qtest::BreakCatcher breaks;
  const RECT rc = {0, 0, 8, 8};
  pDlg->GetChildByName(TEXT("pic"))->OnDraw(pWnd, rc);
  // The second drawing shows that the warning comes once and not with each paint: the log below
  // must hold exactly one line.
  pDlg->GetChildByName(TEXT("pic"))->OnDraw(pWnd, rc);
  // A difference in depth must not trigger a debug break, since the bitmap can still be drawn.
  EXPECT_EQ(0, breaks.Count());
  EXPECT_EQ(std::vector<std::string>{"bitmap badge is 16-bit, the window 32-bit: drawn converted; make the skin "
                                     "32-bit"},
            m_log.NewMessages());
  // The opaque red of the badge reached the window.
  const BYTE* pTop = pWnd->GetData()->pBmpBits + 7 * pWnd->GetRowLength();
  EXPECT_EQ(0xFF, pTop[2]);
  EXPECT_EQ(0x00, pTop[1]);
  delete pWnd;
  // The dialog is deleted here and not left to the fixture, so m_dlgs is emptied along with it and
  // keeps no entry for it.
  m_ctrl.DeleteLayer(pDlg);
  m_dlgs.clear();
  pGlobal->SetResDir(TEXT(""));
}

}  // namespace
}  // namespace dlgtest
