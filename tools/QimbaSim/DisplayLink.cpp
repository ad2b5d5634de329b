#include "DisplayLink.h"

#include <sys/stat.h>

FileIdentity IdentifyFile(const std::string& strPath) {
  FileIdentity id;
  struct stat st;
  if (stat(strPath.c_str(), &st) == 0) {
    id.bExists = true;
    id.nDevice = st.st_dev;
    id.nInode = st.st_ino;
  }
  return id;
}

// The display itself tells: another file at its path, or its own file lost.
bool DisplayLink::FileReplaced() const { return m_pDisplay->replaced(); }

bool DisplayLink::Update() {
  if (m_pDisplay && !FileReplaced()) return false;
  // Opening a path where there is no file would make one of a default size,
  // so the simulator opens only a file that is there.
  const FileIdentity before = IdentifyFile(m_strPath);
  if (!before.bExists) return false;
  std::string strError;
  std::shared_ptr<qhost::display> pDisplay = qhost::open_display(m_strSpec.c_str(), nullptr, strError);
  // Replaced again meanwhile: what was opened may be either file.
  if (pDisplay && IdentifyFile(m_strPath) != before) return false;
  if (!pDisplay) {
    m_strError = strError;
    return false;
  }
  m_strError.clear();
  m_pDisplay = pDisplay;
  return true;
}
