// The window manager's side of the display: the screen device context of
// GetDC(NULL) and the screen metrics.
#include <windows.h>

#include "../gdi/objects.h"

HDC GetDC(HWND hWnd) {
  if (hWnd != NULL) {
    // Window device contexts come with the window manager.
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return NULL;
  }
  return qhost::gdi_create_display_dc();
}

int ReleaseDC(HWND hWnd, HDC hDC) {
  (void)hWnd;
  qhost::dc_object* p = qhost::gdi_find_as<qhost::dc_object>(hDC, qhost::object_kind::dc);
  if (p == nullptr || !p->pDisplay) return 0;
  return DeleteDC(hDC) ? 1 : 0;
}

int GetSystemMetrics(int nIndex) {
  std::shared_ptr<qhost::display> pDisplay = qhost::current_display();
  if (!pDisplay) return 0;
  switch (nIndex) {
    case SM_CXSCREEN:
      return pDisplay->width();
    case SM_CYSCREEN:
      return pDisplay->height();
    default:
      return 0;
  }
}
