// Queries and edits of the tree, and where edits put items in document order.
#include <string>

#include "XmlTestFixture.h"

namespace {

// Tag names (or "#" for a comment) of every item in document order.
std::string Order(CQimbaXmlDoc& doc) {
  std::string order;
  // GetNextItem steps through the whole tree, going down into children before moving on to
  // siblings, so the result shows order but not depth: <r><a><x/></a><b/></r> gives "r,a,x,b".
  for (CQimbaXmlElem* p = doc.GetFirstItem(); p; p = doc.GetNextItem(p)) {
    if (!order.empty()) order += ",";
    order += p->GetType() == XML_ELEM_NORMAL ? qtest::U8(p->GetTagName())
                                             : std::string(p->GetType() == XML_ELEM_COMMENT ? "#" : "?");
  }
  return order;
}

TEST_F(XmlTest, FindsChildrenAndPathsWithoutLetterCase) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r><Layer n='1'><Style n='2'/></Layer><layer n='3'/></r>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  EXPECT_EQ("1", U8(pRoot->FindChild(u"LAYER")->GetAttr(u"n")));
  // The path starts below the element it is called on, so "r" is not part of it. Two children
  // match "layer"; the first one holds the Style.
  EXPECT_EQ("2", U8(pRoot->FindByPath(u"layer/style")->GetAttr(u"N")));
  EXPECT_EQ(nullptr, pRoot->FindByPath(u"layer/none"));
  // An empty step, whether in the middle, at the end or as the whole path, finds nothing instead
  // of being skipped. A name must also match in full, so "lay" does not find Layer.
  EXPECT_EQ(nullptr, pRoot->FindByPath(u"layer//style"));
  EXPECT_EQ(nullptr, pRoot->FindByPath(u""));
  EXPECT_EQ(nullptr, pRoot->FindByPath(u"layer/"));
  EXPECT_EQ(nullptr, pRoot->FindByPath(u"lay"));
  // The root has no attribute of its own, and the lookup does not go on to its children, which do
  // have an n.
  EXPECT_EQ(nullptr, pRoot->GetAttr(u"n"));
}

TEST_F(XmlTest, WalksChildrenBothWays) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r><a/><b/><c/></r>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  CQimbaXmlElem* pA = pRoot->GetFirstChild();
  CQimbaXmlElem* pC = pRoot->GetLastChild();
  EXPECT_EQ("c", U8(pC->GetTagName()));
  EXPECT_EQ("b", U8(pRoot->GetNextChild(pA)->GetTagName()));
  EXPECT_EQ("b", U8(pRoot->GetPrevChild(pC)->GetTagName()));
  EXPECT_EQ(nullptr, pA->GetPrevSibling());
  EXPECT_EQ(nullptr, pC->GetNextSibling());
  EXPECT_EQ(&m_doc, pA->GetXmlDoc());
}

TEST_F(XmlTest, SetAttrReplacesInPlaceOrAppends) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a first='long value' second='x'/>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  // Kept to tell the two ways of storing a value apart: "short" (5 units) fits where "long value"
  // (10 units) stood, so the address must stay the same.
  const WCHAR* pOld = pRoot->GetAttr(u"first");
  EXPECT_TRUE(pRoot->SetAttr(u"FIRST", u"short"));
  EXPECT_EQ(pOld, pRoot->GetAttr(u"first"));  // fitted into the text buffer
  EXPECT_EQ("short", U8(pRoot->GetAttr(u"first")));
  // "x" leaves room for one unit only, so this value cannot go into the old place. The next call
  // then replaces a value that no longer lies in the loaded text.
  EXPECT_TRUE(pRoot->SetAttr(u"second", u"longer than before"));
  EXPECT_EQ("longer than before", U8(pRoot->GetAttr(u"second")));
  EXPECT_TRUE(pRoot->SetAttr(u"second", u"and a heap copy replaced again"));
  EXPECT_TRUE(pRoot->SetAttr(u"third", u"3"));
  // Replaced attributes keep their place and the spelling they were loaded with, "first" and not
  // "FIRST"; a new one goes to the end.
  EXPECT_EQ(u"<a first=\"short\" second=\"and a heap copy replaced again\" third=\"3\"/>\r\n", SaveText());
}

