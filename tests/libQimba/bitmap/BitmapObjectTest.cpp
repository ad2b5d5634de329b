// Bitmap objects: creation, registration, sharing and forking, locking,
// attributes, files and drawing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BitmapTestSupport.h"
#include "QimbaGenericBitmap.h"
#include "inner/MVBmpFile.h"
#include "support/BitmapTestFiles.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"
#include "support/HostFiles.h"
#include "support/ScratchDir.h"

using bmptest::Pixel16;
using bmptest::Pixel32;

namespace {

TEST(BitmapClasses, RegisteredAsTheTableSays) {
  CQimbaObject* p = QimbaCreateObject(TEXT("CQimba565Bitmap"));
  ASSERT_NE(nullptr, p);
  EXPECT_TRUE(p->IsKindOf(TEXT("CQimbaGenericBitmap")));
  EXPECT_TRUE(p->IsKindOf(TEXT("CQimbaObject")));
  // IsKindOf follows the line of base classes, so the sibling class for the other depth doesn't
  // match.
  EXPECT_FALSE(p->IsKindOf(TEXT("CQimba32Bitmap")));
  EXPECT_EQ(0, wcscmp(p->GetClassName(), TEXT("CQimba565Bitmap")));
  delete p;
  p = QimbaCreateObject(TEXT("CQimba32Bitmap"));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0, wcscmp(p->GetClassName(), TEXT("CQimba32Bitmap")));
  delete p;
  qtest::LogCapture log;
  // The common base can't be created by name, only the two classes for a depth.
  EXPECT_EQ(nullptr, QimbaCreateObject(TEXT("CQimbaGenericBitmap")));
}

TEST(QimbaCreateBitmapObject, ByDepth) {
  CQimbaGenericBitmap* p16 = QimbaCreateBitmapObject(16);
  CQimbaGenericBitmap* p32 = QimbaCreateBitmapObject(32);
  ASSERT_NE(nullptr, p16);
  ASSERT_NE(nullptr, p32);
  EXPECT_TRUE(p16->IsKindOf(TEXT("CQimba565Bitmap")));
  EXPECT_TRUE(p32->IsKindOf(TEXT("CQimba32Bitmap")));
  // A new object has no pixels until CreateDIB or one of the load methods succeeds.
  EXPECT_FALSE(p16->IsLoaded());
  delete p16;
  delete p32;
  qtest::LogCapture log;
  EXPECT_EQ(nullptr, QimbaCreateBitmapObject(24));
  EXPECT_EQ(std::vector<std::string>{"QimbaCreateBitmapObject,bmBitsPixel is invalid, neither 16 nor 32"},
            log.Messages());
}

TEST(CreateDIB, ZeroWidthIsAFailedCheckAndLeavesTheObjectEmpty) {
  CQimba32Bitmap bmp;
  // The object starts out loaded, so the failed call below also has to drop the old pixels, not
  // just refuse to make new ones.
  ASSERT_TRUE(bmp.CreateDIB(4, 4));
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  // Collects what the failed check prints, to keep an expected failure out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(bmp.CreateDIB(0, 10));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, breaks.Count());
  EXPECT_FALSE(bmp.IsLoaded());
  ASSERT_FALSE(log.Messages().empty());
  EXPECT_EQ("CQimba32Bitmap::CreateDIB32,check(nWidth > 0)fail", log.Messages()[0]);
}

