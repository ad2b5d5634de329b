// The desktop simulator run as its own process under a private Xvfb: its
// window is read back pixel by pixel, and clicks and keys are sent to it with
// the X test extension.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SimXClient.h"
#include "qhost/display.h"
#include "support/Program.h"
#include "support/ScratchDir.h"
#include "support/XServer.h"

namespace {

// StartSim() changes the directory before it runs this, so the path must not be a relative one.
const char* const kSim = QIMBA_BINARY_DIR "/tools/QimbaSim/QimbaSim";

// Polls until the condition holds; the bound only keeps a broken build from
// hanging the suite, no result depends on it.
bool WaitFor(const std::function<bool()>& condition) {
  // 1500 rounds of 20 ms are about 30 seconds. The condition is called anew in each round, so one
  // that pops events must collect them outside itself.
  for (int i = 0; i < 1500; ++i) {
    if (condition()) return true;
    usleep(20000);
  }
  return false;
}

// Widens each channel to eight bits by repeating its top bits at the bottom, so full brightness
// stays full: a red of 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132. The window must show
// exactly these values.
uint32_t Expand565(uint16_t v) {
  const uint32_t r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
  return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Fills the display with a pattern in which neighbouring pixels differ and
// every bit of a channel is used; returns the expected picture (0x00RRGGBB).
std::vector<uint32_t> DrawPattern(qhost::display& rDisplay, uint32_t nSeed) {
  std::vector<uint32_t> expected;
  for (int y = 0; y < rDisplay.height(); ++y)
    for (int x = 0; x < rDisplay.width(); ++x) {
      // The products wrap as unsigned numbers, which is well defined. The seed makes frames
      // differ, so a window still showing an earlier picture does not match.
      uint32_t v = (uint32_t)(x * 2654435761u) ^ (uint32_t)(y * 40503u) ^ nSeed;
      // Brings high bits down, since a 16-bit pixel keeps only the low half of v.
      v ^= v >> 13;
      // Rows lie stride() bytes apart, which need not equal the width times the pixel size.
      uint8_t* p = rDisplay.pixels() + y * rDisplay.stride() + x * rDisplay.bits_per_pixel() / 8;
      if (rDisplay.bits_per_pixel() == 16) {
        // The first column alternates between black and white by row, so both ends of every
        // channel occur.
        const uint16_t w = (uint16_t)(x == 0 ? (y & 1 ? 0xFFFF : 0) : v);
        std::memcpy(p, &w, 2);
        expected.push_back(Expand565(w));
      } else {
        std::memcpy(p, &v, 4);  // the alpha byte is not shown
        expected.push_back(v & 0x00FFFFFF);
      }
    }
  // The frame is marked only once its last pixel is in place.
  rDisplay.mark_written();
  return expected;
}

// Turns each pixel into a block of nScale by nScale through integer division. At width 37 and
// scale 2, window pixel (5, 3) comes from (2, 1), which is entry 1 * 37 + 2 = 39.
std::vector<uint32_t> Scaled(const std::vector<uint32_t>& picture, int nWidth, int nScale) {
  std::vector<uint32_t> out;
  const int nHeight = (int)picture.size() / nWidth;
  for (int y = 0; y < nHeight * nScale; ++y)
    for (int x = 0; x < nWidth * nScale; ++x) out.push_back(picture[(y / nScale) * nWidth + x / nScale]);
  return out;
}

// The pixels of an 8-bit RGB PNG, read with libpng; empty when it is not one.
std::vector<uint32_t> ReadPng(const std::string& strPath, int& rWidth, int& rHeight) {
  png_image image;
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, strPath.c_str())) return {};
  // Asks libpng for three bytes a pixel whatever the file holds. It must be set before
  // PNG_IMAGE_SIZE, which computes the buffer size from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  std::vector<uint32_t> out;
  // A row stride of 0 in the call above means rows without padding, so the bytes can be walked as
  // one run.
  for (size_t i = 0; i + 2 < bytes.size(); i += 3)
    out.push_back((uint32_t)bytes[i] << 16 | (uint32_t)bytes[i + 1] << 8 | bytes[i + 2]);
  rWidth = (int)image.width;
  rHeight = (int)image.height;
  return out;
}

