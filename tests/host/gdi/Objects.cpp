/*
 * Checks the object side of the GDI layer: record layouts, creation of bitmaps, brushes and
 * contexts, and the rules for their handles. An object is made, may be selected into a context,
 * must be let go by that context before it can be deleted, and its handle is refused from then on.
 * Stock objects stand apart, as deleting them has no effect.
 */
#include <windows.h>

#include <cstddef>

#include <gtest/gtest.h>

#include "GdiTestSupport.h"

namespace {

using gditest::make_dib;

TEST(Records, HaveWin32SizesAndOffsets) {
  // The file header is packed: bfSize follows a 2-byte field directly at offset 2, where natural
  // alignment would put it at 4.
  EXPECT_EQ(14u, sizeof(BITMAPFILEHEADER));
  EXPECT_EQ(2u, offsetof(BITMAPFILEHEADER, bfSize));
  EXPECT_EQ(10u, offsetof(BITMAPFILEHEADER, bfOffBits));
  EXPECT_EQ(40u, sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(44u, sizeof(BITMAPINFO));
  EXPECT_EQ(4u, sizeof(RGBQUAD));
  EXPECT_EQ(4u, sizeof(BLENDFUNCTION));
  EXPECT_EQ(2u, offsetof(BLENDFUNCTION, SourceConstantAlpha));
  // Four 4-byte and two 2-byte fields end at 20; the 8-byte pointer is aligned to 24, which makes
  // the record 32 bytes.
  EXPECT_EQ(24u, offsetof(BITMAP, bmBits));
  EXPECT_EQ(32u, sizeof(BITMAP));
  EXPECT_EQ(16u, sizeof(LOGBRUSH));
}

TEST(DibSection, CreatesBothDepthsAndOrders) {
  // Rows are padded to whole 4-byte units: 3 pixels of 16 bits take 6 bytes and are stored in 8,
  // while 3 pixels of 32 bits need exactly 12.
  struct Case {
    int w, h, bpp;
    bool bTopDown;
    LONG nWidthBytes;
  } cases[] = {{1, 1, 16, false, 4}, {3, 2, 16, true, 8}, {3, 2, 32, false, 12},
               {480, 272, 16, false, 960}, {5, 7, 32, true, 20}};
  for (const Case& c : cases) {
    void* pBits = nullptr;
    HBITMAP h = make_dib(c.w, c.h, c.bpp, c.bTopDown, &pBits);
    ASSERT_NE(nullptr, h);
    ASSERT_NE(nullptr, pBits);
    // Sections start zeroed.
    const uint8_t* p = static_cast<uint8_t*>(pBits);
    for (LONG i = 0; i < c.nWidthBytes * c.h; ++i) ASSERT_EQ(0, p[i]);
    BITMAP bm = {};
    ASSERT_EQ((int)sizeof(BITMAP), GetObjectW(h, sizeof(bm), &bm));
    EXPECT_EQ(0, bm.bmType);
    EXPECT_EQ(c.w, bm.bmWidth);
    EXPECT_EQ(c.h, bm.bmHeight);
    EXPECT_EQ(c.nWidthBytes, bm.bmWidthBytes);
    EXPECT_EQ(1, bm.bmPlanes);
    EXPECT_EQ(c.bpp, bm.bmBitsPixel);
    EXPECT_EQ(pBits, bm.bmBits);
    DIBSECTION ds = {};
    // The size passed in picks the record: the same bitmap answers with the larger DIBSECTION
    // here. Its header keeps the negative height of a top-down bitmap, while bmHeight above is
    // positive for both orders.
    ASSERT_EQ((int)sizeof(DIBSECTION), GetObjectW(h, sizeof(ds), &ds));
    EXPECT_EQ(c.bTopDown ? -c.h : c.h, ds.dsBmih.biHeight);
    EXPECT_EQ((DWORD)(c.nWidthBytes * c.h), ds.dsBmih.biSizeImage);
    // The 32-bit sections were made as BI_RGB without masks, yet the red mask is reported for them
    // too.
    EXPECT_EQ(c.bpp == 16 ? 0xF800u : 0x00FF0000u, ds.dsBitfields[0]);
    EXPECT_TRUE(DeleteObject(h));
  }
}

TEST(DibSection, RefusesWhatItCannotHold) {
  // Each case breaks one rule. 16-bit BI_RGB means 555, which is not supported; 40000 x 1 is
  // refused for its width although it needs only 160000 bytes; 30000 x 30000 at 4 bytes is 3.6
  // billion bytes, beyond a signed 32-bit size; and the height INT_MIN has no positive counterpart
  // to negate to.
  struct Case {
    const char* what;
    LONG w, h;
    WORD planes, bpp;
    DWORD compression;
    DWORD masks[3];
  } cases[] = {
      {"zero width", 0, 1, 1, 32, BI_RGB, {}},
      {"negative width", -4, 1, 1, 32, BI_RGB, {}},
      {"zero height", 4, 0, 1, 32, BI_RGB, {}},
      {"two planes", 4, 4, 2, 32, BI_RGB, {}},
      {"24 bits", 4, 4, 1, 24, BI_RGB, {}},
      {"8 bits", 4, 4, 1, 8, BI_RGB, {}},
      {"16-bit 555", 4, 4, 1, 16, BI_RGB, {}},
      {"16-bit other masks", 4, 4, 1, 16, BI_BITFIELDS, {0x7C00, 0x03E0, 0x001F}},
      {"32-bit other masks", 4, 4, 1, 32, BI_BITFIELDS, {0xFF, 0xFF00, 0xFF0000}},
      {"RLE", 4, 4, 1, 16, BI_RLE8, {}},
      {"too wide", 40000, 1, 1, 32, BI_RGB, {}},
      {"too big", 30000, 30000, 1, 32, BI_RGB, {}},
      {"INT_MIN height", 4, (LONG)0x80000000, 1, 32, BI_RGB, {}},
  };
  for (const Case& c : cases) {
    struct {
      BITMAPINFOHEADER h;
      DWORD masks[3];
    } info = {};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = c.w;
    info.h.biHeight = c.h;
    info.h.biPlanes = c.planes;
    info.h.biBitCount = c.bpp;
    info.h.biCompression = c.compression;
    for (int i = 0; i < 3; ++i) info.masks[i] = c.masks[i];
    // A non-null start value shows that a failed call clears the pointer itself.
    void* pBits = reinterpret_cast<void*>(1);
    EXPECT_EQ(nullptr, CreateDIBSection(NULL, reinterpret_cast<BITMAPINFO*>(&info),
                                        DIB_RGB_COLORS, &pBits, NULL, 0))
        << c.what;
    EXPECT_EQ(nullptr, pBits) << c.what;
  }
  EXPECT_EQ(nullptr, CreateDIBSection(NULL, NULL, DIB_RGB_COLORS, NULL, NULL, 0));
}

TEST(DibSection, Accepts32BitBitfieldsOfTheRgbLayout) {
  // The masks follow the 40-byte header directly, where BI_BITFIELDS has them read. These name the
  // same layout as 32-bit BI_RGB, so they are accepted; the caller may also pass NULL for the
  // pixel pointer.
  struct {
    BITMAPINFOHEADER h;
    DWORD masks[3];
  } info = {{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_BITFIELDS, 0, 0, 0, 0, 0},
            {0x00FF0000, 0x0000FF00, 0x000000FF}};
  HBITMAP h = CreateDIBSection(NULL, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, NULL,
                               NULL, 0);
  ASSERT_NE(nullptr, h);
  DeleteObject(h);
}

TEST(Handles, DeletedAndMadeUpHandlesFailCleanly) {
  HBITMAP h = make_dib(4, 4, 32, false, NULL);
  ASSERT_TRUE(DeleteObject(h));
  BITMAP bm;
  EXPECT_EQ(0, GetObjectW(h, sizeof(bm), &bm));
  EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
  EXPECT_FALSE(DeleteObject(h));
  HDC hdc = CreateCompatibleDC(NULL);
  EXPECT_EQ(nullptr, SelectObject(hdc, h));
  // Null, small numbers, all bits set, the address of a local variable and a value close to a live
  // handle. Each must be turned down by lookup, without being followed as a pointer. The live hdc
  // fills the other argument, so the bogus one is what causes the failure.
  for (uintptr_t v : {(uintptr_t)0, (uintptr_t)1, (uintptr_t)0x1234, (uintptr_t)-1,
                      (uintptr_t)&bm, (uintptr_t)hdc + 16}) {
    HGDIOBJ bogus = (HGDIOBJ)v;
    EXPECT_FALSE(DeleteObject(bogus));
    EXPECT_EQ(0, GetObjectW(bogus, sizeof(bm), &bm));
    EXPECT_EQ(nullptr, SelectObject(hdc, bogus));
    EXPECT_FALSE(DeleteDC((HDC)bogus));
    EXPECT_FALSE(BitBlt((HDC)bogus, 0, 0, 1, 1, hdc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(hdc, 0, 0, 1, 1, (HDC)bogus, 0, 0, SRCCOPY));
    RECT rc = {0, 0, 1, 1};
    EXPECT_FALSE(FillRect((HDC)bogus, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH)));
    EXPECT_FALSE(FillRect(hdc, &rc, (HBRUSH)bogus));
    EXPECT_EQ(CLR_INVALID, GetPixel((HDC)bogus, 0, 0));
    EXPECT_EQ(0, GetDeviceCaps((HDC)bogus, BITSPIXEL));
  }
  ASSERT_TRUE(DeleteDC(hdc));
  EXPECT_FALSE(DeleteDC(hdc));
  // A handle of the wrong kind is refused too.
  EXPECT_FALSE(DeleteObject((HGDIOBJ)CreateCompatibleDC(NULL)));
}

TEST(Handles, SlotReuseDoesNotReviveAStaleHandle) {
  HBITMAP hOld = make_dib(2, 2, 16, false, NULL);
  ASSERT_TRUE(DeleteObject(hOld));
  HBITMAP hNew = make_dib(3, 3, 16, false, NULL);
  // The new bitmap is made right after the deletion, when its slot may be used again; the handle
  // value must differ even so, or hOld would reach the new bitmap.
  EXPECT_NE(hOld, hNew);
  BITMAP bm;
  EXPECT_EQ(0, GetObjectW(hOld, sizeof(bm), &bm));
  EXPECT_EQ((int)sizeof(bm), GetObjectW(hNew, sizeof(bm), &bm));
  DeleteObject(hNew);
}

TEST(GetObject, SizesAndShortBuffers) {
  HBITMAP h = make_dib(2, 2, 32, false, NULL);
  // A NULL buffer asks for the size needed. A buffer one byte short gets 0, not a partly filled
  // record.
  EXPECT_EQ((int)sizeof(BITMAP), GetObjectW(h, 0, NULL));
  BITMAP bm;
  EXPECT_EQ(0, GetObjectW(h, sizeof(bm) - 1, &bm));
  DeleteObject(h);
  HBRUSH hbr = CreateSolidBrush(RGB(1, 2, 3));
  LOGBRUSH lb = {};
  EXPECT_EQ((int)sizeof(LOGBRUSH), GetObjectW(hbr, 0, NULL));
  EXPECT_EQ(0, GetObjectW(hbr, sizeof(lb) - 1, &lb));
  ASSERT_EQ((int)sizeof(LOGBRUSH), GetObjectW(hbr, sizeof(lb), &lb));
  EXPECT_EQ((UINT)BS_SOLID, lb.lbStyle);
  EXPECT_EQ(RGB(1, 2, 3), lb.lbColor);
  EXPECT_TRUE(DeleteObject(hbr));
}

TEST(StockObjects, BrushesHaveTheirColours) {
  struct Case {
    int n;
    UINT style;
    COLORREF cr;
  } cases[] = {{WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255)}, {LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192)},
               {GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128)},  {DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64)},
               {BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0)},       {NULL_BRUSH, BS_NULL, 0}};
  for (const Case& c : cases) {
    HGDIOBJ h = GetStockObject(c.n);
    ASSERT_NE(nullptr, h);
    // Stock objects are shared, so repeated calls return the same handle.
    EXPECT_EQ(h, GetStockObject(c.n));
    LOGBRUSH lb;
    ASSERT_EQ((int)sizeof(lb), GetObjectW(h, sizeof(lb), &lb));
    EXPECT_EQ(c.style, lb.lbStyle);
    EXPECT_EQ(c.cr, lb.lbColor);
    // Deleting a stock object is allowed and does nothing.
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ((int)sizeof(lb), GetObjectW(h, sizeof(lb), &lb));
  }
  EXPECT_EQ(nullptr, GetStockObject(-1));
  EXPECT_EQ(nullptr, GetStockObject(1000));
}

