/*
 * The public functions all end in RunProgramWith, which forks, prepares the child and executes the
 * program in it, then reaps the child and reads back what it wrote. Environment, directory, limits
 * and redirection are applied between fork and execv, in the child, so the calling process keeps
 * its own. Output travels through two temporary files that are made before the fork and unlinked
 * once read.
 */
#include "support/Program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace qtest {
namespace {

std::string TempFileName() {
  char szPattern[] = "/tmp/qimba-program-XXXXXX";
  int fd = mkstemp(szPattern);
  if (fd >= 0) close(fd);
  return szPattern;
}

// The first '=' splits an entry, so "A=b=c" sets A to "b=c"; an entry without one is skipped.
void ChangeEnvironment(const std::vector<std::string>& env) {
  for (const std::string& strEntry : env) {
    const size_t nEquals = strEntry.find('=');
    if (nEquals == std::string::npos) continue;
    const std::string strName = strEntry.substr(0, nEquals);
    if (nEquals + 1 == strEntry.size()) unsetenv(strName.c_str());
    else setenv(strName.c_str(), strEntry.c_str() + nEquals + 1, 1);
  }
}

ProgramResult RunProgramWith(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                             const std::string& strWorkDir, const std::vector<ProgramLimit>& limits) {
  ProgramResult result;
  // Returning here, before the temporary files are made, leaves nothing to remove.
  if (argv.empty()) return result;
  // Outputs go to files, so a chatty child cannot block on a full pipe.
  const std::string strOut = TempFileName();
  const std::string strErr = TempFileName();

  // When fork fails, both branches below are skipped: the exit code stays -1 and the files are
  // read back empty.
  pid_t pid = fork();
  if (pid == 0) {
    ChangeEnvironment(env);
    // _exit skips the exit handlers and stdio buffers copied from the parent. Each setup failure
    // ends with 127, as a failed execv does.
    if (!strWorkDir.empty() && chdir(strWorkDir.c_str()) != 0) _exit(127);
    for (const ProgramLimit& limit : limits) {
      // An ignored signal stays ignored across execv, so the setting reaches the program.
      if (limit.nResource == RLIMIT_FSIZE) signal(SIGXFSZ, SIG_IGN);
      const struct rlimit value = {(rlim_t)limit.nValue, (rlim_t)limit.nValue};
      if (setrlimit(limit.nResource, &value) != 0) _exit(127);
    }
    // The limits are already in force, so RLIMIT_FSIZE also cuts the captured output at nValue
    // bytes.
    int fdOut = open(strOut.c_str(), O_WRONLY | O_TRUNC);
    int fdErr = open(strErr.c_str(), O_WRONLY | O_TRUNC);
    if (fdOut < 0 || fdErr < 0) _exit(127);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    std::vector<char*> args;
    for (const std::string& strArg : argv) args.push_back(const_cast<char*>(strArg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  if (pid > 0) {
    int nStatus = 0;
    struct rusage usage = {};
    wait4(pid, &nStatus, 0, &usage);
    if (WIFEXITED(nStatus)) result.nExitCode = WEXITSTATUS(nStatus);
    result.nPeakKb = usage.ru_maxrss;
  }
  result.strOutput = ReadHostFile(strOut);
  result.strErrors = ReadHostFile(strErr);
  unlink(strOut.c_str());
  unlink(strErr.c_str());
  return result;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& strWorkDir) {
  return RunProgramWith(argv, env, strWorkDir, {});
}

ProgramResult RunLimitedProgram(const std::vector<std::string>& argv, const std::vector<ProgramLimit>& limits,
                                const std::vector<std::string>& env) {
  return RunProgramWith(argv, env, "", limits);
}

ProgramResult RunProgram(const std::string& strPath, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& strWorkDir) {
  std::vector<std::string> argv = {strPath};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> entries;
  for (const auto& [strName, strValue] : env) entries.push_back(strName + "=" + strValue);
  return RunProgram(argv, entries, strWorkDir);
}

}  // namespace qtest