// Each test has its own X server, client and scratch directory. The test plays the application: it
// draws on the display and pops its input, while the simulator shares only the display file with
// it. Tests make a display, start the simulator and wait in ExpectWindow(), which also finds the
// window that clicks and keys are sent to.
class SimUnderX : public testing::Test {
 protected:
  void SetUp() override {
    const std::string strXvfb = qtest::FindProgram("Xvfb");
    ASSERT_FALSE(strXvfb.empty()) << "Xvfb is not installed (scripts/packages.d/display.txt)";
    m_pServer.reset(new qtest::Xvfb(strXvfb, "1024x768x24"));
    ASSERT_FALSE(m_pServer->Name().empty()) << "Xvfb did not start";
    m_pClient.reset(new xsim::Client(m_pServer->Name()));
    ASSERT_TRUE(m_pClient->Connected());
    // Only the path is chosen here. The file does not exist until a test makes it, so a test can
    // start the simulator first.
    m_strPath = m_dir.Host("display");
  }

  // The order matters: the simulator must end while its X server still runs, or it would lose its
  // connection before it is asked to stop. The client goes before the server for the same reason.
  void TearDown() override {
    StopSim();
    m_pClient.reset();
    m_pServer.reset();
  }

  // A test may call this itself, and TearDown() then finds nothing to do. A simulator that died
  // earlier is noticed as well, because waitpid() still delivers its status.
  void StopSim() {
    // Also keeps -1 away from kill(), which would signal every process it may.
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      int nStatus = 0;
      waitpid(m_pid, &nStatus, 0);
      // It ran all along and ends cleanly when asked to.
      EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "status " << nStatus << "\n" << Errors();
    }
    m_pid = -1;
  }

  void StartSim(int nScale) {
    m_pid = fork();
    if (m_pid == 0) {
      // The simulator's output files and its screenshots go by relative names, so they land in the
      // scratch directory. The child leaves by _exit(), which skips the exit handlers and buffers
      // copied from the test process.
      if (chdir(m_dir.HostPath().c_str()) != 0) _exit(126);
      freopen("sim.out", "w", stdout);
      freopen("sim.err", "w", stderr);
      setenv("DISPLAY", m_pServer->Name().c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // Only the --display argument below is to choose the display, not a variable inherited from
      // the test's environment.
      unsetenv("QIMBA_DISPLAY");
      // D-Bus, which SDL uses, keeps its start-up allocations to the end.
      setenv("LSAN_OPTIONS", "suppressions=" QIMBA_SOURCE_DIR "/tests/tools/QimbaSim/sim-leaks.supp", 1);
      const std::string strScale = std::to_string(nScale);
      const std::string strDisplay = "virtual:" + m_strPath;
      execl(kSim, "QimbaSim", "--display", strDisplay.c_str(), "--scale", strScale.c_str(), "--title",
            "sim test", (char*)nullptr);
      // Reached only when execl() fails. The 127 then shows up as the status in StopSim().
      _exit(127);
    }
    ASSERT_GT(m_pid, 0);
  }

  // Called again with the same path, it makes the display anew while the simulator runs. The
  // result is null when the file cannot be opened, so callers test it.
  std::shared_ptr<qhost::display> MakeDisplay(int nWidth, int nHeight, int nBitsPixel) {
    std::string strError;
    EXPECT_TRUE(qhost::create_virtual_display(m_strPath, nWidth, nHeight, nBitsPixel, strError)) << strError;
    auto pDisplay = qhost::open_display(("virtual:" + m_strPath).c_str(), nullptr, strError);
    EXPECT_TRUE(pDisplay) << strError;
    return pDisplay;
  }

  // A display of that geometry showing a pattern (rExpected), and the
  // simulator started on it at scale 1 and showing it.
  std::shared_ptr<qhost::display> ShowPattern(int nWidth, int nHeight, int nBitsPixel, uint32_t nSeed,
                                              std::vector<uint32_t>& rExpected) {
    auto pDisplay = MakeDisplay(nWidth, nHeight, nBitsPixel);
    if (!pDisplay) return nullptr;
    // Drawn before the simulator starts, so its window can show the pattern without another frame.
    rExpected = DrawPattern(*pDisplay, nSeed);
    StartSim(1);
    ExpectWindow(rExpected, nWidth, nHeight);
    return pDisplay;
  }

  // Waits until the simulator's window has the size and pixels given.
  void ExpectWindow(const std::vector<uint32_t>& expected, int nWidth, int nHeight) {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    const bool bShown = WaitFor([&] {
      // Looked up again in each round, as the window may not be there yet. The member keeps the
      // last one found for the tests' clicks and keys.
      m_nWindow = m_pClient->FindWindow("sim test");
      return m_nWindow != 0 && m_pClient->ReadWindow(m_nWindow, w, h, pixels) && w == nWidth &&
             h == nHeight && pixels == expected;
    });
    if (bShown) return;
    ADD_FAILURE() << "the window is " << w << "x" << h << ", expected " << nWidth << "x" << nHeight << "\n"
                  << Errors();
    // Compares the last picture read, up to the shorter of the two. The position is worked out
    // with the window's real width, which may differ from the expected one.
    for (size_t i = 0; i < pixels.size() && i < expected.size(); ++i)
      if (pixels[i] != expected[i]) {
        ADD_FAILURE() << "first wrong pixel at (" << i % w << ", " << i / w << "): " << std::hex << pixels[i]
                      << " instead of " << expected[i];
        break;
      }
  }

  // Reads the file anew on each call, so it can be polled while the simulator is still writing.
  std::string Errors() const { return qtest::ReadHostFile(m_dir.Host("sim.err")); }

  qtest::ScratchDir m_dir;
  std::unique_ptr<qtest::Xvfb> m_pServer;
  std::unique_ptr<xsim::Client> m_pClient;
  std::string m_strPath;
  // -1 while no simulator is running.
  pid_t m_pid = -1;
  unsigned long m_nWindow = 0;
};

