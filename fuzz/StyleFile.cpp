// Bytes as a style file: written to a scratch file and loaded, then every
// style and animation the file names is asked for, twice (parsed, then kept),
// and the styles' values are read. Input that starts with a UTF-16 byte-order
// mark is written as it is; any other input is widened byte by byte to UTF-16
// behind a mark, so that mutations of plain-text seeds stay readable XML.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QimbaBgColorCtrl.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaStyle.h"
#include "QimbaWndAnimate.h"
#include "QimbaXml.h"
#include "inner/MVStyleFile.h"
#include "qhost/hostctl.h"

namespace {

const std::string& FilePath() {
  static const std::string path = "/tmp/qimba_fuzz_stylefile_" + std::to_string(getpid()) + ".style.xml";
  return path;
}

void RemoveFile() { std::remove(FilePath().c_str()); }

bool WriteInput(const uint8_t* pData, size_t nSize) {
  std::string bytes;
  if (nSize >= 2 && pData[0] == 0xFF && pData[1] == 0xFE) {
    bytes.assign(reinterpret_cast<const char*>(pData), nSize);
  } else {
    bytes = "\xFF\xFE";
    for (size_t i = 0; i < nSize; i++) {
      bytes += static_cast<char>(pData[i]);
      bytes += '\0';
    }
  }
  FILE* pFile = fopen(FilePath().c_str(), "wb");
  if (pFile == nullptr) return false;
  fwrite(bytes.data(), 1, bytes.size(), pFile);
  fclose(pFile);
  return true;
}

// The tag names of the children of the root's first child named pSection.
std::vector<std::u16string> Names(const CQimbaXmlDoc& doc, const char16_t* pSection) {
  std::vector<std::u16string> names;
  CQimbaXmlElem* pRoot = doc.GetRootElem();
  CQimbaXmlElem* pSectionElem = (pRoot == nullptr) ? nullptr : pRoot->FindChild(pSection);
  if (pSectionElem == nullptr) return names;
  for (CQimbaXmlElem* p = pSectionElem->GetFirstChild(); p != nullptr; p = p->GetNextSibling()) {
    if (p->GetType() == XML_ELEM_NORMAL && p->GetTagName()[0] != 0) names.push_back(p->GetTagName());
  }
  return names;
}

void UseStyle(CQimbaStyle& style) {
  RECT rc;
  style.GetPosition(&rc);
  style.IsVisible();
  style.GetTextColor();
  CQimbaBgColorCtrl* pBgColor = style.GetBgColorCtrl();
  if (pBgColor->IsHasBgColor() && !pBgColor->IsTransparent()) pBgColor->GetColor();
  CQimbaBgItemCtrl* pItems = style.GetBgItemCtrl();
  for (CQimbaBgItem* p = pItems->GetHead(); p != nullptr; p = pItems->GetNext(p)) p->GetAlign();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static const bool bReady = (atexit(RemoveFile), true);
  (void)bReady;
  if (!WriteInput(pData, nSize)) return 0;
  const std::u16string path = qhost::utf8_to_utf16(FilePath().c_str());

  CMvStyleFile file;
  if (!file.LoadStyleFile(path.c_str())) return 0;
  CQimbaXmlDoc doc;
  if (!doc.LoadXmlFile(path.c_str(), FALSE)) __builtin_trap();

  for (int nPass = 0; nPass < 2; nPass++) {
    for (const std::u16string& name : Names(doc, u"style")) {
      CQimbaStyle style;
      if (file.GetStyleData(name.c_str(), &style)) UseStyle(style);
    }
  }
  for (const std::u16string& name : Names(doc, u"animate")) {
    if (!file.DoesHaveAnimate(name.c_str())) __builtin_trap();
    delete file.GetWndAnimate(name.c_str());
  }
  CQimbaStyle style;
  file.GetStyleData(u"missing", &style);
  delete file.GetWndAnimate(u"missing");
  return 0;
}
