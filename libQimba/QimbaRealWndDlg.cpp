#include "QimbaRealWndDlg.h"

#include "QimbaLayer.h"

// The dialog class supplies OnLButtonDownMissed, its run way and EndModeless;
// until it is linked here a missed press is dropped and no dialog counts as
// modeless.
void QimbaRealWndDlgLButtonDownMissed(CQimbaLayer* pDlg, UINT nFlags, POINT pt) {
  if (NULL == pDlg || !pDlg->IsKindOf(TEXT("CQimbaDlg"))) return;
  (void)nFlags, (void)pt;
}

BOOL QimbaRealWndDlgEndModeless(CQimbaLayer* pDlg) {
  if (NULL == pDlg || !pDlg->IsKindOf(TEXT("CQimbaDlg"))) return FALSE;
  return FALSE;
}
