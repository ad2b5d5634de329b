// Sharing, forking and locking of pixel blocks, deep copies and conversions.
#include <gtest/gtest.h>

#include "inner/MVBmp.h"
#include "support/BreakCatcher.h"

using qimba::GetBmpDataNil;

namespace {

// A block with a fresh section of the given depth, pixels set to a pattern.
void MakeBlock(CMvBmp& bmp, int nBits, int w, int h, BOOL bAlpha = FALSE) {
  // A new CMvBmp refers to the shared empty block, so it needs a block of its own before anything
  // is written through GetData. A failed ASSERT below leaves only this helper, and the calling
  // test goes on.
  bmp.NewData(TRUE);
  MvBmpData* p = bmp.GetData();
  p->hBitmap = nBits == 16 ? CreateEmptyDIB565(w, h, &p->pBmpBits) : CreateEmptyDIB32(w, h, &p->pBmpBits);
  ASSERT_NE(nullptr, p->hBitmap);
  ASSERT_NE(0, GetObjectW(p->hBitmap, sizeof(BITMAP), &p->bmInfo));
  const DWORD n = GetDibDataLen(w, h, nBits);
  // The pattern covers the padding bytes too, so whole blocks can be compared with memcmp.
  for (DWORD i = 0; i < n; ++i) p->pBmpBits[i] = (BYTE)(i * 7 + 1);
  if (bAlpha) {
    p->pAlphaBits = new BYTE[GetAlphaDataLen(w, h)];
    for (DWORD i = 0; i < GetAlphaDataLen(w, h); ++i) p->pAlphaBits[i] = (BYTE)(i % 64);
  }
}

// Shares a's block into b, as a copy of a bitmap object does.
void Share(CMvBmp& from, CMvBmp& to) {
  // The old block is given up before the pointer is replaced, or its reference would be lost. The
  // source must hold a counted block: raising the -1 of a locked one would give 0.
  to.Release();
  to.m_pData = from.GetData();
  InterlockedIncrement(&to.m_pData->nRefs);
}

// A count of -1 marks a block as locked. Locking or releasing the empty block must leave that
// count alone, because all empty bitmaps refer to this one block.
TEST(EmptyBlock, LockedAndZero) {
  MvBmpData* pNil = GetBmpDataNil();
  EXPECT_EQ(-1, pNil->nRefs);
  EXPECT_EQ(nullptr, pNil->hBitmap);
  EXPECT_EQ(nullptr, pNil->pBmpBits);
  EXPECT_EQ(nullptr, pNil->pAlphaBits);
  EXPECT_EQ(0, pNil->bmInfo.bmWidth);
  CMvBmp bmp;
  EXPECT_EQ(pNil, bmp.GetData());
  EXPECT_TRUE(bmp.IsDataLocked());
  bmp.LockData();
  bmp.Release();
  CMvBmp::ReleaseData(pNil);
  EXPECT_EQ(-1, pNil->nRefs);
  EXPECT_EQ(pNil, bmp.GetData());
}

// NewData(TRUE) gives a block with one reference and no bitmap yet; NewData(FALSE) leaves the
// object on the empty block.
TEST(MvBmp, NewDataAndRelease) {
  CMvBmp bmp;
  bmp.NewData(TRUE);
  EXPECT_NE(GetBmpDataNil(), bmp.GetData());
  EXPECT_EQ(1, bmp.GetData()->nRefs);
  EXPECT_EQ(nullptr, bmp.GetData()->hBitmap);
  bmp.Release();
  EXPECT_EQ(GetBmpDataNil(), bmp.GetData());
  bmp.NewData(FALSE);
  EXPECT_EQ(GetBmpDataNil(), bmp.GetData());
}

// With three holders the count is 3. Locking takes a private copy for a with count -1 and drops
// the old block to 2, so b and c never see a's later writes. Unlocking sets the count back to 1.
TEST(MvBmp, LockingASharedBlockForksIt) {
  CMvBmp a, b, c;
  MakeBlock(a, 32, 3, 2);
  Share(a, b);
  Share(a, c);
  MvBmpData* pOld = a.GetData();
  EXPECT_EQ(3, pOld->nRefs);
  a.LockData();
  EXPECT_NE(pOld, a.GetData());
  EXPECT_EQ(-1, a.GetData()->nRefs);
  EXPECT_EQ(pOld, b.GetData());
  EXPECT_EQ(2, pOld->nRefs);
  EXPECT_EQ(0, memcmp(pOld->pBmpBits, a.GetData()->pBmpBits, 24));
  EXPECT_NE(pOld->pBmpBits, a.GetData()->pBmpBits);
  a.UnlockData();
  EXPECT_EQ(1, a.GetData()->nRefs);
}

// The fork moves one reference away, so the old block falls from 2 to 1 and the copy starts at 1.
// The alpha plane is copied too.
TEST(MvBmp, PrepareWriteLeavesAnUnsharedBlock) {
  CMvBmp a, b;
  MakeBlock(a, 16, 3, 2, TRUE);
  Share(a, b);
  b.PrepareWrite();
  EXPECT_NE(a.GetData(), b.GetData());
  EXPECT_EQ(1, a.GetData()->nRefs);
  EXPECT_EQ(1, b.GetData()->nRefs);
  ASSERT_NE(nullptr, b.GetData()->pAlphaBits);
  EXPECT_EQ(0, memcmp(a.GetData()->pAlphaBits, b.GetData()->pAlphaBits, 8));
  MvBmpData* pOwn = b.GetData();
  b.PrepareWrite();  // already its own: no copy
  EXPECT_EQ(pOwn, b.GetData());
}

// The count of -1 must not be taken for a shared block on release, since nobody else would free
// it.
TEST(MvBmp, ReleasingALockedBlockDeletesIt) {
  CMvBmp a;
  MakeBlock(a, 32, 2, 2);
  a.LockData();
  a.Release();  // ASan would report a leak otherwise
  EXPECT_EQ(GetBmpDataNil(), a.GetData());
}

// The lock does not travel with the copy: the source stands at -1 and the new block starts at 1.
TEST(MvBmp, CopyFromDataMakesAnOwnBlock) {
  CMvBmp src, dst;
  MakeBlock(src, 16, 5, 3, TRUE);
  src.LockData();
  EXPECT_TRUE(dst.CopyFromData(src.GetData()));
  EXPECT_EQ(1, dst.GetData()->nRefs);
  EXPECT_EQ(0, memcmp(src.GetData()->pBmpBits, dst.GetData()->pBmpBits, GetDibDataLen(5, 3, 16)));
  EXPECT_EQ(0, memcmp(src.GetData()->pAlphaBits, dst.GetData()->pAlphaBits, GetAlphaDataLen(5, 3)));
  EXPECT_EQ(5, dst.GetData()->bmInfo.bmWidth);
  // From an empty source: the empty block.
  EXPECT_TRUE(dst.CopyFromData(GetBmpDataNil()));
  EXPECT_EQ(GetBmpDataNil(), dst.GetData());
}

// The refused copy leaves the target block empty, so the same block can then take the copy of the
// right depth.
TEST(MvBmp, CopyOfAnotherDepthFails) {
  CMvBmp src, dst;
  MakeBlock(src, 32, 2, 2);
  dst.NewData(TRUE);
  EXPECT_FALSE(CopyBmpData565(dst.GetData(), src.GetData()));
  EXPECT_EQ(nullptr, dst.GetData()->hBitmap);
  EXPECT_TRUE(CopyBmpData32(dst.GetData(), src.GetData()));
  EXPECT_NE(nullptr, dst.GetData()->hBitmap);
}

// No NewData call precedes the copy, so dst still refers to the empty block, and writing there
// would change all empty bitmaps at once.
TEST(MvBmp, CopyNeverWritesTheEmptyBlock) {
  CMvBmp src, dst;
  MakeBlock(src, 32, 2, 2);
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(dst.Copy(src.GetData()));
  EXPECT_EQ(nullptr, GetBmpDataNil()->hBitmap);
  EXPECT_GE(breaks.Count(), 1);
}

TEST(MvBmp, CopyHBitmapConvertsDepth) {
  CMvBmp src;
  MakeBlock(src, 32, 3, 2);
  DWORD* p = reinterpret_cast<DWORD*>(src.GetData()->pBmpBits);
  for (int i = 0; i < 6; ++i) p[i] = 0x00FF0000;  // red
  CMvBmp dst;
  dst.NewData(TRUE);
  ASSERT_TRUE(dst.CopyHBitmap(16, src.GetData()->hBitmap));
  EXPECT_EQ(16, dst.GetData()->bmInfo.bmBitsPixel);
  EXPECT_EQ(3, dst.GetData()->bmInfo.bmWidth);
  EXPECT_EQ(nullptr, dst.GetData()->pAlphaBits);
  const WORD* q = reinterpret_cast<const WORD*>(dst.GetData()->pBmpBits);
  EXPECT_EQ(0xF800, q[0]);
  // A row of three 16-bit pixels is padded to four WORDs, so index 4 + 2 is the last pixel of the
  // second stored row.
  EXPECT_EQ(0xF800, q[4 + 2]);
  CMvBmp bad;
  bad.NewData(TRUE);
  // Only the target depth differs from the call that worked, so 24 is what gets refused.
  EXPECT_FALSE(bad.CopyHBitmap(24, src.GetData()->hBitmap));
}

}  // namespace
