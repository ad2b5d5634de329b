// QimbaDisplay: the display helper of the host.
//   QimbaDisplay info              the selected display's device, size and depth
//   QimbaDisplay create WxHxBPP    makes (or remakes) the virtual display
//   QimbaDisplay clear [RRGGBB]    fills the display with a colour (default black)
//   QimbaDisplay tap X Y | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2 [MS]
//                | key NAME|VK | wait MS     input into the display's queue
//   QimbaDisplay play SCRIPT       the same commands from a file, one a line
// Exit codes: 0 done, 1 failed, 2 bad arguments.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "InputScript.h"
#include "InputSender.h"
#include "qhost/display.h"

namespace {

// Returns the exit code for bad arguments, so a caller can end with "return usage(...)". A null
// message prints the usage text alone.
int usage(const char* pMessage) {
  if (pMessage != nullptr) std::fprintf(stderr, "QimbaDisplay: %s\n", pMessage);
  std::fprintf(stderr,
               "usage: QimbaDisplay info\n"
               "       QimbaDisplay create WIDTHxHEIGHTxBPP   (BPP 16 or 32)\n"
               "       QimbaDisplay clear [RRGGBB]\n"
               "       QimbaDisplay [--queue-wait MS] tap X Y | press X Y | move X Y | release X Y\n"
               "       QimbaDisplay [--queue-wait MS] drag X1 Y1 X2 Y2 [MS] | key NAME|VK | wait MS\n"
               "       QimbaDisplay [--queue-wait MS] play SCRIPT   (one command a line, # comments)\n"
               "Input goes into the display's input queue; a full queue is given --queue-wait\n"
               "milliseconds (default 2000) to drain before the tool gives up.\n"
               "The display is chosen by QIMBA_DISPLAY (virtual, virtual:PATH, fbdev:/dev/fbN,\n"
               "drm:/dev/dri/cardN, x11:DISPLAY, memory); a new virtual display takes QIMBA_DISPLAY_SIZE.\n");
  return 2;
}

const char* env(const char* pName) {
  return std::getenv(pName);
}

// Prints the reason itself when no display can be opened; callers only test for the empty pointer
// and return 1.
std::shared_ptr<qhost::display> open_selected() {
  std::string strError;
  std::shared_ptr<qhost::display> pDisplay =
      qhost::open_display(env("QIMBA_DISPLAY"), env("QIMBA_DISPLAY_SIZE"), strError);
  if (!pDisplay) std::fprintf(stderr, "QimbaDisplay: %s\n", strError.c_str());
  return pDisplay;
}

int info() {
  std::shared_ptr<qhost::display> pDisplay = open_selected();
  if (!pDisplay) return 1;
  std::printf("device: %s\nsize: %dx%d\ndepth: %d\n%s\n", pDisplay->name().c_str(),
              pDisplay->width(), pDisplay->height(), pDisplay->bits_per_pixel(),
              pDisplay->writable() ? "access: read-write" : "access: read-only capture source");
  uint32_t nWaiting, nCapacity;
  // Both counters are uninitialised until this call succeeds, so they are printed only in that
  // branch.
  if (pDisplay->input_queue_state(nWaiting, nCapacity))
    std::printf("input queue: %u of %u events waiting\n", (unsigned)nWaiting, (unsigned)nCapacity);
  else
    std::printf("input queue: none\n");
  return 0;
}

int create(const char* pSize) {
  int w, h, bpp;
  // The size is checked before the environment, so a bad one gives exit code 2 whichever display
  // is selected.
  if (!qhost::parse_display_size(pSize, w, h, bpp))
    return usage("the size must be WIDTHxHEIGHTxBPP, sides 1 to 16384, BPP 16 or 32");
  const char* pSpec = env("QIMBA_DISPLAY");
  std::string strPath;
  // Unset, empty and plain "virtual" all select the default path. "virtual:" needs a path after
  // the colon; without one it ends in the error below, as the other kinds of display do.
  if (pSpec == nullptr || pSpec[0] == 0 || std::strcmp(pSpec, "virtual") == 0) {
    strPath = qhost::default_virtual_display_path();
  } else if (std::strncmp(pSpec, "virtual:", 8) == 0 && pSpec[8] != 0) {
    strPath = pSpec + 8;
  } else {
    std::fprintf(stderr, "QimbaDisplay: create makes a virtual display, but QIMBA_DISPLAY is \"%s\"\n",
                 pSpec);
    return 1;
  }
  std::string strError;
  if (!qhost::create_virtual_display(strPath, w, h, bpp, strError)) {
    std::fprintf(stderr, "QimbaDisplay: %s\n", strError.c_str());
    return 1;
  }
  std::printf("created virtual:%s %dx%dx%d\n", strPath.c_str(), w, h, bpp);
  return 0;
}

bool parse_colour(const char* p, COLORREF& rColour) {
  // One leading "#" is optional, so "#FF8000" and "FF8000" are the same colour.
  if (*p == '#') ++p;
  if (std::strlen(p) != 6) return false;
  unsigned v = 0;
  for (int i = 0; i < 6; ++i) {
    const char c = p[i];
    unsigned d;
    if (c >= '0' && c <= '9') d = (unsigned)(c - '0');
    else if (c >= 'a' && c <= 'f') d = (unsigned)(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = (unsigned)(c - 'A' + 10);
    else return false;
    // Each digit moves the earlier ones up four bits: "FF8000" becomes 0xFF8000, that is red 255,
    // green 128 and blue 0.
    v = v << 4 | d;
  }
  // A COLORREF holds red in its lowest byte, the reverse of RRGGBB, so v cannot be used as it is.
  rColour = RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF);
  return true;
}

int clear(const char* pColour) {
  COLORREF cr = RGB(0, 0, 0);
  // Checked before the display is opened, so a bad colour gives exit code 2 and draws nothing.
  if (pColour != nullptr && !parse_colour(pColour, cr))
    return usage("the colour must be six hexadecimal digits, RRGGBB");
  std::shared_ptr<qhost::display> pDisplay = open_selected();
  if (!pDisplay) return 1;
  if (!pDisplay->writable()) {
    std::fprintf(stderr, "QimbaDisplay: %s is a read-only capture source\n", pDisplay->name().c_str());
    return 1;
  }
  // The fill is drawn through a GDI device context; pDisplay supplies only the name, the size and
  // the access check.
  HDC hdc = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  HBRUSH hbr = CreateSolidBrush(cr);
  RECT rc = {0, 0, pDisplay->width(), pDisplay->height()};
  const bool bOk = hdc != NULL && hbr != NULL && FillRect(hdc, &rc, hbr);
  // Fetched before the two deletes, which could replace the last error that the message reports.
  const DWORD dwError = GetLastError();
  DeleteObject(hbr);
  DeleteDC(hdc);
  if (!bOk) {
    std::fprintf(stderr, "QimbaDisplay: cannot fill %s (error %u)\n", pDisplay->name().c_str(),
                 (unsigned)dwError);
    return 1;
  }
  return 0;
}

// Scripts are small; a bound keeps a wrong file (a device, a disk image) out.
constexpr long kMaxScriptBytes = 1 << 20;

bool read_script(const char* pPath, std::string& rText) {
  FILE* f = std::fopen(pPath, "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "QimbaDisplay: %s: cannot read the script: %s\n", pPath, std::strerror(errno));
    return false;
  }
  std::string strText;
  char buffer[4096];
  size_t n;
  // The text may pass the limit by up to one buffer before the loop stops, and that is how a file
  // that is too long shows itself: 1048576 bytes are accepted, 1048577 are refused below.
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0 && (long)strText.size() <= kMaxScriptBytes)
    strText.append(buffer, n);
  // Has to be asked before fclose, after which the stream can no longer be used.
  const bool bError = std::ferror(f) != 0;
  std::fclose(f);
  if (bError) {
    std::fprintf(stderr, "QimbaDisplay: %s: cannot read the script\n", pPath);
    return false;
  }
  if ((long)strText.size() > kMaxScriptBytes) {
    std::fprintf(stderr, "QimbaDisplay: %s: a script may have at most %ld bytes\n", pPath,
                 kMaxScriptBytes);
    return false;
  }
  // The caller's text changes only when the whole file was read.
  rText.swap(strText);
  return true;
}

