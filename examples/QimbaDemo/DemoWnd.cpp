/*
 * Holds the program's settings and its life. DemoInit sets the framework up, Run enters the modal
 * loop, OnInitDialog shows the home dialog and Quit ends the loop; the dialogs reach the window
 * through DemoWndOf. SetSkin and SetLanguage build a path, have the framework load it and store
 * the new value only on success, so the fields describe what is loaded. Their initial values match
 * the day skin and English texts that DemoInit loads.
 */
#include "DemoWnd.h"

#include "DemoIds.h"
#include "DemoPaths.h"
#include "QimbaDlg.h"
#include "QimbaLayerCtrl.h"
#include "QimbaSetup.h"
#include "inner/MVLog.h"

namespace {

// The stop-flag timer: its low 16 bits are 0, so it names no layer.
const UINT_PTR kStopTimer = (UINT_PTR)0xD3 << 16;
const int kHues[] = {0, 60, 120, 180, -120, -60};
const int kHueCount = sizeof(kHues) / sizeof(kHues[0]);

}  // namespace

CDemoWnd::CDemoWnd(const WCHAR* pSkinsDir)
    : m_pHome(NULL), m_nSkin(DEMO_SKIN_DAY), m_bFromPack(FALSE), m_nLanguage(DEMO_LANG_EN),
      m_nEffect(DEMO_EFFECT_BARN), m_pStopFlag(NULL) {
  // wcsncpy writes no terminator when the source fills the count, so the last element is set by
  // hand.
  wcsncpy(m_szSkinsDir, pSkinsDir, MAX_PATH - 1);
  m_szSkinsDir[MAX_PATH - 1] = 0;
}

CDemoWnd::~CDemoWnd() {}

// The cast is unchecked: the layer must belong to a CDemoWnd.
CDemoWnd* DemoWndOf(CQimbaLayer* pLayer) { return static_cast<CDemoWnd*>(pLayer->GetWindow()); }

BOOL DemoInit(HINSTANCE hInstance, const WCHAR* pDemoDir, const WCHAR* pSkinsDir) {
  WCHAR szWndDir[MAX_PATH];
  WCHAR szResDir[MAX_PATH];
  WCHAR szLang[MAX_PATH];
  if (!DemoWndDir(pDemoDir, QimbaGetScreenWidth(), QimbaGetScreenHeight(), szWndDir, MAX_PATH) ||
      !DemoResDir(pSkinsDir, DEMO_SKIN_DAY, FALSE, QimbaGetBitsPixel(), szResDir, MAX_PATH) ||
      !DemoLangFile(pSkinsDir, DEMO_LANG_EN, szLang, MAX_PATH)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("DemoInit failed, the directory %s or %s is too long"), pDemoDir, pSkinsDir);
    return FALSE;
  }
  return QimbaInit(hInstance, szWndDir, szResDir, szLang, TRUE);
}

int CDemoWnd::Run() {
  RECT rc = {0, 0, QimbaGetScreenWidth(), QimbaGetScreenHeight()};
  return DoModal(WS_VISIBLE, &rc, NULL);
}

void CDemoWnd::OnInitDialog() {
  m_pHome = static_cast<CQimbaDlg*>(GetLayerCtrl()->CreateDlg(DEMO_HOME_DLG));
  if (NULL == m_pHome || !m_pHome->RunModeless()) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CDemoWnd::OnInitDialog, can not show the dialog %s"), DEMO_HOME_DLG);
    // The dialog may exist and still have failed to run, so it is deleted here and the pointer
    // cleared. The result 1 tells this end from the 0 that Quit gives.
    if (NULL != m_pHome) GetLayerCtrl()->DeleteLayer(m_pHome);
    m_pHome = NULL;
    EndDialog(1);
    return;
  }
  // The timer starts only when a flag is already set, which is why WatchStopFlag has to come
  // before Run.
  if (NULL != m_pStopFlag) SetTimer(kStopTimer, 100, NULL);
  InvalidateRect(NULL, TRUE);
}

