// Window classes. Names compare without regard to case, as in Win32; an atom
// (MAKEINTATOM) may stand for a name. Classes are process-wide here: the
// instance handle is kept but not part of the key.
#include <windows.h>

#include <algorithm>

#include "window_manager.h"

namespace qhost {

namespace {

constexpr size_t kMaxClassName = 256;

bool is_atom(LPCWSTR p) {
  return (uintptr_t)p < 0x10000;
}

bool same_name(const std::u16string& a, LPCWSTR b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    WCHAR x = a[i], y = b[i];
    if (y == 0) return false;
    if (x >= 'a' && x <= 'z') x = (WCHAR)(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = (WCHAR)(y - 'a' + 'A');
    if (x != y) return false;
  }
  return b[i] == 0;
}

}  // namespace

std::shared_ptr<window_class> find_class(LPCWSTR lpClassName) {
  if (lpClassName == NULL) return nullptr;
  for (const std::shared_ptr<window_class>& p : wm().classes) {
    if (is_atom(lpClassName) ? p->atom == (ATOM)(uintptr_t)lpClassName
                             : same_name(p->strName, lpClassName))
      return p;
  }
  return nullptr;
}

}  // namespace qhost

using namespace qhost;

ATOM RegisterClassW(const WNDCLASSW* lpWndClass) {
  if (lpWndClass == NULL || lpWndClass->lpfnWndProc == NULL ||
      lpWndClass->lpszClassName == NULL || is_atom(lpWndClass->lpszClassName) ||
      lpWndClass->cbClsExtra < 0 || lpWndClass->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t nLength = 0;
  while (nLength <= kMaxClassName && lpWndClass->lpszClassName[nLength] != 0) ++nLength;
  if (nLength == 0 || nLength > kMaxClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  window_manager& m = wm();
  wm_lock lock(m.lock);
  if (find_class(lpWndClass->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  if (m.nNextAtom == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto p = std::make_shared<window_class>();
  p->strName.assign(lpWndClass->lpszClassName, nLength);
  p->wc = *lpWndClass;
  p->wc.lpszClassName = p->strName.c_str();
  p->wc.lpszMenuName = NULL;
  p->atom = m.nNextAtom++;
  m.classes.push_back(p);
  return p->atom;
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
  (void)hInstance;
  window_manager& m = wm();
  wm_lock lock(m.lock);
  std::shared_ptr<window_class> p = find_class(lpClassName);
  if (!p) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (p->nWindows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  m.classes.erase(std::remove(m.classes.begin(), m.classes.end(), p), m.classes.end());
  return TRUE;
}

BOOL GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass) {
  (void)hInstance;
  if (lpWndClass == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  window_manager& m = wm();
  wm_lock lock(m.lock);
  std::shared_ptr<window_class> p = find_class(lpClassName);
  if (!p) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // The name points at the caller's own string, as Win32 returns it, since
  // the class may be unregistered while the caller still holds the record.
  *lpWndClass = p->wc;
  lpWndClass->lpszClassName = is_atom(lpClassName) ? NULL : lpClassName;
  return TRUE;
}
