// Fixtures of the native window tests: a display of the test's own, the
// instance handle set, the manual clock on (a modal loop with nothing left to
// wait for then returns instead of hanging), the log captured, and a dialog
// whose handlers record every call.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RealDlg.h"
#include "host/display/DisplayTestSupport.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "inner/MVWndClassHelper.h"
#include "qhost/hostctl.h"
#include "qhost/inputctl.h"
#include "support/LogCapture.h"

namespace realwndtest {

// A message of the test's own, posted to make a handler run inside a loop.
const UINT WM_PROBE_STEP = WM_USER + 1;

struct Call {
  std::string strName;
  UINT nA;  // flags, key, timer ID or message
  UINT nB;  // repeat count or wParam
  UINT nC;  // key flags
  POINT pt;
  HWND hWnd;
  RECT rc;
};

class CProbeDlg : public CRealDlg {
 public:
  std::vector<Call> m_calls;
  HWND m_hWndInCreate = NULL;
  int m_nCreateResult = 0;
  std::function<void(CProbeDlg*)> m_fnInit;
  std::function<void(CProbeDlg*, const Call&)> m_fnInput;
  std::function<void(CProbeDlg*, WPARAM)> m_fnStep;
  std::function<void(CProbeDlg*)> m_fnDestroy;

  using CRealDlg::m_bEndModal;
  using CRealDlg::m_DlgRunWay;
  using CRealDlg::m_nModalResult;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& c : m_calls) names.push_back(c.strName);
    return names;
  }
  int CountOf(const std::string& strName) const {
    int n = 0;
    for (const Call& c : m_calls) n += c.strName == strName;
    return n;
  }

  void OnLButtonDown(UINT nFlags, POINT pt) override { Input("down", nFlags, pt); }
  void OnLButtonUp(UINT nFlags, POINT pt) override { Input("up", nFlags, pt); }
  void OnMouseMove(UINT nFlags, POINT pt) override { Input("move", nFlags, pt); }
  void OnLButtonDblClk(UINT nFlags, POINT pt) override { Input("dblclk", nFlags, pt); }
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
    Add({"keydown", nChar, nRepCnt, nFlags, {}, NULL, {}});
    if (m_fnInput) m_fnInput(this, m_calls.back());
  }
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override {
    Add({"keyup", nChar, nRepCnt, nFlags, {}, NULL, {}});
  }
  void OnCaptureChanged(HWND hWndNew) override { Add({"capture", 0, 0, 0, {}, hWndNew, {}}); }
  BOOL OnEraseBkgnd(HDC hDC) override {
    Add({"erase", 0, 0, 0, {}, (HWND)hDC, {}});
    return CRealDlg::OnEraseBkgnd(hDC);
  }
  void OnPaint(HDC hDC, RECT rcPaint) override { Add({"paint", 0, 0, 0, {}, (HWND)hDC, rcPaint}); }
  void OnTimer(UINT_PTR nIDEvent) override { Add({"timer", (UINT)nIDEvent, 0, 0, {}, NULL, {}}); }
  void OnClose() override {
    Add({"close", 0, 0, 0, {}, NULL, {}});
    CRealDlg::OnClose();
  }
  void OnDestroy() override {
    Add({"destroy", 0, 0, 0, {}, m_hWnd, {}});
    if (m_fnDestroy) m_fnDestroy(this);
  }
  int OnCreate(LPCREATESTRUCTW lpCreateStruct) override {
    m_hWndInCreate = m_hWnd;
    RECT rc = {lpCreateStruct->x, lpCreateStruct->y, lpCreateStruct->x + lpCreateStruct->cx,
               lpCreateStruct->y + lpCreateStruct->cy};
    Add({"create", 0, 0, 0, {}, m_hWnd, rc});
    return m_nCreateResult;
  }
  LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_PROBE_STEP) {
      Add({"step", nMsg, (UINT)wParam, 0, {}, NULL, {}});
      if (m_fnStep) m_fnStep(this, wParam);
      return 0;
    }
    if (nMsg >= WM_USER || nMsg == WM_SETTEXT) Add({"other", nMsg, (UINT)wParam, 0, {}, NULL, {}});
    return CRealDlg::DefWindowProc(nMsg, wParam, lParam);
  }
  void OnInitDialog() override {
    Add({"init", (UINT)m_DlgRunWay, 0, 0, {}, m_hWnd, {}});
    if (m_fnInit) m_fnInit(this);
  }

 private:
  void Add(const Call& c) { m_calls.push_back(c); }
  void Input(const char* pName, UINT nFlags, POINT pt) {
    Add({pName, nFlags, 0, 0, pt, NULL, {}});
    if (m_fnInput) m_fnInput(this, m_calls.back());
  }
};

inline CMvWndClassHelper* Helper() { return MvGetGVar()->GetWndClassHelper(); }

class RealWndTest : public ::testing::Test {
 protected:
  RealWndTest() : m_display("memory", "120x80x16") {}

  void SetUp() override {
    ASSERT_TRUE(m_log.IsOpen());
    MvGetGVar()->GetGlobalData()->SetInstanceHandle(GetModuleHandleW(NULL));
    qhost::use_manual_clock(true);
    qhost::set_manual_clock(1000);
  }

  void TearDown() override {
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
    // Every window a test made is gone, and with it its entry in the map.
    EXPECT_EQ(0, Helper()->GetWndCount());
    MvGetGVar()->GetGlobalData()->SetInstanceHandle(NULL);
    qhost::use_manual_clock(false);
  }

  static RECT Rect(int nLeft, int nTop, int nRight, int nBottom) {
    RECT rc = {nLeft, nTop, nRight, nBottom};
    return rc;
  }

  displaytest::ScopedDisplay m_display;
  qtest::LogCapture m_log;
};

}  // namespace realwndtest
