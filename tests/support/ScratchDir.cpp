#include "support/ScratchDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "qhost/hostctl.h"

namespace qtest {

ScratchDir::ScratchDir() {
  // Lower-case names only: the framework lower-cases paths through packs,
  // and tests compare the paths in its messages.
  static std::atomic<unsigned> s_nNext{0};
  const std::string strBase = (std::filesystem::temp_directory_path() / "qimba_test_").string();
  for (int nTry = 0; nTry < 100 && m_strHostPath.empty(); ++nTry) {
    char szName[64];
    snprintf(szName, sizeof(szName), "%d_%u", (int)getpid(), s_nNext++);
    const std::string strPath = strBase + szName;
    if (mkdir(strPath.c_str(), 0700) == 0) m_strHostPath = strPath;
  }
  m_strWinPath = ToWinPath(m_strHostPath);
}

ScratchDir::~ScratchDir() {
  if (m_strHostPath.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  // Folders a test made read-only or unlistable must be opened again first.
  fs::permissions(m_strHostPath, fs::perms::owner_all, fs::perm_options::add, ec);
  for (fs::recursive_directory_iterator it(m_strHostPath, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(m_strHostPath, ec);
}

std::u16string ToWinPath(const std::string& strHostPath) {
  std::u16string str = qhost::utf8_to_utf16(strHostPath.c_str());
  for (char16_t& c : str) {
    if (c == u'/') c = u'\\';
  }
  return str;
}



}  // namespace qtest
