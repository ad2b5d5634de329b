// A layer control with a window stand-in that records what a running dialog
// asks of it, a dialog class and a layer class that record their hooks, and
// the dialog's two files written by the test.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "QimbaDlg.h"
#include "QimbaLayerCtrl.h"
#include "QimbaWndAnimate.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"

namespace dlgtest {

// Hooks as "<hook> <layer name>", in the order they came.
extern std::vector<std::string> g_hooks;

class CDlgTestLayer : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CDlgTestLayer, CQimbaLayer)
  void OnLoad() override { g_hooks.push_back("load " + qtest::U8(GetName())); }
  void OnInitLayer() override { g_hooks.push_back("init " + qtest::U8(GetName())); }
};

class CDlgTestDlg : public CQimbaDlg {
  QIMBA_DYNCREATE_BEGIN(CDlgTestDlg, CQimbaDlg)
  void OnLoad() override { g_hooks.push_back("load " + qtest::U8(GetName())); }
  void OnInitLayer() override { g_hooks.push_back("init " + qtest::U8(GetName())); }
  void OnShowDlg() override {
    g_hooks.push_back("show " + qtest::U8(GetName()));
    if (m_fnShow) m_fnShow(this);
  }
  std::function<void(CDlgTestDlg*)> m_fnShow;
};

// Records the calls as "move l,t,r,b", "apply", "play <name>/<count>/<ignore>",
// "post <msg>", "invalidate"; posts go to the thread's own queue, where the
// modal loop waits.
class TestWnd : public CQimbaLayerWndLink {
 public:
  BOOL InvalidateRect(const RECT* lpRect, BOOL bErase) override {
    if (NULL == lpRect && bErase) m_calls.push_back("invalidate");
    return TRUE;
  }
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) override {
    (void)uElapse, (void)lpTimerFunc;
    return nIDEvent;
  }
  BOOL KillTimer(UINT_PTR nIDEvent) override {
    (void)nIDEvent;
    return TRUE;
  }
  void RegisterMsg(UINT nMsg, CQimbaLayer* pLayer) override { (void)nMsg, (void)pLayer; }
  void UnRegisterMsg(UINT nMsg, CQimbaLayer* pLayer) override { (void)nMsg, (void)pLayer; }
  CQimbaLayer* SetCapture(CQimbaLayer* pCaptureLayer) override {
    (void)pCaptureLayer;
    return NULL;
  }
  void ReleaseCapture(CQimbaLayer* pLayer) override { (void)pLayer; }
  CQimbaLayer* GetCapture() override { return NULL; }

  BOOL MoveWindow(const RECT* lpRect, BOOL bRepaint) override {
    EXPECT_TRUE(bRepaint);
    m_calls.push_back("move " + std::to_string(lpRect->left) + "," + std::to_string(lpRect->top) + "," +
                      std::to_string(lpRect->right) + "," + std::to_string(lpRect->bottom));
    return TRUE;
  }
  BOOL PostMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    m_calls.push_back("post " + std::to_string(nMsg));
    return PostThreadMessageW(GetCurrentThreadId(), nMsg, wParam, lParam);
  }
  BOOL Apply(CQimbaGenericBitmap* pFromBitmap) override {
    EXPECT_EQ(nullptr, pFromBitmap);
    m_calls.push_back("apply");
    return m_bApplyResult;
  }
  BOOL Play(CQimbaWndAnimate** ppWndAnimate, int nWndAnimate, BOOL bIgnoreMsg) override {
    m_calls.push_back("play " + qtest::U8(ppWndAnimate[0]->GetName()) + "/" + std::to_string(nWndAnimate) + "/" +
                      std::to_string(bIgnoreMsg));
    return TRUE;
  }

  std::vector<std::string> m_calls;
  BOOL m_bApplyResult = TRUE;
};

class DlgTest : public ::testing::Test {
 protected:
  DlgTest() : m_wnd(m_dir, "wnd") { g_hooks.clear(); }
  void SetUp() override {
    m_ctrl.SetWindow(&m_wndLink);
    m_log.NewMessages();
  }
  void TearDown() override {
    CQimbaLayer* pRoot = m_ctrl.RootLayer();
    while (NULL != pRoot->GetLastChild()) pRoot->RemoveTail();
    for (CQimbaDlg* pDlg : m_dlgs) m_ctrl.DeleteLayer(pDlg);
  }

  // Writes "<name>.dlg.xml" and "<name>.style.xml" and loads a dialog from
  // them; null (deleted) when Init fails.
  CDlgTestDlg* Load(const std::string& strName, const std::u16string& strDlg, const std::u16string& strStyle) {
    m_wnd.Text(strName + ".dlg.xml", strDlg);
    m_wnd.Text(strName + ".style.xml", strStyle);
    return LoadFiles(DlgPath(strName), StylePath(strName));
  }
  CDlgTestDlg* LoadFiles(const std::u16string& strDlgPath, const std::u16string& strStylePath) {
    CDlgTestDlg* pDlg = new CDlgTestDlg;
    pDlg->SetLayerCtrl(&m_ctrl);
    if (!pDlg->Init(strDlgPath.c_str(), strStylePath.c_str())) {
      m_ctrl.DeleteLayer(pDlg);
      return NULL;
    }
    m_dlgs.push_back(pDlg);
    return pDlg;
  }
  // A dialog of the given body attributes without layers.
  CDlgTestDlg* Plain(const std::string& strName, const std::u16string& strAttrs,
                     const std::u16string& strStyle = u"<dialog><style/></dialog>") {
    return Load(strName, u"<dialog><body name=\"" + std::u16string(strName.begin(), strName.end()) + u"\" " +
                             strAttrs + u"/></dialog>",
                strStyle);
  }
  std::u16string DlgPath(const std::string& strName) { return m_wnd.Win() + Wide(strName) + u".dlg.xml"; }
  std::u16string StylePath(const std::string& strName) { return m_wnd.Win() + Wide(strName) + u".style.xml"; }
  static std::u16string Wide(const std::string& str) { return std::u16string(str.begin(), str.end()); }

  qtest::ScratchDir m_dir;
  qtest::LogCapture m_log;
  qtest::ResTree m_wnd;
  TestWnd m_wndLink;
  // Declared last: its layers go before the window and the log.
  CQimbaLayerCtrl m_ctrl;
  std::vector<CQimbaDlg*> m_dlgs;
};

}  // namespace dlgtest
