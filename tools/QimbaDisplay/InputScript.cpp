/*
 * Turns the words of input commands into checked InputCommand values and works out how many queue
 * events they will make. ParseInputScript cuts a text into lines and words and passes each line to
 * ParseInputCommand, which finds the command's shape by its first word and reads the arguments its
 * kind calls for. A command or a script reaches the caller's output only once all of it has
 * parsed. Points are compared with a display only in CheckInputPoints, which the caller runs when
 * it knows the size.
 */
#include "InputScript.h"

#include "KeyNames.h"

namespace {

struct CommandShape {
  const char* pName;
  InputCommandKind eKind;
  const char* pArguments;  // for messages
};

// Names are matched exactly, case included. A new command needs a row here, a case in
// ParseInputCommand and CountInputEvents, and one in InputSender::Send.
const CommandShape kShapes[] = {
    {"tap", InputCommandKind::tap, "X Y"},
    {"press", InputCommandKind::press, "X Y"},
    {"move", InputCommandKind::move, "X Y"},
    {"release", InputCommandKind::release, "X Y"},
    {"drag", InputCommandKind::drag, "X1 Y1 X2 Y2 [MS]"},
    {"key", InputCommandKind::key, "NAME|VK"},
    {"wait", InputCommandKind::wait, "MS"},
};

const CommandShape* find_shape(const std::string& strWord) {
  for (const CommandShape& s : kShapes)
    if (strWord == s.pName) return &s;
  return nullptr;
}

// A decimal number with an optional minus sign, within +-1e9.
bool parse_int(const std::string& strWord, long long nMin, long long nMax, long long& rValue) {
  size_t i = 0;
  const bool bNegative = !strWord.empty() && strWord[0] == '-';
  if (bNegative) i = 1;
  // Catches both an empty word and a lone minus sign.
  if (i == strWord.size()) return false;
  long long n = 0;
  for (; i < strWord.size(); ++i) {
    const char c = strWord[i];
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
    // Tested after every digit, so n gets no further than 10000000009 before the loop is left and
    // cannot overflow, however long the word is.
    if (n > 1000000000) return false;
  }
  // Set before the range is checked, so it can hold an out-of-range number when the result is
  // false; the callers pass a local variable for that reason.
  rValue = bNegative ? -n : n;
  return rValue >= nMin && rValue <= nMax;
}

bool parse_coordinate(const std::string& strWord, int& rValue) {
  long long n;
  if (!parse_int(strWord, -1000000000, 1000000000, n)) return false;
  rValue = (int)n;
  return true;
}

bool parse_milliseconds(const std::string& strWord, DWORD& rValue) {
  long long n;
  if (!parse_int(strWord, 0, kMaxCommandMilliseconds, n)) return false;
  rValue = (DWORD)n;
  return true;
}

// A key name, a virtual-key code as "0x" and hexadecimal digits, or a decimal
// code of two or more digits (a single digit is the digit key).
bool parse_key(const std::string& strWord, UINT& rKey) {
  // Names go first: "5" is the digit key with code 0x35, while "05" is no name, reaches the
  // decimal branch and gives code 5.
  if (VirtualKeyFromName(strWord, rKey)) return true;
  long long n = 0;
  if (strWord.size() > 2 && strWord[0] == '0' && (strWord[1] == 'x' || strWord[1] == 'X')) {
    // At most two digits may follow the prefix: "0x1B" gives 1 * 16 + 11 = 27.
    if (strWord.size() > 4) return false;
    for (size_t i = 2; i < strWord.size(); ++i) {
      const char c = strWord[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      n = n * 16 + d;
    }
  } else if (strWord.size() < 2 || !parse_int(strWord, 0, 1000, n)) {
    return false;
  }
  // Applies to both notations: 0x00, 0xFF and 300 all end here.
  if (n < 1 || n > 254) return false;
  rKey = (UINT)n;
  return true;
}

// A carriage return counts as a blank, so a script with CRLF line ends reads the same as one with
// LF.
std::vector<std::string> split_words(const std::string& strLine) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < strLine.size()) {
    while (i < strLine.size() && (strLine[i] == ' ' || strLine[i] == '\t' || strLine[i] == '\r')) ++i;
    const size_t nStart = i;
    while (i < strLine.size() && strLine[i] != ' ' && strLine[i] != '\t' && strLine[i] != '\r') ++i;
    // Blanks at the end of the line leave an empty run here, which must not become a word.
    if (i > nStart) words.push_back(strLine.substr(nStart, i - nStart));
  }
  return words;
}

}  // namespace

BOOL IsInputCommandName(const std::string& strWord) {
  return find_shape(strWord) != nullptr;
}

