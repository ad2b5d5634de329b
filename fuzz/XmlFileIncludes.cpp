// An XML file that includes others, loaded from a directory of its own.
// Input: one flag byte (bit 0 keeps comments, bit 1 writes a second included
// file), two 2-byte little-endian lengths (clamped), the bytes of "a.xml",
// those of "b.xml", and the rest as the main file "main.xml". An accepted
// document is written back and parsed again.
#include <cstddef>
#include <cstdint>

#include "QimbaXml.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static qtest::FuzzFiles s_dir;
  if (!s_dir.Ok() || nSize < 5 || nSize > 1 << 20) return 0;
  const uint8_t nFlags = pData[0];
  size_t nFirst = pData[1] | (pData[2] << 8), nSecond = pData[3] | (pData[4] << 8);
  pData += 5;
  nSize -= 5;
  if (nFirst > nSize) nFirst = nSize;
  if (nSecond > nSize - nFirst) nSecond = nSize - nFirst;
  const uint8_t* pSecond = pData + nFirst;
  s_dir.Write("a.xml", pData, nFirst);
  if (nFlags & 2) s_dir.Write("b.xml", pSecond, nSecond);
  const std::u16string mainPath = s_dir.Write("main.xml", pSecond + nSecond, nSize - nFirst - nSecond);
  if (mainPath.empty()) {
    s_dir.Clear();
    return 0;
  }
  CQimbaXmlDoc doc;
  const BOOL bLoaded = doc.LoadXmlFile(reinterpret_cast<const WCHAR*>(mainPath.c_str()), nFlags & 1);
  s_dir.Clear();
  if (!bLoaded) return 0;
  WCHAR* pSaved = NULL;
  if (doc.SaveToString(&pSaved) && pSaved[0] != 0) {
    CQimbaXmlDoc again;
    if (!again.LoadXmlStr(pSaved, nFlags & 1)) __builtin_trap();
  }
  delete[] pSaved;
  return 0;
}