TEST(SelectObject, ReturnsThePreviousObject) {
  HDC hdc = CreateCompatibleDC(NULL);
  ASSERT_NE(nullptr, hdc);
  HBITMAP a = make_dib(2, 2, 32, false, NULL), b = make_dib(2, 2, 16, false, NULL);
  HGDIOBJ hDefault = SelectObject(hdc, a);
  ASSERT_NE(nullptr, hDefault);  // the context's own 1 x 1 bitmap
  EXPECT_EQ(a, SelectObject(hdc, b));
  EXPECT_EQ(b, SelectObject(hdc, hDefault));
  // The context holds one bitmap and one brush separately, so selecting a brush returns the
  // previous brush, not the bitmap put back just before.
  HGDIOBJ hBrush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), hBrush);  // the default brush is white
  EXPECT_EQ(GetStockObject(BLACK_BRUSH), SelectObject(hdc, hBrush));
  DeleteDC(hdc);
  DeleteObject(a);
  DeleteObject(b);
}

TEST(SelectObject, ABitmapLivesInOneContextAndIsNotDeletedWhileSelected) {
  HDC hdc1 = CreateCompatibleDC(NULL), hdc2 = CreateCompatibleDC(NULL);
  HBITMAP h = make_dib(2, 2, 32, false, NULL);
  HGDIOBJ hOld = SelectObject(hdc1, h);
  // hdc1 still holds the bitmap, so a second context is refused and deletion fails, leaving the
  // handle usable. Once hdc1 takes its old bitmap back, hdc2 can select it.
  EXPECT_EQ(nullptr, SelectObject(hdc2, h));
  EXPECT_FALSE(DeleteObject(h));
  BITMAP bm;
  EXPECT_EQ((int)sizeof(bm), GetObjectW(h, sizeof(bm), &bm));
  SelectObject(hdc1, hOld);
  EXPECT_NE(nullptr, SelectObject(hdc2, h));
  // Deleting the context lets go of what it held.
  DeleteDC(hdc2);
  EXPECT_TRUE(DeleteObject(h));
  // The same for a brush.
  HBRUSH hbr = CreateSolidBrush(RGB(9, 9, 9));
  HGDIOBJ hOldBrush = SelectObject(hdc1, hbr);
  EXPECT_FALSE(DeleteObject(hbr));
  SelectObject(hdc1, hOldBrush);
  EXPECT_TRUE(DeleteObject(hbr));
  DeleteDC(hdc1);
}

TEST(CreateCompatibleDC, RefusesABadContext) {
  HDC hdc = CreateCompatibleDC(NULL);
  DeleteDC(hdc);
  EXPECT_EQ(nullptr, CreateCompatibleDC(hdc));
  EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
}

}  // namespace
