/*
 * Runs one child through posix_spawn and follows it by m_pid. WaitForFrame and Wait set m_pid to 0
 * after reaping, so that Signal and the destructor cannot reach a process number the system has
 * since reused. The exit code stays in m_nExitCode, so Wait can still return it after WaitForFrame
 * has seen the end.
 */
#include "support/SpawnedProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace qtest {
namespace {

int ExitCodeOf(int nStatus) { return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1; }

}  // namespace

SpawnedProgram::~SpawnedProgram() {
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
}

bool SpawnedProgram::Start(const std::string& strPath, const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<std::string> vars;
  for (char** p = environ; *p; ++p) {
    bool bReplaced = false;
    // The name is compared together with its '=', so replacing PATH leaves PATHEXT alone.
    for (const auto& var : env)
      if (0 == strncmp(*p, (var.first + "=").c_str(), var.first.size() + 1)) bReplaced = true;
    if (!bReplaced) vars.push_back(*p);
  }
  for (const auto& var : env) vars.push_back(var.first + "=" + var.second);
  // The pointers are taken once vars is complete, since growing it could move the strings.
  std::vector<char*> envp;
  for (std::string& str : vars) envp.push_back(str.data());
  envp.push_back(nullptr);
  std::vector<char*> argv = {const_cast<char*>(strPath.c_str()), nullptr};
  return 0 == posix_spawn(&m_pid, strPath.c_str(), nullptr, nullptr, argv.data(), envp.data());
}

bool SpawnedProgram::WaitForFrame(const qhost::display& rDisplay, uint32_t nFrames) {
  while (rDisplay.frame_counter() == nFrames) {
    int nStatus = 0;
    if (m_pid <= 0) return false;
    // With WNOHANG, waitpid returns 0 while the child still runs, and the loop sleeps 10 ms before
    // looking again.
    if (waitpid(m_pid, &nStatus, WNOHANG) == m_pid) {
      m_pid = 0;
      m_nExitCode = ExitCodeOf(nStatus);
      return false;
    }
    usleep(10000);
  }
  return true;
}

bool SpawnedProgram::Signal(int nSignal) { return m_pid > 0 && 0 == kill(m_pid, nSignal); }

int SpawnedProgram::Wait() {
  if (m_pid > 0) {
    int nStatus = 0;
    if (waitpid(m_pid, &nStatus, 0) == m_pid) m_nExitCode = ExitCodeOf(nStatus);
    m_pid = 0;
  }
  return m_nExitCode;
}

}  // namespace qtest