TEST_F(XmlTest, RemoveAttrFindsWithoutLetterCase) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a x='1' y='2'/>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  // Added after loading, so the removals below cover both a parsed attribute and one made by an
  // edit.
  pRoot->SetAttr(u"z", u"3");
  EXPECT_TRUE(pRoot->RemoveAttr(u"X"));
  EXPECT_TRUE(pRoot->RemoveAttr(u"z"));
  // Already removed above under its other letter case, so there is nothing left to find.
  EXPECT_FALSE(pRoot->RemoveAttr(u"x"));
  EXPECT_EQ(1, pRoot->GetAttrCount());
  EXPECT_EQ(u"<a y=\"2\"/>\r\n", SaveText());
}

TEST_F(XmlTest, InsertedChildrenTakeTheirDocumentPosition) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r><a><a1/></a><b/></r>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  CQimbaXmlElem* pA = pRoot->FindChild(u"a");
  CQimbaXmlElem* pB = pRoot->FindChild(u"b");

  // A NULL reference means the edge of the child list: InsertChildBefore puts the new element
  // first, InsertChildAfter puts it last.
  CQimbaXmlElem* pFirst = pRoot->InsertChildBefore(NULL, u"first");
  EXPECT_EQ(1, pFirst->GetLevel());
  EXPECT_EQ(pRoot, pFirst->GetParent());
  pRoot->InsertChildAfter(pA, u"afterA");  // behind a's subtree
  pRoot->InsertChildBefore(pB, u"beforeB");
  pRoot->InsertChildAfter(NULL, u"last");
  pB->InsertChildBefore(NULL, u"b1");     // first child of a leaf: right after it
  pB->InsertChildAfter(NULL, u"b2");
  EXPECT_EQ("r,first,a,a1,afterA,beforeB,b,b1,b2,last", Order(m_doc));
  // Direct children only: first, a, afterA, beforeB, b and last. The items a1, b1 and b2 are one
  // level further down.
  EXPECT_EQ(6, pRoot->GetChildCount());
  EXPECT_EQ("first", U8(pRoot->GetFirstChild()->GetTagName()));
  EXPECT_EQ("afterA", U8(pA->GetNextSibling()->GetTagName()));
  EXPECT_EQ(u"<r>\r\n\t<first/>\r\n\t<a>\r\n\t\t<a1/>\r\n\t</a>\r\n\t<afterA/>\r\n\t<beforeB/>\r\n"
            u"\t<b>\r\n\t\t<b1/>\r\n\t\t<b2/>\r\n\t</b>\r\n\t<last/>\r\n</r>\r\n",
            SaveText());
}

TEST_F(XmlTest, InsertWithAForeignReferenceIsACheckFailure) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r><a><x/></a><b/></r>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  // x lies below the root but its parent is a, so it cannot serve as a reference for inserting
  // into the root. Being a descendant is not enough.
  CQimbaXmlElem* pX = pRoot->FindByPath(u"a/x");
  // Must be in place before the two calls, since it counts the check failures they raise.
  qtest::BreakCatcher breaks;
  EXPECT_EQ(nullptr, pRoot->InsertChildBefore(pX, u"n"));
  EXPECT_EQ(nullptr, pRoot->InsertChildAfter(pX, u"n"));
  EXPECT_EQ(2, breaks.Count());
  EXPECT_TRUE(m_log.Contains("check(pBeforeThis->m_pParent == this)fail"));
  EXPECT_TRUE(m_log.Contains("check(pAfterThis->m_pParent == this)fail"));
  // The refused inserts must leave no half-linked element behind.
  EXPECT_EQ("r,a,x,b", Order(m_doc));
}

TEST_F(XmlTest, RemoveChildTakesItsSubtree) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r><a><x><y/></x><!--in a--><z/></a><!--of b--><b/></r>", TRUE));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  EXPECT_TRUE(pRoot->RemoveChild(pRoot->FindChild(u"a")));
  // The comment inside a goes with it, while the one after a belongs to the parent's list and
  // stays in front of b.
  EXPECT_EQ("r,#,b", Order(m_doc));
  // Comments are items of the document but do not count as children, so only b is left.
  EXPECT_EQ(1, pRoot->GetChildCount());
  EXPECT_EQ(u"<r>\r\n\t<!--of b-->\r\n\t<b/>\r\n</r>\r\n", SaveText());
}

