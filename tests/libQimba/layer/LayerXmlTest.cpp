// Child layers created from XML elements by class name, and styles.
#include "support/LayerFixture.h"
#include "QimbaBgColorCtrl.h"
#include "support/BreakCatcher.h"

namespace layertest {
namespace {

// The subtree below pLayer as "name(child,child)".
std::string Tree(const CQimbaLayer* pLayer) {
  // Recursive: a childless layer is just its name, and others add their children's strings in
  // brackets. An unnamed layer adds nothing of its own, so one with a single child c1 reads
  // "(c1)".
  std::string str = qtest::U8(pLayer->GetName());
  if (0 == pLayer->GetChildCount()) return str;
  str += "(";
  for (CQimbaLayer* p = pLayer->GetFirstChild(); NULL != p; p = p->GetNextBrother()) {
    // A comma goes before each child but the first, so none is left at the end.
    if (p != pLayer->GetFirstChild()) str += ",";
    str += Tree(p);
  }
  return str + ")";
}

TEST_F(LayerTest, CreatesTheElementTreeBelowTheLayer) {
  CQimbaLayer* pDlg = m_host.NewDlg(TEXT("d"));
  // The tag names do not matter for the class; the type attribute chooses it. The element c has no
  // name, to show that a name is optional.
  CQimbaXmlElem* pRoot = Parse(
      u"<dialog><a type='CLayerTestProbe' name='a'><a1 type='CQimbaLayer' name='a1'/>"
      u"<a2 type='CLayerTestProbe' name='a2'><x type='CQimbaLayer' name='x'/></a2></a>"
      u"<b type='CQimbaLayer' name='b'/><c type='CLayerTestProbe'><c1 type='CQimbaLayer' name='c1'/></c>"
      u"</dialog>");
  CQimbaLayer* pFirst = NULL;
  ASSERT_TRUE(pDlg->CreateAllChilds(pRoot, &pFirst));
  // Both levels are created in document order. The third child shows up as "(c1)" for want of a
  // name.
  EXPECT_EQ("d(a(a1,a2(x)),b,(c1))", Tree(pDlg));
  // The out parameter receives the first direct child, not the last layer made.
  EXPECT_EQ(pDlg->GetFirstChild(), pFirst);
  ASSERT_TRUE(pFirst->IsKindOf(TEXT("CLayerTestProbe")));
  CLayerTestProbe* pA = static_cast<CLayerTestProbe*>(pFirst);
  EXPECT_EQ(1, pA->m_nLoads);
  EXPECT_EQ(u"a", pA->m_strTag);
  EXPECT_TRUE(m_log.NewMessages().empty());
  // Each layer is registered with an ID of its own.
  EXPECT_NE(pA->GetLayerID(), pA->GetFirstChild()->GetLayerID());
}

TEST_F(LayerTest, AnElementWithoutChildrenCreatesNothing) {
  CQimbaLayer* pDlg = m_host.NewDlg();
  // Starts as a pointer that is not NULL, so the check below proves that the call wrote to it.
  CQimbaLayer* pFirst = pDlg;
  EXPECT_TRUE(pDlg->CreateAllChilds(Parse(u"<dialog/>"), &pFirst));
  EXPECT_EQ(nullptr, pFirst);
  EXPECT_EQ(0, pDlg->GetChildCount());
  // The out parameter may be left out.
  EXPECT_TRUE(pDlg->CreateAllChilds(Parse(u"<dialog/>"), NULL));
}

// The first element that cannot be created ends the whole walk, at whatever depth it lies. In the
// second case a1 fails below a, and the element c, one level up, is not made either.
TEST_F(LayerTest, ElementsThatCannotBeCreatedStopTheWalk) {
  struct Case {
    const char16_t* pXml;
    const char* pMessage;
    const char* pTree;
  };
  const Case cases[] = {
      {u"<r><a type='CQimbaLayer' name='a'/><b name='b'/><c type='CQimbaLayer' name='c'/></r>",
       "Create layer from XML element failed, no type attributes", "d(a)"},
      {u"<r><a type='CQimbaLayer' name='a'><a1 type='CNoSuchLayer'/></a><c type='CQimbaLayer'/></r>",
       "Create layer from XML element failed, the type is CNoSuchLayer", "d(a)"},
      // A registered class that is not a layer.
      {u"<r><a type='CQimba565Bitmap'/></r>", "Create layer from XML element failed, the type is CQimba565Bitmap",
       "d"},
      // Class names compare exactly.
      {u"<r><a type='cqimbalayer'/></r>", "Create layer from XML element failed, the type is cqimbalayer", "d"},
      {u"<r><a type=''/></r>", "Create layer from XML element failed, the type is ", "d"},
  };
  qtest::BreakCatcher breaks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pMessage);
    CQimbaLayer* pDlg = m_host.NewDlg(TEXT("d"));
    CQimbaLayer* pFirst = pDlg;
    EXPECT_FALSE(pDlg->CreateAllChilds(Parse(c.pXml), &pFirst));
    // The out parameter is NULL after a failure even where a first child was made and stays
    // linked.
    EXPECT_EQ(nullptr, pFirst);
    std::vector<std::string> messages = m_log.NewMessages();
    ASSERT_FALSE(messages.empty());
    // The reason is the last line; creating an unknown class may log lines of its own before it.
    EXPECT_EQ(c.pMessage, messages.back());
    // What was made before the failure stays.
    EXPECT_EQ(c.pTree, Tree(pDlg));
    m_host.Clear();
  }
}

