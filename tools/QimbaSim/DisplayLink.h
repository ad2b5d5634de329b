// The simulator's hold on the virtual display: it waits for the file to
// appear, attaches to it, and notices when it is made anew (another file put
// in its place, maybe of another geometry) so that it can attach to that.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "qhost/display.h"

// Which file a path named when it was looked at.
struct FileIdentity {
  bool bExists = false;
  dev_t nDevice = 0;
  ino_t nInode = 0;
  bool operator==(const FileIdentity& r) const {
    return bExists == r.bExists && nDevice == r.nDevice && nInode == r.nInode;
  }
  bool operator!=(const FileIdentity& r) const { return !(*this == r); }
};

FileIdentity IdentifyFile(const std::string& strPath);

class DisplayLink {
 public:
  DisplayLink(const std::string& strSpec, const std::string& strPath)
      : m_strSpec(strSpec), m_strPath(strPath) {}

  // Attaches when there is no display yet or its file has been replaced;
  // TRUE when the display is another one than before the call. A file that
  // is gone keeps the last display (and its picture) until a new one comes.
  bool Update();

  const std::shared_ptr<qhost::display>& Display() const { return m_pDisplay; }
  // Why the last attempt to attach failed, empty when it did not.
  const std::string& Error() const { return m_strError; }

 private:
  bool FileReplaced() const;

  std::string m_strSpec;
  std::string m_strPath;
  std::shared_ptr<qhost::display> m_pDisplay;
  std::string m_strError;
};
