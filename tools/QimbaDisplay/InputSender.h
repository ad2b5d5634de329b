// Sends input commands into a display's queue, in order and in real time:
// every event is stamped with the tick count of the moment it goes in.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "InputScript.h"
#include "qhost/display.h"

// How long a full queue is given to drain (the application reads it about
// every 10 ms while it waits for messages) before an event is refused.
constexpr DWORD kDefaultQueueWaitMilliseconds = 2000;

class InputSender {
 public:
  InputSender(qhost::display& rDisplay, DWORD dwQueueWait)
      : m_rDisplay(rDisplay), m_dwQueueWait(dwQueueWait) {}

  // FALSE when an event found the queue full for the whole wait; the events
  // before it are in the queue (Sent() of them), the rest are not.
  BOOL Send(const std::vector<InputCommand>& commands);
  size_t Sent() const { return m_nSent; }
  // The line of the command that was refused (0: from the command line).
  int RefusedLine() const { return m_nRefusedLine; }

 private:
  BOOL Push(qhost::display_input_type eType, int x, int y, UINT nKey);
  BOOL Drag(const InputCommand& c);

  qhost::display& m_rDisplay;
  DWORD m_dwQueueWait;
  size_t m_nSent = 0;
  int m_nRefusedLine = 0;
};
