// QimbaPack's password file: UTF-8 checks, the trailing line break, and the
// key the password gives.
#include <string>

#include "qhost/hostctl.h"
#include "support/FuzzFiles.h"
#include "QimbaPackFormat.h"
#include "password.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static qtest::FuzzFiles s_dir;
  if (!s_dir.Ok()) return 0;
  const std::u16string path = s_dir.Write("password", pData, nSize);
  const std::string filePath = qhost::utf16_to_utf8(path.c_str(), path.size());
  std::u16string password;
  std::string error;
  if (qpack::read_password(filePath.c_str(), password, error)) MvGetPackKey(password.c_str());
  s_dir.Clear();
  return 0;
}