TEST(Queries, SizesAndNotLoadedMessages) {
  CQimba565Bitmap bmp;
  {
    qtest::LogCapture log;
    // A query on an empty object gives 0 and a message, not a failed check.
    EXPECT_EQ(0, bmp.GetWidth());
    EXPECT_EQ(std::vector<std::string>{"CQimbaGenericBitmap::GetWidth, IsLoaded() return FALSE"}, log.Messages());
  }
  ASSERT_TRUE(bmp.CreateDIB(3, 2));
  EXPECT_EQ(3, bmp.GetWidth());
  EXPECT_EQ(2, bmp.GetHeight());
  EXPECT_EQ(16, bmp.GetBitsPixel());
  // Rows are padded to 4 bytes: 3 pixels of 2 bytes take 6, rounded up to 8, and two such rows
  // make the 16 below.
  EXPECT_EQ(8, bmp.GetRowLength());
  EXPECT_EQ(16, bmp.GetTotalSize());
  COLORREF cr = 0;
  EXPECT_FALSE(bmp.GetTransColor(&cr));
  // A getter that returns FALSE still writes its output, with a marker for \"none\": this colour,
  // or -1 for the alpha.
  EXPECT_EQ(QIMBA_INVALID_TRANS_COLOR, cr);
  int nAlpha = 0;
  EXPECT_FALSE(bmp.GetConstantAlpha(&nAlpha));
  EXPECT_EQ(-1, nAlpha);
}

TEST(Attributes, ConstantAlphaAndTransparentColour) {
  CQimba32Bitmap bmp;
  ASSERT_TRUE(bmp.CreateDIB(2, 2));
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  testing::internal::CaptureStderr();
  // When switching on, the alpha must lie in 1 to 255, so both neighbours of the range are tried.
  // The marker for \"no colour\" is refused as a colour.
  EXPECT_FALSE(bmp.SetConstantAlpha(TRUE, 0));
  EXPECT_FALSE(bmp.SetConstantAlpha(TRUE, 256));
  EXPECT_FALSE(bmp.SetTransColor(TRUE, QIMBA_INVALID_TRANS_COLOR));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(3, breaks.Count());
  EXPECT_TRUE(bmp.SetConstantAlpha(TRUE, 255));
  int nAlpha = 0;
  EXPECT_TRUE(bmp.GetConstantAlpha(&nAlpha));
  EXPECT_EQ(255, nAlpha);
  // When switching off, the value is not looked at, so 9999 passes.
  EXPECT_TRUE(bmp.SetConstantAlpha(FALSE, 9999));
  EXPECT_FALSE(bmp.GetConstantAlpha(&nAlpha));
  EXPECT_TRUE(bmp.SetTransColor(TRUE, 0xFF00FF));
  COLORREF cr = 0;
  EXPECT_TRUE(bmp.GetTransColor(&cr));
  EXPECT_EQ(0xFF00FFu, cr);
}

TEST(Sharing, CopiesShareUntilOneIsDrawnInto) {
  CQimba32Bitmap a;
  ASSERT_TRUE(a.CreateDIB(4, 3));
  ASSERT_TRUE(a.FillColor(RGB(10, 20, 30), NULL));
  ASSERT_TRUE(a.SetTransColor(TRUE, RGB(1, 2, 3)));
  CQimba32Bitmap b(a);
  // The copy points to the same block, and nRefs counts both owners. The attributes can be read
  // through the copy as well.
  EXPECT_EQ(a.GetData(), b.GetData());
  EXPECT_EQ(2, a.GetData()->nRefs);
  COLORREF cr = 0;
  EXPECT_TRUE(b.GetTransColor(&cr));
  EXPECT_EQ(RGB(1, 2, 3), cr);

  CQimba32Bitmap src;
  ASSERT_TRUE(src.CreateDIB(4, 3));
  ASSERT_TRUE(src.FillColor(RGB(200, 0, 0), NULL));
  // Drawing is what separates the two: b must get a block of its own before it is written, or the
  // pixels of a would change with it.
  ASSERT_TRUE(b.BitBlt(0, 0, 4, 3, &src, 0, 0, SRCCOPY));
  EXPECT_NE(a.GetData(), b.GetData());
  EXPECT_EQ(1, a.GetData()->nRefs);
  EXPECT_EQ(1, b.GetData()->nRefs);
  // RGB() keeps red in the low byte, while a 32-bit pixel keeps it in bits 16 to 23, so RGB(10,
  // 20, 30) is stored as 0x0A141E. The mask leaves the top byte out of the comparison.
  EXPECT_EQ(0x000A141Eu, *Pixel32(a, 1, 1) & 0xFFFFFF);
  EXPECT_EQ(0x00C80000u, *Pixel32(b, 1, 1) & 0xFFFFFF);
}

