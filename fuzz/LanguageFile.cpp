// Bytes as a language file, loaded as the framework does on a language
// change (the first byte chooses the escape option), then read through live
// string handles: the sample texts' IDs, numeric IDs, and the file's first key.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "QimbaLoadString.h"
#include "QimbaSetup.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static qtest::FuzzFiles s_dir;
  if (nSize == 0 || !s_dir.Ok()) return 0;
  const BOOL bEscapes = (pData[0] & 1) != 0;
  const std::u16string strPath = s_dir.Write("fuzz.lang", pData + 1, nSize - 1);

  // Handles made before the load are marked for a new lookup by it.
  std::vector<CQimbaLoadString> handles;
  for (const char16_t* pID : {u"title", u"ok", u"about", u"7"}) handles.emplace_back(pID);
  handles.emplace_back(0u);
  handles.emplace_back(4294967295u);
  QimbAChangeLanguage(strPath.c_str(), bEscapes);
  size_t nTotal = 0;
  for (CQimbaLoadString& h : handles)
    if (const WCHAR* p = h.GetString()) nTotal += wcslen(p);
  // The first line's key, whatever it is.
  std::u16string strKey;
  for (size_t i = 3; i + 1 < nSize && strKey.size() < 64; i += 2) {
    const char16_t c = static_cast<char16_t>(pData[i] | pData[i + 1] << 8);
    if (c == u'=' || c == u'\r' || c == u'\n') break;
    strKey += c;
  }
  // IDs are never empty (an empty one is a programming error).
  if (!strKey.empty() && strKey[0] != 0) {
    CQimbaLoadString first(strKey.c_str());
    if (const WCHAR* p = first.GetString()) nTotal += wcslen(p);
  }
  s_dir.Clear();
  (void)nTotal;
  return 0;
}