TEST_F(SimUnderX, ShowsTheDisplayExactly) {
  struct Case {
    int bpp, scale;
  } cases[] = {{16, 1}, {16, 2}, {32, 1}, {32, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bpp) + " bits, scale " + std::to_string(c.scale));
    // The odd width makes a 16-bit row 74 bytes long, which is no multiple of four, so a mistake
    // in handling rows is likely to show.
    auto pDisplay = MakeDisplay(37, 23, c.bpp);
    ASSERT_TRUE(pDisplay);
    // The seeds come to 113, 114, 225 and 226, so each case has a picture of its own.
    const std::vector<uint32_t> expected = DrawPattern(*pDisplay, 7u * c.bpp + c.scale);
    StartSim(c.scale);
    ExpectWindow(Scaled(expected, 37, c.scale), 37 * c.scale, 23 * c.scale);
    // A new frame is shown too.
    const std::vector<uint32_t> next = DrawPattern(*pDisplay, 99);
    ExpectWindow(Scaled(next, 37, c.scale), 37 * c.scale, 23 * c.scale);
    // StartSim() overwrites m_pid, so the simulator of this case must be ended before the next one
    // starts.
    StopSim();
  }
}

TEST_F(SimUnderX, AClickAndKeysReachTheQueueWithTheirTime) {
  auto pDisplay = MakeDisplay(50, 30, 16);
  ASSERT_TRUE(pDisplay);
  const std::vector<uint32_t> expected = DrawPattern(*pDisplay, 1);
  StartSim(2);
  ExpectWindow(Scaled(expected, 50, 2), 100, 60);
  ASSERT_NE(0u, m_nWindow);

  const DWORD dwBefore = GetTickCount();
  // At scale 2, display pixel (21, 13) covers window positions 42 to 43 and 26 to 27. The + 1 hits
  // the far corner of that block, where rounding up would give the wrong pixel.
  ASSERT_TRUE(m_pClient->Click(m_nWindow, 2 * 21 + 1, 2 * 13 + 1));
  ASSERT_TRUE(m_pClient->Key(m_nWindow, "Return"));
  ASSERT_TRUE(m_pClient->Key(m_nWindow, "q"));
  ASSERT_TRUE(m_pClient->Key(m_nWindow, "Left"));
  std::vector<qhost::display_input_event> events;
  // The events gather over several rounds. One click and three keys, each with a press and a
  // release, make eight.
  WaitFor([&] {
    qhost::display_input_event e;
    while (pDisplay->pop_input(e)) events.push_back(e);
    return events.size() >= 8;
  });
  const DWORD dwAfter = GetTickCount();
  struct Expected {
    uint32_t type;
    int x, y;
    uint32_t key;
  } want[] = {
      {qhost::display_input_touch_down, 21, 13, 0}, {qhost::display_input_touch_up, 21, 13, 0},
      {qhost::display_input_key_down, 0, 0, VK_RETURN}, {qhost::display_input_key_up, 0, 0, VK_RETURN},
      {qhost::display_input_key_down, 0, 0, 'Q'},       {qhost::display_input_key_up, 0, 0, 'Q'},
      {qhost::display_input_key_down, 0, 0, VK_LEFT},   {qhost::display_input_key_up, 0, 0, VK_LEFT},
  };
  std::string strEvents;
  for (const auto& e : events)
    strEvents += std::to_string(e.type) + " " + std::to_string(e.x) + "," + std::to_string(e.y) + " " +
                 std::to_string(e.key) + "; ";
  // Ends the test on any other count, as the loop below indexes eight events.
  ASSERT_EQ(8u, events.size()) << strEvents << "\n" << Errors();
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(want[i].type, events[i].type) << i;
    EXPECT_EQ(want[i].x, events[i].x) << i;
    EXPECT_EQ(want[i].y, events[i].y) << i;
    EXPECT_EQ(want[i].key, events[i].key) << i;
    // Stamped with the tick count of the moment, in order (SDL's milliseconds
    // and the tick count are rounded apart, so by a millisecond at most).
    const int32_t nAt = (int32_t)(events[i].time - dwBefore);
    // The difference is taken as signed because a stamp may lie a millisecond before dwBefore.
    // That gives -1, where an unsigned value would be huge.
    EXPECT_GE(nAt, -1) << i;
    EXPECT_LE(nAt, (int32_t)(dwAfter - dwBefore) + 1) << i;
    if (i > 0) {
      EXPECT_GE((int32_t)(events[i].time - events[i - 1].time), 0) << i;
    }
  }
}