TEST(Sharing, HandingOutTheSectionLocksAnOwnBlock) {
  CQimba565Bitmap a;
  ASSERT_TRUE(a.CreateDIB(3, 3));
  CQimba565Bitmap b(a);
  MvBmpData* pShared = a.GetData();
  LPBYTE pBits = NULL;
  // Whoever holds the section can write pixels without passing through the class. So a moves to a
  // block of its own and is locked, while b keeps the old block as its single owner.
  HBITMAP h = a.GetHBitmap(&pBits);
  ASSERT_NE(nullptr, h);
  EXPECT_TRUE(a.IsLock());
  EXPECT_NE(pShared, a.GetData());
  EXPECT_EQ(pShared, b.GetData());
  EXPECT_EQ(1, pShared->nRefs);
  EXPECT_EQ(a.GetData()->pBmpBits, pBits);
  // A copy of a locked bitmap gets pixels of its own.
  pBits[0] = 0x5A;
  CQimba565Bitmap c(a);
  EXPECT_NE(a.GetData(), c.GetData());
  // The byte written through the raw pointer is in the copy, so the pixels are copied at the time
  // of the call.
  EXPECT_EQ(0x5A, c.GetData()->pBmpBits[0]);
  a.UnLock();
  EXPECT_FALSE(a.IsLock());
  EXPECT_EQ(1, a.GetData()->nRefs);
}

TEST(Sharing, AssignmentSharesOrDeepCopies) {
  CQimba32Bitmap a, b, c;
  ASSERT_TRUE(a.CreateDIB(2, 2));
  ASSERT_TRUE(b.CreateDIB(5, 5));
  // b lets go of its 5 x 5 block and joins the block of a.
  b = a;
  EXPECT_EQ(a.GetData(), b.GetData());
  EXPECT_EQ(2, a.GetData()->nRefs);
  ASSERT_TRUE(a.Lock());
  c = a;  // from a locked source: a copy of its own
  EXPECT_NE(a.GetData(), c.GetData());
  EXPECT_EQ(2, c.GetWidth());
  EXPECT_EQ(1, c.GetData()->nRefs);
  CQimba32Bitmap empty;
  // Assigning an empty bitmap empties the target; the old pixels are not kept.
  c = empty;
  EXPECT_FALSE(c.IsLoaded());
  c = c;
}

TEST(Sharing, DeepCopyKeepsTheAttributes) {
  CQimba32Bitmap a;
  ASSERT_TRUE(a.CreateDIB(2, 2));
  ASSERT_TRUE(a.SetTransColor(TRUE, RGB(9, 9, 9)));
  ASSERT_TRUE(a.SetConstantAlpha(TRUE, 100));
  // The lock forces the copy below to be a deep one. Shared copies get the attributes with the
  // block, but here they have to be carried over.
  ASSERT_TRUE(a.Lock());
  CQimba32Bitmap b(a);
  COLORREF cr = 0;
  int nAlpha = 0;
  EXPECT_TRUE(b.GetTransColor(&cr));
  EXPECT_EQ(RGB(9, 9, 9), cr);
  EXPECT_TRUE(b.GetConstantAlpha(&nAlpha));
  EXPECT_EQ(100, nAlpha);
}

TEST(MakeACopy, WarnsAboutAPointerThatIsSet) {
  CQimba565Bitmap a;
  ASSERT_TRUE(a.CreateDIB(2, 2));
  CQimbaGenericBitmap* pCopy = NULL;
  EXPECT_TRUE(a.MakeACopy(&pCopy));
  ASSERT_NE(nullptr, pCopy);
  EXPECT_EQ(a.GetData(), pCopy->GetData());
  CQimbaGenericBitmap* pOld = pCopy;
  qtest::LogCapture log;
  // The pointer is overwritten and the old copy is not deleted, so the caller still has to free it
  // through pOld. The call succeeds in spite of the warning.
  EXPECT_TRUE(a.MakeACopy(&pCopy));
  EXPECT_NE(pOld, pCopy);
  EXPECT_EQ(std::vector<std::string>{
                "CQimba565Bitmap::MakeACopy, *ppCopyBmp should be NULL to prevent possible memory leak"},
            log.Messages());
  // The severity follows the first 21 characters of the log line.
  EXPECT_EQ("warning: ", log.Lines()[0].substr(21, 9));
  // The block now has three owners: a, the first copy and the second copy.
  EXPECT_EQ(3, a.GetData()->nRefs);
  delete pOld;
  delete pCopy;
}

