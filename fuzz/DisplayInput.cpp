// Bytes as what another process left in the virtual display's input queue:
// the head and tail indexes (two little-endian words) and then the event
// slots, written over the queue of a display file. The application's
// message loop then reads them (PeekMessageW pumps the queue) into a window
// showing a dialog with a button, a static text and a scroll bar.
#include <windows.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QimbaDlg.h"
#include "QimbaLayerCtrl.h"
#include "QimbaRealWnd.h"
#include "QimbaSetup.h"
#include "support/FuzzFiles.h"
#include "qhost/display.h"
#include "qhost/hostctl.h"

namespace {

const char kDialog[] =
    "<dialog><body name='main' windowrect='0,0,120,80'>"
    "<l type='CQimbaButton' name='ok' style='up' down.style='down'/>"
    "<l type='CQimbaStatic' name='label' style='up'/>"
    "<l type='CQimbaScroll' name='vs' scroll-type='v'>"
    "<l type='CQimbaScrBtn' name='up' style='up'/><l type='CQimbaScrBtn' name='down' style='up'/>"
    "<l type='CQimbaScrPage' name='page' style='up'/><l type='CQimbaScrThumb' name='thumb' style='down'/>"
    "</l></body></dialog>";
const char kStyles[] =
    "<dialog><style><up><position rect='10,10,40,20'/><background color='0xFF0000'/></up>"
    "<down><position rect='10,10,40,20'/><background color='0x00FF00'/></down></style></dialog>";

qtest::FuzzFiles* g_pDir = nullptr;
qhost::virtual_display_input_queue* g_pQueue = nullptr;
CQimbaRealWnd* g_pWnd = nullptr;

void WriteText(const char* pName, const char* pText) {
  std::string out = "\xFF\xFE";
  for (const char* p = pText; *p; ++p) {
    out += *p;
    out += '\0';
  }
  g_pDir->Write(pName, reinterpret_cast<const uint8_t*>(out.data()), out.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qhost::use_manual_clock(true);
  g_pDir = new qtest::FuzzFiles;
  const std::string strDisplay = qhost::utf16_to_utf8(g_pDir->PathOf("display").c_str());
  std::string strError;
  if (!qhost::create_virtual_display(strDisplay, 120, 80, 16, strError)) std::abort();
  setenv("QIMBA_DISPLAY", ("virtual:" + strDisplay).c_str(), 1);
  // A mapping of the queue of its own, as the other process has.
  const int fd = open(strDisplay.c_str(), O_RDWR);
  qhost::virtual_display_header h;
  if (fd < 0 || pread(fd, &h, sizeof(h), 0) != (ssize_t)sizeof(h)) std::abort();
  void* pMap = mmap(nullptr, h.input_offset + h.input_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (pMap == MAP_FAILED) std::abort();
  g_pQueue = reinterpret_cast<qhost::virtual_display_input_queue*>(static_cast<uint8_t*>(pMap) + h.input_offset);

  WriteText("CQimbaDlg.dlg.xml", kDialog);
  WriteText("CQimbaDlg.style.xml", kStyles);
  const std::u16string strWndDir = g_pDir->PathOf("");
  if (!QimbaInit(GetModuleHandleW(NULL), strWndDir.c_str(), strWndDir.c_str(), u"none.lang", FALSE))
    std::abort();
  g_pWnd = new CQimbaRealWnd;
  RECT rc = {0, 0, 120, 80};
  if (!g_pWnd->CreateModeless(WS_VISIBLE, &rc, NULL)) std::abort();
  CQimbaLayer* pDlg = g_pWnd->GetLayerCtrl()->CreateDlg(u"CQimbaDlg");
  if (pDlg == nullptr || !static_cast<CQimbaDlg*>(pDlg)->RunModeless()) std::abort();
  SetFocus(g_pWnd->m_hWnd);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  uint32_t nIndexes[2] = {0, 0};
  std::memcpy(nIndexes, pData, nSize < 8 ? nSize : 8);
  const size_t nEvents = nSize > 8 ? nSize - 8 : 0;
  std::memcpy(g_pQueue->events, pData + (nSize < 8 ? nSize : 8),
              nEvents < sizeof(g_pQueue->events) ? nEvents : sizeof(g_pQueue->events));
  __atomic_store_n(&g_pQueue->tail, nIndexes[1], __ATOMIC_RELEASE);
  __atomic_store_n(&g_pQueue->head, nIndexes[0], __ATOMIC_RELEASE);
  MSG msg;
  for (int i = 0; i < 1024 && PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
    DispatchMessageW(&msg);
    qhost::advance_manual_clock(7);
  }
  // Whatever is left is dropped, and the pointer let go.
  __atomic_store_n(&g_pQueue->tail, __atomic_load_n(&g_pQueue->head, __ATOMIC_ACQUIRE), __ATOMIC_RELEASE);
  for (int i = 0; i < 64 && PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
  return 0;
}
