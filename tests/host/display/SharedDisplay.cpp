// Two processes on one virtual display: one paints, the other sees it.
#include <windows.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"

namespace {

using displaytest::ScopedDisplay;
using displaytest::VirtualFile;

const RECT kSquare = {4, 5, 14, 15};
const COLORREF kColour = RGB(0x30, 0xC4, 0x66);

// The painting process maps the display on its own and fills the square.
int paint_square() {
  qhost::reset_current_display();
  HDC hdc = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  if (hdc == NULL) return 1;
  HBRUSH hbr = CreateSolidBrush(kColour);
  const BOOL bOk = FillRect(hdc, &kSquare, hbr);
  DeleteObject(hbr);
  DeleteDC(hdc);
  return bOk ? 0 : 2;
}

TEST(SharedDisplay, OneProcessPaintsASquareAndAnotherReadsIt) {
  for (int nBits : {16, 32}) {
    VirtualFile file;
    std::string strError;
    ASSERT_TRUE(qhost::create_virtual_display(file.path(), 32, 24, nBits, strError));
    ScopedDisplay display(file.selection(), nullptr);
    // The reader has the display mapped before the painter starts.
    HDC hReader = GetDC(NULL);
    ASSERT_NE(nullptr, hReader);
    const uint32_t nFrames = qhost::current_display()->frame_counter();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(paint_square());
    int nStatus = 0;
    ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
    ASSERT_TRUE(WIFEXITED(nStatus));
    ASSERT_EQ(0, WEXITSTATUS(nStatus));
    EXPECT_GT(qhost::current_display()->frame_counter(), nFrames);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) {
        POINT pt = {x, y};
        const COLORREF want = PtInRect(&kSquare, pt) ? displaytest::as_stored(kColour, nBits) : 0;
        ASSERT_EQ(want, GetPixel(hReader, x, y)) << nBits << " bits at " << x << "," << y;
      }
    ReleaseDC(NULL, hReader);
  }
}

}  // namespace
