// A small application: a layer class of its own, registered by name, and the
// framework's controls created by the names a dialog file would give them.
#include <windows.h>

#include <cstdio>

#include "QimbaLayer.h"

class CAppLayer : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CAppLayer, CQimbaLayer)
};
QIMBA_DYNCREATE_END(CAppLayer)

int main() {
  const WCHAR* const kClassNames[] = {TEXT("CQimbaButton"), TEXT("CQimbaStatic"),
                                      TEXT("CQimbaScroll"), TEXT("CAppLayer")};
  const int nCount = static_cast<int>(sizeof(kClassNames) / sizeof(kClassNames[0]));
  for (int i = 0; i < nCount; ++i) {
    CQimbaObject* pObject = QimbaCreateObject(kClassNames[i]);
    BOOL bLayer = 0 != pObject && pObject->IsKindOf(TEXT("CQimbaLayer"));
    delete pObject;
    if (!bLayer) {
      std::printf("class %d not created\n", i);
      return 1;
    }
  }
  std::printf("created %d layers, IDOK=%d IDCANCEL=%d\n", nCount, IDOK, IDCANCEL);
  return 0;
}
