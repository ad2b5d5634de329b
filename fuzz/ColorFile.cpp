// Bytes as the colour table color\qimba.color of a resource directory,
// taken in by a skin change, then read through colour handles: the sample
// IDs, one made before the change (updated in place by it), and a second
// change with the same table.
#include <windows.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "QimbaLoadColor.h"
#include "QimbaSetup.h"
#include "support/FuzzFiles.h"
#include "qhost/hostctl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static qtest::FuzzFiles s_dir;
  static const bool s_bReady = [] {
    const std::string strColorDir = qhost::utf16_to_utf8(s_dir.PathOf("color").c_str());
    return mkdir(strColorDir.c_str(), 0700) == 0;
  }();
  if (!s_bReady) return 0;
  s_dir.Write("color/qimba.color", pData, nSize);
  const std::u16string strResDir = s_dir.PathOf("");

  CQimbaLoadColor before(u"text");
  QimbaChangeResDir(strResDir.c_str());
  COLORREF crSum = before.GetColor();
  for (const char16_t* pID : {u"text", u"text_inverse", u"back", u"highlight", u"border", u"x"}) {
    CQimbaLoadColor colour(pID);
    crSum ^= colour.GetColor();
  }
  QimbaChangeResDir(strResDir.c_str());
  crSum ^= before.GetColor();
  s_dir.Clear();
  (void)crSum;
  return 0;
}
