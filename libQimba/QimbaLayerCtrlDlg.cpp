// Dialogs made by the layer control: the class named by the dialog path's
// last part, loaded from the dialog and style files in the window directory.
#include <wchar.h>

#include "QimbaDlg.h"
#include "QimbaLayer.h"
#include "QimbaLayerCtrl.h"
#include "QimbaSetup.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

const WCHAR* GetDlgLayerClassName(const WCHAR* pDlgPath) {
  if (!MV_CHECK(NULL != pDlgPath)) return NULL;
  const WCHAR* pName = pDlgPath;
  for (const WCHAR* p = pDlgPath; 0 != *p; ++p) {
    if (L'\\' == *p || L'/' == *p) pName = p + 1;
  }
  return pName;
}

CQimbaLayer* CQimbaLayerCtrl::CreateDlg(const WCHAR* pDlgPath) {
  if (!MV_CHECK(NULL != pDlgPath)) return NULL;
  const WCHAR* pClassName = GetDlgLayerClassName(pDlgPath);
  const WCHAR* pWndDir = QimbaGetWndDir();

  // Both paths go into buffers of MAX_PATH code units; the longer suffix decides.
  size_t nLength = wcslen(pWndDir) + wcslen(pDlgPath) + wcslen(TEXT(".style.xml"));
  if (nLength >= MAX_PATH) {
    // The length, not the path: a line that long would be dropped.
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaLayerCtrl::CreateDlg, the path is too long (%d code units)"),
                static_cast<int>(nLength));
    return NULL;
  }

  CQimbaObject* pObject = QimbaCreateObject(pClassName);
  if (NULL == pObject) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("in CQimbaLayerCtrl::CreateDlg, can not create class %s"), pClassName);
    return NULL;
  }
  if (!pObject->IsKindOf(TEXT("CQimbaDlg"))) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaLayerCtrl::CreateDlg, %s is not a kind of %s"), pClassName,
                TEXT("CQimbaDlg"));
    delete pObject;
    return NULL;
  }
  // Every kind of "CQimbaDlg" is a layer.
  CQimbaLayer* pDlg = static_cast<CQimbaLayer*>(pObject);
  pDlg->SetLayerCtrl(this);

  WCHAR szDlgFile[MAX_PATH];
  WCHAR szStyleFile[MAX_PATH];
  _snwprintf(szDlgFile, MAX_PATH - 1, TEXT("%s%s.dlg.xml"), pWndDir, pDlgPath);
  szDlgFile[MAX_PATH - 1] = 0;
  _snwprintf(szStyleFile, MAX_PATH - 1, TEXT("%s%s.style.xml"), pWndDir, pDlgPath);
  szStyleFile[MAX_PATH - 1] = 0;

  if (!impInitDlg(pDlg, szDlgFile, szStyleFile)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaLayerCtrl::CreateDlg, Create %s failed"), pDlgPath);
    DeleteLayer(pDlg);
    return NULL;
  }
  return pDlg;
}

BOOL CQimbaLayerCtrl::impInitDlg(CQimbaLayer* pDlg, const WCHAR* pDlgFile, const WCHAR* pStyleFile) {
  if (!MV_CHECK(NULL != pDlg)) return FALSE;
  if (!MV_CHECK(pDlg->IsKindOf(TEXT("CQimbaDlg")))) return FALSE;
  return static_cast<CQimbaDlg*>(pDlg)->Init(pDlgFile, pStyleFile);
}

BOOL CQimbaLayerCtrl::GetDlgStyleData(CQimbaLayer* pDlg, const WCHAR* pStyleName, CQimbaStyle* pStyle) {
  if (!MV_CHECK(NULL != pDlg)) return FALSE;
  if (!MV_CHECK(pDlg->IsKindOf(TEXT("CQimbaDlg")))) return FALSE;
  return static_cast<CQimbaDlg*>(pDlg)->GetStyleData(pStyleName, pStyle);
}