TEST_F(XmlTest, SetCommentAddsOrReplacesTheCommentBefore) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r><!--a long comment--><a/><b/></r>", TRUE));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  CQimbaXmlElem* pA = pRoot->FindChild(u"a");
  pA->SetComment(u"short");  // fits the old text
  // b has no comment directly before it, so one is inserted; a's comment was replaced, which is
  // why the order shows one "#" before each.
  pRoot->FindChild(u"b")->SetComment(u"new");
  EXPECT_EQ("r,#,a,#,b", Order(m_doc));
  // Longer than the text first loaded, so this replacement cannot reuse the old place, and it must
  // still not add a second comment.
  pA->SetComment(u"now a much longer comment than before");
  EXPECT_EQ(u"<r>\r\n\t<!--now a much longer comment than before-->\r\n\t<a/>\r\n\t<!--new-->\r\n"
            u"\t<b/>\r\n</r>\r\n",
            SaveText());
  pA->RemoveComment();
  pA->RemoveComment();  // nothing left to remove
  EXPECT_EQ("r,a,#,b", Order(m_doc));
}

TEST_F(XmlTest, CommentRewrittenInPlaceLeavesItsNeighbourAlone) {
  // The new text has the same three units as the old, the tightest fit for rewriting in place;
  // "abc" must come through unchanged.
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r><!--abc--><!--def--><a/></r>", TRUE));
  // The second comment sits right before a and is the one replaced.
  m_doc.GetRootElem()->FindChild(u"a")->SetComment(u"xyz");
  EXPECT_EQ(u"<r>\r\n\t<!--abc-->\r\n\t<!--xyz-->\r\n\t<a/>\r\n</r>\r\n", SaveText());
}

TEST_F(XmlTest, CreateRootBuildsADocumentInMemory) {
  CQimbaXmlElem* pRoot = m_doc.CreateRootElem(u"settings");
  ASSERT_NE(nullptr, pRoot);
  EXPECT_TRUE(m_doc.IsLoaded());
  // A document has one root, so a second is refused with NULL while the first exists.
  EXPECT_EQ(nullptr, m_doc.CreateRootElem(u"again"));
  pRoot->SetAttr(u"width", u"480");
  // InsertChildAfter returns the new element, which lets the call be chained; the comment lands
  // before child, and its blanks are kept as given.
  pRoot->InsertChildAfter(NULL, u"child")->SetComment(u" c ");
  // Added last, yet it is written ahead of the root.
  EXPECT_TRUE(m_doc.AddXmlDeclaration());
  EXPECT_EQ(u"<?xml version=\"1.0\" encoding=\"unicode\" standalone=\"yes\" ?>\r\n"
            u"<settings width=\"480\">\r\n\t<!-- c -->\r\n\t<child/>\r\n</settings>\r\n",
            SaveText());
  m_doc.Clean();
  // Clean has removed the root, and without one there is nothing to put a declaration in front of.
  EXPECT_FALSE(m_doc.AddXmlDeclaration());
}

TEST_F(XmlTest, DeleteElemUnlinksAnElementWithItsSubtree) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r><a><x/></a><b/></r>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  m_doc.DeleteElem(pRoot->FindChild(u"a"));
  EXPECT_EQ("r,b", Order(m_doc));
  EXPECT_EQ(1, pRoot->GetChildCount());
  // Deleting the root takes b along, so the document has no items left at all.
  m_doc.DeleteElem(pRoot);
  EXPECT_EQ(nullptr, m_doc.GetRootElem());
  EXPECT_EQ(nullptr, m_doc.GetFirstItem());
}

TEST_F(XmlTest, DeleteElemOfAForeignElementIsACheckFailure) {
  CQimbaXmlDoc other;
  ASSERT_TRUE(other.LoadXmlStr(u"<o/>"));
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r/>"));
  qtest::BreakCatcher breaks;
  // The element belongs to the other document: the call must raise one check failure and leave
  // that document's root in place.
  m_doc.DeleteElem(other.GetRootElem());
  EXPECT_EQ(1, breaks.Count());
  EXPECT_NE(nullptr, other.GetRootElem());
}

TEST_F(XmlTest, EditsSurviveASaveAndReload) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r><a k='1'/></r>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  pRoot->FindChild(u"a")->SetAttr(u"k", u"2");
  // Each call works on the element just made, so this builds c inside b, with v set on c.
  pRoot->InsertChildAfter(NULL, u"b")->InsertChildAfter(NULL, u"c")->SetAttr(u"v", u"x y");
  std::u16string text = SaveText();
  // A separate document, so the values below can only come from the saved text and not from
  // strings the edited one still holds.
  CQimbaXmlDoc again;
  ASSERT_TRUE(again.LoadXmlStr(text.c_str()));
  EXPECT_EQ("2", U8(again.GetRootElem()->FindChild(u"a")->GetAttr(u"k")));
  EXPECT_EQ("x y", U8(again.GetRootElem()->FindByPath(u"b/c")->GetAttr(u"v")));
}

}  // namespace
