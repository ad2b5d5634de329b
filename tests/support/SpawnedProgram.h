// A program of the build running as a child process beside the test, for
// programs that run until they are told to end (a key on their display, a
// signal). The destructor kills one that is still running.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "qhost/display.h"

namespace qtest {

class SpawnedProgram {
 public:
  SpawnedProgram() = default;
  ~SpawnedProgram();
  SpawnedProgram(const SpawnedProgram&) = delete;
  SpawnedProgram& operator=(const SpawnedProgram&) = delete;

  // Starts strPath without arguments, with the environment of this process
  // plus (or replaced by) the given variables. FALSE when it cannot start.
  bool Start(const std::string& strPath, const std::vector<std::pair<std::string, std::string>>& env);
  // Waits until the display's frame counter moves past nFrames (the program
  // has painted); FALSE when the program ends first.
  bool WaitForFrame(const qhost::display& rDisplay, uint32_t nFrames);
  bool Signal(int nSignal);
  // Waits for the end: the exit code, or -1 when it ended by a signal.
  int Wait();

 private:
  pid_t m_pid = 0;
  int m_nExitCode = -1;
};

}  // namespace qtest
