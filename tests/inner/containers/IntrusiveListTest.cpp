/*
 * Exercises three intrusive lists, which keep their links inside the linked objects at byte
 * offsets given at construction, so linking allocates nothing and one object can sit in several
 * lists through different fields. The Ids helpers walk a list, check its count and, where the type
 * has them, its tail and backward links, and return the ids for comparison with the expected
 * order. The first tests cover adding, inserting, finding and removing. The later ones break
 * preconditions on purpose, partly through a probe that forces inconsistent ends, and compare the
 * logged condition and the number of breaks.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "inner/QimbaHList.h"
#include "inner/QimbaHTList.h"
#include "inner/QimbaTList.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

// An object that can sit in a doubly linked list and a singly linked one.
struct Item {
  int nId;
  Item* pPre;
  Item* pNext;
  Item* pNextOther;
};

// The lists take void pointers and find an object's links by adding these offsets to its address,
// so each offset must name a pointer field of the very type that is linked.
const int kPre = (int)offsetof(Item, pPre);
const int kNext = (int)offsetof(Item, pNext);
const int kNextOther = (int)offsetof(Item, pNextOther);

std::vector<int> Ids(const CQimbaHList& list) {
  std::vector<int> ids;
  for (void* p = list.GetHead(); p; p = list.GetNext(p))
    ids.push_back(((Item*)p)->nId);
  EXPECT_EQ((int)ids.size(), list.GetCount());
  return ids;
}

// The last object visited must be the tail. In an empty list pLast stays NULL, so the tail must be
// NULL as well.
std::vector<int> Ids(const CQimbaTList& list) {
  std::vector<int> ids;
  void* pLast = NULL;
  for (void* p = list.GetHead(); p; p = list.GetNext(p)) {
    ids.push_back(((Item*)p)->nId);
    pLast = p;
  }
  EXPECT_EQ(pLast, list.GetTail());
  EXPECT_EQ((int)ids.size(), list.GetCount());
  return ids;
}

// Forward and backward walks must agree.
std::vector<int> Ids(const CQimbaHTList& list) {
  std::vector<int> ids;
  void* pLast = NULL;
  for (void* p = list.GetHead(); p; p = list.GetNext(p)) {
    // The object visited before must be the one the backward link names; for the head that is
    // NULL.
    EXPECT_EQ(pLast, list.GetPre(p));
    ids.push_back(((Item*)p)->nId);
    pLast = p;
  }
  EXPECT_EQ(pLast, list.GetTail());
  EXPECT_EQ((int)ids.size(), list.GetCount());
  return ids;
}

class IntrusiveList : public testing::Test {
 protected:
  // The id equals the index, so expected orders read as indexes. The objects belong to the fixture
  // and outlive the lists of a test, which do not own them.
  Item m_items[6] = {{0, NULL, NULL, NULL}, {1, NULL, NULL, NULL}, {2, NULL, NULL, NULL},
                     {3, NULL, NULL, NULL}, {4, NULL, NULL, NULL}, {5, NULL, NULL, NULL}};
};

}  // namespace

// Adding 0 to 3 at the head gives the order 3, 2, 1, 0. Item 1 is then removed from the middle and
// item 3 from the head, which take different paths: one changes a neighbour's link, the other the
// head pointer.
TEST_F(IntrusiveList, HListAddsAtTheHeadAndClearsTheLinkOnRemoval) {
  CQimbaHList list;
  list.Construct(kNext);
  EXPECT_TRUE(list.IsEmpty());
  for (int i = 0; i < 4; i++) EXPECT_EQ(&m_items[i], list.AddHead(&m_items[i]));
  EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), Ids(list));

  EXPECT_TRUE(list.Remove(&m_items[1]));
  EXPECT_EQ(nullptr, m_items[1].pNext);
  EXPECT_TRUE(list.Remove(&m_items[3]));
  EXPECT_EQ(nullptr, m_items[3].pNext);
  EXPECT_EQ((std::vector<int>{2, 0}), Ids(list));
}

TEST_F(IntrusiveList, HListRemoveOfAnObjectNotLinkedChangesNothing) {
  CQimbaHList list;
  list.Construct(kNext);
  EXPECT_FALSE(list.Remove(&m_items[0]));  // empty list
  list.AddHead(&m_items[1]);
  list.AddHead(&m_items[2]);
  // Item 5 has a NULL link, just as the last object of a list has, so the link alone cannot tell
  // whether it is linked.
  EXPECT_FALSE(list.Remove(&m_items[5]));
  EXPECT_EQ((std::vector<int>{2, 1}), Ids(list));
}

// Removing item 1 from one list must touch only pNextOther. The other list still runs through item
// 1 by pPre and pNext.
TEST_F(IntrusiveList, OneObjectInTwoListsThroughItsTwoLinkFields) {
  CQimbaHTList children(kPre, kNext);
  CQimbaTList order(kNextOther);
  for (int i = 0; i < 3; i++) children.AddTail(&m_items[i]);
  for (int i = 2; i >= 0; i--) order.AddTail(&m_items[i]);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), Ids(children));
  EXPECT_EQ((std::vector<int>{2, 1, 0}), Ids(order));
  EXPECT_TRUE(order.Remove(&m_items[1]));
  EXPECT_EQ((std::vector<int>{0, 1, 2}), Ids(children));
}

TEST_F(IntrusiveList, TListKeepsItsTailThroughRemovals) {
  CQimbaTList list;
  list.Construct(kNext);
  for (int i = 0; i < 4; i++) list.AddTail(&m_items[i]);
  EXPECT_TRUE(list.Remove(&m_items[3]));  // the tail: its predecessor takes over
  EXPECT_EQ(&m_items[2], list.GetTail());
  EXPECT_EQ(nullptr, m_items[3].pNext);
  // An append right after the tail was removed shows that the new tail is really used: a stale one
  // would hang item 4 behind the removed item 3.
  list.AddTail(&m_items[4]);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 4}), Ids(list));

  EXPECT_TRUE(list.Remove(&m_items[0]));
  list.AddHead(&m_items[5]);
  EXPECT_EQ((std::vector<int>{5, 1, 2, 4}), Ids(list));
  // Positions count from zero. The order is 5, 1, 2, 4, so position 2 holds item 2, and position
  // 4, equal to the count, gives NULL like a negative one.
  EXPECT_EQ(&m_items[2], list.GetAt(2));
  EXPECT_EQ(nullptr, list.GetAt(4));
  EXPECT_EQ(nullptr, list.GetAt(-1));

  // Each removal takes the current head, and the last one takes the only object left, which has to
  // reset both ends.
  for (int i : {5, 1, 2, 4}) EXPECT_TRUE(list.Remove(&m_items[i]));
  EXPECT_EQ(nullptr, list.GetHead());
  EXPECT_EQ(nullptr, list.GetTail());
  EXPECT_FALSE(list.Remove(&m_items[1]));
}

// A chain linked beforehand joins an empty list and a list with items alike;
// the append with offsets known at compile time links as AddTail does.
TEST_F(IntrusiveList, HTListAppendsLinkedChainsAndCompileTimeOffsets) {
  // The first round joins items 0 and 1 to the empty list and the second appends 2 and 3 behind
  // item 1. The count of 2 is given by the caller, and Ids later compares the sum with the objects
  // found.
  CQimbaHTList list(kPre, kNext);
  for (int nStart : {0, 2}) {
    Item* pFirst = &m_items[nStart];
    Item* pLast = &m_items[nStart + 1];
    pFirst->pPre = &m_items[5];  // stale links at the ends are replaced
    pFirst->pNext = pLast;
    pLast->pPre = pFirst;
    pLast->pNext = &m_items[5];
    list.AddTailChain(pFirst, pLast, 2);
  }
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Ids(list));
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ(&m_items[4], (list.AddTailAt<kPre, kNext>(&m_items[4])));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Ids(list));
  EXPECT_TRUE(list.Remove(&m_items[3]));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 4}), Ids(list));

  // The compile-time append must also set the head when the list is empty. Its offsets have to
  // equal those of the constructor, because the walk uses the latter.
  CQimbaHTList single(kPre, kNext);
  single.AddTailAt<kPre, kNext>(&m_items[5]);
  EXPECT_EQ((std::vector<int>{5}), Ids(single));
}

TEST_F(IntrusiveList, HTListSingleElementRemovalEmptiesHeadAndTail) {
  CQimbaHTList list(kPre, kNext);
  // With no insertion point in an empty list, the object becomes head and tail at once.
  EXPECT_EQ(&m_items[0], list.InsertBefore(NULL, &m_items[0]));
  EXPECT_EQ(&m_items[0], list.GetHead());
  EXPECT_EQ(&m_items[0], list.GetTail());
  EXPECT_TRUE(list.Remove(&m_items[0]));
  EXPECT_EQ(nullptr, list.GetHead());
  EXPECT_EQ(nullptr, list.GetTail());
  EXPECT_EQ(0, list.GetCount());
  EXPECT_FALSE(list.Remove(&m_items[0]));
}

// The order grows as 2, then 0 2, then 0 1 2, then 0 1 2 4, then 0 1 2 3 4, and item 5 goes in
// front. The steps cover a new head, a new tail and both kinds of insertion between two
// neighbours.
TEST_F(IntrusiveList, HTListInsertsAroundEveryPosition) {
  CQimbaHTList list;
  list.Construct(kPre, kNext);
  list.InsertAfter(NULL, &m_items[2]);          // append to the empty list
  list.InsertBefore(&m_items[2], &m_items[0]);  // before the head: the new head
  list.InsertAfter(&m_items[0], &m_items[1]);   // inside
  list.InsertAfter(&m_items[2], &m_items[4]);   // after the tail: the new tail
  list.InsertBefore(&m_items[4], &m_items[3]);  // inside
  list.AddHead(&m_items[5]);
  EXPECT_EQ((std::vector<int>{5, 0, 1, 2, 3, 4}), Ids(list));
  // Item 5 at the front shifts the others by one, so position 4 holds item 3. Six objects end at
  // position 5.
  EXPECT_EQ(&m_items[3], list.GetAt(4));
  EXPECT_EQ(nullptr, list.GetAt(6));
}

// A removed object must not keep pointers into the list, and its neighbours must not keep pointers
// to it. Item 2 leaves from the middle, item 0 from the head, which makes item 1 the head with no
// backward link, and item 4 from the tail, which makes item 3 the last. That leaves 1 and 3 linked
// to each other.
TEST_F(IntrusiveList, HTListRemovalClearsBothLinkFields) {
  CQimbaHTList list(kPre, kNext);
  for (int i = 0; i < 5; i++) list.AddTail(&m_items[i]);

  EXPECT_TRUE(list.Remove(&m_items[2]));
  EXPECT_EQ(nullptr, m_items[2].pPre);
  EXPECT_EQ(nullptr, m_items[2].pNext);
  EXPECT_EQ(&m_items[0], list.RemoveHead());
  EXPECT_EQ(nullptr, m_items[0].pNext);
  EXPECT_EQ(nullptr, m_items[1].pPre);
  EXPECT_EQ(&m_items[4], list.RemoveTail());
  EXPECT_EQ(nullptr, m_items[4].pPre);
  EXPECT_EQ(nullptr, m_items[3].pNext);
  EXPECT_EQ((std::vector<int>{1, 3}), Ids(list));
}

// Both links of item 4 are NULL, as they would be for the only object of a list, so the refusal
// has to rest on comparing it with the ends.
TEST_F(IntrusiveList, HTListRemoveOfAnUnlinkedObjectChangesNothing) {
  CQimbaHTList list(kPre, kNext);
  for (int i = 0; i < 3; i++) list.AddTail(&m_items[i]);
  EXPECT_FALSE(list.Remove(&m_items[4]));
  EXPECT_EQ((std::vector<int>{0, 1, 2}), Ids(list));
}

// The search begins behind the start object, or at the head when that is NULL. The start object
// itself is left out, so looking for item 2 after item 2 finds nothing.
TEST_F(IntrusiveList, HTListFindsAfterAStartObject) {
  CQimbaHTList list(kPre, kNext);
  for (int i = 0; i < 4; i++) list.AddTail(&m_items[i]);
  EXPECT_EQ(&m_items[2], list.Find(&m_items[2], NULL));
  EXPECT_EQ(&m_items[2], list.Find(&m_items[2], &m_items[1]));
  EXPECT_EQ(nullptr, list.Find(&m_items[2], &m_items[2]));
  EXPECT_EQ(nullptr, list.Find(&m_items[0], &m_items[0]));
  EXPECT_EQ(nullptr, list.Find(&m_items[5], NULL));
}

TEST_F(IntrusiveList, PreconditionsAreCheckedAndSurvived) {
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;

  // A shared offset would let the backward link overwrite the forward one, so the constructor
  // checks that the two differ.
  CQimbaHTList sameOffsets(kNext, kNext);
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ((std::vector<std::string>{"CQimbaHTList::CQimbaHTList,check(m_nPreOffset != "
                                      "m_nNextOffset)fail"}),
            log.Messages());

  CQimbaHTList list(kPre, kNext);
  // The counter is reset before each group, so the numbers below count only that group's failures.
  // The log is not reset, which is why later checks look at its last message.
  breaks.Reset();
  EXPECT_EQ(nullptr, list.RemoveHead());
  EXPECT_EQ(nullptr, list.RemoveTail());
  EXPECT_EQ(nullptr, list.AddTail(NULL));
  EXPECT_EQ(nullptr, list.InsertBefore(&m_items[0], NULL));
  EXPECT_EQ(4, breaks.Count());

  // Offsets stay while objects are linked.
  list.AddTail(&m_items[0]);
  breaks.Reset();
  // The refused call asks for other offsets. The walk below still finds item 0 with valid links
  // only if the old offsets were kept.
  list.Construct(kNextOther, kPre);
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ("CQimbaHTList::Construct,check(m_pHead == NULL)fail", log.Messages().back());
  EXPECT_EQ((std::vector<int>{0}), Ids(list));

  // An insertion point that is not linked here is refused.
  breaks.Reset();
  // Item 3 has NULL links, so it looks like an end of the list without being its head or tail.
  // Neither call may link item 4, and the list keeps its single object.
  EXPECT_EQ(nullptr, list.InsertBefore(&m_items[3], &m_items[4]));
  EXPECT_EQ(nullptr, list.InsertAfter(&m_items[3], &m_items[4]));
  EXPECT_EQ(2, breaks.Count());
  EXPECT_EQ("CQimbaHTList::InsertAfter,check(pAfterThis == m_pTail)fail", log.Messages().back());
  EXPECT_EQ((std::vector<int>{0}), Ids(list));

  CQimbaHList hlist;
  hlist.Construct(kNext);
  breaks.Reset();
  EXPECT_EQ(nullptr, hlist.AddHead(NULL));
  EXPECT_FALSE(hlist.Remove(NULL));
  EXPECT_EQ(2, breaks.Count());
}

namespace {

// Reaches a singly linked list's ends to give it the inconsistent states that
// AddTail checks for.
class TListProbe : public CQimbaTList {
 public:
  explicit TListProbe(int nNextOffset) : CQimbaTList(nNextOffset) {}
  // Only the two end pointers are set. The links and the count stay as they are, so a caller that
  // needs a bad link has to write it into the item.
  void SetEnds(void* pHead, void* pTail) {
    m_pHead = pHead;
    m_pTail = pTail;
  }
};

struct CheckCase {
  const char* pName;
  // A plain function pointer suffices because the lambdas below capture nothing; the offsets they
  // use are constants at namespace scope.
  void (*pViolate)(Item* pItems);
  const char* pMessage;
};

// The test framework finds this overload and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.pName; }

class IntrusiveListCheck : public testing::TestWithParam<CheckCase> {};

// Each precondition is logged with its function and its own condition.
TEST_P(IntrusiveListCheck, LogsTheConditionAndBreaks) {
  Item items[3] = {{0, NULL, NULL, NULL}, {1, NULL, NULL, NULL}, {2, NULL, NULL, NULL}};
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  // What the expected failure writes to stderr is captured and dropped, so that it does not look
  // like a real error in the test output.
  testing::internal::CaptureStderr();
  GetParam().pViolate(items);
  testing::internal::GetCapturedStderr();
  // Exactly one break and one message are allowed, so the steps that prepare a case must not trip
  // a check themselves.
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(std::vector<std::string>{GetParam().pMessage}, log.Messages());
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, IntrusiveListCheck,
    testing::Values(
        CheckCase{"HListConstructNonEmpty",
                  [](Item* p) {
                    // The first Construct is valid because the list is still empty. Once an object
                    // is linked, a change of offset would lose its link.
                    CQimbaHList list;
                    list.Construct(kNext);
                    list.AddHead(&p[0]);
                    list.Construct(kNextOther);
                  },
                  "CQimbaHList::Construct,check(m_pHead == NULL)fail"},
        CheckCase{"HListGetNextPtrNull", [](Item*) { CQimbaHList().GetNextPtr(NULL); },
                  "CQimbaHList::GetNextPtr,check(p != NULL)fail"},
        CheckCase{"TListConstructWithTail",
                  [](Item* p) {
                    // The head is NULL, so the check of the head passes and the one of the tail is
                    // reached.
                    TListProbe list(kNext);
                    list.SetEnds(NULL, &p[0]);
                    list.Construct(kNextOther);
                  },
                  "CQimbaTList::Construct,check(m_pTail == NULL)fail"},
        CheckCase{"TListAddTailTailWithoutHead",
                  [](Item* p) {
                    // A tail is set, so the append takes the path that links behind it, and there
                    // the missing head is noticed.
                    TListProbe list(kNext);
                    list.SetEnds(NULL, &p[0]);
                    list.AddTail(&p[1]);
                  },
                  "CQimbaTList::AddTail,check(NULL != m_pHead)fail"},
        CheckCase{"TListAddTailTailNotLast",
                  [](Item* p) {
                    // Head and tail are both item 0, which agrees, but its link leads on to item
                    // 2. Appending there would cut off whatever follows.
                    TListProbe list(kNext);
                    p[0].pNext = &p[2];
                    list.SetEnds(&p[0], &p[0]);
                    list.AddTail(&p[1]);
                  },
                  "CQimbaTList::AddTail,check(NULL == *GetNextPtr(m_pTail))fail"},
        CheckCase{"TListAddTailHeadWithoutTail",
                  [](Item* p) {
                    // Without a tail the list is treated as empty, and the head that is still set
                    // contradicts this.
                    TListProbe list(kNext);
                    list.SetEnds(&p[0], NULL);
                    list.AddTail(&p[1]);
                  },
                  "CQimbaTList::AddTail,check(NULL == m_pHead)fail"},
        CheckCase{"HTListConstructSameOffsets",
                  [](Item*) {
                    CQimbaHTList list;
                    list.Construct(kNext, kNext);
                  },
                  "CQimbaHTList::Construct,check(m_nPreOffset != m_nNextOffset)fail"},
        CheckCase{"HTListGetPrePtrNull", [](Item*) { CQimbaHTList(kPre, kNext).GetPrePtr(NULL); },
                  "CQimbaHTList::GetPrePtr,check(NULL != p)fail"},
        CheckCase{"HTListGetPreNull", [](Item*) { CQimbaHTList(kPre, kNext).GetPre(NULL); },
                  "CQimbaHTList::GetPre,check(NULL != prevElement)fail"},
        CheckCase{"HTListInsertBeforeNotLinked",
                  [](Item* p) {
                    // Item 1 has no backward link, which is right only for the head, and the head
                    // is item 0.
                    CQimbaHTList list(kPre, kNext);
                    list.AddTail(&p[0]);
                    list.InsertBefore(&p[1], &p[2]);
                  },
                  "CQimbaHTList::InsertBefore,check(pBeforeThis == m_pHead)fail"},
        CheckCase{"HTListRemoveHeadEmpty", [](Item*) { CQimbaHTList(kPre, kNext).RemoveHead(); },
                  "CQimbaHTList::RemoveHead,check(NULL != m_pHead)fail"},
        CheckCase{"HTListRemoveHeadWithPrevious",
                  [](Item* p) {
                    // The backward link is spoiled after the append, because AddTail sets it. A
                    // head with a predecessor is then caught on removal.
                    CQimbaHTList list(kPre, kNext);
                    list.AddTail(&p[0]);
                    p[0].pPre = &p[2];
                    list.RemoveHead();
                  },
                  "CQimbaHTList::RemoveHead,check(NULL == *GetPrePtr(pOldHead))fail"},
        CheckCase{"HTListRemoveTailWithNext",
                  [](Item* p) {
                    // The mirror case for the tail: its forward link is spoiled once it is linked,
                    // so the tail no longer ends the list.
                    CQimbaHTList list(kPre, kNext);
                    list.AddTail(&p[0]);
                    p[0].pNext = &p[2];
                    list.RemoveTail();
                  },
                  "CQimbaHTList::RemoveTail,check(NULL == *GetNextPtr(pOldTail))fail"},
        CheckCase{"HTListFindNull", [](Item*) { CQimbaHTList(kPre, kNext).Find(NULL, NULL); },
                  "CQimbaHTList::Find,check(NULL != pSearch)fail"}));

}  // namespace
