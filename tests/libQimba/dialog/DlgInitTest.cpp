/*
 * Checks how a dialog is built from its layout and style files and what the finished dialog
 * answers. The tests write small XML files through the fixture, let Init read them, and compare
 * the layer tree, styles, window rectangle, hooks and log. The hook list and the captured log run
 * on through a whole test, so a test interested in a single step empties them or reads off the old
 * entries first. A failed load gives null and leaves nothing for TearDown to delete.
 */
#include "DlgFixture.h"
#include "QimbaSetup.h"
#include "QimbaStyle.h"

namespace dlgtest {

const char16_t kStyles[] =
    u"<dialog><style><frame bgcolor='255,0,0'/><title bgcolor='0,0,255'/></style></dialog>";

TEST_F(DlgTest, InitBuildsTheTreeStylesTheBodyAndTakesItsWindowRect) {
  CDlgTestDlg* pDlg = Load("main",
                           u"<dialog><body name='main' style='frame' windowrect='10,20,110,220'>"
                           u"<l type='CDlgTestLayer' name='a' style='title'/></body></dialog>",
                           kStyles);
  ASSERT_NE(nullptr, pDlg);
  EXPECT_EQ(std::string("main"), qtest::U8(pDlg->GetName()));
  EXPECT_EQ(pDlg, m_ctrl.GetLayerByID(pDlg->GetLayerID()));
  EXPECT_EQ(DLG_RUN_NONE, pDlg->GetDlgRunWay());
  RECT rc;
  // The attribute '10,20,110,220' is left, top, width, height, so right is 10 + 110 = 120 and
  // bottom is 20 + 220 = 240.
  pDlg->GetWndRect(&rc);
  EXPECT_EQ(10, rc.left);
  EXPECT_EQ(20, rc.top);
  // The string gives the width and height.
  EXPECT_EQ(120, rc.right);
  EXPECT_EQ(240, rc.bottom);
  ASSERT_NE(nullptr, pDlg->GetChildByName(TEXT("a")));
  // The styles of the body and of the layer came from the dialog's file.
  EXPECT_TRUE(m_log.NewMessages().empty());
  // Both routes must find styles of the same file: asking the dialog itself, and asking the layer
  // control with the dialog as the key. An unknown name is a plain FALSE.
  CQimbaStyle style;
  EXPECT_TRUE(pDlg->GetStyleData(TEXT("title"), &style));
  EXPECT_TRUE(m_ctrl.GetDlgStyleData(pDlg, TEXT("frame"), &style));
  EXPECT_FALSE(pDlg->GetStyleData(TEXT("nosuch"), &style));
  // The layer was loaded when made and again when the tree was complete.
  EXPECT_EQ(std::vector<std::string>({"load a", "load main", "load a"}), g_hooks);
}

TEST_F(DlgTest, AWindowRectThatDoesNotConvertLeavesTheRectAlone) {
  for (const char16_t* pValue : {u"1,2,3", u"a,b,c,d", u""}) {
    // The dialogs loaded so far number the name (r0, r1, r2), so every value gets its own pair of
    // files.
    std::string strName = "r" + std::to_string(m_dlgs.size());
    CDlgTestDlg* pDlg = Plain(strName, u"windowrect='" + std::u16string(pValue) + u"'");
    ASSERT_NE(nullptr, pDlg);
    RECT rc;
    pDlg->GetWndRect(&rc);
    EXPECT_TRUE(IsRectEmpty(&rc)) << qtest::U8(pValue);
  }
}

// The style file is read before the dialog file: "nobody" has no body, yet with a missing or
// malformed style file the style message is the one expected. Only with a good style file do the
// faults of the dialog file show up.
TEST_F(DlgTest, InitFailuresAreLoggedAndReturnFalse) {
  m_wnd.Text("ok.style.xml", u"<dialog><style/></dialog>");
  m_wnd.Text("nobody.dlg.xml", u"<dialog><head/></dialog>");
  m_wnd.Text("empty.dlg.xml", u"<?xml version='1.0'?><!-- nothing -->");
  m_wnd.Text("badchild.dlg.xml", u"<dialog><body name='b'><l type='CNoSuchLayer'/></body></dialog>");
  m_wnd.Text("bad.style.xml", u"<dialog><style>");
  struct Case {
    std::string strDlg, strStyle, strMessage;
  } cases[] = {
      {"nobody", "missing", "In CQimbaDlg::Init, can not load style file " + qtest::U8(StylePath("missing"))},
      {"nobody", "bad", "In CQimbaDlg::Init, can not load style file " + qtest::U8(StylePath("bad"))},
      {"missing", "ok", "In CQimbaDlg::Init, can not load dlg file " + qtest::U8(DlgPath("missing"))},
      {"nobody", "ok", "In CQimbaDlg::Init, In " + qtest::U8(DlgPath("nobody")) + ", can not find body elements"},
      {"empty", "ok", "CQimbaDlg::Init,check(NULL != pRootElem)fail"},
      {"badchild", "ok", "In CQimbaDlg::Init, " + qtest::U8(DlgPath("badchild")) + ", can not create all childs"},
  };
  for (const Case& c : cases) {
    qtest::BreakCatcher breaks;
    EXPECT_EQ(nullptr, LoadFiles(DlgPath(c.strDlg), StylePath(c.strStyle))) << c.strDlg << "/" << c.strStyle;
    std::vector<std::string> messages = m_log.NewMessages();
    // A search rather than an exact comparison, because the XML or layer code may log lines of its
    // own beside the expected one.
    EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), c.strMessage)) << c.strMessage;
    // Bad files are no broken precondition.
    EXPECT_EQ(0, breaks.Count()) << c.strMessage;
  }
}

