/*
 * Runs CreateDlg of the layer control on real dialog and style files in a temporary folder. The
 * path names the files, and its last part names the class to create. The tests follow one call
 * through its stages: path length, class, style file, dialog file, child layers. At each stage
 * they check the returned pointer, the logged lines, the registered IDs and the order in which
 * layers were deleted. The shared list g_deleted collects those names, so it is cleared before a
 * new count.
 */
#include "LayerCtrlFixture.h"
#include "QimbaSetup.h"

namespace ctrltest {

class CreateDlgTest : public LayerCtrlTest {
 protected:
  void SetUp() override {
    LayerCtrlTest::SetUp();
    m_wndDir.Text("keep.txt", u"x");
    ASSERT_TRUE(QimbaInit(GetModuleHandleW(NULL), m_wndDir.Win().c_str(), m_wndDir.Win().c_str(), u"none.lang",
                          FALSE));
    // Passes over whatever the start-up logged, so a test sees the lines of its own calls.
    m_log.NewMessages();
  }
  // The messages that name the layer control or the dialog's loading.
  std::vector<std::string> OurMessages() {
    // Keeps the matching lines in order. Reading the log uses up the other lines too, so a second
    // call returns just what was logged in between.
    std::vector<std::string> ours;
    for (const std::string& str : m_log.NewMessages())
      if (std::string::npos != str.find("CQimbaLayerCtrl") || std::string::npos != str.find("CQimbaDlg::"))
        ours.push_back(str);
    return ours;
  }
  // The folder's path already ends in a separator, so the relative part is joined on directly. It
  // needs backslashes, as the log shows the Windows form.
  std::string WndPath(const std::string& strRel) { return qtest::U8(m_wndDir.Win()) + strRel; }
  // A style file without styles, beside the dialog file of strHostRel.
  void Styles(const std::string& strHostRel) { m_wndDir.Text(strHostRel + ".style.xml", u"<dialog><style/></dialog>"); }
};

TEST_F(CreateDlgTest, ADialogIsMadeFromItsClassAndItsFileInAFolder) {
  m_wndDir.Text("sub/CCtrlTestDlg.dlg.xml",
                u"<dialog><body name=\"main\"><l type=\"CCtrlTestLayer\" name=\"a\">"
                u"<l type=\"CCtrlTestLayer\" name=\"a1\"/></l><l type=\"CQimbaLayer\" name=\"b\"/></body></dialog>");
  Styles("sub/CCtrlTestDlg");
  // Both separators must lead to the same files and the same class. The dialog of the first pass
  // is deleted before the second starts.
  for (const char16_t* pPath : {u"sub\\CCtrlTestDlg", u"sub/CCtrlTestDlg"}) {
    CQimbaLayer* pDlg = m_ctrl.CreateDlg(pPath);
    ASSERT_NE(nullptr, pDlg) << qtest::U8(pPath);
    EXPECT_TRUE(pDlg->IsKindOf(TEXT("CCtrlTestDlg")));
    // The dialog's name comes from the body element, not from the class or the file.
    EXPECT_EQ(std::string("main"), qtest::U8(pDlg->GetName()));
    EXPECT_EQ(pDlg, m_ctrl.GetLayerByID(pDlg->GetLayerID()));
    EXPECT_EQ(&m_ctrl, pDlg->GetLayerCtrl());
    // Registered but not linked: running it links it under the root.
    EXPECT_EQ(nullptr, pDlg->GetParent());
    EXPECT_EQ(nullptr, m_ctrl.RootLayer()->GetFirstChild());
    CQimbaLayer* pA1 = pDlg->GetLayerByName(TEXT("a1"));
    ASSERT_NE(nullptr, pA1);
    EXPECT_EQ(pA1, m_ctrl.GetLayerByID(pA1->GetLayerID()));
    // a and b are the direct children; a1 lies one level deeper.
    EXPECT_EQ(2, pDlg->GetChildCount());
    EXPECT_TRUE(OurMessages().empty());
    g_deleted.clear();
    m_ctrl.DeleteLayer(pDlg);
    // Children are deleted before their parent. The layer b is a plain CQimbaLayer, which does not
    // write to the list.
    EXPECT_EQ(std::vector<std::string>({"a1", "a", "main"}), g_deleted);
  }
}

TEST_F(CreateDlgTest, ClassesThatAreNoDialogsAreRefused) {
  m_wndDir.Text("CCtrlTestLayer.dlg.xml", u"<dialog><body name=\"main\"/></dialog>");
  // The class exists, so an object is made before its kind is checked, and it has to be deleted
  // again.
  EXPECT_EQ(nullptr, m_ctrl.CreateDlg(u"CCtrlTestLayer"));
  EXPECT_EQ(std::vector<std::string>({"In CQimbaLayerCtrl::CreateDlg, CCtrlTestLayer is not a kind of CQimbaDlg"}),
            OurMessages());
  // Deleted, never registered.
  EXPECT_EQ(std::vector<std::string>({""}), g_deleted);
  // The message gives the class name without its folder.
  EXPECT_EQ(nullptr, m_ctrl.CreateDlg(u"dir\\CNoSuchDlg"));
  EXPECT_EQ(std::vector<std::string>({"in CQimbaLayerCtrl::CreateDlg, can not create class CNoSuchDlg"}),
            OurMessages());
}

TEST_F(CreateDlgTest, ADialogThatFailsToLoadIsDeletedWithItsLayers) {
  m_wndDir.Text("nobody/CCtrlTestDlg.dlg.xml", u"<dialog><head/></dialog>");
  m_wndDir.Text("badchild/CCtrlTestDlg.dlg.xml",
                u"<dialog><body name=\"main\"><l type=\"CCtrlTestLayer\" name=\"a\">"
                u"<l type=\"CCtrlTestLayer\" name=\"a1\"/></l><l name=\"untyped\"/></body></dialog>");
  m_wndDir.Text("empty/CCtrlTestDlg.dlg.xml", u"<!-- no element -->");
  m_wndDir.Text("nostyle/CCtrlTestDlg.dlg.xml", u"<dialog><body name=\"main\"/></dialog>");
  // Every folder but nostyle gets a style file, so the other cases get past that step and fail at
  // the one they are meant for.
  for (const char* pDir : {"missing", "nobody", "badchild", "empty"}) Styles(std::string(pDir) + "/CCtrlTestDlg");
  struct Case {
    const char16_t* pPath;
    std::string strLoadMessage;
    std::vector<std::string> deleted;
  } cases[] = {
      {u"nostyle\\CCtrlTestDlg",
       "In CQimbaDlg::Init, can not load style file " + WndPath("nostyle\\CCtrlTestDlg.style.xml"),
       {""}},
      {u"missing\\CCtrlTestDlg",
       "In CQimbaDlg::Init, can not load dlg file " + WndPath("missing\\CCtrlTestDlg.dlg.xml"),
       {""}},
      {u"nobody\\CCtrlTestDlg",
       "In CQimbaDlg::Init, In " + WndPath("nobody\\CCtrlTestDlg.dlg.xml") + ", can not find body elements",
       {""}},
      {u"badchild\\CCtrlTestDlg",
       "In CQimbaDlg::Init, " + WndPath("badchild\\CCtrlTestDlg.dlg.xml") + ", can not create all childs",
       {"a1", "a", "main"}},
      {u"empty\\CCtrlTestDlg", "CQimbaDlg::Init,check(NULL != pRootElem)fail", {""}},
  };
  for (const Case& c : cases) {
    g_deleted.clear();
    EXPECT_EQ(nullptr, m_ctrl.CreateDlg(c.pPath)) << qtest::U8(c.pPath);
    // The reason from the dialog comes first, then the line from CreateDlg with the path as the
    // caller gave it.
    std::vector<std::string> expected = {c.strLoadMessage,
                                         "In CQimbaLayerCtrl::CreateDlg, Create " + qtest::U8(c.pPath) + " failed"};
    EXPECT_EQ(expected, OurMessages());
    EXPECT_EQ(c.deleted, g_deleted);
  }
  // Nothing stays registered: IDs 2 on were handed out and all given back.
  for (UINT wID = 2; wID < 10; ++wID) EXPECT_EQ(nullptr, m_ctrl.GetLayerByID(wID)) << wID;
}

TEST_F(CreateDlgTest, APathTooLongForTheFileNamesIsRefused) {
  // Folders of 40 characters and the class name, filling the style file's
  // buffer to its last code unit.
  size_t nRoom = MAX_PATH - 1 - m_wndDir.Win().size() - std::u16string(u".style.xml").size();
  std::u16string tail = u"CCtrlTestDlg";
  std::u16string fits;
  while (fits.size() + 41 + tail.size() <= nRoom) fits += std::u16string(40, u'd') + u"\\";
  // Fills what is left with e, joined to the front of the first folder. With 189 units the loop
  // makes four folders, 164 units; 12 go to the class name, so 13 are left to fill.
  fits = std::u16string(nRoom - tail.size() - fits.size(), u'e') + fits + tail;
  ASSERT_EQ(nRoom, fits.size());
  std::string strHostRel = qtest::U8(fits);
  // The test folder takes forward slashes, while the path given to CreateDlg keeps its
  // backslashes.
  std::replace(strHostRel.begin(), strHostRel.end(), '\\', '/');
  m_wndDir.Text(strHostRel + ".dlg.xml", u"<dialog><body name=\"long\"/></dialog>");
  Styles(strHostRel);
  CQimbaLayer* pDlg = m_ctrl.CreateDlg(fits.c_str());
  ASSERT_NE(nullptr, pDlg);
  EXPECT_EQ(std::string("long"), qtest::U8(pDlg->GetName()));
  m_ctrl.DeleteLayer(pDlg);
  // The deletion above has just written the dialog's name, and the check at the end needs an empty
  // list.
  g_deleted.clear();

  // One code unit more than fits.
  std::u16string tooLong = u"e" + fits;
  EXPECT_EQ(nullptr, m_ctrl.CreateDlg(tooLong.c_str()));
  EXPECT_EQ(std::vector<std::string>({"In CQimbaLayerCtrl::CreateDlg, the path is too long (" +
                                      std::to_string(MAX_PATH) + " code units)"}),
            OurMessages());
  // The length is refused before an object is made, so nothing had to be deleted.
  EXPECT_TRUE(g_deleted.empty());
}

// Whichever separator comes last counts, also when both kinds are mixed. Without one the whole
// path is the name, and after a trailing one the name is empty.
TEST(DlgLayerClassNameTest, ThePartAfterTheLastSeparator) {
  struct Case {
    const char16_t* pPath;
    const char16_t* pName;
  } cases[] = {
      {u"CMainDlg", u"CMainDlg"}, {u"a\\CMainDlg", u"CMainDlg"}, {u"a/CMainDlg", u"CMainDlg"},
      {u"a\\b/CMainDlg", u"CMainDlg"}, {u"a/b\\CMainDlg", u"CMainDlg"}, {u"a\\", u""}, {u"", u""},
  };
  for (const Case& c : cases) {
    const WCHAR* pName = GetDlgLayerClassName(c.pPath);
    EXPECT_EQ(std::u16string(c.pName), std::u16string(pName)) << qtest::U8(c.pPath);
    // Compares addresses, not text: the result points into the given path. For a\b/CMainDlg that
    // is 12 - 8 = 4 units from its start, and for a path that ends in a separator it is the
    // terminator.
    EXPECT_EQ(c.pPath + std::char_traits<char16_t>::length(c.pPath) - std::char_traits<char16_t>::length(c.pName),
              pName);
  }
}

}  // namespace ctrltest
