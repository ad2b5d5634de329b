#include "support/Program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace qtest {
namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof(buffer))) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

std::string TempFileName() {
  char szPattern[] = "/tmp/qimba-program-XXXXXX";
  int fd = mkstemp(szPattern);
  if (fd >= 0) close(fd);
  return szPattern;
}

}  // namespace

ProgramResult RunProgram(const std::string& strPath, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& strWorkDir) {
  ProgramResult result;
  // Outputs go to files, so a chatty child cannot block on a full pipe.
  std::string strOut = TempFileName();
  std::string strErr = TempFileName();

  pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    if (!strWorkDir.empty() && chdir(strWorkDir.c_str()) != 0) _exit(127);
    int fdOut = open(strOut.c_str(), O_WRONLY | O_TRUNC);
    int fdErr = open(strErr.c_str(), O_WRONLY | O_TRUNC);
    if (fdOut < 0 || fdErr < 0) _exit(127);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(strPath.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(strPath.c_str(), argv.data());
    _exit(127);
  }
  if (pid > 0) {
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    if (WIFEXITED(nStatus)) result.nExitCode = WEXITSTATUS(nStatus);
  }
  int fdOut = open(strOut.c_str(), O_RDONLY);
  int fdErr = open(strErr.c_str(), O_RDONLY);
  if (fdOut >= 0) {
    result.strOutput = ReadAll(fdOut);
    close(fdOut);
  }
  if (fdErr >= 0) {
    result.strErrors = ReadAll(fdErr);
    close(fdErr);
  }
  unlink(strOut.c_str());
  unlink(strErr.c_str());
  return result;
}

bool CopyHostFile(const std::string& strFrom, const std::string& strTo) {
  struct stat st;
  if (stat(strFrom.c_str(), &st) != 0) return false;
  std::ifstream in(strFrom, std::ios::binary);
  std::ofstream out(strTo, std::ios::binary | std::ios::trunc);
  if (!in || !out) return false;
  out << in.rdbuf();
  out.close();
  return out.good() && chmod(strTo.c_str(), st.st_mode & 07777) == 0;
}

bool WriteHostFile(const std::string& strPath, const std::string& strBytes) {
  std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
  out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
  out.close();
  return out.good();
}

std::string Utf16FileBytes(const std::u16string& strText) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : strText) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

}  // namespace qtest
