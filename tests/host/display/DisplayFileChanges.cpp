// The virtual display's file under the processes that map it: on a full
// filesystem, shrunk, recreated, and drawn on while others capture it.
#include <windows.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "support/ScratchDir.h"

namespace {

using displaytest::ScopedDisplay;
using displaytest::VirtualFile;

// Exit code for "could not set up the mount". It has to stay clear of 0 to 7, which the child uses
// for its own results.
constexpr int kSkip = 77;

// Runs f in a child process and gives its exit code (-1: it did not exit).
template <typename F>
int in_child(F&& f) {
  const pid_t pid = fork();
  // _exit ends the child without running the destructors and exit handlers copied from the parent,
  // so the child cannot remove the parent's scratch folder or carry on into further tests.
  if (pid == 0) _exit(f());
  int nStatus = 0;
  // A failed fork, a failed wait and death by a signal all give -1, which no exit status can equal
  // since those run from 0 to 255.
  if (pid < 0 || waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus)) return -1;
  return WEXITSTATUS(nStatus);
}

// Mounts a tmpfs of nBytes on a fresh folder in a mount namespace of this
// (child) process only; false when the kernel does not let it.
bool mount_small_tmpfs(const std::string& strDir, size_t nBytes) {
  // Root needs a mount namespace alone. Another user also takes a new user namespace, which grants
  // the right to mount inside it.
  if (unshare(geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // Marks the whole mount tree private first. With shared propagation the tmpfs would also appear
  // in the parent's namespace and outlive the child.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const std::string strOptions = "size=" + std::to_string(nBytes);
  return mount("tmpfs", strDir.c_str(), "tmpfs", 0, strOptions.c_str()) == 0;
}

// directory_iterator leaves out "." and "..", so an empty folder gives 0.
int entries_in(const std::string& strDir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(strDir)) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(DisplayFile, OnAFullFilesystemCreationIsRefusedAndLeavesNothing) {
  qtest::ScratchDir dir;
  const std::string strMount = dir.Host("small");
  ASSERT_EQ(0, mkdir(strMount.c_str(), 0700));
  // The checks run in the child, where a gtest failure would be lost to the parent, so a distinct
  // code names the step that failed. The pixels of 480x272x32 take 480 * 272 * 4 = 522240 bytes
  // against a limit of 262144, while 64x48x32 takes 12288.
  const int nResult = in_child([&] {
    if (!mount_small_tmpfs(strMount, 256 * 1024)) return kSkip;
    const std::string strPath = strMount + "/display";
    std::string strError;
    // 480x272x32 needs more than half a megabyte.
    if (qhost::create_virtual_display(strPath, 480, 272, 32, strError)) return 1;
    if (strError.find("cannot reserve") == std::string::npos ||
        strError.find("No space left on device") == std::string::npos)
      return 2;
    // Opening a path with no file creates one, so this second way in has to be refused with the
    // same message.
    if (qhost::open_display(("virtual:" + strPath).c_str(), "480x272x32", strError)) return 3;
    if (strError.find("cannot reserve") == std::string::npos) return 4;
    // Counts after both refusals, so a half-made file under whatever name would show.
    if (entries_in(strMount) != 0) return 5;
    // What fits is made, and usable.
    if (!qhost::create_virtual_display(strPath, 64, 48, 32, strError)) return 6;
    return qhost::open_display(("virtual:" + strPath).c_str(), nullptr, strError) ? 0 : 7;
  });
  if (nResult == kSkip) GTEST_SKIP() << "no mount namespace for a small tmpfs";
  EXPECT_EQ(0, nResult);
}

// The negated height makes the bitmap top-down, so *ppBits starts at the top left pixel. The
// caller owns both handles and deletes the context first, because the bitmap is still selected
// into it.
HBITMAP capture_target(HDC& rMemory, int nWidth, int nHeight, void** ppBits) {
  HBITMAP hBitmap = displaytest::make_dib(nWidth, -nHeight, 32, ppBits);
  rMemory = CreateCompatibleDC(NULL);
  SelectObject(rMemory, hBitmap);
  return hBitmap;
}

TEST(DisplayFile, AFileThatShrinksUnderTheProcessFailsTheCallsWithAMessage) {
  // How much of the file is left, and what opening it again says.
  struct Case {
    // 0 takes away the header as well as the pixels. 4096 leaves the header page intact and cuts
    // the file where the pixels begin.
    off_t nKeep;
    const char* reopen;
  } cases[] = {{0, "too short to be a virtual display file"},
               {4096, "bytes, its header asks for"}};
  for (const Case& c : cases) {
    const off_t nKeep = c.nKeep;
    VirtualFile file;
    std::string strError;
    ASSERT_TRUE(qhost::create_virtual_display(file.path(), 64, 48, 16, strError));
    ScopedDisplay display(file.selection(), nullptr);
    HDC hdc = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
    ASSERT_NE(nullptr, hdc);
    HDC hMemory;
    void* pBits;
    HBITMAP hBitmap = capture_target(hMemory, 64, 48, &pBits);
    const RECT rc = {0, 0, 64, 48};
    HBRUSH hbr = CreateSolidBrush(RGB(200, 10, 10));
    // One fill and one capture succeed before the file shrinks, so the failures below come from
    // the shrinking and not from the setup.
    EXPECT_TRUE(FillRect(hdc, &rc, hbr));
    EXPECT_TRUE(BitBlt(hMemory, 0, 0, 64, 48, hdc, 0, 0, SRCCOPY));

    // truncate changes the same file the process has mapped. Touching a mapped page past the new
    // end raises SIGBUS, which the drawing calls have to turn into ordinary failures.
    ASSERT_EQ(0, truncate(file.path().c_str(), nKeep));
    ::testing::internal::CaptureStderr();
    SetLastError(0);
    EXPECT_FALSE(FillRect(hdc, &rc, hbr)) << nKeep;
    EXPECT_EQ((DWORD)ERROR_WRITE_FAULT, GetLastError());
    EXPECT_EQ((COLORREF)-1, SetPixel(hdc, 1, 1, RGB(1, 2, 3)));
    EXPECT_EQ(0, DrawTextW(hdc, TEXT("x"), 1, const_cast<RECT*>(&rc), DT_SINGLELINE));
    // The display is the source here, so the error is a read fault, where the fill above reported
    // a write fault.
    EXPECT_FALSE(BitBlt(hMemory, 0, 0, 64, 48, hdc, 0, 0, SRCCOPY));
    EXPECT_EQ((DWORD)ERROR_READ_FAULT, GetLastError());
    // The next context opens the file again, which is damaged now.
    EXPECT_EQ(nullptr, CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL));
    const std::string strOut = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos,
              strOut.find("qimba display: " + file.path() +
                          ": the virtual display file shrank under this process"))
        << strOut;
    EXPECT_NE(std::string::npos, strOut.find(c.reopen)) << strOut;
    DeleteObject(hbr);
    DeleteDC(hMemory);
    DeleteObject(hBitmap);
    DeleteDC(hdc);
  }
}

