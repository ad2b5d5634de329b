/*
 * Exercises CMvPlex, whose blocks form a singly linked list with the newest at the head: where the
 * elements start, how the chain is linked, and which requests are refused. A refused request must
 * leave the caller's head pointer as it was.
 */
#include "inner/MVPlex.h"

#include <gtest/gtest.h>

#include <string>

#include "support/BreakCatcher.h"

TEST(MvPlex, ChainsNewestFirstWithElementsBehindTheLink) {
  CMvPlex* pHead = NULL;
  CMvPlex* pFirst = CMvPlex::AllocBlock(&pHead, 4, 24);
  ASSERT_NE(nullptr, pFirst);
  CMvPlex* pSecond = CMvPlex::AllocBlock(&pHead, 1, 8);
  ASSERT_NE(nullptr, pSecond);

  EXPECT_EQ(pSecond, pHead);
  EXPECT_EQ(pFirst, pSecond->pNext);
  EXPECT_EQ(nullptr, pFirst->pNext);
  // The link is the block's only header, so elements begin one pointer past its start.
  EXPECT_EQ((BYTE*)pFirst + sizeof(void*), (BYTE*)pFirst->data());
  // The whole element area is usable (ASan would see a short block).
  memset(pFirst->data(), 0x5A, 4 * 24);
  memset(pSecond->data(), 0x5A, 8);
  CMvPlex::FreeChain(pHead);
  CMvPlex::FreeChain(NULL);
}

TEST(MvPlex, RefusesByteCountsBeyond32Bits) {
  CMvPlex* pHead = NULL;
  // 0x10000 times 0x10000 is 2^32, which wraps to 0 in 32 bits, so an unchecked product would
  // yield a block without room for its elements.
  EXPECT_EQ(nullptr, CMvPlex::AllocBlock(&pHead, 0x10000, 0x10000));
  EXPECT_EQ(nullptr, CMvPlex::AllocBlock(&pHead, 0xFFFFFFFFu, 0xFFFFFFFFu));
  EXPECT_EQ(nullptr, pHead);
}

TEST(MvPlex, ZeroCountsAreProgrammingErrors) {
  qtest::BreakCatcher breaks;
  CMvPlex* pHead = NULL;
  testing::internal::CaptureStderr();
  EXPECT_EQ(nullptr, CMvPlex::AllocBlock(&pHead, 0, 8));
  std::string strCount = testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  EXPECT_EQ(nullptr, CMvPlex::AllocBlock(&pHead, 8, 0));
  std::string strSize = testing::internal::GetCapturedStderr();
  // One break for each of the two calls.
  EXPECT_EQ(2, breaks.Count());
  EXPECT_EQ(nullptr, pHead);
  // Each precondition names itself.
  EXPECT_NE(std::string::npos, strCount.find("):\r\nnMax > 0\r\n")) << strCount;
  EXPECT_NE(std::string::npos, strSize.find("):\r\ncbElement > 0\r\n")) << strSize;
}
