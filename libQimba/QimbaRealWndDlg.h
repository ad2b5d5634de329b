// What the layered window asks of the dialogs under its root. The dialog
// class is a layer of kind "CQimbaDlg"; these two calls are its only use here.
#pragma once

#include <windows.h>

class CQimbaLayer;

// A press that hit no input layer, handed to the topmost dialog.
void QimbaRealWndDlgLButtonDownMissed(CQimbaLayer* pDlg, UINT nFlags, POINT pt);
// Ends pDlg when it runs modeless and returns TRUE; FALSE for any other dialog.
BOOL QimbaRealWndDlgEndModeless(CQimbaLayer* pDlg);
