// A layer tree without its window: a stand-in for the layer control and the
// window that records what the layers ask of them, a dialog class whose style
// file is a real one written by the test, and the log lines a test caused.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QimbaLayer.h"
#include "QimbaSetup.h"
#include "QimbaXmlDoc.h"
#include "QimbaXmlElem.h"
#include "inner/MVStyleFile.h"
#include "support/LogCapture.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"

namespace layertest {

// Named a kind of "CQimbaDlg", which is all a layer asks of its dialog.
class CLayerTestDlg : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CLayerTestDlg, CQimbaDlg)
};

// A layer class that counts its OnLoad calls and remembers its element.
class CLayerTestProbe : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CLayerTestProbe, CQimbaLayer)
  void OnLoad() override { ++m_nLoads; }
  BOOL SetProperties(CQimbaXmlElem* pCreateElem) override {
    m_strTag = pCreateElem->GetTagName();
    return CQimbaLayer::SetProperties(pCreateElem);
  }
  int m_nLoads = 0;
  std::u16string m_strTag;
};

struct TimerCall {
  UINT_PTR nID;
  UINT uElapse;
};

class TestHost : public CQimbaLayerCtrlLink, public CQimbaLayerWndLink {
 public:
  TestHost() : m_pRoot(new CQimbaLayer), m_root(*m_pRoot) {
    m_root.SetLayerCtrl(this);
    m_root.SetName(TEXT("__root_of_body__"));
    m_root.SetLayerContainer(TRUE);
  }
  // The root goes while the host can still answer it.
  ~TestHost() {
    Clear();
    delete m_pRoot;
  }

  // Deletes every layer below the root, children before their parents.
  void Clear() {
    while (NULL != m_root.GetLastChild()) DeleteTree(m_root.GetLastChild());
  }
  static void DeleteTree(CQimbaLayer* pLayer) {
    while (NULL != pLayer->GetLastChild()) DeleteTree(pLayer->GetLastChild());
    delete pLayer;
  }

  // A layer of class pType made the way the layer control makes one.
  CQimbaLayer* New(CQimbaLayer* pParent, const WCHAR* pType = TEXT("CQimbaLayer"), const WCHAR* pName = NULL) {
    return CreateLayer(pParent, pType, pName);
  }
  // A dialog under the root, whose styles come from m_styles.
  CQimbaLayer* NewDlg(const WCHAR* pName = TEXT("dlg")) {
    CQimbaLayer* pDlg = new CLayerTestDlg;
    pDlg->SetLayerCtrl(this);
    m_root.AppendChild(pDlg);
    pDlg->SetLayerID(m_nNextID++);
    pDlg->SetName(pName);
    return pDlg;
  }
  void ResetCounts() {
    m_nDrawRebuilds = m_nInputRebuilds = 0;
    m_invalid.clear();
  }

  // The layer control's side.
  CQimbaLayer* RootLayer() override { return &m_root; }
  void ReBuildDrawList() override { ++m_nDrawRebuilds; }
  void ReBuildInputList() override { ++m_nInputRebuilds; }
  CQimbaLayer* CreateLayer(CQimbaLayer* pParent, const WCHAR* pType, const WCHAR* pName) override {
    CQimbaObject* pObject = QimbaCreateObject(pType);
    if (NULL == pObject) return NULL;
    if (!pObject->IsKindOf(TEXT("CQimbaLayer"))) {
      delete pObject;
      return NULL;
    }
    CQimbaLayer* pLayer = static_cast<CQimbaLayer*>(pObject);
    pLayer->SetLayerCtrl(this);
    pParent->AppendChild(pLayer);
    pLayer->SetLayerID(m_nNextID++);
    pLayer->SetName(NULL != pName ? pName : TEXT(""));
    pLayer->OnLoad();
    return pLayer;
  }
  CQimbaLayerWndLink* GetWindow() override { return this; }
  void InitLayerInfo(CQimbaLayer* pNode, const WCHAR* pName) override {
    pNode->SetLayerID(m_nNextID++);
    pNode->SetName(pName);
  }
  BOOL GetDlgStyleData(CQimbaLayer* pDlg, const WCHAR* pStyleName, CQimbaStyle* pStyle) override {
    m_pStyleDlg = pDlg;
    return m_styles.GetStyleData(pStyleName, pStyle);
  }