TEST_F(DlgTest, StyleAndAnimationLookupsCheckTheirNames) {
  CDlgTestDlg* pDlg = Plain("d", u"", u"<dialog><style/><animate><in type='CQimbaBlendAni'/></animate></dialog>");
  ASSERT_NE(nullptr, pDlg);
  EXPECT_TRUE(pDlg->DoesHaveAnimate(TEXT("in")));
  EXPECT_FALSE(pDlg->DoesHaveAnimate(TEXT("out")));
  CQimbaWndAnimate* pAni = pDlg->GetWndAnimate(TEXT("in"));
  ASSERT_NE(nullptr, pAni);
  EXPECT_EQ(std::string("in"), qtest::U8(pAni->GetName()));
  // The lookup hands over a new animation object that the caller has to delete.
  delete pAni;
  // Created after the valid lookups and the unknown name "out", so the six breaks counted below
  // belong to the six null or empty arguments alone.
  qtest::BreakCatcher breaks;
  CQimbaStyle style;
  EXPECT_FALSE(pDlg->GetStyleData(NULL, &style));
  EXPECT_FALSE(pDlg->GetStyleData(TEXT(""), &style));
  EXPECT_EQ(nullptr, pDlg->GetWndAnimate(TEXT("")));
  EXPECT_FALSE(pDlg->DoesHaveAnimate(NULL));
  EXPECT_FALSE(pDlg->Init(NULL, TEXT("x")));
  EXPECT_FALSE(pDlg->LoadStyleFile(NULL));
  EXPECT_EQ(6, breaks.Count());
}

// A row of brothers is visited from first to last, but the descent starts at the last brother:
// after A and B comes B's child b1, then A's children a1 and a2, and x, the deepest, at the end.
// Both hook kinds must keep this order.
TEST_F(DlgTest, SendOnLoadVisitsEachRowOfBrothersBeforeDescending) {
  CDlgTestDlg* pDlg = Load("tree",
                           u"<dialog><body name='D'>"
                           u"<l type='CDlgTestLayer' name='A'><l type='CDlgTestLayer' name='a1'>"
                           u"<l type='CDlgTestLayer' name='x'/></l><l type='CDlgTestLayer' name='a2'/></l>"
                           u"<l type='CDlgTestLayer' name='B'><l type='CDlgTestLayer' name='b1'/></l>"
                           u"</body></dialog>",
                           u"<dialog><style/></dialog>");
  ASSERT_NE(nullptr, pDlg);
  // Loading the dialog has already fired load hooks, which would otherwise stand in front of the
  // expected list.
  g_hooks.clear();
  pDlg->SendOnLoad();
  EXPECT_EQ(std::vector<std::string>({"load D", "load A", "load B", "load b1", "load a1", "load a2", "load x"}),
            g_hooks);
  g_hooks.clear();
  pDlg->SendOnInitLayer();
  EXPECT_EQ(std::vector<std::string>({"init D", "init A", "init B", "init b1", "init a1", "init a2", "init x"}),
            g_hooks);
}

TEST_F(DlgTest, TheLayerControlMakesDialogsOfThisClass) {
  // CreateDlg gets just a class name. It finds the two files by that name in the directory given
  // here, so this has to succeed before the call.
  ASSERT_TRUE(QimbaInit(GetModuleHandleW(NULL), m_wnd.Win().c_str(), m_wnd.Win().c_str(), u"none.lang", FALSE));
  m_wnd.Text("CDlgTestDlg.dlg.xml", u"<dialog><body name='made' style='frame'/></dialog>");
  m_wnd.Text("CDlgTestDlg.style.xml", kStyles);
  CQimbaLayer* pLayer = m_ctrl.CreateDlg(u"CDlgTestDlg");
  ASSERT_NE(nullptr, pLayer);
  ASSERT_TRUE(pLayer->IsKindOf(TEXT("CQimbaDlg")));
  CQimbaStyle style;
  EXPECT_TRUE(m_ctrl.GetDlgStyleData(pLayer, TEXT("title"), &style));
  // The dialog did not come through LoadFiles, so it is entered by hand for TearDown to delete.
  m_dlgs.push_back(static_cast<CQimbaDlg*>(pLayer));
}

}  // namespace dlgtest
