// A layer control with a window stand-in that records repaint requests, layer
// classes that record their loading and drawing, a dialog class of the
// test's own, and the log lines a test caused.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Qimba32Bitmap.h"
#include "QimbaDlg.h"
#include "QimbaLayer.h"
#include "QimbaLayerCtrl.h"
#include "QimbaLayerData.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"

namespace ctrltest {

// The names of the layers drawn, in order, and the rectangles they got.
struct DrawCall {
  std::string strName;
  RECT rcDraw;
};
extern std::vector<DrawCall> g_draws;
// The names of the layers deleted, in order.
extern std::vector<std::string> g_deleted;

// A layer that records its loads, its drawing and its deletion.
class CCtrlTestLayer : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CCtrlTestLayer, CQimbaLayer)
  ~CCtrlTestLayer() override { g_deleted.push_back(qtest::U8(GetName())); }
  void OnLoad() override { ++m_nLoads; }
  void OnDraw(CQimbaGenericBitmap* pWndBitmap, RECT rcDraw) override {
    (void)pWndBitmap;
    g_draws.push_back({qtest::U8(GetName()), rcDraw});
  }
  int m_nLoads = 0;
};

// A dialog that records its loads and its deletion like the layers.
class CCtrlTestDlg : public CQimbaDlg {
  QIMBA_DYNCREATE_BEGIN(CCtrlTestDlg, CQimbaDlg)
  ~CCtrlTestDlg() override { g_deleted.push_back(qtest::U8(GetName())); }
  void OnLoad() override { ++m_nLoads; }
  int m_nLoads = 0;
};

class TestWnd : public CQimbaLayerWndLink {
 public:
  BOOL InvalidateRect(const RECT* lpRect, BOOL bErase) override {
    (void)lpRect, (void)bErase;
    ++m_nInvalidates;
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
    CQimbaLayer* pOld = m_pCapture;
    m_pCapture = pCaptureLayer;
    return pOld;
  }
  void ReleaseCapture(CQimbaLayer* pLayer) override {
    if (pLayer == m_pCapture) m_pCapture = NULL;
  }
  CQimbaLayer* GetCapture() override { return m_pCapture; }

  CQimbaLayer* m_pCapture = NULL;
  int m_nInvalidates = 0;
};

class LayerCtrlTest : public ::testing::Test {
 protected:
  LayerCtrlTest() : m_wndDir(m_dir, "wnd") {
    g_draws.clear();
    g_deleted.clear();
  }
  void SetUp() override {
    m_ctrl.SetWindow(&m_wnd);
    m_log.NewMessages();
  }
  // Dialogs and layers under the root go before the control does.
  void TearDown() override {
    CQimbaLayer* pRoot = m_ctrl.RootLayer();
    while (NULL != pRoot->GetLastChild()) m_ctrl.DeleteLayer(pRoot->GetLastChild());
  }

  // A dialog under the root, made the way a running dialog is linked.
  CQimbaLayer* NewDlg(const WCHAR* pName) {
    CQimbaLayer* pDlg = new CCtrlTestDlg;
    pDlg->SetLayerCtrl(&m_ctrl);
    m_ctrl.InitLayerInfo(pDlg, pName);
    m_ctrl.RootLayer()->AppendChild(pDlg);
    return pDlg;
  }
  CQimbaLayer* New(CQimbaLayer* pParent, const WCHAR* pName) {
    return m_ctrl.CreateLayer(pParent, TEXT("CCtrlTestLayer"), pName);
  }
  CQimbaLayer* NewAt(CQimbaLayer* pParent, const WCHAR* pName, int x, int y, int cx, int cy) {
    CQimbaLayer* pLayer = New(pParent, pName);
    pLayer->MoveLayer(x, y, cx, cy, FALSE);
    return pLayer;
  }

  // Names along a list, "/" between them.
  template <class NEXT>
  static std::string Walk(CQimbaLayer* pHead, NEXT next) {
    std::string str;
    for (CQimbaLayer* p = pHead; NULL != p; p = next(p)) {
      if (!str.empty()) str += "/";
      str += qtest::U8(p->GetName());
    }
    return str;
  }
  std::string DrawList() {
    return Walk(m_ctrl.GetDrawHead(), [this](CQimbaLayer* p) { return m_ctrl.GetDrawNext(p); });
  }
  std::string DrawListBack() {
    return Walk(m_ctrl.GetDrawTail(), [this](CQimbaLayer* p) { return m_ctrl.GetDrawPre(p); });
  }
  std::string InputList() {
    return Walk(m_ctrl.GetInputHead(), [this](CQimbaLayer* p) { return m_ctrl.GetInputNext(p); });
  }
  std::string NeedDrawList() {
    return Walk(m_ctrl.GetNeedDrawHead(), [this](CQimbaLayer* p) { return m_ctrl.GetNeedDrawNext(p); });
  }
  static std::string Drawn() {
    std::string str;
    for (const DrawCall& call : g_draws) str += (str.empty() ? "" : "/") + call.strName;
    return str;
  }

  qtest::ScratchDir m_dir;
  qtest::LogCapture m_log;
  qtest::ResTree m_wndDir;
  TestWnd m_wnd;
  CQimba32Bitmap m_bmp;
  // Declared last: its layers go before the window and the log.
  CQimbaLayerCtrl m_ctrl;
};

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace ctrltest
