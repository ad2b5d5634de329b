// hello: a window over the whole screen that shows one dialog, made from
// its two files in the window directory, on the sample day skin. The
// button "close" or Escape ends it.
#include <windows.h>

#include "QimbaDlg.h"
#include "QimbaLayerCtrl.h"
#include "QimbaRealWnd.h"
#include "QimbaSetup.h"

// The dialog's class name is also the name of its files:
// wnd/CHelloDlg.dlg.xml and wnd/CHelloDlg.style.xml.
class CHelloDlg : public CQimbaDlg {
  QIMBA_DYNCREATE_BEGIN(CHelloDlg, CQimbaDlg)
 public:
  // A button tells its parent layer, here the dialog, that it was clicked.
  void OnButtonClick(CQimbaLayer* pButton) override {
    if (pButton->IsEqualName(TEXT("close"))) Close();
  }
  // Keys go to the dialog on top.
  void OnKeyDown(UINT nChar, UINT, UINT) override {
    if (VK_ESCAPE == nChar) Close();
  }

 private:
  void Close() { static_cast<CQimbaRealWnd*>(GetWindow())->EndDialog(0); }
};
QIMBA_DYNCREATE_END(CHelloDlg)

class CHelloWnd : public CQimbaRealWnd {
 public:
  // The window exists: create the dialog by class name and show it.
  void OnInitDialog() override {
    CQimbaLayer* pDlg = GetLayerCtrl()->CreateDlg(TEXT("CHelloDlg"));
    if (NULL == pDlg || !static_cast<CQimbaDlg*>(pDlg)->RunModeless()) {
      GetLayerCtrl()->DeleteLayer(pDlg);
      EndDialog(1);
    }
  }
};

int main() {
  // Relative paths start at the executable's directory.
  if (!QimbaInit(GetModuleHandleW(NULL), TEXT("wnd\\"), TEXT("skins\\day\\"), TEXT("skins\\lang\\en.lang"), TRUE))
    return 1;
  CHelloWnd wnd;
  RECT rc = {0, 0, QimbaGetScreenWidth(), QimbaGetScreenHeight()};
  // Runs until EndDialog; destroying the window deletes the dialog.
  return wnd.DoModal(WS_VISIBLE, &rc, NULL);
}