// Pixel (2, 3) with a stride of 160 lies 3 * 160 + 2 * 4 = 488 bytes after the header page. There
// is no bounds check, so the coordinates must lie inside the file's display.
uint32_t pixel32_of_file(const std::string& strBytes, int nStride, int x, int y) {
  uint32_t v = 0;
  std::memcpy(&v, strBytes.data() + qhost::kVirtualDisplayPage + y * nStride + x * 4, 4);
  return v;
}

TEST(DisplayFile, ADisplayRecreatedWhileInUseIsFollowedAtTheNextContext) {
  VirtualFile file;
  std::string strError;
  ASSERT_TRUE(qhost::create_virtual_display(file.path(), 32, 24, 16, strError));
  ScopedDisplay display(file.selection(), nullptr);
  HDC hOld = GetDC(NULL);
  ASSERT_NE(nullptr, hOld);
  EXPECT_EQ(32, GetSystemMetrics(SM_CXSCREEN));

  // Puts a new file of another size and depth at the same path. The mapping behind hOld stays on
  // the old one.
  ASSERT_TRUE(qhost::create_virtual_display(file.path(), 40, 30, 32, strError));
  HDC hNew = GetDC(NULL);
  ASSERT_NE(nullptr, hNew);
  EXPECT_EQ(40, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(30, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(32, GetDeviceCaps(hNew, BITSPIXEL));
  // The old context keeps drawing on the old, unlinked file.
  EXPECT_EQ(16, GetDeviceCaps(hOld, BITSPIXEL));
  // rcAll is larger than the old 32x24 display, so the fill through hOld also relies on clipping.
  const RECT rcAll = {0, 0, 40, 30}, rcSquare = {2, 3, 6, 7};
  HBRUSH hOldColour = CreateSolidBrush(RGB(0, 0, 255)), hNewColour = CreateSolidBrush(RGB(0, 255, 0));
  EXPECT_TRUE(FillRect(hOld, &rcAll, hOldColour));
  EXPECT_TRUE(FillRect(hNew, &rcSquare, hNewColour));
  const std::string strBytes = file.contents();
  // The stride is 40 * 4 = 160. Setting the top byte on the value read keeps the unused byte of a
  // 32-bit pixel out of the comparison.
  EXPECT_EQ(0xFF00FF00u | 0u, pixel32_of_file(strBytes, 160, 2, 3) | 0xFF000000u);
  // (10, 10) is outside the green square but inside the blue fill, so 0 shows that the old context
  // did not draw into the new file.
  EXPECT_EQ(0u, pixel32_of_file(strBytes, 160, 10, 10));
  EXPECT_EQ(RGB(0, 255, 0), GetPixel(hNew, 5, 6));
  DeleteObject(hOldColour);
  DeleteObject(hNewColour);
  ReleaseDC(NULL, hOld);
  ReleaseDC(NULL, hNew);
}

// One process fills the whole display with a new colour, again and again;
// others capture it meanwhile. A capture holding two colours is torn.
struct race_board {
  // Raised as a reader's last step; the writer stops once it reaches the number of readers.
  std::atomic<int> nReadersDone;
  // Goes up at most once per capture, however many pixels differ.
  std::atomic<int> nTorn;
  std::atomic<int> nFailed;
  // Counts captures whose BitBlt succeeded, torn ones included; failed ones go to nFailed.
  std::atomic<int> nCaptures;
  std::atomic<int> nFrames;
};

int draw_until_readers_are_done(race_board* pBoard, int nReaders) {
  // Forgets the display inherited through fork, so this process opens and maps the file on its
  // own.
  qhost::reset_current_display();
  HDC hdc = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  if (hdc == NULL) return 1;
  const RECT rc = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Red changes with each step, so neighbouring frames always differ: i = 300 gives RGB(44, 1,
  // 0x5A). The upper bound ends the loop even if a reader never reports.
  for (int i = 1; pBoard->nReadersDone.load() < nReaders && i < 10000000; ++i) {
    HBRUSH hbr = CreateSolidBrush(RGB(i & 0xFF, (i >> 8) & 0xFF, 0x5A));
    FillRect(hdc, &rc, hbr);
    DeleteObject(hbr);
    pBoard->nFrames.fetch_add(1);
  }
  DeleteDC(hdc);
  return 0;
}

int capture_frames(race_board* pBoard, int nCaptures) {
  qhost::reset_current_display();
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC hMemory;
  void* pBits;
  HBITMAP hBitmap = capture_target(hMemory, w, h, &pBits);
  // Captures start once the drawing has.
  while (pBoard->nFrames.load() == 0) sched_yield();
  for (int i = 0; i < nCaptures; ++i) {
    // A fresh context for each capture makes opening the display part of the race too.
    HDC hdc = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
    const BOOL bOk = hdc != NULL && BitBlt(hMemory, 0, 0, w, h, hdc, 0, 0, SRCCOPY);
    DeleteDC(hdc);
    if (!bOk) {
      pBoard->nFailed.fetch_add(1);
      continue;
    }
    const uint32_t* p = static_cast<const uint32_t*>(pBits);
    // Rows of a 32-bit bitmap have no padding, so the w * h pixels can be compared as one run.
    for (int k = 1; k < w * h; ++k)
      if (p[k] != p[0]) {
        pBoard->nTorn.fetch_add(1);
        break;
      }
    pBoard->nCaptures.fetch_add(1);
  }
  DeleteDC(hMemory);
  DeleteObject(hBitmap);
  pBoard->nReadersDone.fetch_add(1);
  return 0;
}

TEST(DisplayFile, CapturesRacingADrawingProcessHoldWholeFrames) {
  constexpr int kReaders = 2, kCaptures = 200;
  VirtualFile file;
  std::string strError;
  ASSERT_TRUE(qhost::create_virtual_display(file.path(), 320, 240, 32, strError));
  ScopedDisplay display(file.selection(), nullptr);
  // The mapping must be shared and exist before the forks. Ordinary memory would be copied for
  // each child, and the parent would see none of their counts.
  void* pShared = mmap(nullptr, sizeof(race_board), PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, pShared);
  race_board* pBoard = new (pShared) race_board{};
  std::vector<pid_t> children;
  const pid_t writer = fork();
  if (writer == 0) _exit(draw_until_readers_are_done(pBoard, kReaders));
  children.push_back(writer);
  for (int i = 0; i < kReaders; ++i) {
    const pid_t reader = fork();
    if (reader == 0) _exit(capture_frames(pBoard, kCaptures));
    children.push_back(reader);
  }
  for (pid_t pid : children) {
    int nStatus = 0;
    ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
  }
  EXPECT_EQ(kReaders * kCaptures, pBoard->nCaptures.load());
  EXPECT_EQ(0, pBoard->nFailed.load());
  EXPECT_EQ(0, pBoard->nTorn.load());
  EXPECT_GT(pBoard->nFrames.load(), 0);
  munmap(pShared, sizeof(race_board));
}

TEST(DisplayFile, CopyFrameGivesTheWholeFramebuffer) {
  VirtualFile file;
  std::string strError;
  ASSERT_TRUE(qhost::create_virtual_display(file.path(), 10, 4, 16, strError));
  ScopedDisplay display(file.selection(), nullptr);
  std::shared_ptr<qhost::display> pDisplay = qhost::current_display();
  ASSERT_TRUE(pDisplay);
  // Writes the first byte of each row past the drawing calls: row y gets y + 1.
  for (int y = 0; y < 4; ++y) pDisplay->pixels()[y * pDisplay->stride()] = (uint8_t)(y + 1);
  pDisplay->mark_written();
  // copy_frame is given no size, so the buffer has to hold stride times height.
  std::vector<uint8_t> frame(pDisplay->stride() * pDisplay->height());
  ASSERT_TRUE(pDisplay->copy_frame(frame.data(), strError)) << strError;
  for (int y = 0; y < 4; ++y) EXPECT_EQ(y + 1, frame[y * pDisplay->stride()]);
  EXPECT_FALSE(pDisplay->replaced());
  // A writer that never ends its frame (its process was killed while
  // drawing) is forgotten once no frame ended for the whole wait.
  pDisplay->begin_write();
  pDisplay->pixels()[0] = 9;
  ASSERT_TRUE(pDisplay->copy_frame(frame.data(), strError)) << strError;
  EXPECT_EQ(9, frame[0]);
  qhost::virtual_display_header h;
  std::memcpy(&h, file.contents().data(), sizeof(h));
  // reserved[0] counts the writers in the middle of a frame; the one left open above has been
  // dropped from it.
  EXPECT_EQ(0u, h.reserved[0]);
  // Its late end does not count below zero.
  pDisplay->end_write();
  std::memcpy(&h, file.contents().data(), sizeof(h));
  EXPECT_EQ(0u, h.reserved[0]);
  EXPECT_TRUE(pDisplay->copy_frame(frame.data(), strError)) << strError;
  // Size and depth are the same as before, so replaced() has to notice the new file itself and not
  // a changed geometry.
  ASSERT_TRUE(qhost::create_virtual_display(file.path(), 10, 4, 16, strError));
  EXPECT_TRUE(pDisplay->replaced());
}

}  // namespace