// Checks the commands against the selected display, then sends them.
// pScript names the script they come from, for messages.
int send_input(const std::vector<InputCommand>& commands, const char* pScript, DWORD dwQueueWait) {
  std::shared_ptr<qhost::display> pDisplay = open_selected();
  if (!pDisplay) return 1;
  // The errors of a script start with "LINE: ", so this prefix makes "SCRIPT:LINE: ..." of them; a
  // command from the command line has no place to name.
  const std::string strWhere = pScript != nullptr ? std::string(pScript) + ":" : std::string();
  uint32_t nWaiting, nCapacity;
  // Comes before anything else is checked, so without a queue even a script made only of waits is
  // refused.
  if (!pDisplay->input_queue_state(nWaiting, nCapacity)) {
    std::fprintf(stderr, "QimbaDisplay: %s has no input queue (only a virtual display has one)\n",
                 pDisplay->name().c_str());
    return 1;
  }
  std::string strError;
  // All points are checked before the first event is sent, so a bad point late in a script does
  // not leave it half played.
  if (!CheckInputPoints(commands, pDisplay->width(), pDisplay->height(), strError)) {
    std::fprintf(stderr, "QimbaDisplay: %s%s\n", strWhere.c_str(), strError.c_str());
    return 1;
  }
  InputSender sender(*pDisplay, dwQueueWait);
  if (!sender.Send(commands)) {
    const std::string strLine =
        pScript != nullptr ? ", stopped at " + strWhere + std::to_string(sender.RefusedLine()) : std::string();
    std::fprintf(stderr,
                 "QimbaDisplay: the input queue of %s stayed full for %u ms (is an application "
                 "reading it?); sent %zu of %zu events%s\n",
                 pDisplay->name().c_str(), (unsigned)dwQueueWait, sender.Sent(),
                 CountInputEvents(commands), strLine.c_str());
    return 1;
  }
  return 0;
}

