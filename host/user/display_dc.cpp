// The window manager's side of the display: device contexts of the screen
// and of windows, and the screen metrics. A window's context follows the
// window: whenever windows moved since its last use, its origin and visible
// region are worked out again.
#include <windows.h>

#include "../gdi/objects.h"
#include "window_manager.h"

namespace qhost {

namespace {

class window_dc_clip : public dc_clip_source {
 public:
  window_dc_clip(HWND hWnd, const rect_list* pLimit)
      : m_hWnd(hWnd), m_bLimited(pLimit != nullptr) {
    if (pLimit != nullptr) m_limit = *pLimit;
  }

  const dc_clip& current() override {
    window_manager& m = wm();
    wm_lock lock(m.lock);
    if (m_nLayout == m.nLayout) return m_clip;
    m_nLayout = m.nLayout;
    m_clip.visible.clear();
    window* p = find_window(m_hWnd);
    if (p == nullptr) return m_clip;
    m_clip.origin = client_origin(p);
    const rect_list visible = visible_region(p);
    if (!m_bLimited) {
      m_clip.visible = visible;
      return m_clip;
    }
    for (RECT rcLimit : m_limit) {
      OffsetRect(&rcLimit, m_clip.origin.x, m_clip.origin.y);
      for (const RECT& r : visible) {
        RECT part;
        if (IntersectRect(&part, &r, &rcLimit)) m_clip.visible.push_back(part);
      }
    }
    return m_clip;
  }

 private:
  HWND m_hWnd;
  bool m_bLimited;
  rect_list m_limit;
  uint32_t m_nLayout = 0;
  dc_clip m_clip;
};

}  // namespace

HDC create_window_dc(HWND hWnd, const rect_list* pLimit) {
  return gdi_create_display_dc(std::make_unique<window_dc_clip>(hWnd, pLimit));
}

}  // namespace qhost

HDC GetDC(HWND hWnd) {
  if (hWnd == NULL) return qhost::gdi_create_display_dc();
  {
    qhost::wm_lock lock(qhost::wm().lock);
    if (qhost::check_window(hWnd) == nullptr) return NULL;
  }
  return qhost::create_window_dc(hWnd, nullptr);
}

// There is no non-client area: the window's context is its client context.
HDC GetWindowDC(HWND hWnd) {
  return GetDC(hWnd);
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
