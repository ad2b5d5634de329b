// Input commands for the display's queue, from the command line or from a
// script of one command a line:
//   tap X Y, press X Y, move X Y, release X Y, drag X1 Y1 X2 Y2 [MS],
//   key NAME|VK, wait MS
// A script is read and checked whole before anything is sent.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

enum class InputCommandKind { tap, press, move, release, drag, key, wait };

struct InputCommand {
  InputCommandKind eKind;
  int x1, y1, x2, y2;  // the point (x1, y1); a drag goes on to (x2, y2)
  UINT nKey;           // key: the virtual key
  DWORD dwMilliseconds;  // wait, drag: how long
  int nLine;           // where it was read: the script's line, 0 on the command line
};

// A drag without MS takes this long.
constexpr DWORD kDefaultDragMilliseconds = 300;
// The longest wait or drag a command may ask for.
constexpr DWORD kMaxCommandMilliseconds = 3600000;

// Whether a word is one of the commands above ("play" is not).
BOOL IsInputCommandName(const std::string& strWord);

// Reads one command from its words (the name first). On failure rError says
// what is wrong, without a place.
BOOL ParseInputCommand(const std::vector<std::string>& words, int nLine, InputCommand& rCommand,
                       std::string& rError);

// Reads a whole script: blank lines and everything from a "#" on are skipped.
// On failure rError is "LINE: what is wrong" for the first bad line.
BOOL ParseInputScript(const std::string& strText, std::vector<InputCommand>& rCommands,
                      std::string& rError);

// Checks that every point lies on a display of the given size; on failure
// rError names the first one outside.
BOOL CheckInputPoints(const std::vector<InputCommand>& commands, int nWidth, int nHeight,
                      std::string& rError);

// How many queue events the commands make (a wait makes none).
size_t CountInputEvents(const std::vector<InputCommand>& commands);

// The moves of a drag lasting dwMilliseconds: one about every 16 ms, at least one.
int DragMoveCount(DWORD dwMilliseconds);