TEST_F(SimUnderX, ADragLeavingTheWindowStaysOnTheDisplay) {
  std::vector<uint32_t> expected;
  auto pDisplay = ShowPattern(40, 20, 32, 9, expected);
  ASSERT_TRUE(pDisplay);
  // Pointer positions in the window (scale 1) and the touches they give.
  struct Step {
    int x, y;
    const char* touch;
  } steps[] = {
      {5, 6, "down 5,6"},     {12, 7, "move 12,7"},  {100, 50, "move 39,19"},
      {-30, 8, "move 0,8"},   {20, -9, "move 20,0"}, {-1, -1, "move 0,0"},
  };
  std::string strWanted, strGot;
  for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
    ASSERT_TRUE(m_pClient->MovePointer(m_nWindow, steps[i].x, steps[i].y));
    // Pressed only once the pointer is at the first position, so that the drag begins there. That
    // first movement has no event of its own, as the button was still up.
    if (i == 0) m_pClient->Button(true);
    strWanted += std::string(steps[i].touch) + "; ";
  }
  // Released outside: the touch ends at the nearest point of the display.
  m_pClient->Button(false);
  strWanted += "up 0,0; ";
  static const char* const kNames[] = {"?", "down", "move", "up"};
  WaitFor([&] {
    qhost::display_input_event e;
    while (pDisplay->pop_input(e))
      strGot += std::string(e.type <= 3 ? kNames[e.type] : "?") + " " + std::to_string(e.x) + "," +
                std::to_string(e.y) + "; ";
    // Compares lengths only, so that wrong events end the wait too and the texts are then shown
    // side by side.
    return strGot.size() >= strWanted.size();
  });
  EXPECT_EQ(strWanted, strGot) << Errors();
}

