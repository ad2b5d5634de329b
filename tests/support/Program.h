// Runs another program of the build as a child process and waits for it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qtest {

struct ProgramResult {
  int nExitCode = -1;  // -1 when it did not exit normally
  std::string strOutput;  // standard output
  std::string strErrors;  // standard error
};

// Runs strPath with the arguments, the environment of this process plus (or
// replaced by) the given variables, and strWorkDir as its working directory
// (empty: this one's).
ProgramResult RunProgram(const std::string& strPath, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env = {},
                         const std::string& strWorkDir = "");

// Copies a file, keeping its mode bits; FALSE on failure.
bool CopyHostFile(const std::string& strFrom, const std::string& strTo);

// Writes bytes into a file, replacing it; FALSE on failure.
bool WriteHostFile(const std::string& strPath, const std::string& strBytes);

// The text as UTF-16LE with the byte-order mark, as the framework's text files are.
std::string Utf16FileBytes(const std::u16string& strText);

}  // namespace qtest
