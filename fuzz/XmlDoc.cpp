// Bytes as a UTF-16 document: parsed from a string, and, when it loads,
// written back and parsed again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QimbaXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // The first byte picks whether comments are kept; the rest is the text.
  if (nSize < 1) return 0;
  BOOL bKeepComment = pData[0] & 1;
  std::u16string text;
  for (size_t i = 1; i + 1 < nSize; i += 2) {
    char16_t c = static_cast<char16_t>(pData[i] | (pData[i + 1] << 8));
    if (c == 0) break;
    text += c;
  }
  if (text.empty()) return 0;

  CQimbaXmlDoc doc;
  if (!doc.LoadXmlStr(text.c_str(), bKeepComment)) return 0;
  WCHAR* pSaved = NULL;
  if (doc.SaveToString(&pSaved) && pSaved[0] != 0) {
    CQimbaXmlDoc again;
    if (!again.LoadXmlStr(pSaved, bKeepComment)) __builtin_trap();
  }
  delete[] pSaved;
  if (CQimbaXmlElem* pRoot = doc.GetRootElem()) {
    pRoot->SetAttr(u"fuzz", u"1");
    pRoot->InsertChildAfter(NULL, u"added")->SetComment(u"c");
    if (CQimbaXmlElem* pFirst = pRoot->GetFirstChild()) pRoot->RemoveChild(pFirst);
  }
  return 0;
}