TEST_F(SimUnderX, WaitsForTheDisplayAndFollowsItWhenMadeAnew) {
  StartSim(1);
  ASSERT_TRUE(WaitFor([&] { return m_pClient->FindWindow("sim test (waiting for the display)") != 0; }))
      << Errors();
  auto pDisplay = MakeDisplay(20, 10, 16);
  ASSERT_TRUE(pDisplay);
  // The pattern is drawn while the argument is evaluated, before the wait for the window begins.
  ExpectWindow(DrawPattern(*pDisplay, 5), 20, 10);
  EXPECT_EQ("sim test", m_pClient->WindowName(m_nWindow));
  // The application ends and a new one makes the display anew, larger and deeper.
  pDisplay.reset();
  // Same path, new size and depth. The simulator is not restarted, so it has to notice the new
  // file and resize its window.
  pDisplay = MakeDisplay(30, 12, 32);
  ASSERT_TRUE(pDisplay);
  ExpectWindow(DrawPattern(*pDisplay, 6), 30, 12);
}

TEST_F(SimUnderX, F12SavesTheFrameAndF11ChangesTheScale) {
  std::vector<uint32_t> expected;
  auto pDisplay = ShowPattern(24, 16, 32, 3, expected);
  ASSERT_TRUE(pDisplay);
  ASSERT_TRUE(m_pClient->Key(m_nWindow, "F12"));
  const std::string strShot = m_dir.Host("qimbasim-1.png");
  // Waits for the message rather than for the file, which can exist before it is completely
  // written. The name starts with ./ because the simulator runs in the scratch directory.
  ASSERT_TRUE(WaitFor([&] {
    return qtest::ReadHostFile(m_dir.Host("sim.out")).find("saved ./qimbasim-1.png") != std::string::npos;
  })) << Errors();
  int w = 0, h = 0;
  // ReadPng() sets w and h during this call, so they are checked after it.
  EXPECT_EQ(expected, ReadPng(strShot, w, h));
  EXPECT_EQ(24, w);
  EXPECT_EQ(16, h);
  // The next one goes beside it.
  ASSERT_TRUE(m_pClient->Key(m_nWindow, "F12"));
  EXPECT_TRUE(WaitFor([&] { return qtest::HostFileExists(m_dir.Host("qimbasim-2.png")); }));

  ASSERT_TRUE(m_pClient->Key(m_nWindow, "F11"));
  // One press goes from scale 1 to 2, and 24x16 becomes 48x32.
  ExpectWindow(Scaled(expected, 24, 2), 48, 32);
  // None of its own keys went to the display.
  qhost::display_input_event e;
  // Looked at only after the effect of F11 was seen, so the simulator has already handled the
  // keys.
  EXPECT_FALSE(pDisplay->pop_input(e));
}

