/*
 * Tests the doubly linked CMvList: insertion, lookup by index, removal, block memory and copying
 * of elements. After most changes a derived probe walks the links in both directions and returns
 * the elements, so a link left wrong at either end shows up at once. The probe also counts memory
 * blocks, which shows when nodes are recycled and when everything is released.
 */
#include "inner/MVList.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/BreakCatcher.h"

namespace {

// Exposes the block chain and the node links of the list under test; it changes neither.
template <class TYPE>
class ListProbe : public CMvList<TYPE> {
 public:
  using Base = CMvList<TYPE>;
  using Base::Base;
  int BlockCount() const {
    int n = 0;
    for (CMvPlex* p = this->m_pBlockChain; p; p = p->pNext) n++;
    return n;
  }
  // Forward and backward walks must agree with each other and the count.
  std::vector<int> Checked() const {
    std::vector<int> forward;
    typename Base::CNode* pLast = NULL;
    for (auto* p = this->m_pNodeHead; p; p = p->pNext) {
      // Checking pPrev during the forward walk proves the backward chain too, without a second
      // loop.
      EXPECT_EQ(pLast, p->pPrev);
      forward.push_back(p->data);
      pLast = p;
    }
    // Holds for an empty list as well: the loop does not run, and the tail must then be NULL.
    EXPECT_EQ(pLast, this->m_pNodeTail);
    EXPECT_EQ((int)forward.size(), this->m_nCount);
    return forward;
  }
};

struct Segment {
  const WCHAR* pText;
  int nLength;
};

}  // namespace

TEST(MvList, AddsAtBothEndsAndInsertsAfter) {
  ListProbe<int> list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(nullptr, list.GetHeadPosition());
  MvPos pos2 = list.AddTail(2);
  list.AddHead(1);
  MvPos pos4 = list.InsertAfter(NULL, 4);  // null position appends
  list.InsertAfter(pos2, 3);
  MvPos pos5 = list.InsertAfter(pos4, 5);  // after the tail: the new tail
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), list.Checked());
  EXPECT_EQ(5, list.GetAt(pos5));

  std::vector<int> seen;
  // GetNext returns the element and moves pos on, so the loop has no step of its own; pos becomes
  // null after the tail.
  for (MvPos pos = list.GetHeadPosition(); pos;) seen.push_back(list.GetNext(pos));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), seen);
}

TEST(MvList, FindIndexCountsFromTheHead) {
  CMvList<int> list;
  for (int i = 0; i < 4; i++) list.AddTail(i * 10);
  EXPECT_EQ(nullptr, list.FindIndex(-1));
  EXPECT_EQ(nullptr, list.FindIndex(4));
  EXPECT_EQ(list.GetHeadPosition(), list.FindIndex(0));
  EXPECT_EQ(30, list.GetAt(list.FindIndex(3)));
}

TEST(MvList, RemovesAtEitherEndAndInside) {
  ListProbe<int> list;
  MvPos pos[5];
  // The saved positions are used after other nodes have gone, so a position must stay valid until
  // its own node is removed.
  for (int i = 0; i < 5; i++) pos[i] = list.AddTail(i);
  list.RemoveAt(pos[2]);
  EXPECT_EQ((std::vector<int>{0, 1, 3, 4}), list.Checked());
  list.RemoveAt(pos[0]);
  EXPECT_EQ((std::vector<int>{1, 3, 4}), list.Checked());
  list.RemoveAt(pos[4]);
  EXPECT_EQ((std::vector<int>{1, 3}), list.Checked());
  EXPECT_EQ(3, list.RemoveTail());
  EXPECT_EQ((std::vector<int>{1}), list.Checked());
  list.AddTail(9);  // the tail link was cut: the new tail follows 1
  EXPECT_EQ((std::vector<int>{1, 9}), list.Checked());
}

TEST(MvList, RemovingTheLastNodeReleasesTheBlocksAndTheListStaysUsable) {
  // Blocks hold two nodes here, so five elements need three blocks, with one node to spare.
  ListProbe<int> list(2);
  for (int i = 0; i < 5; i++) list.AddTail(i);
  EXPECT_EQ(3, list.BlockCount());
  list.RemoveAt(list.FindIndex(1));
  list.AddHead(7);  // reuses the freed node
  EXPECT_EQ(3, list.BlockCount());
  while (!list.IsEmpty()) list.RemoveTail();
  EXPECT_EQ(0, list.BlockCount());
  EXPECT_EQ(nullptr, list.GetHeadPosition());

  list.AddTail(42);
  EXPECT_EQ(1, list.BlockCount());
  EXPECT_EQ((std::vector<int>{42}), list.Checked());
  list.RemoveAll();
  EXPECT_EQ(0, list.BlockCount());
  EXPECT_EQ(0, list.GetCount());
}

TEST(MvList, CopiesSmallRecords) {
  CMvList<Segment> list;
  Segment seg = {TEXT("abc"), 3};
  MvPos pos = list.AddTail(seg);
  // Changing the source after the add shows that the list holds its own copy.
  seg.nLength = 99;
  EXPECT_EQ(3, list.GetAt(pos).nLength);
  Segment last = list.RemoveTail();
  EXPECT_EQ(3, last.nLength);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(MvList, RemoveTailOfAnEmptyListIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  CMvList<int> list;
  // With nothing to return, the call breaks once and yields a zero value.
  EXPECT_EQ(0, list.RemoveTail());
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(0, list.GetCount());
}
