/*
 * Checks a display kept in a file or in process memory, through the Win32 calls and through the
 * qhost functions beneath them. A typical test selects the display through the environment, lets
 * the first metrics or context call open it, draws, and compares the result with GetPixel or the
 * raw bytes of the file. Where both helpers are used, VirtualFile is declared before
 * ScopedDisplay, so the display is forgotten before its file is unlinked. The input queue, the
 * default path and the size parser are tested by calling qhost directly.
 */
#include <windows.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "support/ScratchDir.h"

namespace {

using displaytest::ScopedDisplay;
using displaytest::VirtualFile;

// A file shorter than the header gives a zeroed one, so the caller's checks fail on values instead
// of reading past the end.
qhost::virtual_display_header header_of(const std::string& strBytes) {
  qhost::virtual_display_header h = {};
  if (strBytes.size() >= sizeof(h)) std::memcpy(&h, strBytes.data(), sizeof(h));
  return h;
}

TEST(VirtualDisplay, IsCreatedOnFirstUseWithTheConfiguredSize) {
  struct Case {
    const char* size;
    int w, h, bpp;
  } cases[] = {{nullptr, 480, 272, 16}, {"64x32x32", 64, 32, 32}, {"3x5x16", 3, 5, 16}};
  for (const Case& c : cases) {
    VirtualFile file;
    ScopedDisplay display(file.selection(), c.size);
    // Nothing has created the file yet; asking for the metric is what opens the display and makes
    // it.
    EXPECT_EQ(c.w, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(c.h, GetSystemMetrics(SM_CYSCREEN));
    HDC hdc = GetDC(NULL);
    ASSERT_NE(nullptr, hdc);
    EXPECT_EQ(c.bpp, GetDeviceCaps(hdc, BITSPIXEL));
    EXPECT_EQ(c.w, GetDeviceCaps(hdc, HORZRES));
    EXPECT_EQ(c.h, GetDeviceCaps(hdc, VERTRES));
    EXPECT_EQ(1, GetDeviceCaps(hdc, PLANES));
    EXPECT_EQ(1, ReleaseDC(NULL, hdc));
    // A memory context answers for the display too.
    HDC hMem = CreateCompatibleDC(NULL);
    EXPECT_EQ(c.bpp, GetDeviceCaps(hMem, BITSPIXEL));
    DeleteDC(hMem);

    const std::string strBytes = file.contents();
    const qhost::virtual_display_header h = header_of(strBytes);
    EXPECT_EQ(0, std::memcmp(h.magic, "QIMBADSP", 8));
    EXPECT_EQ(1u, h.version);
    EXPECT_EQ((uint32_t)c.w, h.width);
    EXPECT_EQ((uint32_t)c.h, h.height);
    EXPECT_EQ((uint32_t)c.bpp, h.bits_per_pixel);
    // Rows are padded to four bytes. For 3x5x16, 3 * 16 / 8 = 6 bytes round up to (6 + 3) & ~3 =
    // 8, which makes pixel_size 40.
    const uint32_t nStride = ((uint32_t)c.w * c.bpp / 8 + 3) & ~3u;
    EXPECT_EQ(nStride, h.stride);
    EXPECT_EQ(4096u, h.pixel_offset);
    EXPECT_EQ(nStride * c.h, h.pixel_size);
    // The input queue begins on a page boundary after the pixels and ends the file. For 3x5x16 the
    // pixels end at 4096 + 40 = 4136, so it can start at 8192 at the earliest.
    EXPECT_EQ(0u, h.input_offset % 4096);
    EXPECT_GE(h.input_offset, h.pixel_offset + h.pixel_size);
    EXPECT_EQ(h.input_offset + sizeof(qhost::virtual_display_input_queue), strBytes.size());
    struct stat st;
    ASSERT_EQ(0, stat(file.path().c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
  }
}

TEST(VirtualDisplay, AnExistingFileKeepsItsGeometry) {
  VirtualFile file;
  std::string strError;
  ASSERT_TRUE(qhost::create_virtual_display(file.path(), 20, 10, 32, strError)) << strError;
  // The configured size counts only when a file is created. Here the header of the existing file
  // wins over 480x272x16.
  ScopedDisplay display(file.selection(), "480x272x16");
  EXPECT_EQ(20, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(10, GetSystemMetrics(SM_CYSCREEN));
}

TEST(VirtualDisplay, DisplayContextsDrawIntoTheFileAndBumpTheFrameCounter) {
  for (const char* pSize : {"16x8x16", "16x8x32"}) {
    VirtualFile file;
    ScopedDisplay display(file.selection(), pSize);
    // Index 5 is the first digit of the depth only while the width has two digits and the height
    // one, so new sizes in the list must keep that shape.
    const int nBits = pSize[5] == '1' ? 16 : 32;
    HDC hdc = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
    ASSERT_NE(nullptr, hdc);
    // Taken after the context is open and before the fill, so the later increase comes from
    // drawing.
    const uint32_t nFrames = qhost::current_display()->frame_counter();
    HBRUSH hbr = CreateSolidBrush(RGB(0x20, 0x40, 0x80));
    RECT rc = {2, 1, 5, 3};
    ASSERT_TRUE(FillRect(hdc, &rc, hbr));
    DeleteObject(hbr);
    DeleteDC(hdc);
    const std::string strBytes = file.contents();
    const qhost::virtual_display_header h = header_of(strBytes);
    EXPECT_GT(h.frame_counter, nFrames);
    // Rows are top-down in the file.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(strBytes.data()) + h.pixel_offset;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        uint32_t v = 0;
        // Copies two or four bytes into the low end of a zeroed value, which relies on a
        // little-endian machine.
        std::memcpy(&v, p + y * h.stride + x * (nBits / 8), nBits / 8);
        // The right and bottom edges are excluded: the rectangle covers columns 2 to 4 and rows 1
        // and 2, six pixels.
        const bool bIn = x >= 2 && x < 5 && y >= 1 && y < 3;
        // At 16 bits the colour packs as 5-6-5: 4 << 11 | 16 << 5 | 16 = 0x2210. At 32 bits red
        // sits in the high colour byte, the reverse of a COLORREF.
        const uint32_t want = !bIn ? 0 : nBits == 16 ? ((0x20 >> 3) << 11 | (0x40 >> 2) << 5 | (0x80 >> 3))
                                                     : 0x00204080;
        EXPECT_EQ(want, v) << pSize << " at " << x << "," << y;
      }
  }
}

TEST(VirtualDisplay, CaptureIntoABitmapOfEitherDepth) {
  for (const char* pSize : {"12x6x16", "12x6x32"}) {
    VirtualFile file;
    ScopedDisplay display(file.selection(), pSize);
    const int nDisplayBits = pSize[5] == '1' ? 16 : 32;
    HDC hScreen = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
    ASSERT_NE(nullptr, hScreen);
    // Twelve different colours on diagonals, so swapped rows, columns or channels would show in
    // the comparison.
    for (int i = 0; i < 12; ++i) SetPixel(hScreen, i, i % 6, RGB(i * 20, 255 - i * 20, 0x99));
    for (int nBits : {16, 32}) {
      // The capture tool's sequence: a compatible memory context, the bitmap
      // selected, one BitBlt of the whole screen.
      HDC hMem = CreateCompatibleDC(hScreen);
      void* pBits = nullptr;
      // The positive height makes this bitmap bottom-up, so the copy from the top-down display
      // also has to turn the rows over.
      HBITMAP hbm = displaytest::make_dib(12, 6, nBits, &pBits);
      HGDIOBJ hOld = SelectObject(hMem, hbm);
      ASSERT_TRUE(BitBlt(hMem, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                         hScreen, 0, 0, SRCCOPY));
      for (int i = 0; i < 12; ++i) {
        // The colour is rounded twice, first by the display and then by the bitmap. A red of 20 on
        // a 16-bit display becomes 20 >> 3 = 2 and reads back as 16.
        const COLORREF shown = displaytest::as_stored(RGB(i * 20, 255 - i * 20, 0x99), nDisplayBits);
        EXPECT_EQ(displaytest::as_stored(shown, nBits), GetPixel(hMem, i, i % 6)) << i;
      }
      // The earlier bitmap goes back in first, so that hbm is no longer selected when it is
      // deleted.
      SelectObject(hMem, hOld);
      DeleteObject(hbm);
      DeleteDC(hMem);
    }
    // A bitmap cannot be selected into the display context.
    HBITMAP hbm = displaytest::make_dib(2, 2, 32, NULL);
    EXPECT_EQ(nullptr, SelectObject(hScreen, hbm));
    DeleteObject(hbm);
    DeleteDC(hScreen);
  }
}

TEST(VirtualDisplay, OpenContextsKeepTheirDisplayAcrossAReset) {
  VirtualFile file;
  ScopedDisplay display(file.selection(), "8x8x32");
  HDC hdc = GetDC(NULL);
  ASSERT_NE(nullptr, hdc);
  // The reset drops the current display while hdc is open. The context has to keep its display
  // alive by itself, although the next lookup selects memory.
  qhost::reset_current_display();
  setenv("QIMBA_DISPLAY", "memory", 1);
  EXPECT_EQ(RGB(1, 2, 3), SetPixel(hdc, 7, 7, RGB(1, 2, 3)));
  EXPECT_EQ(RGB(1, 2, 3), GetPixel(hdc, 7, 7));
  ReleaseDC(NULL, hdc);
  EXPECT_EQ("memory", qhost::current_display()->name());
}

TEST(VirtualDisplay, InputQueueIsAFifoRingOfFixedSize) {
  VirtualFile file;
  std::string strError;
  ASSERT_TRUE(qhost::create_virtual_display(file.path(), 8, 8, 16, strError));
  // Writer and reader each map the file on their own.
  auto pWriter = qhost::open_display(file.selection().c_str(), nullptr, strError);
  auto pReader = qhost::open_display(file.selection().c_str(), nullptr, strError);
  ASSERT_TRUE(pWriter && pReader) << strError;
  qhost::display_input_event e = {};
  EXPECT_FALSE(pReader->pop_input(e));
  // The first round fills the ring from its start; the later ones make the positions run on past
  // the capacity and wrap.
  for (int nRound = 0; nRound < 3; ++nRound) {
    for (uint32_t i = 0; i < qhost::kVirtualDisplayQueueCapacity; ++i) {
      qhost::display_input_event in = {qhost::display_input_touch_down, (int32_t)i, -(int32_t)i,
                                       0, i * 10, 0};
      ASSERT_TRUE(pWriter->push_input(in)) << i;
    }
    // The pops below still begin at 0 and stop after a full queue, so a refused event must neither
    // overwrite the oldest one nor be stored.
    EXPECT_FALSE(pWriter->push_input(e));  // full
    for (uint32_t i = 0; i < qhost::kVirtualDisplayQueueCapacity; ++i) {
      ASSERT_TRUE(pReader->pop_input(e));
      EXPECT_EQ((int32_t)i, e.x);
      EXPECT_EQ(-(int32_t)i, e.y);
      EXPECT_EQ(i * 10, e.time);
    }
    EXPECT_FALSE(pReader->pop_input(e));
  }
  // Other devices have no queue.
  auto pMemory = qhost::open_display("memory", nullptr, strError);
  EXPECT_FALSE(pMemory->push_input(e));
  EXPECT_FALSE(pMemory->pop_input(e));
}

TEST(MemoryDisplay, LivesInTheProcess) {
  ScopedDisplay display("memory", "40x30x32");
  EXPECT_EQ(40, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(30, GetSystemMetrics(SM_CYSCREEN));
  // An unknown metric index gives 0.
  EXPECT_EQ(0, GetSystemMetrics(12345));
  HDC hdc = GetDC(NULL);
  EXPECT_EQ(32, GetDeviceCaps(hdc, BITSPIXEL));
  // (39, 29) is the last pixel of a 40x30 display, the far corner of the valid range.
  EXPECT_EQ(RGB(9, 8, 7), SetPixel(hdc, 39, 29, RGB(9, 8, 7)));
  EXPECT_EQ(RGB(9, 8, 7), GetPixel(hdc, 39, 29));
  ReleaseDC(NULL, hdc);
  // The handle was released on the line before, so a second release has to be recognised and
  // refused.
  EXPECT_EQ(0, ReleaseDC(NULL, hdc));
  // A memory context is not released, it is deleted.
  HDC hMem = CreateCompatibleDC(NULL);
  EXPECT_EQ(0, ReleaseDC(NULL, hMem));
  EXPECT_TRUE(DeleteDC(hMem));
}

TEST(MemoryDisplay, CreateDCKnowsOnlyTheDisplayDriver) {
  ScopedDisplay display("memory", "4x4x16");
  HDC hdc = CreateDCW(TEXT("display"), NULL, NULL, NULL);  // the name ignores case
  EXPECT_NE(nullptr, hdc);
  DeleteDC(hdc);
  EXPECT_EQ(nullptr, CreateDCW(TEXT("PRINTER"), NULL, NULL, NULL));
  // Guards against comparing only the first letters of the driver name.
  EXPECT_EQ(nullptr, CreateDCW(TEXT("DISPLAYS"), NULL, NULL, NULL));
  EXPECT_EQ(nullptr, CreateDCW(NULL, NULL, NULL, NULL));
  // Window contexts come with the window manager.
  EXPECT_EQ(nullptr, GetDC((HWND)(uintptr_t)0x1234));
}

TEST(DisplaySelection, DefaultFileIsPerUserInARuntimeDirectoryOfTheUsersOwn) {
  const char* pOld = std::getenv("XDG_RUNTIME_DIR");
  // Copied because the setenv calls below may invalidate the pointer that getenv returned.
  const std::string strOld = pOld ? pOld : "";
  qtest::ScratchDir dir;
  const std::string strShm = "/dev/shm/qimba-display-" + std::to_string(geteuid());
  // Runtime directories: their mode and owner (-1: this user), and whether
  // the display goes there.
  struct Case {
    const char* name;
    mode_t mode;
    int owner;
    bool used;
  } cases[] = {{"private", 0700, -1, true},
               {"readable", 0755, -1, true},
               {"group-writable", 0770, -1, false},
               {"world-writable", 01777, -1, false},
               {"another-users", 0700, 4321, false}};
  for (const Case& c : cases) {
    const std::string strRuntime = dir.Host(c.name);
    ASSERT_EQ(0, mkdir(strRuntime.c_str(), 0700));
    // mkdir applies the umask, which would turn 0770 into 0750 under 022; chmod sets the exact
    // mode the case needs.
    ASSERT_EQ(0, chmod(strRuntime.c_str(), c.mode));
    // Giving a folder away needs root. For other users the case is skipped, while a failure as
    // root fails the test.
    if (c.owner >= 0 && chown(strRuntime.c_str(), (uid_t)c.owner, (gid_t)-1) != 0) {
      ASSERT_NE(0u, geteuid()) << "only root can give a folder away";
      continue;
    }
    setenv("XDG_RUNTIME_DIR", strRuntime.c_str(), 1);
    EXPECT_EQ(c.used ? strRuntime + "/qimba-display" : strShm,
              qhost::default_virtual_display_path())
        << c.name;
  }
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(strShm, qhost::default_virtual_display_path());
  // A runtime directory that does not exist is treated like an unset one.
  setenv("XDG_RUNTIME_DIR", "/nonexistent/dir", 1);
  EXPECT_EQ(strShm, qhost::default_virtual_display_path());
  if (pOld) setenv("XDG_RUNTIME_DIR", strOld.c_str(), 1); else unsetenv("XDG_RUNTIME_DIR");
}

TEST(DisplaySelection, ParsesSizes) {
  // Sides run from 1 to 16384, the depth is 16 or 32, and the separator may be in either case. The
  // text must match to its end, so "480x272x16x" fails, and a number too large for an int is
  // refused, not wrapped.
  struct Case {
    const char* text;
    bool ok;
    int w, h, bpp;
  } cases[] = {{"480x272x16", true, 480, 272, 16}, {"800X480X32", true, 800, 480, 32},
               {"1x1x16", true, 1, 1, 16},         {"16384x16384x32", true, 16384, 16384, 32},
               {"480x272x24", false, 0, 0, 0},     {"0x272x16", false, 0, 0, 0},
               {"16385x1x16", false, 0, 0, 0},     {"480x272", false, 0, 0, 0},
               {"480x272x16x", false, 0, 0, 0},    {"-480x272x16", false, 0, 0, 0},
               {"", false, 0, 0, 0},               {"99999999999999999999x1x16", false, 0, 0, 0}};
  for (const Case& c : cases) {
    int w = 0, h = 0, bpp = 0;
    EXPECT_EQ(c.ok, qhost::parse_display_size(c.text, w, h, bpp)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.w, w);
      EXPECT_EQ(c.h, h);
      EXPECT_EQ(c.bpp, bpp);
    }
  }
  int w, h, bpp;
  EXPECT_FALSE(qhost::parse_display_size(nullptr, w, h, bpp));
}

}  // namespace