// A file's empty type is refused without a failed check, which would end a
// process that runs without a debugger.
TEST_F(LayerTest, AnEmptyTypeIsRefusedWithoutAFailedCheck) {
  qtest::BreakCatcher breaks;
  CQimbaLayer* pDlg = m_host.NewDlg(TEXT("d"));
  // The empty type lies below a, so a is made first and remains in the tree.
  EXPECT_FALSE(pDlg->CreateAllChilds(Parse(u"<r><a type='CQimbaLayer' name='a'><b type=''/></a></r>"), NULL));
  std::vector<std::string> messages = m_log.NewMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ("Create layer from XML element failed, the type is ", messages.back());
  EXPECT_EQ(0, breaks.Count());
  EXPECT_EQ("d(a)", Tree(pDlg));
}

// The walk goes down to b and back up, and has to stop at the element it was given instead of
// going on to that element's brother.
TEST_F(LayerTest, TheWalkStaysInsideTheGivenElement) {
  CQimbaLayer* pDlg = m_host.NewDlg(TEXT("d"));
  CQimbaXmlElem* pRoot =
      Parse(u"<r><sub><a type='CQimbaLayer' name='a'><b type='CQimbaLayer' name='b'/></a></sub>"
            u"<next type='CQimbaLayer' name='next'/></r>");
  // Passes the element sub, not r. The element next is a brother of sub, so it must not appear.
  ASSERT_TRUE(pDlg->CreateAllChilds(pRoot->GetFirstChild(), NULL));
  EXPECT_EQ("d(a(b))", Tree(pDlg));
}

TEST_F(LayerTest, NestingAsDeepAsADocumentAllows) {
  std::u16string strXml = u"<r>";
  // With the element r around them, the 31 nested elements make a document 32 levels deep.
  const int nDepth = 31;
  // The layers are named l0 to l30 from the outside in.
  for (int i = 0; i < nDepth; ++i) strXml += u"<e type='CQimbaLayer' name='l" + qtest::U16(std::to_string(i)) + u"'>";
  for (int i = 0; i < nDepth; ++i) strXml += u"</e>";
  strXml += u"</r>";
  CQimbaLayer* pDlg = m_host.NewDlg(TEXT("d"));
  ASSERT_TRUE(pDlg->CreateAllChilds(Parse(strXml), NULL));
  // The innermost layer, found by a capital L because names ignore letter case.
  CQimbaLayer* pBottom = pDlg->GetLayerByName(TEXT("L30"));
  ASSERT_NE(nullptr, pBottom);
  int nLevels = 0;
  // Counts the steps up to the dialog, which proves that the layers are nested and not lined up as
  // brothers.
  for (CQimbaLayer* p = pBottom; p != pDlg; p = p->GetParent()) ++nLevels;
  EXPECT_EQ(nDepth, nLevels);
}

