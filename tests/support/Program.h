// Runs another program as a child process and waits for it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/HostFiles.h"

namespace qtest {

struct ProgramResult {
  int nExitCode = -1;     // -1 when it did not exit normally
  std::string strOutput;  // standard output
  std::string strErrors;  // standard error
  long nPeakKb = 0;       // the child's peak resident memory, in KiB
};

// Runs argv (no shell; argv[0] is the program's path) in this process's
// environment changed by env ("NAME=value" sets a variable, "NAME=" with
// nothing after it removes one), in strWorkDir (empty: this one's).
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                         const std::string& strWorkDir = "");
// The same with the program apart from its arguments, and variables to set.
ProgramResult RunProgram(const std::string& strPath, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env = {},
                         const std::string& strWorkDir = "");

// A resource limit (setrlimit) for a child: RLIMIT_FSIZE makes its writes fail
// past nValue bytes with EFBIG (SIGXFSZ is ignored), as on a full disk;
// RLIMIT_AS bounds its memory.
struct ProgramLimit {
  int nResource = 0;
  unsigned long long nValue = 0;
};
// RunProgram with the limits set in the child before it starts.
ProgramResult RunLimitedProgram(const std::vector<std::string>& argv, const std::vector<ProgramLimit>& limits,
                                const std::vector<std::string>& env = {});

}  // namespace qtest