int CDemoWnd::RunModalDlg(const WCHAR* pDlgName) {
  // CreateDlg hands back only kinds of CQimbaDlg.
  CQimbaDlg* pDlg = static_cast<CQimbaDlg*>(GetLayerCtrl()->CreateDlg(pDlgName));
  if (NULL == pDlg) return -1;
  // Returns only once the dialog has ended, so the layer can be deleted after it and the result
  // must be saved first.
  const int nResult = pDlg->DoModal();
  GetLayerCtrl()->DeleteLayer(pDlg);
  return nResult;
}

void CDemoWnd::Quit() {
  // A modal dialog on top ends first; its loop returns into the handler
  // that opened it, and this window's loop ends after that.
  CQimbaLayer* pTop = GetLayerCtrl()->RootLayer()->GetLastChild();
  // The root's last child is taken as the dialog on top. If that is the home dialog, there is no
  // modal loop to leave and only the window ends.
  if (NULL != pTop && pTop != m_pHome) {
    CQimbaDlg* pDlg = static_cast<CQimbaDlg*>(pTop);
    if (DLG_RUN_IN_MODAL == pDlg->GetDlgRunWay()) pDlg->EndDialog(IDCANCEL);
  }
  EndDialog(0);
}

void CDemoWnd::WatchStopFlag(volatile sig_atomic_t* pFlag) { m_pStopFlag = pFlag; }

void CDemoWnd::OnTimer(UINT_PTR nIDEvent) {
  if (kStopTimer != nIDEvent) {
    CQimbaRealWnd::OnTimer(nIDEvent);
    return;
  }
  // Polling here keeps the work of quitting out of the signal handler, which only sets the flag.
  // The timer is stopped first, so that a flag that stays raised does not quit again on the next
  // tick.
  if (NULL != m_pStopFlag && 0 != *m_pStopFlag) {
    KillTimer(kStopTimer);
    Quit();
  }
}

BOOL CDemoWnd::SetSkin(int nSkin, BOOL bFromPack) {
  WCHAR szResDir[MAX_PATH];
  if (!DemoResDir(m_szSkinsDir, nSkin, bFromPack, QimbaGetBitsPixel(), szResDir, MAX_PATH)) return FALSE;
  // The caches reload in place: every layer keeps its handles and repaints.
  if (!QimbaChangeResDir(szResDir)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CDemoWnd::SetSkin, can not change to %s"), szResDir);
    return FALSE;
  }
  m_nSkin = nSkin;
  m_bFromPack = bFromPack;
  InvalidateRect(NULL, TRUE);
  return TRUE;
}

BOOL CDemoWnd::SetLanguage(int nLanguage) {
  WCHAR szLang[MAX_PATH];
  if (!DemoLangFile(m_szSkinsDir, nLanguage, szLang, MAX_PATH)) return FALSE;
  if (!QimbAChangeLanguage(szLang, TRUE)) return FALSE;
  m_nLanguage = nLanguage;
  InvalidateRect(NULL, TRUE);
  return TRUE;
}

// Looks the current offset up in kHues and takes the next one, wrapping at the end: 180 leads to
// -120, and -60 to 0. An offset not in the table leaves i at 6, and (6 + 1) % 6 selects 60.
void CDemoWnd::NextHue() {
  int i = 0;
  while (i < kHueCount && kHues[i] != GetOffsetHue()) ++i;
  SetOffsetHue(kHues[(i + 1) % kHueCount]);
  InvalidateRect(NULL, TRUE);
}

void CDemoWnd::NextEffect() { m_nEffect = (m_nEffect + 1) % DEMO_EFFECT_COUNT; }

void CDemoWnd::DescribeSettings(WCHAR* pBuffer, size_t nSize) const {
  _snwprintf(pBuffer, nSize, TEXT("%s \x00B7 %s \x00B7 %s \x00B7 hue %d"), DemoSkinFolder(m_nSkin, QimbaGetBitsPixel()),
             DemoLangName(m_nLanguage), m_bFromPack ? TEXT("pack") : TEXT("disk"),
             GetOffsetHue());
  // A text that fills the buffer may come without a terminator, so the last element is always set.
  if (nSize > 0) pBuffer[nSize - 1] = 0;
}
