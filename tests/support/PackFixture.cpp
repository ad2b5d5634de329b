#include "support/PackFixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "inner/MVPackCipher.h"

extern char** environ;

namespace qpacktest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  const char* pBase = std::getenv("TMPDIR");
  std::string pattern = std::string(pBase != nullptr && *pBase != 0 ? pBase : "/tmp") +
                        "/qimba_pack_test_XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  if (mkdtemp(buffer.data()) != nullptr) m_path = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!m_path.empty()) fs::remove_all(m_path, ec);
}

void WriteFile(const std::string& path, const std::string& content) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), (std::streamsize)content.size());
}

bool ReadFile(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  content = text.str();
  return true;
}

std::vector<std::pair<std::string, std::string>> ListTree(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string content;
    ReadFile(it->path().string(), content);
    files.emplace_back(fs::relative(it->path(), dir, ec).generic_string(), content);
  }
  std::sort(files.begin(), files.end());
  return files;
}

RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  RunResult result;
  TempDir outDir;
  const std::string outPath = outDir / "out";
  const std::string errPath = outDir / "err";

  std::vector<std::string> environment;
  for (char** p = environ; *p != nullptr; ++p) {
    std::string entry = *p;
    bool replaced = false;
    for (const std::string& e : env) {
      if (entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) replaced = true;
    }
    if (!replaced) environment.push_back(entry);
  }
  for (const std::string& e : env) {
    if (e.back() != '=') environment.push_back(e);
  }
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ReadFile(outPath, result.out);
  ReadFile(errPath, result.err);
  return result;
}

RunResult CreatePackWith(const std::string& tool, const std::string& pack,
                         const std::string& dir, const std::string& passwordFile) {
  std::vector<std::string> argv = {tool, "create", pack, dir};
  if (!passwordFile.empty()) {
    argv.push_back("--password-file");
    argv.push_back(passwordFile);
  }
  return Run(argv, {"QIMBA_PACK_PASSWORD="});
}

uint32_t GetDword(const std::vector<uint8_t>& bytes, size_t offset) {
  return (uint32_t)bytes[offset] | ((uint32_t)bytes[offset + 1] << 8) |
         ((uint32_t)bytes[offset + 2] << 16) | ((uint32_t)bytes[offset + 3] << 24);
}

void SetDword(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = (uint8_t)(value >> (8 * i));
}

void EditPack(const std::string& path, const std::u16string& password,
              const std::function<void(std::vector<uint8_t>& header,
                                       std::vector<uint8_t>& head,
                                       std::vector<uint8_t>& data)>& edit) {
  std::string text;
  ReadFile(path, text);
  std::vector<uint8_t> bytes(text.begin(), text.end());
  std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 12);
  uint32_t nHeadSize = GetDword(header, 4);
  std::vector<uint8_t> head(bytes.begin() + 12, bytes.begin() + nHeadSize);
  std::vector<uint8_t> data(bytes.begin() + nHeadSize, bytes.end());
  DWORD nKey = MvGetPackKey(reinterpret_cast<const WCHAR*>(password.c_str()));
  MvDecryptPackBuffer(head.data(), (DWORD)head.size(), nKey);

  edit(header, head, data);
  if (GetDword(header, 4) == nHeadSize) SetDword(header, 4, (uint32_t)(12 + head.size()));
  std::vector<uint8_t> encrypted = head;
  encrypted.resize(encrypted.size() & ~size_t(3));
  MvEncryptPackBuffer(encrypted.data(), (DWORD)encrypted.size(), nKey);
  std::copy(encrypted.begin(), encrypted.end(), head.begin());

  std::string out(header.begin(), header.end());
  out.append(head.begin(), head.end());
  out.append(data.begin(), data.end());
  WriteFile(path, out);
}

}  // namespace qpacktest
