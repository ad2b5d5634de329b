/*
 * Checks a fixed-capacity stack: order of removal, behaviour when empty and when full, and the
 * initial state of its entries. Misuse is seen through BreakCatcher, which counts the breaks,
 * while LogCapture shows that a full stack writes no log line.
 */
#include "inner/QuickStack.h"

#include <gtest/gtest.h>

#include <new>

#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

// Reads raw slots without pushing first. The base depends on TYPE, so its member is found only
// through this->.
template <class TYPE>
class QuickStackProbe : public CQuickStack<TYPE> {
 public:
  const TYPE& Entry(int i) const { return this->m_Stack[i]; }
};

typedef CQuickPair<void*, void*> PtrPair;

}  // namespace

TEST(QuickStack, IsLastInFirstOut) {
  CQuickStack<int> stack;
  EXPECT_TRUE(stack.IsStackEmpty());
  for (int i = 1; i <= 3; i++) EXPECT_TRUE(stack.Push(i));
  EXPECT_EQ(3, *stack.Top());
  int nItem = 0;
  for (int i = 3; i >= 1; i--) {
    EXPECT_TRUE(stack.Pop(&nItem));
    EXPECT_EQ(i, nItem);
  }
  EXPECT_TRUE(stack.IsStackEmpty());
}

TEST(QuickStack, PopOnEmptyLeavesTheOutputAlone) {
  CQuickStack<void*> stack;
  // A non-null marker, so that a failed Pop that cleared its output would be noticed.
  void* p = &stack;
  EXPECT_FALSE(stack.Pop(&p));
  EXPECT_EQ((void*)&stack, p);
}

TEST(QuickStack, HoldsExactly64AndRefusesThe65th) {
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  CQuickStack<int> stack;
  for (int i = 0; i < MAX_QUICK_STACK; i++) ASSERT_TRUE(stack.Push(i));
  EXPECT_EQ(0, breaks.Count());
  // The values 0 to 63 fill the stack; the refused 64 must not replace the top entry.
  EXPECT_FALSE(stack.Push(64));
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(64u, stack.GetCount());
  EXPECT_EQ(63, *stack.Top());
  EXPECT_TRUE(log.Lines().empty());  // an assertion, not a check: debug output only
}

TEST(QuickStack, TopOfAnEmptyStackIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  CQuickStack<int> stack;
  EXPECT_EQ(nullptr, stack.Top());
  EXPECT_EQ(1, breaks.Count());
}

TEST(QuickStack, PairEntriesStartZeroed) {
  alignas(QuickStackProbe<PtrPair>) unsigned char storage[sizeof(QuickStackProbe<PtrPair>)];
  // Dirty storage proves that the zeros come from construction and not from memory that happened
  // to be clear.
  memset(storage, 0xA5, sizeof(storage));
  auto* pStack = new (storage) QuickStackProbe<PtrPair>();
  for (int i = 0; i < MAX_QUICK_STACK; i++) {
    ASSERT_EQ(nullptr, pStack->Entry(i).first);
    ASSERT_EQ(nullptr, pStack->Entry(i).second);
  }
  PtrPair pair;
  pair.first = storage;
  pStack->Push(pair);
  PtrPair out;
  EXPECT_TRUE(pStack->Pop(&out));
  EXPECT_EQ((void*)storage, out.first);
  EXPECT_EQ(nullptr, out.second);
  // Placement new has no matching delete, so the destructor is called by hand.
  pStack->~QuickStackProbe<PtrPair>();
}