BOOL ParseInputCommand(const std::vector<std::string>& words, int nLine, InputCommand& rCommand,
                       std::string& rError) {
  const CommandShape* pShape = words.empty() ? nullptr : find_shape(words[0]);
  if (pShape == nullptr) {
    rError = words.empty() ? "no command" : "unknown command \"" + words[0] + "\"";
    if (!words.empty() && words[0] == "play") rError = "play cannot be used inside a script";
    return FALSE;
  }
  const std::string strUsage = std::string(pShape->pName) + " takes " + pShape->pArguments;
  // Fields that a kind does not use stay 0.
  InputCommand c = {pShape->eKind, 0, 0, 0, 0, 0, 0, nLine};
  const size_t n = words.size() - 1;
  switch (pShape->eKind) {
    case InputCommandKind::tap:
    case InputCommandKind::press:
    case InputCommandKind::move:
    case InputCommandKind::release:
      // A wrong number of arguments leaves the switch and ends in the plain usage message at the
      // bottom.
      if (n != 2) break;
      if (!parse_coordinate(words[1], c.x1) || !parse_coordinate(words[2], c.y1)) {
        rError = strUsage + ", whole numbers";
        return FALSE;
      }
      // The second point repeats the first, so CheckInputPoints can test two points for every
      // pointer command without asking whether it is a drag.
      c.x2 = c.x1;
      c.y2 = c.y1;
      rCommand = c;
      return TRUE;
    case InputCommandKind::drag:
      if (n != 4 && n != 5) break;
      if (!parse_coordinate(words[1], c.x1) || !parse_coordinate(words[2], c.y1) ||
          !parse_coordinate(words[3], c.x2) || !parse_coordinate(words[4], c.y2)) {
        rError = strUsage + ", whole numbers";
        return FALSE;
      }
      c.dwMilliseconds = kDefaultDragMilliseconds;
      // The default stays unless a fifth argument is given: "drag 0 0 9 9" takes 300 ms, "drag 0 0
      // 9 9 0" takes none.
      if (n == 5 && !parse_milliseconds(words[5], c.dwMilliseconds)) {
        rError = "drag takes MS from 0 to " + std::to_string(kMaxCommandMilliseconds);
        return FALSE;
      }
      rCommand = c;
      return TRUE;
    case InputCommandKind::key:
      if (n != 1) break;
      if (!parse_key(words[1], c.nKey)) {
        rError = "key \"" + words[1] + "\" is neither a key name (" + KnownKeyNames() +
                 ") nor a virtual-key code 1 to 254 (0x01 to 0xFE)";
        return FALSE;
      }
      rCommand = c;
      return TRUE;
    case InputCommandKind::wait:
      if (n != 1) break;
      if (!parse_milliseconds(words[1], c.dwMilliseconds)) {
        rError = "wait takes MS from 0 to " + std::to_string(kMaxCommandMilliseconds);
        return FALSE;
      }
      rCommand = c;
      return TRUE;
  }
  rError = strUsage;
  return FALSE;
}

BOOL ParseInputScript(const std::string& strText, std::vector<InputCommand>& rCommands,
                      std::string& rError) {
  std::vector<InputCommand> commands;
  int nLine = 0;
  size_t nStart = 0;
  while (nStart < strText.size()) {
    size_t nEnd = strText.find('\n', nStart);
    if (nEnd == std::string::npos) nEnd = strText.size();
    std::string strLine = strText.substr(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    // Counted before blank and comment lines are skipped, so messages give the line's real place
    // in the file.
    ++nLine;
    const size_t nHash = strLine.find('#');
    if (nHash != std::string::npos) strLine.erase(nHash);
    const std::vector<std::string> words = split_words(strLine);
    if (words.empty()) continue;
    InputCommand c;
    std::string strError;
    if (!ParseInputCommand(words, nLine, c, strError)) {
      rError = std::to_string(nLine) + ": " + strError;
      return FALSE;
    }
    commands.push_back(c);
  }
  // Handed over only after the last line has parsed; on failure rCommands keeps what it held.
  rCommands.swap(commands);
  return TRUE;
}

BOOL CheckInputPoints(const std::vector<InputCommand>& commands, int nWidth, int nHeight,
                      std::string& rError) {
  for (const InputCommand& c : commands) {
    if (c.eKind == InputCommandKind::key || c.eKind == InputCommandKind::wait) continue;
    // Testing both ends is enough for a drag, because the moves made by InputSender::Drag lie
    // between them.
    const int points[2][2] = {{c.x1, c.y1}, {c.x2, c.y2}};
    for (const auto& p : points) {
      // The right and bottom limits are exclusive: on a width of 800, x runs from 0 to 799.
      if (p[0] >= 0 && p[0] < nWidth && p[1] >= 0 && p[1] < nHeight) continue;
      rError = (c.nLine > 0 ? std::to_string(c.nLine) + ": " : std::string()) + "point (" +
               std::to_string(p[0]) + ", " + std::to_string(p[1]) + ") is outside the display (" +
               std::to_string(nWidth) + "x" + std::to_string(nHeight) + ")";
      return FALSE;
    }
  }
  return TRUE;
}

int DragMoveCount(DWORD dwMilliseconds) {
  // 31 ms still makes one move, 32 ms makes two, and the default 300 ms makes 18 (300 / 16,
  // rounded down).
  return dwMilliseconds < 32 ? 1 : (int)(dwMilliseconds / 16);
}

size_t CountInputEvents(const std::vector<InputCommand>& commands) {
  // These numbers must agree with the pushes in InputSender::Send, since the total is reported
  // next to the count of events sent.
  size_t n = 0;
  for (const InputCommand& c : commands) {
    switch (c.eKind) {
      case InputCommandKind::tap:
      case InputCommandKind::key:
        n += 2;
        break;
      case InputCommandKind::press:
      case InputCommandKind::move:
      case InputCommandKind::release:
        n += 1;
        break;
      case InputCommandKind::drag:
        // Touch down, touch up and the moves between: 2 + 18 = 20 events for a default drag.
        n += 2 + (size_t)DragMoveCount(c.dwMilliseconds);
        break;
      case InputCommandKind::wait:
        break;
    }
  }
  return n;
}
