/*
 * Tests a layer's class name for the dialog kind before casting it, then forwards a missed press
 * or ends a modeless run; null and layers of other kinds are left alone.
 */
#include "QimbaRealWndDlg.h"

#include "QimbaDlg.h"

void QimbaRealWndDlgLButtonDownMissed(CQimbaLayer* pDlg, UINT nFlags, POINT pt) {
  if (NULL == pDlg || !pDlg->IsKindOf(QIMBA_CLASS_NAME(CQimbaDlg))) return;
  static_cast<CQimbaDlg*>(pDlg)->OnLButtonDownMissed(nFlags, pt);
}

BOOL QimbaRealWndDlgEndModeless(CQimbaLayer* pDlg) {
  if (NULL == pDlg || !pDlg->IsKindOf(QIMBA_CLASS_NAME(CQimbaDlg))) return FALSE;
  CQimbaDlg* pDialog = static_cast<CQimbaDlg*>(pDlg);
  if (DLG_RUN_IN_MODELESS != pDialog->GetDlgRunWay()) return FALSE;
  pDialog->EndModeless();
  return TRUE;
}
