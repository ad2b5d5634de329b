// Display files and settings that cannot be used: each gives a clear message
// and a failure, never a crash.
#include <windows.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"

namespace {

using displaytest::ScopedDisplay;
using displaytest::VirtualFile;

// Writes bytes at an offset of the file.
void poke(const std::string& strPath, off_t nOffset, const void* p, size_t n) {
  // Opened without O_CREAT, so a file that is missing fails the test instead of being made. The
  // write changes only the given bytes and leaves the rest of the file as it was.
  const int fd = open(strPath.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ((ssize_t)n, pwrite(fd, p, n, nOffset));
  close(fd);
}
void poke32(const std::string& strPath, off_t nOffset, uint32_t v) {
  // Writes the four bytes in the machine's own byte order, the same way the header structure is
  // copied into a file further down.
  poke(strPath, nOffset, &v, 4);
}
off_t size_of(const std::string& strPath) {
  struct stat st;
  // A missing file gives -1, which is how the tests below check that a refused display left no
  // file behind.
  return stat(strPath.c_str(), &st) == 0 ? st.st_size : -1;
}

// Each case takes a valid display of 16 x 16 pixels at 16 bits and spoils one thing, so the
// message can be traced to that one change.
TEST(DisplayErrors, DamagedOrForeignFilesAreRefused) {
  // The damage is a function on the path because some cases change the length and others change a
  // field. The message is a part of the expected error.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
    const char* message;
  } cases[] = {
      {"one byte too long", [](const std::string& p) { ASSERT_EQ(0, truncate(p.c_str(), size_of(p) + 1)); },
       "bytes, its header asks for"},
      {"cut short", [](const std::string& p) { ASSERT_EQ(0, truncate(p.c_str(), size_of(p) - 4096)); },
       "bytes, its header asks for"},
      {"empty", [](const std::string& p) { ASSERT_EQ(0, truncate(p.c_str(), 0)); }, "too short"},
      {"foreign text",
       [](const std::string& p) {
         const char text[] = "#!/bin/sh\necho this is not a display\n";
         ASSERT_EQ(0, truncate(p.c_str(), 0));
         // The text alone would be refused as too short. Stretching the file to 1 MiB afterwards
         // gets it past that check, so that the magic is what fails.
         poke(p, 0, text, sizeof(text));
         ASSERT_EQ(0, truncate(p.c_str(), 1 << 20));
       },
       "bad magic"},
      {"version 2", [](const std::string& p) { poke32(p, 8, 2); }, "version 2 is not supported"},
      {"24 bits", [](const std::string& p) { poke32(p, 24, 24); }, "bad virtual display header"},
      {"zero width", [](const std::string& p) { poke32(p, 16, 0); }, "bad virtual display header"},
      {"huge height", [](const std::string& p) { poke32(p, 20, 0x7FFFFFFF); }, "bad virtual display header"},
      {"wrong stride", [](const std::string& p) { poke32(p, 28, 8); }, "stride or offsets"},
      {"pixels past the file", [](const std::string& p) { poke32(p, 32, 1u << 30); }, "stride or offsets"},
      {"queue elsewhere", [](const std::string& p) { poke32(p, 40, 4096); }, "stride or offsets"},
      {"queue capacity", [](const std::string& p) { poke32(p, 8192, 1000); }, "input queue"},
  };
  for (const Case& c : cases) {
    // A new file for each case, so the damage of one never reaches the next.
    VirtualFile file;
    std::string strError;
    ASSERT_TRUE(qhost::create_virtual_display(file.path(), 16, 16, 16, strError));
    c.damage(file.path());
    EXPECT_EQ(nullptr, qhost::open_display(file.selection().c_str(), nullptr, strError)) << c.what;
    EXPECT_NE(std::string::npos, strError.find(c.message)) << c.what << ": " << strError;
    // The error has to name the file as well as the reason, as the caller gets nothing but this
    // text.
    EXPECT_NE(std::string::npos, strError.find(file.path())) << c.what << ": " << strError;
  }
}

TEST(DisplayErrors, TheGdiCallsFailAndSayWhyOnce) {
  VirtualFile file;
  {
    std::string strError;
    ASSERT_TRUE(qhost::create_virtual_display(file.path(), 16, 16, 16, strError));
    // Overwrites the start of the magic, so the file exists and has the right length but cannot be
    // opened as a display.
    poke32(file.path(), 0, 0xDEADBEEF);
  }
  ScopedDisplay display(file.selection(), nullptr);
  ::testing::internal::CaptureStderr();
  // Every call that needs the screen fails with its own null or zero result, and each of them may
  // run into the bad file again.
  EXPECT_EQ(0, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(nullptr, CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL));
  EXPECT_EQ(nullptr, GetDC(NULL));
  HDC hMem = CreateCompatibleDC(NULL);  // memory contexts need no display
  EXPECT_NE(nullptr, hMem);
  // The memory context exists, but with no display to describe it has no colour depth to report.
  EXPECT_EQ(0, GetDeviceCaps(hMem, BITSPIXEL));
  DeleteDC(hMem);
  const std::string strOut = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(0u, strOut.find("qimba display: " + file.path() + ": not a virtual display file (bad magic)\n"))
      << strOut;
  // The first and the last place of the prefix are the same, so the message was printed once for
  // all the calls above.
  EXPECT_EQ(strOut.find("qimba display"), strOut.rfind("qimba display")) << strOut;
}

// A virtual display file that does not exist is created on opening. That is why the path in a
// missing directory fails with a message about creating.
TEST(DisplayErrors, PathsThatAreNoFiles) {
  struct Case {
    std::string selection;
    const char* message;
  } cases[] = {
      {"virtual:/tmp", "Is a directory"},
      {"virtual:/nonexistent-dir/display", "cannot create the virtual display file"},
      {"virtual:/dev/null", "not a regular file"},
  };
  for (const Case& c : cases) {
    std::string strError;
    EXPECT_EQ(nullptr, qhost::open_display(c.selection.c_str(), nullptr, strError)) << c.selection;
    EXPECT_NE(std::string::npos, strError.find(c.message)) << c.selection << ": " << strError;
  }
}

// The first three name no usable display, the next two give the memory display a size it cannot
// read, and the last has a name to which no X server answers.
TEST(DisplayErrors, BadSelectionValues) {
  struct Case {
    const char* selection;
    const char* size;
    const char* message;
  } cases[] = {
      {"bogus", nullptr, "names no display"},
      {"virtual:", nullptr, "names no display"},
      {"fbdev:", nullptr, "names no display"},
      {"memory", "640x480x24", "is not WIDTHxHEIGHTxBPP"},
      {"memory", "large", "is not WIDTHxHEIGHTxBPP"},
      {"x11:not-a-display-name", nullptr, "cannot open X display"},
  };
  for (const Case& c : cases) {
    std::string strError;
    EXPECT_EQ(nullptr, qhost::open_display(c.selection, c.size, strError)) << c.selection;
    EXPECT_NE(std::string::npos, strError.find(c.message)) << c.selection << ": " << strError;
  }
}

TEST(DisplayErrors, CreateRefusesBadGeometry) {
  VirtualFile file;
  std::string strError;
  // Zero width, a depth of 24 bits and a width one above the largest, 16384. Each call breaks a
  // single limit.
  EXPECT_FALSE(qhost::create_virtual_display(file.path(), 0, 10, 16, strError));
  EXPECT_FALSE(qhost::create_virtual_display(file.path(), 10, 10, 24, strError));
  EXPECT_FALSE(qhost::create_virtual_display(file.path(), 16385, 10, 32, strError));
  // Checked after all three calls: a refusal has to come before the file is created.
  EXPECT_EQ(-1, size_of(file.path()));
}

TEST(DisplayErrors, NoDisplayHoldsMorePixelsThanABitmapCan) {
  // Sizes and whether they fit in 256 MiB of pixels.
  struct Case {
    const char* size;
    int w, h, bpp;
    bool fits;
  } cases[] = {{"16384x16384x32", 16384, 16384, 32, false},
               {"16384x8193x16", 16384, 8193, 16, false},
               {"16384x4097x32", 16384, 4097, 32, false}};
  for (const Case& c : cases) {
    VirtualFile file;
    std::string strError;
    EXPECT_FALSE(qhost::create_virtual_display(file.path(), c.w, c.h, c.bpp, strError)) << c.size;
    EXPECT_NE(std::string::npos, strError.find("more than 256 MiB")) << strError;
    // Cleared so that the second check cannot pass on the text left by the first call.
    strError.clear();
    // The same geometry now arrives as a size setting for a file that does not exist yet, so
    // opening has to apply the same limit as creating.
    EXPECT_EQ(nullptr, qhost::open_display(file.selection().c_str(), c.size, strError)) << c.size;
    EXPECT_NE(std::string::npos, strError.find("more than 256 MiB")) << strError;
    EXPECT_EQ(-1, size_of(file.path())) << c.size;
  }
  // A file whose header, stride and offsets agree on too large a geometry.
  VirtualFile file;
  std::string strError;
  ASSERT_TRUE(qhost::create_virtual_display(file.path(), 16, 16, 16, strError));
  // The whole header is rewritten, since changing the width or height alone would leave a stride
  // that no longer fits and could be refused for that reason.
  qhost::virtual_display_header h = {};
  std::memcpy(h.magic, qhost::kVirtualDisplayMagic, sizeof(h.magic));
  h.version = qhost::kVirtualDisplayVersion;
  h.header_size = sizeof(h);
  h.width = 16384;
  h.height = 16384;
  h.bits_per_pixel = 32;
  // Four bytes for each of the 16384 pixels in a row, so the stride agrees with the width and
  // depth.
  h.stride = 16384 * 4;
  h.pixel_offset = qhost::kVirtualDisplayPage;
  h.pixel_size = 0;  // 2^32 does not fit in the field
  h.input_offset = h.pixel_offset;
  h.input_size = sizeof(qhost::virtual_display_input_queue);
  // Only the header is replaced and the file keeps the length of a 16 x 16 display. The expected
  // message still names the geometry, so that check has to come before the one on the length.
  poke(file.path(), 0, &h, sizeof(h));
  EXPECT_EQ(nullptr, qhost::open_display(file.selection().c_str(), nullptr, strError));
  EXPECT_NE(std::string::npos, strError.find("bad virtual display header (geometry 16384x16384x32"))
      << strError;
}

TEST(Fbdev, RefusesWhatIsNoFramebuffer) {
  // A perfectly good virtual display file, which shows that fbdev goes by what the device answers
  // and not by whether the file could be a display of another kind.
  VirtualFile plain("plain");
  {
    std::string strError;
    ASSERT_TRUE(qhost::create_virtual_display(plain.path(), 4, 4, 16, strError));
  }
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {"/dev/fb-does-not-exist", "No such file or directory"},
      {plain.path(), "not a framebuffer device"},
      {"/dev/null", "not a framebuffer device"},
      {"/tmp", "Is a directory"},
  };
  for (const Case& c : cases) {
    std::string strError;
    EXPECT_EQ(nullptr, qhost::open_display(("fbdev:" + c.path).c_str(), nullptr, strError));
    // The prefix ties the error to the kind of display and the path, and the next check looks for
    // the reason.
    EXPECT_NE(std::string::npos, strError.find("fbdev " + c.path + ": ")) << strError;
    EXPECT_NE(std::string::npos, strError.find(c.message)) << c.path << ": " << strError;
  }
}

}  // namespace