TEST(PerPixelAlpha, SixteenBitArrayStartsTransparent) {
  CQimba565Bitmap src, dst;
  ASSERT_TRUE(src.CreateDIB(3, 2));
  ASSERT_TRUE(dst.CreateDIB(3, 2));
  ASSERT_TRUE(src.FillColor(RGB(255, 255, 255), NULL));
  ASSERT_TRUE(dst.FillColor(RGB(0, 0, 255), NULL));
  CQimba565Bitmap shared(src);
  ASSERT_TRUE(src.SetPerPixelAlpha(TRUE));
  EXPECT_NE(shared.GetData(), src.GetData());  // forked before the array was added
  ASSERT_NE(nullptr, src.GetData()->pAlphaBits);
  // The alpha array holds one byte for each pixel, with rows padded to 4: 3 columns become 4,
  // times 2 rows makes 8.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(0, src.GetData()->pAlphaBits[i]);
  EXPECT_TRUE(dst.AlphaBlend(0, 0, 3, 2, &src, 0, 0, bmptest::Blend(0, AC_SRC_ALPHA)));
  // 0x001F is pure blue in 565, so the white source left no trace.
  EXPECT_EQ(0x001F, *Pixel16(dst, 2, 1));
  EXPECT_TRUE(src.SetPerPixelAlpha(FALSE));
  // Switching per-pixel alpha off keeps the array.
  EXPECT_NE(nullptr, src.GetData()->pAlphaBits);
}