  // The window's side.
  BOOL InvalidateRect(const RECT* lpRect, BOOL bErase) override {
    m_invalid.push_back(*lpRect);
    EXPECT_TRUE(bErase);
    return TRUE;
  }
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) override {
    EXPECT_EQ(nullptr, lpTimerFunc);
    m_timers.push_back({nIDEvent, uElapse});
    return nIDEvent;
  }
  BOOL KillTimer(UINT_PTR nIDEvent) override {
    m_killed.push_back(nIDEvent);
    return TRUE;
  }
  void RegisterMsg(UINT nMsg, CQimbaLayer* pLayer) override { m_msgs.push_back({nMsg, pLayer}); }
  void UnRegisterMsg(UINT nMsg, CQimbaLayer* pLayer) override {
    auto it = std::find(m_msgs.begin(), m_msgs.end(), std::pair<UINT, CQimbaLayer*>(nMsg, pLayer));
    EXPECT_NE(m_msgs.end(), it);
    if (it != m_msgs.end()) m_msgs.erase(it);
  }
  CQimbaLayer* SetCapture(CQimbaLayer* pCaptureLayer) override {
    CQimbaLayer* pOld = m_pCapture;
    m_pCapture = pCaptureLayer;
    return pOld;
  }
  void ReleaseCapture(CQimbaLayer* pLayer) override {
    if (pLayer == m_pCapture) m_pCapture = NULL;
    ++m_nReleases;
  }
  CQimbaLayer* GetCapture() override { return m_pCapture; }

  CQimbaLayer* m_pRoot;
  CQimbaLayer& m_root;
  CMvStyleFile m_styles;
  CQimbaLayer* m_pStyleDlg = NULL;
  UINT m_nNextID = 1;
  int m_nDrawRebuilds = 0;
  int m_nInputRebuilds = 0;
  std::vector<RECT> m_invalid;
  std::vector<TimerCall> m_timers;
  std::vector<UINT_PTR> m_killed;
  std::vector<std::pair<UINT, CQimbaLayer*>> m_msgs;
  CQimbaLayer* m_pCapture = NULL;
  int m_nReleases = 0;
};

// Defined beside the registrations of the test classes, so that a program
// using the fixture links them (they are named only as text in dialog files).
void LinkLayerTestClasses();

class LayerTest : public ::testing::Test {
 protected:
  LayerTest() : m_wnd(m_dir, "wnd") { LinkLayerTestClasses(); }
  void SetUp() override { m_log.NewMessages(); }

  // Loads a style file whose <style> section holds strStyles.
  bool LoadStyles(const std::u16string& strStyles) {
    m_wnd.Text("dlg.style.xml", u"<dialog><style>" + strStyles + u"</style></dialog>");
    std::u16string path = m_wnd.Win() + u"dlg.style.xml";
    bool bLoaded = m_host.m_styles.LoadStyleFile(path.c_str()) != FALSE;
    m_log.NewMessages();
    return bLoaded;
  }
  // Parses strXml into m_doc and returns its root element.
  CQimbaXmlElem* Parse(const std::u16string& strXml) {
    m_doc.Clean();
    EXPECT_TRUE(m_doc.LoadXmlStr(strXml.c_str()));
    return m_doc.GetRootElem();
  }
  // The names of pParent's children in child order, "/" between them.
  static std::string Children(const CQimbaLayer* pParent) {
    std::string str;
    for (CQimbaLayer* p = pParent->GetFirstChild(); NULL != p; p = p->GetNextBrother()) {
      if (!str.empty()) str += "/";
      str += qtest::U8(p->GetName());
    }
    return str;
  }

  qtest::ScratchDir m_dir;
  qtest::LogCapture m_log;
  qtest::ResTree m_wnd;
  CQimbaXmlDoc m_doc;
  // Declared last: its layers go before the log and the files.
  TestHost m_host;
};

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace layertest
