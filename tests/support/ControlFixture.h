// Buttons and statics in a real layered window: a parent layer that records
// what its controls report, and a style file with three coloured looks.
#pragma once

#include <string>

#include "support/LayeredWndFixture.h"
#include "QimbaXmlDoc.h"
#include "controls/QimbaButton.h"
#include "controls/QimbaStatic.h"
#include "support/ScratchDir.h"

namespace controltest {

using layeredwnd::g_events;

inline std::string Name(CQimbaLayer* p) {
  std::string str;
  for (const WCHAR* pc = p->GetName(); NULL != pc && *pc; ++pc) str += (char)*pc;
  return str;
}

inline std::string At(const char* pEvent, CQimbaLayer* pSender, POINT pt) {
  return std::string(pEvent) + " " + Name(pSender) + "(" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ")";
}

// Records every report of its controls in g_events.
template <class TBase>
class CNotifyOf : public TBase {
 public:
  void OnButtonClick(CQimbaLayer* pButton) override { g_events.push_back("click " + Name(pButton)); }
  void OnStaticLButtonDown(CQimbaLayer* p, UINT, POINT pt) override { g_events.push_back(At("down", p, pt)); }
  void OnStaticLButtonUp(CQimbaLayer* p, UINT, POINT pt) override { g_events.push_back(At("up", p, pt)); }
  void OnStaticMouseMove(CQimbaLayer* p, UINT, POINT pt) override { g_events.push_back(At("move", p, pt)); }
  void OnStaticLButtonDblClk(CQimbaLayer* p, UINT, POINT pt) override { g_events.push_back(At("dblclk", p, pt)); }
};

class CNotifyLayer : public CNotifyOf<CQimbaLayer> {
  QIMBA_DYNCREATE_BEGIN(CNotifyLayer, CQimbaLayer)
};

// A button that hears its own reports, for a button under the root.
class CSelfButton : public CNotifyOf<CQimbaButton> {
  QIMBA_DYNCREATE_BEGIN(CSelfButton, CQimbaButton)
};

class CSelfStatic : public CNotifyOf<CQimbaStatic> {
  QIMBA_DYNCREATE_BEGIN(CSelfStatic, CQimbaStatic)
};

// Defined beside the registrations of the test classes, so that a program
// using the fixture links them (they are named only as text in dialog files).
void LinkControlTestClasses();

class ControlTest : public layeredwnd::LayeredWndTest {
 protected:
  void SetUp() override {
    LinkControlTestClasses();
    layeredwnd::LayeredWndTest::SetUp();
    // Each look places the button too: a style gives the whole position.
    WriteStyles(u"<dialog><style><up><position rect='20,0,15,10'/><background color='0xFF0000'/></up>"
                u"<down><position rect='20,0,15,10'/><background color='0x00FF00'/></down>"
                u"<focus><position rect='20,0,15,10'/><background color='0xFFFF00'/></focus></style></dialog>");
    ASSERT_TRUE(m_pDlg->LoadStyleFile(m_dir.Win(u"controls.style.xml").c_str()));
    CQimbaLayerCtrl* pCtrl = m_pWnd->GetLayerCtrl();
    m_pParent = static_cast<CNotifyLayer*>(pCtrl->CreateLayer(m_pDlg, TEXT("CNotifyLayer"), TEXT("parent")));
    ASSERT_NE(nullptr, m_pParent);
    m_pParent->MoveLayer(20, 0, 20, 30, FALSE);
    m_pParent->SetLayerNoInput(TRUE);
    m_pParent->SetLayerContainer(TRUE);
    g_events.clear();
  }

  void WriteStyles(const std::u16string& strXml) {
    std::u16string str = u"\xFEFF" + strXml;
    std::string strPath = m_dir.Host("controls.style.xml");
    FILE* pFile = fopen(strPath.c_str(), "wb");
    ASSERT_NE(nullptr, pFile);
    fwrite(str.data(), 2, str.size(), pFile);
    fclose(pFile);
  }

  // A control made by class name under pParent, its properties from pAttrs.
  template <class T>
  T* Make(CQimbaLayer* pParent, const WCHAR* pClass, const WCHAR* pName, const std::u16string& strAttrs,
          int x, int y, int cx, int cy) {
    CQimbaLayerCtrl* pCtrl = m_pWnd->GetLayerCtrl();
    T* p = static_cast<T*>(pCtrl->CreateLayer(pParent, pClass, pName));
    EXPECT_NE(nullptr, p);
    if (NULL == p) return NULL;
    CQimbaXmlDoc doc;
    std::u16string strXml = u"<l " + strAttrs + u"/>";
    EXPECT_TRUE(doc.LoadXmlStr(strXml.c_str()));
    EXPECT_TRUE(p->SetProperties(doc.GetRootElem()));
    p->MoveLayer(x, y, cx, cy, FALSE);
    pCtrl->ReBuildDrawList();
    pCtrl->ReBuildInputList();
    return p;
  }

  // A control of the dialog level: a direct child of the root.
  template <class T>
  T* TopLevel(const WCHAR* pName) {
    CQimbaLayerCtrl* pCtrl = m_pWnd->GetLayerCtrl();
    T* p = new T;
    p->SetLayerCtrl(pCtrl);
    pCtrl->InitLayerInfo(p, pName);
    EXPECT_TRUE(pCtrl->RootLayer()->AppendChild(p));
    p->MoveLayer(0, 0, 5, 5, FALSE);
    return p;
  }

  CQimbaButton* Button(const std::u16string& strAttrs) {
    return Make<CQimbaButton>(m_pParent, TEXT("CQimbaButton"), TEXT("btn"), strAttrs, 20, 0, 15, 10);
  }

  // The colour the display shows at a window point once everything is painted.
  COLORREF Painted(int x, int y) {
    Drain();
    UpdateWindow(m_pWnd->m_hWnd);
    return Screen(x, y);
  }
  static COLORREF Stored(COLORREF cr) { return displaytest::as_stored(cr, 16); }

  qtest::ScratchDir m_dir;
  CNotifyLayer* m_pParent = NULL;
};

}  // namespace controltest