TEST(Drawing, StretchOfEqualSizeIsBitBlt) {
  CQimba32Bitmap empty, src;
  ASSERT_TRUE(src.CreateDIB(2, 2));
  qtest::LogCapture log;
  // The message tells the path: equal sizes are passed on to BitBlt, which reports the failure,
  // while 2 x 2 to 4 x 4 is refused by StretchBlt itself.
  EXPECT_FALSE(empty.StretchBlt(0, 0, 2, 2, &src, 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(empty.StretchBlt(0, 0, 2, 2, &src, 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ((std::vector<std::string>{"CQimbaGenericBitmap::BitBlt(pSrcBmp),IsLoaded() return FALSE",
                                      "CQimbaGenericBitmap::StretchBlt(pSrcBmp), IsLoaded() return FALSE"}),
            log.Messages());
}

TEST(Drawing, BlitsFillsAndDeviceContexts) {
  CQimba32Bitmap dst, src;
  ASSERT_TRUE(dst.CreateDIB(4, 4));
  ASSERT_TRUE(src.CreateDIB(2, 2));
  ASSERT_TRUE(src.FillColor(RGB(0, 255, 0), NULL));
  // Right and bottom are exclusive: the fill covers columns 1 and 2 of row 1. Row 2 keeps the
  // zeros that a new bitmap starts with.
  const RECT rc = {1, 1, 3, 2};
  ASSERT_TRUE(dst.FillColor(RGB(255, 0, 0), &rc));
  EXPECT_EQ(0x00FF0000u, *Pixel32(dst, 1, 1) & 0xFFFFFF);
  EXPECT_EQ(0u, *Pixel32(dst, 1, 2) & 0xFFFFFF);
  ASSERT_TRUE(dst.StretchBlt(0, 0, 4, 4, &src, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(0x0000FF00u, *Pixel32(dst, 3, 3) & 0xFFFFFF);
  ASSERT_TRUE(dst.TransBlt(0, 0, 2, 2, src.GetData()->hBitmap, 0, 0, 2, 2, RGB(0, 255, 0)));
  CQimba32Bitmap target;
  ASSERT_TRUE(target.CreateDIB(4, 4));
  HDC hdc = CreateCompatibleDC(NULL);
  HGDIOBJ hOld = SelectObject(hdc, target.GetHBitmap(NULL));
  // Draws 2 x 2 pixels at (1, 1), so (2, 2) is the last one reached and (0, 0) must stay as it
  // was.
  EXPECT_TRUE(src.BltToDc(hdc, 1, 1, 2, 2, 0, 0, SRCCOPY));
  // The section has to be deselected before its DC is deleted.
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  EXPECT_EQ(0x0000FF00u, *Pixel32(target, 2, 2) & 0xFFFFFF);
  EXPECT_EQ(0u, *Pixel32(target, 0, 0) & 0xFFFFFF);
}

TEST(Drawing, LoadFromHBitmapConverts) {
  CQimba32Bitmap src;
  ASSERT_TRUE(src.CreateDIB(3, 1));
  ASSERT_TRUE(src.FillColor(RGB(255, 0, 0), NULL));
  CQimba565Bitmap dst(src.GetData()->hBitmap);
  ASSERT_TRUE(dst.IsLoaded());
  // Full red is the top five bits of a 565 pixel, 0xF800. On the way back to 32 bits it must
  // become 0xFF again, not 0xF8.
  EXPECT_EQ(0xF800, *Pixel16(dst, 2, 0));
  CQimba32Bitmap back;
  ASSERT_TRUE(back.LoadFromHBitmap(dst.GetData()->hBitmap));
  EXPECT_EQ(0x00FF0000u, *Pixel32(back, 0, 0) & 0xFFFFFF);
}

// ---- files -------------------------------------------------------------------

TEST(Files, SaveAndLoadBothDepthsWithAlpha) {
  qtest::ScratchDir dir;
  CQimba565Bitmap a;
  ASSERT_TRUE(a.CreateDIB(3, 2));
  // Gives the six pixels different values, 0x1111 to 0x6666, so that swapped rows or columns would
  // be noticed.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) *Pixel16(a, x, y) = (WORD)(0x1111 * (x + 3 * y + 1));
  ASSERT_TRUE(a.SetPerPixelAlpha(TRUE));
  for (int i = 0; i < 8; ++i) a.GetData()->pAlphaBits[i] = (BYTE)(i * 8);
  ASSERT_TRUE(a.SaveFileAndAlpha(qtest::U16(dir.Host("a.bmp")).c_str(), qtest::U16(dir.Host("a.alpha")).c_str()));
  // 70 bytes come before the pixels, then two rows of 8 bytes. The alpha file has no header, just
  // the 8 bytes of the array.
  EXPECT_EQ(70u + 16u, qtest::ReadAllBytes(dir.Host("a.bmp")).size());
  EXPECT_EQ(8u, qtest::ReadAllBytes(dir.Host("a.alpha")).size());

  // The loader picks the class by the depth in the file, so the result is owned through the base
  // pointer and deleted here.
  CQimbaGenericBitmap* p = QimbaLoadBmpFromFile(qtest::U16(dir.Host("a.bmp")).c_str(), TRUE, qtest::U16(dir.Host("a.alpha")).c_str());
  ASSERT_NE(nullptr, p);
  EXPECT_TRUE(p->IsKindOf(TEXT("CQimba565Bitmap")));
  EXPECT_TRUE(p->HasPerPixelAlpha());
  EXPECT_EQ(0, memcmp(a.GetData()->pBmpBits, p->GetData()->pBmpBits, 16));
  EXPECT_EQ(0, memcmp(a.GetData()->pAlphaBits, p->GetData()->pAlphaBits, 8));
  delete p;

  CQimba565Bitmap b;
  ASSERT_TRUE(b.LoadFromFile(qtest::U16(dir.Host("a.bmp")).c_str(), qtest::U16(dir.Host("a.alpha")).c_str()));
  EXPECT_TRUE(b.HasPerPixelAlpha());

  CQimba32Bitmap c;
  ASSERT_TRUE(c.CreateDIB(5, 1));
  *Pixel32(c, 4, 0) = 0x80112233;
  ASSERT_TRUE(c.SaveFile(qtest::U16(dir.Host("c.bmp")).c_str()));
  CQimba32Bitmap d;
  // At 32 bits the alpha is the top byte of the pixel itself, so one file is enough and TRUE
  // merely switches per-pixel alpha on.
  ASSERT_TRUE(d.LoadFromFile(qtest::U16(dir.Host("c.bmp")).c_str(), TRUE));
  EXPECT_EQ(0x80112233u, *Pixel32(d, 4, 0));
  EXPECT_TRUE(d.HasPerPixelAlpha());
}

TEST(Files, WithoutPerPixelAlphaOnlyTheBmpIsWritten) {
  qtest::ScratchDir dir;
  CQimba565Bitmap a;
  ASSERT_TRUE(a.CreateDIB(1, 1));
  ASSERT_TRUE(a.SaveFileAndAlpha(qtest::U16(dir.Host("a.bmp")).c_str(), qtest::U16(dir.Host("a.alpha")).c_str()));
  // 70 bytes of header and one row, whose single 2-byte pixel is padded to 4.
  EXPECT_EQ(74u, qtest::ReadAllBytes(dir.Host("a.bmp")).size());
  EXPECT_NE(0, access(dir.Host("a.alpha").c_str(), F_OK));
}

TEST(Files, WrongDepthShortAlphaAndDamagedFilesAreRefused) {
  qtest::ScratchDir dir;
  CQimba565Bitmap a;
  ASSERT_TRUE(a.CreateDIB(3, 2));
  ASSERT_TRUE(a.SaveFile(qtest::U16(dir.Host("a.bmp")).c_str()));
  // A 3 x 2 bitmap needs 8 alpha bytes, so this file is one short.
  ASSERT_TRUE(qtest::WriteAllBytes(dir.Host("short.alpha"), std::vector<BYTE>(7, 1)));
  qtest::LogCapture log;
  CQimba32Bitmap b;
  EXPECT_FALSE(b.LoadFromFile(qtest::U16(dir.Host("a.bmp")).c_str(), FALSE));
  ASSERT_EQ(1u, log.Messages().size());
  EXPECT_EQ("CQimba32Bitmap::LoadFromFile, " + dir.Host("a.bmp") + " is not a 32 bitmap", log.Messages()[0]);
  EXPECT_EQ(nullptr, QimbaLoadBmpFromFile(qtest::U16(dir.Host("a.bmp")).c_str(), TRUE, qtest::U16(dir.Host("short.alpha")).c_str()));
  // A 16-bit file holds no alpha of its own, so asking for it without naming an alpha file is
  // refused.
  EXPECT_EQ(nullptr, QimbaLoadBmpFromFile(qtest::U16(dir.Host("a.bmp")).c_str(), TRUE, NULL));
  EXPECT_FALSE(a.LoadFromFile(qtest::U16(dir.Host("a.bmp")).c_str(), qtest::U16(dir.Host("short.alpha")).c_str()));
  // a was loaded before the call: a failed load leaves the object empty instead of restoring the
  // old picture.
  EXPECT_FALSE(a.IsLoaded());

  // A valid image of another depth is refused by depth, not as damaged.
  std::vector<BYTE> mono = qtest::ReadAllBytes(dir.Host("a.bmp"));
  // Byte 28 is the low byte of the bit count, 14 bytes into the info header that follows the
  // 14-byte file header.
  mono[28] = 1;
  ASSERT_TRUE(qtest::WriteAllBytes(dir.Host("mono.bmp"), mono));
  EXPECT_EQ(nullptr, QimbaLoadBmpFromFile(qtest::U16(dir.Host("mono.bmp")).c_str(), FALSE, NULL));
  ASSERT_FALSE(log.Messages().empty());
  EXPECT_EQ("QimbaLoadBmpFromFile, " + dir.Host("mono.bmp") + " is neither  16 nor 32 bitmap", log.Messages().back());

  // Damaged files, each loaded in a child that must survive and refuse it.
  std::vector<BYTE> good = qtest::ReadAllBytes(dir.Host("a.bmp"));
  // nSize bytes of dwValue are written at nOffset, then nCut bytes are removed from the end.
  // Offset 10 is the start of the pixels, 18 the width, 22 the height and 28 the bit count. The
  // last entry leaves 30 bytes, up to the end of the bit count.
  const struct { const char* pName; size_t nOffset; DWORD dwValue; int nSize; size_t nCut; } damages[] = {
      {"negative width", 18, (DWORD)-3, 4, 0}, {"zero height", 22, 0, 4, 0},
      {"huge height", 22, 0x7FFFFFFF, 4, 0},   {"bit count 0", 28, 0, 2, 0},
      {"offset past end", 10, 0xFFFF, 4, 0},   {"one byte short", 0, 0, 0, 1},
      {"header only", 0, 0, 0, 86 - 30},
  };
  for (const auto& dmg : damages) {
    std::vector<BYTE> f = good;
    // Writes the low byte first, as the format stores numbers: -3 becomes FD FF FF FF. With nSize
    // 0 nothing is written and the file is only cut.
    for (int i = 0; i < dmg.nSize; ++i) f[dmg.nOffset + i] = (BYTE)(dmg.dwValue >> (8 * i));
    f.resize(f.size() - dmg.nCut);
    ASSERT_TRUE(qtest::WriteAllBytes(dir.Host("bad.bmp"), f));
    // If the loader crashes, only the child dies, and the remaining damages are still tried.
    const pid_t pid = fork();
    ASSERT_NE(-1, pid);
    if (pid == 0) {
      qtest::BreakCatcher breaks;
      CQimba565Bitmap c;
      CQimbaGenericBitmap* p = QimbaLoadBmpFromFile(qtest::U16(dir.Host("bad.bmp")).c_str(), FALSE, NULL);
      const BOOL bLoaded = c.LoadFromFile(qtest::U16(dir.Host("bad.bmp")).c_str(), NULL);
      // Both ways of loading must refuse the file without a failed check, since bad input is not a
      // programming error. _exit skips the exit handlers and output buffers inherited from the
      // parent.
      _exit(p == NULL && !bLoaded && breaks.Count() == 0 ? 0 : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
    // WIFEXITED is tested first because the exit status means nothing if a signal ended the child.
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << dmg.pName;
  }
}

TEST(Files, SavedBitmapsOpenInAnIndependentDecoder) {
  // A missing decoder fails the test instead of skipping it.
  ASSERT_TRUE(qtest::IndependentDecoderAvailable(qtest::DECODER_IMAGEMAGICK));
  qtest::ScratchDir dir;
  CQimba32Bitmap a;
  ASSERT_TRUE(a.CreateDIB(3, 2));
  ASSERT_TRUE(a.FillColor(RGB(255, 0, 0), NULL));
  *Pixel32(a, 0, 0) = 0x000000FF;  // blue at the top left
  ASSERT_TRUE(a.SaveFile(qtest::U16(dir.Host("a.bmp")).c_str()));
  int w = 0, h = 0;
  std::vector<BYTE> rgba;
  ASSERT_TRUE(qtest::DecodeWithIndependentTool(qtest::DECODER_IMAGEMAGICK, dir.Host("a.bmp"), &w, &h, &rgba));
  ASSERT_EQ(3, w);
  ASSERT_EQ(2, h);
  // The decoder gives 4 bytes for each pixel, starting at the top left: 0 and 2 are red and blue
  // of the blue pixel, 4 and 6 those of its red neighbour. Swapped channels or upside-down rows
  // would change them.
  EXPECT_EQ(0, rgba[0]);
  EXPECT_EQ(255, rgba[2]);
  EXPECT_EQ(255, rgba[4]);
  EXPECT_EQ(0, rgba[6]);
}

}  // namespace
