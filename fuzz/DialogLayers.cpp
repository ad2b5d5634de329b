// Bytes as a dialog: the part before the first "\n----\n" is the dialog
// file, the part after it the style file (none: an empty style section), and
// the dialog file is also given to CreateLayerByXmlStr under a dialog of its
// own. Each dialog is run modeless in a window on a memory display and
// painted, with the sample day skin as the resource directory.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QimbaDlg.h"
#include "QimbaLayerCtrl.h"
#include "QimbaRealWnd.h"
#include "QimbaSetup.h"
#include "support/FuzzFiles.h"
#include "qhost/hostctl.h"

namespace {

qtest::FuzzFiles* g_pDir = nullptr;
CQimbaRealWnd* g_pWnd = nullptr;

// Plain bytes widened to UTF-16 behind a byte-order mark, as the framework's
// files are, so that mutations of text seeds stay readable.
void WriteText(const char* pName, const std::string& strText) {
  std::string out = "\xFF\xFE";
  for (char c : strText) {
    out += c;
    out += '\0';
  }
  g_pDir->Write(pName, reinterpret_cast<const uint8_t*>(out.data()), out.size());
}

void Drain() {
  MSG msg;
  for (int i = 0; i < 256 && PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
}

void ShowAndPaint(CQimbaLayer* pDlg) {
  CQimbaLayerCtrl* pCtrl = g_pWnd->GetLayerCtrl();
  if (static_cast<CQimbaDlg*>(pDlg)->RunModeless()) {
    pCtrl->ReBuildDrawList();
    pCtrl->ReBuildInputList();
    InvalidateRect(g_pWnd->m_hWnd, NULL, FALSE);
    UpdateWindow(g_pWnd->m_hWnd);
    Drain();
    static_cast<CQimbaDlg*>(pDlg)->EndModeless();
  }
  pCtrl->DeleteLayer(pDlg);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QIMBA_DISPLAY", "memory", 1);
  setenv("QIMBA_DISPLAY_SIZE", "120x80x16", 1);
  qhost::use_manual_clock(true);
  g_pDir = new qtest::FuzzFiles;
  const std::u16string strWndDir = g_pDir->PathOf("");
  const std::u16string strResDir = qhost::utf8_to_utf16(QIMBA_SOURCE_DIR "/examples/skins/day/");
  if (!QimbaInit(GetModuleHandleW(NULL), strWndDir.c_str(), strResDir.c_str(), u"none.lang", FALSE))
    std::abort();
  g_pWnd = new CQimbaRealWnd;
  RECT rc = {0, 0, 120, 80};
  if (!g_pWnd->CreateModeless(WS_VISIBLE, &rc, NULL)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
  const size_t nCut = strInput.find("\n----\n");
  const std::string strDlg = strInput.substr(0, nCut);
  const std::string strStyle =
      nCut == std::string::npos ? "<dialog><style/></dialog>" : strInput.substr(nCut + 6);
  WriteText("CQimbaDlg.dlg.xml", strDlg);
  WriteText("CQimbaDlg.style.xml", strStyle);

  CQimbaLayerCtrl* pCtrl = g_pWnd->GetLayerCtrl();
  if (CQimbaLayer* pDlg = pCtrl->CreateDlg(u"CQimbaDlg")) ShowAndPaint(pDlg);

  // The same text as layers made from a string, under a dialog of the styles.
  WriteText("CQimbaDlg.dlg.xml", "<dialog><body name='host'/></dialog>");
  if (CQimbaLayer* pDlg = pCtrl->CreateDlg(u"CQimbaDlg")) {
    std::u16string strXml;
    for (char c : strDlg) strXml += static_cast<char16_t>(static_cast<uint8_t>(c));
    // An empty string is a programming error, not outside input.
    if (!strXml.empty() && strXml[0] != 0) pCtrl->CreateLayerByXmlStr(pDlg, strXml.c_str());
    ShowAndPaint(pDlg);
  }
  g_pDir->Clear();
  return 0;
}