int play(const char* pScript, DWORD dwQueueWait) {
  std::string strText, strError;
  if (!read_script(pScript, strText)) return 1;
  std::vector<InputCommand> commands;
  // Parsing comes before the display is opened, so a script with a mistake is reported even when
  // no display can be had. The exit code is 1, while the same mistake on the command line gives 2.
  if (!ParseInputScript(strText, commands, strError)) {
    std::fprintf(stderr, "QimbaDisplay: %s:%s\n", pScript, strError.c_str());
    return 1;
  }
  return send_input(commands, pScript, dwQueueWait);
}

int input(int argc, char** argv, DWORD dwQueueWait) {
  // argv already points at the command's name here, so words[0] is the name, as ParseInputCommand
  // expects.
  const std::vector<std::string> words(argv, argv + argc);
  InputCommand command;
  std::string strError;
  if (!ParseInputCommand(words, 0, command, strError)) return usage(strError.c_str());
  return send_input({command}, nullptr, dwQueueWait);
}

bool parse_queue_wait(const char* pText, DWORD& rMilliseconds) {
  InputCommand c;
  std::string strError;
  // The same rule as the MS of wait.
  if (!ParseInputCommand({"wait", pText}, 0, c, strError)) return false;
  rMilliseconds = c.dwMilliseconds;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(nullptr);
  DWORD dwQueueWait = kDefaultQueueWaitMilliseconds;
  if (std::strcmp(argv[1], "--queue-wait") == 0) {
    if (argc < 3 || !parse_queue_wait(argv[2], dwQueueWait))
      return usage(("--queue-wait takes MS from 0 to " + std::to_string(kMaxCommandMilliseconds)).c_str());
    // Drops the option and its value so that the tests below find the command in argv[1] again.
    // argv[0] now holds the MS text and is not read.
    argc -= 2;
    argv += 2;
    // The count is tested first, because with nothing after the option argv[1] is a null pointer.
    // info, create and clear send no input, so the option is refused for them.
    if (argc < 2 || !(IsInputCommandName(argv[1]) || std::strcmp(argv[1], "play") == 0))
      return usage("--queue-wait goes before an input command");
  }
  const std::string strCommand = argv[1];
  if (IsInputCommandName(strCommand)) return input(argc - 1, argv + 1, dwQueueWait);
  // With any other number of arguments play falls through to its own message on the next line.
  if (strCommand == "play" && argc == 3) return play(argv[2], dwQueueWait);
  if (strCommand == "play") return usage("play takes SCRIPT");
  if (strCommand == "info" && argc == 2) return info();
  if (strCommand == "create" && argc == 3) return create(argv[2]);
  if (strCommand == "clear" && (argc == 2 || argc == 3)) return clear(argc == 3 ? argv[2] : nullptr);
  // The right argument counts have returned above, so a known name gets here only with a wrong
  // one.
  if (strCommand == "info" || strCommand == "create" || strCommand == "clear")
    return usage(("wrong number of arguments for " + strCommand).c_str());
  return usage(("unknown command \"" + strCommand + "\"").c_str());
}
