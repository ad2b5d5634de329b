// The window class of the framework's native windows and the map from window
// handles to the window objects that own them. One instance lives in the
// framework's holder; the class is registered once, on the first Create, and
// never unregistered.
#pragma once

#include <windows.h>

#include "inner/MVMap.h"
#include "inner/MVPos.h"

class CRealWnd;

class CMvWndClassHelper {
 public:
  CMvWndClassHelper();
  ~CMvWndClassHelper();
  CMvWndClassHelper(const CMvWndClassHelper&) = delete;
  CMvWndClassHelper& operator=(const CMvWndClassHelper&) = delete;

  // Registers "QimbaWnd" unless that happened already. A missing instance
  // handle is logged and the registration still attempted.
  BOOL RegisterClassOnce();
  BOOL IsClassRegistered() const { return m_bClassRegistered; }
  const WCHAR* GetClassName() const { return m_pClassName; }

  // FALSE only when no memory could be had for the entry.
  BOOL AddWnd(HWND hWnd, CRealWnd* pWnd);
  BOOL RemoveWnd(HWND hWnd);
  // The object of a window, or null for a handle that is not in the map.
  CRealWnd* FindWnd(HWND hWnd) const;
  int GetWndCount() const { return m_WndMap.GetCount(); }
  MvPos GetStartPosition() const { return m_WndMap.GetStartPosition(); }
  void GetNextWnd(MvPos& rPos, HWND& rhWnd, CRealWnd*& rpWnd) const;

  // The procedure of the class: binds the object named by the creation
  // parameters on WM_CREATE and hands every message to its WindowProc.
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

 private:
  BOOL m_bClassRegistered;
  const WCHAR* m_pClassName;
  CMvMap<HWND, CRealWnd*> m_WndMap;
};