// Both styles give a position. The common one wins, while the text ID and the colour, which it
// does not set, come from the layer's own style.
TEST_F(LayerTest, SetPropertiesAppliesTheCommonStyleFirst) {
  // The styles have to be loaded before the layers are created, because creation looks them up by
  // name.
  ASSERT_TRUE(LoadStyles(
      u"<common><position rect='1,2,30,40'/><layout visibility='false'/></common>"
      u"<own><position rect='5,5,10,10'/><text res-id='t1'/><background color='0x00FF00'/></own>"));
  CQimbaLayer* pDlg = m_host.NewDlg(TEXT("d"));
  ASSERT_TRUE(pDlg->CreateAllChilds(
      Parse(u"<r><a type='CQimbaLayer' name='a' style='own' common.style='common'/></r>"), NULL));
  CQimbaLayer* pA = pDlg->GetFirstChild();
  EXPECT_EQ(pDlg, m_host.m_pStyleDlg);
  RECT rc;
  pA->GetWindowRect(&rc);
  // A style's rect holds left, top, width and height: 1,2,30,40 becomes right 1 + 30 = 31 and
  // bottom 2 + 40 = 42.
  EXPECT_TRUE(SameRect(RECT{1, 2, 31, 42}, rc));
  EXPECT_FALSE(pA->IsLayerVisible());
  EXPECT_EQ(std::u16string(u"t1"), pA->GetTextID());
  EXPECT_EQ(RGB(0, 0xFF, 0), pA->GetStyle()->GetBgColorCtrl()->GetColor());
  EXPECT_TRUE(pA->GetCommonStyle()->IsPositionSpecified());
  // The merged style carries the loaded style's marks.
  EXPECT_FALSE(pA->GetStyle()->IsVisibleSpecified());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

// A style that cannot be loaded is logged and passed over; the layer is still made and the walk
// goes on. Each missing style leaves two lines, one from the loading and one from SetProperties.
TEST_F(LayerTest, SetPropertiesLogsStylesThatCannotBeLoaded) {
  ASSERT_TRUE(LoadStyles(u"<own><position rect='5,5,10,10'/></own>"));
  CQimbaLayer* pDlg = m_host.NewDlg(TEXT("d"));
  ASSERT_TRUE(pDlg->CreateAllChilds(
      Parse(u"<r><a type='CQimbaLayer' style='missing' common.style='gone'/><b type='CQimbaLayer' style=''/></r>"),
      NULL));
  std::vector<std::string> messages = m_log.NewMessages();
  ASSERT_GE(messages.size(), 4u);
  EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), "Can not load the style gone"));
  EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(),
                                      "In CQimbaLayer::SetProperties, Set common style gone failed"));
  EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), "Can not load style missing"));
  // The last line is about the layer's own style. So the common style was tried first, its failure
  // did not stop the other, and the second layer added no line.
  EXPECT_EQ("In CQimbaLayer::SetProperties, Set style missing failed", messages.back());
  // Both layers are made; the second one's empty style is no style.
  EXPECT_EQ(2, pDlg->GetChildCount());
}

TEST_F(LayerTest, SetStyleMergesAndInvalidatesSetCommonStyleDoesNeither) {
  ASSERT_TRUE(LoadStyles(u"<one><position rect='0,0,10,10'/></one><two><position rect='20,20,5,5'/></two>"
                         u"<pos><position way='relative' rect='3,3,4,4'/></pos>"));
  CQimbaLayer* pDlg = m_host.NewDlg(TEXT("d"));
  CQimbaLayer* pA = m_host.New(pDlg);
  ASSERT_TRUE(pA->SetStyle(TEXT("one")));
  // Drops the invalidation from SetStyle, so an empty list below speaks for SetCommonStyle alone.
  m_host.ResetCounts();
  ASSERT_TRUE(pA->SetCommonStyle(TEXT("pos")));
  EXPECT_TRUE(m_host.m_invalid.empty());
  RECT rc;
  pA->GetWindowRect(&rc);
  // The new common style is held but not yet merged, so the layer still has the rectangle of style
  // one.
  EXPECT_TRUE(SameRect(RECT{0, 0, 10, 10}, rc));

  // Loading a style is what merges the common one into it. The rect 20,20,5,5 gives way to
  // 3,3,4,4, which ends at 3 + 4 = 7.
  ASSERT_TRUE(pA->SetStyle(TEXT("two")));
  // The common style's position wins, relative to the parent.
  EXPECT_EQ(LAYER_POS_PARENT, pA->GetStyle()->GetPosition(&rc));
  EXPECT_TRUE(SameRect(RECT{3, 3, 7, 7}, rc));
  ASSERT_FALSE(m_host.m_invalid.empty());
  // The last rectangle is the one in force after the merge.
  EXPECT_TRUE(SameRect(RECT{3, 3, 7, 7}, m_host.m_invalid.back()));
}

// NULL and empty names are the caller's mistake here and fail one check per call, unlike an empty
// style attribute in a file.
TEST_F(LayerTest, StyleNamesAreCheckedAtTheDoor) {
  CQimbaLayer* pDlg = m_host.NewDlg();
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(pDlg->SetStyle(NULL));
  EXPECT_FALSE(pDlg->SetStyle(TEXT("")));
  EXPECT_FALSE(pDlg->SetCommonStyle(NULL));
  EXPECT_FALSE(pDlg->SetCommonStyle(TEXT("")));
  EXPECT_FALSE(pDlg->CreateAllChilds(NULL, NULL));
  EXPECT_FALSE(pDlg->SetProperties(NULL));
  EXPECT_EQ(6, breaks.Count());
}

// Styles are found through the dialog above a layer. Having a control is not enough, so this
// layer's search fails a check and the style is reported as not loaded.
TEST_F(LayerTest, StylesNeedADialogAbove) {
  CQimbaLayer loose;
  loose.SetLayerCtrl(&m_host);
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(loose.SetStyle(TEXT("one")));
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ("Can not load style one", m_log.NewMessages().back());
}

}  // namespace
}  // namespace layertest