TEST_F(SimUnderX, F10ShowsTheOverlayAndHidesItAgain) {
  std::vector<uint32_t> expected;
  auto pDisplay = ShowPattern(64, 40, 16, 8, expected);
  ASSERT_TRUE(pDisplay);
  ASSERT_TRUE(m_pClient->Key(m_nWindow, "F10"));
  // The frame rate in yellow on a dark box at the top left.
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  // Pixel (4, 4) belongs to the yellow text and (3, 3) to the box around it. Only these two are
  // compared, since the rest of the overlay changes with the frame rate.
  EXPECT_TRUE(WaitFor([&] {
    return m_pClient->ReadWindow(m_nWindow, w, h, pixels) && pixels[4 * 64 + 4] == 0x00FFFF00 &&
           pixels[3 * 64 + 3] == 0x00202020;
  }));
  ASSERT_TRUE(m_pClient->Key(m_nWindow, "F10"));
  // The test draws no new frame, so the simulator itself must restore the pixels the overlay
  // covered.
  ExpectWindow(expected, 64, 40);
}

TEST_F(SimUnderX, AFullQueueDropsInputAndSaysSo) {
  std::vector<uint32_t> expected;
  auto pDisplay = ShowPattern(20, 10, 16, 2, expected);
  ASSERT_TRUE(pDisplay);
  qhost::display_input_event e = {};
  e.type = qhost::display_input_key_down;
  // Nothing in this test pops an event, so the click below finds the queue full.
  for (uint32_t i = 0; i < qhost::kVirtualDisplayQueueCapacity; ++i) ASSERT_TRUE(pDisplay->push_input(e));
  ASSERT_TRUE(m_pClient->Click(m_nWindow, 3, 3));
  EXPECT_TRUE(WaitFor([&] {
    return Errors().find("QimbaSim: the input queue of virtual:" + m_strPath +
                         " is full (is an application reading it?); input is dropped\n") != std::string::npos;
  })) << Errors();
}

TEST_F(SimUnderX, ABadDisplayFileIsReportedAndWaitedOut) {
  // A hundred x are no valid header. The simulator must report the file and keep running, as the
  // good display made below has to appear in the same process.
  ASSERT_TRUE(qtest::WriteHostFile(m_strPath, std::string(100, 'x')));
  StartSim(1);
  EXPECT_TRUE(WaitFor([&] {
    return Errors().find(": not a virtual display file (bad magic); waiting for a good display file\n") !=
           std::string::npos;
  })) << Errors();
  auto pDisplay = MakeDisplay(16, 8, 32);
  ASSERT_TRUE(pDisplay);
  ExpectWindow(DrawPattern(*pDisplay, 4), 16, 8);
}

// Uses no fixture and so starts no X server of its own; the arguments are to be refused before a
// window matters.
TEST(SimCommandLine, BadArgumentsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--scale", "4"}, "--scale takes 1, 2 or 3"},
      {{"--scale", "2x"}, "--scale takes 1, 2 or 3"},
      {{"--display", "x11::0"}, "QimbaSim shows a virtual display (virtual or virtual:PATH), not \"x11::0\""},
      {{"--display", "virtual:"}, "not \"virtual:\""},
      {{"--title"}, "--title needs a value"},
      {{"--frob"}, "unknown argument \"--frob\""},
  };
  for (const Case& c : cases) {
    const qtest::ProgramResult r = qtest::RunProgram(kSim, c.args);
    EXPECT_EQ(2, r.nExitCode) << c.message;
    EXPECT_NE(std::string::npos, r.strErrors.find(c.message)) << r.strErrors;
    EXPECT_NE(std::string::npos, r.strErrors.find("usage: QimbaSim")) << r.strErrors;
  }
  // Without --display the simulator takes QIMBA_DISPLAY.
  const qtest::ProgramResult r = qtest::RunProgram(kSim, {}, {{"QIMBA_DISPLAY", "memory"}});
  // The value is refused in the same words as one given with --display.
  EXPECT_EQ(2, r.nExitCode);
  EXPECT_NE(std::string::npos, r.strErrors.find("a virtual display (virtual or virtual:PATH), not \"memory\""))
      << r.strErrors;
}

}  // namespace
