// A vertical and a horizontal scroll bar inside a layer that records every
// scroll notification with the tick count it arrived at.
#pragma once

#include <ostream>
#include <string>

#include "support/LayeredWndFixture.h"
#include "QimbaXmlDoc.h"
#include "QimbaXmlElem.h"
#include "controls/QimbaScrBtn.h"
#include "controls/QimbaScrPage.h"
#include "controls/QimbaScrThumb.h"
#include "controls/QimbaScroll.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"

inline bool operator==(const RECT& a, const RECT& b) { return 0 != EqualRect(&a, &b); }
inline void PrintTo(const RECT& rc, std::ostream* pOut) {
  *pOut << "{" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
}

namespace scrolltest {

using layeredwnd::g_events;

class CScrollSink : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CScrollSink, CQimbaLayer)
 public:
  void OnScrollPageUp(CQimbaLayer* p) override { Note("PageUp", p); }
  void OnScrollPageDown(CQimbaLayer* p) override { Note("PageDown", p); }
  void OnScrollVThumbTrack(CQimbaLayer* p) override { Note("VTrack", p); }
  void OnScrollVThumbPos(CQimbaLayer* p) override { Note("VPos", p); }
  void OnScrollLineUp(CQimbaLayer* p) override { Note("LineUp", p); }
  void OnScrollLineDown(CQimbaLayer* p) override { Note("LineDown", p); }
  void OnScrollPageLeft(CQimbaLayer* p) override { Note("PageLeft", p); }
  void OnScrollPageRight(CQimbaLayer* p) override { Note("PageRight", p); }
  void OnScrollHThumbTrack(CQimbaLayer* p) override { Note("HTrack", p); }
  void OnScrollHThumbPos(CQimbaLayer* p) override { Note("HPos", p); }
  void OnScrollLineLeft(CQimbaLayer* p) override { Note("LineLeft", p); }
  void OnScrollLineRight(CQimbaLayer* p) override { Note("LineRight", p); }

 private:
  // "event sender@ticks", the ticks counted from the start of the test.
  void Note(const char* pEvent, CQimbaLayer* pScroll) {
    std::string str(pEvent);
    str += " ";
    for (const WCHAR* p = pScroll->GetName(); NULL != p && *p; ++p) str += (char)*p;
    g_events.push_back(str + "@" + std::to_string(GetTickCount() - 1000));
  }
};

// Defined beside the registration of the scroll sink, so that a program using
// the fixture links it.
void LinkScrollTestClasses();

class ScrollTest : public layeredwnd::LayeredWndTest {
 protected:
  void SetUp() override {
    LinkScrollTestClasses();
    LayeredWndTest::SetUp();
    m_res.Text("scroll.style.xml",
               u"<dialog><style>"
               u"<n><position rect='30,25,10,5'/><background color='0x00FF00'/></n>"
               u"<d><position rect='30,25,10,5'/><background color='0xFFFFFF'/></d>"
               // The thumb's styles carry a place of their own, which it ignores.
               u"<t><position rect='0,0,10,5'/><background color='0x00FF00'/></t>"
               u"<td><position rect='0,0,10,5'/><background color='0xFFFFFF'/></td>"
               u"</style></dialog>");
    ASSERT_TRUE(m_pDlg->LoadStyleFile((m_res.Win() + u"scroll.style.xml").c_str()));
  }

  // Builds the layers of pXml (a root element whose children are layers)
  // under a recording layer that covers the dialog.
  void Build(const char16_t* pXml) {
    CQimbaXmlDoc doc;
    std::u16string str = std::u16string(u"<r><l type='CScrollSink' name='sink'>") + pXml + u"</l></r>";
    ASSERT_TRUE(doc.LoadXmlStr(str.c_str()));
    ASSERT_TRUE(m_pDlg->CreateAllChilds(doc.GetRootElem(), NULL));
    m_pSink = m_pDlg->GetChildByName(TEXT("sink"));
    ASSERT_NE(nullptr, m_pSink);
    m_pSink->SetLayerContainer(TRUE);
    m_pSink->MoveLayer(0, 0, 40, 30, FALSE);
    CQimbaLayerCtrl* pCtrl = m_pWnd->GetLayerCtrl();
    pCtrl->ReBuildDrawList();
    pCtrl->ReBuildInputList();
    g_events.clear();
  }

  // A vertical bar in the column x 30..40: "up" 0..5, track 5..25 with the
  // thumb at 10..15, "down" 25..30.
  void BuildVertical(const char16_t* pBtnAttrs = u"", const char16_t* pPageAttrs = u"",
                     const char16_t* pThumbAttrs = u"") {
    std::u16string str = u"<l type='CQimbaScroll' name='vs' scroll-type='v'>";
    str += std::u16string(u"<l type='CQimbaScrBtn' name='up' ") + pBtnAttrs + u"/>";
    str += std::u16string(u"<l type='CQimbaScrBtn' name='down' ") + pBtnAttrs + u"/>";
    str += std::u16string(u"<l type='CQimbaScrPage' name='page' ") + pPageAttrs + u"/>";
    str += std::u16string(u"<l type='CQimbaScrThumb' name='thumb' ") + pThumbAttrs + u"/>";
    str += u"</l>";
    Build(str.c_str());
    m_pScroll = static_cast<CQimbaScroll*>(Layer(u"vs"));
    Layer(u"up")->MoveLayer(30, 0, 10, 5, FALSE);
    Layer(u"down")->MoveLayer(30, 25, 10, 5, FALSE);
    Layer(u"page")->MoveLayer(30, 5, 10, 20, FALSE);
    Layer(u"thumb")->MoveLayer(30, 10, 10, 5, FALSE);
    m_pThumb = static_cast<CQimbaScrThumb*>(Layer(u"thumb"));
  }

  CQimbaLayer* Layer(const char16_t* pName) {
    CQimbaLayer* p = m_pDlg->GetLayerByName(pName);
    EXPECT_NE(nullptr, p);
    return p;
  }

  RECT WindowRect(CQimbaLayer* pLayer) {
    RECT rc;
    pLayer->GetWindowRect(&rc);
    return rc;
  }

  // Moves the manual clock on in steps of 10 ms, dispatching timers.
  void Run(DWORD dwMs) {
    for (DWORD dw = 0; dw < dwMs; dw += 10) {
      qhost::advance_manual_clock(10);
      Drain();
    }
  }

  void Paint() {
    InvalidateRect(m_pWnd->m_hWnd, NULL, TRUE);
    UpdateWindow(m_pWnd->m_hWnd);
  }

  static COLORREF Stored(COLORREF cr) { return displaytest::as_stored(cr, 16); }

  qtest::ScratchDir m_dir;
  qtest::ResTree m_res{m_dir, "res"};
  CQimbaLayer* m_pSink = NULL;
  CQimbaScroll* m_pScroll = NULL;
  CQimbaScrThumb* m_pThumb = NULL;
};

using Events = std::vector<std::string>;

}  // namespace scrolltest
