// The scroll bar's parts as they are made from XML, and its arrow buttons.
#include "support/ScrollFixture.h"

namespace scrolltest {

namespace {

// Setting values and button names are matched without regard to case here: 'TRUE', 'Pos' and
// 'Left' all take effect. The page and the thumb have no direction of their own in the XML; they
// get it from the scroll bar's scroll-type.
TEST_F(ScrollTest, PartsTakeTheirSettingsFromXmlAndTheScrollType) {
  Build(u"<l type='CQimbaScroll' name='sb' scroll-type='H' auto-hide='TRUE'>"
        u"<l type='CQimbaScrBtn' name='Left' step='PAGE'/><l type='CQimbaScrBtn' name='other'/>"
        u"<l type='CQimbaScrPage' name='page' click='Pos' readonly='true'/>"
        u"<l type='CQimbaScrThumb' name='thumb' readonly='yes'/></l>"
        u"<l type='CQimbaScroll' name='none' scroll-type='x'><l type='CQimbaScrPage' name='page'/></l>");
  CQimbaScroll* pScroll = static_cast<CQimbaScroll*>(Layer(u"sb"));
  EXPECT_EQ(SCROLL_TYPE_H, pScroll->GetScrollType());
  EXPECT_TRUE(pScroll->IsAutoHide());
  EXPECT_TRUE(pScroll->IsLayerContainer());
  CQimbaScrBtn* pLeft = static_cast<CQimbaScrBtn*>(Layer(u"Left"));
  EXPECT_EQ(SCROLL_BTN_LEFT, pLeft->GetBtnKind());
  EXPECT_EQ(SCROLL_STEP_PAGE, pLeft->GetStep());
  CQimbaScrBtn* pOther = static_cast<CQimbaScrBtn*>(Layer(u"other"));
  // A name that is no direction gives no button kind, and a missing step attribute means a line.
  EXPECT_EQ(SCROLL_BTN_NONE, pOther->GetBtnKind());
  EXPECT_EQ(SCROLL_STEP_LINE, pOther->GetStep());
  CQimbaScrPage* pPage = static_cast<CQimbaScrPage*>(pScroll->GetPageLayer());
  ASSERT_NE(nullptr, pPage);
  EXPECT_EQ(SCROLL_TYPE_H, pPage->GetOrientation());
  EXPECT_EQ(PAGE_CLICK_POS, pPage->GetClickMode());
  EXPECT_TRUE(pPage->IsReadOnly());
  CQimbaScrThumb* pThumb = static_cast<CQimbaScrThumb*>(pScroll->GetThumbLayer());
  ASSERT_NE(nullptr, pThumb);
  EXPECT_EQ(SCROLL_TYPE_H, pThumb->GetOrientation());
  // The value 'yes' does not count as true, so this thumb stays movable, unlike the page with
  // 'true'.
  EXPECT_FALSE(pThumb->IsReadOnly());
  // An unknown scroll type leaves the parts unoriented.
  CQimbaScroll* pNone = static_cast<CQimbaScroll*>(Layer(u"none"));
  EXPECT_EQ(SCROLL_TYPE_NONE, pNone->GetScrollType());
  EXPECT_EQ(SCROLL_TYPE_NONE, static_cast<CQimbaScrPage*>(pNone->GetPageLayer())->GetOrientation());
  // A part absent from the XML is null, so callers have to check before using it.
  EXPECT_EQ(nullptr, pNone->GetThumbLayer());
}

TEST_F(ScrollTest, HoldingAButtonRepeatsAfterTheFirstDelayAndStopsAtRelease) {
  BuildVertical(u"style='n' down.style='d'");
  Paint();
  EXPECT_EQ(Stored(RGB(0, 255, 0)), Screen(32, 27));
  Send(WM_LBUTTONDOWN, 32, 27);
  EXPECT_TRUE(static_cast<CQimbaScrBtn*>(Layer(u"down"))->IsPressed());
  // The button holds the capture while pressed and gives it up at the release, which the check
  // further down confirms.
  EXPECT_EQ(Layer(u"down"), m_pWnd->GetCapture());
  Paint();
  EXPECT_EQ(Stored(RGB(255, 255, 255)), Screen(32, 27));
  // The press reports at once, the first repeat follows after 500 ms and later ones every 60 ms:
  // 0, 500, 560, 620. The next would be due at 680, after the release at 630, and the further 300
  // ms show that it never comes.
  Run(630);
  Send(WM_LBUTTONUP, 32, 27);
  Run(300);
  EXPECT_EQ((Events{"LineDown vs@0", "LineDown vs@500", "LineDown vs@560", "LineDown vs@620"}), g_events);
  EXPECT_EQ(nullptr, m_pWnd->GetCapture());
  Paint();
  EXPECT_EQ(Stored(RGB(0, 255, 0)), Screen(32, 27));
}

// The name picks the direction and the step picks line or page. A button whose name is no
// direction, such as "middle", reports nothing, which the null expectation stands for.
TEST_F(ScrollTest, ButtonsReportByNameAndStep) {
  struct Case {
    const char16_t* pName;
    const char16_t* pStep;
    const char* pExpected;
  };
  const Case cases[] = {
      {u"up", u"line", "LineUp sb@0"},         {u"DOWN", u"line", "LineDown sb@0"},
      {u"Left", u"line", "LineLeft sb@0"},     {u"right", u"line", "LineRight sb@0"},
      {u"up", u"page", "PageUp sb@0"},         {u"down", u"page", "PageDown sb@0"},
      {u"left", u"page", "PageLeft sb@0"},     {u"right", u"page", "PageRight sb@0"},
      {u"middle", u"line", nullptr},
  };
  for (const Case& c : cases) {
    // Each case starts from the same time, since running the one before has moved the clock on.
    qhost::set_manual_clock(1000);
    // The scroll type does not matter to the buttons.
    Build((std::u16string(u"<l type='CQimbaScroll' name='sb' scroll-type='H'><l type='CQimbaScrBtn' name='") + c.pName +
           u"' step='" + c.pStep + u"'/></l>")
              .c_str());
    CQimbaLayer* pBtn = Layer(c.pName);
    // The button is placed by hand at 30..40 x 0..5, and the input list is rebuilt afterwards so
    // that the press at 31,1 finds it there.
    pBtn->MoveLayer(30, 0, 10, 5, FALSE);
    m_pWnd->GetLayerCtrl()->ReBuildInputList();
    Send(WM_LBUTTONDOWN, 31, 1);
    Send(WM_LBUTTONUP, 31, 1);
    // Longer than the first delay of 500 ms, so a repeat that survived the release would show up
    // as a second event.
    Run(600);
    EXPECT_EQ(c.pExpected ? Events{c.pExpected} : Events{}, g_events) << qtest::U8(c.pName);
    // The next case builds its own tree, so this one is removed and the pointer cleared to keep it
    // from dangling.
    m_pWnd->GetLayerCtrl()->DeleteLayer(m_pSink);
    m_pSink = NULL;
  }
}

// No release is sent: the thumb taking the capture is what ends the press. Had the repeat gone on,
// the 1000 ms would have added reports from 500 ms onwards.
TEST_F(ScrollTest, LosingTheCaptureStopsTheRepeat) {
  BuildVertical();
  Send(WM_LBUTTONDOWN, 32, 2);
  m_pThumb->SetCapture();
  Run(1000);
  EXPECT_EQ((Events{"LineUp vs@0"}), g_events);
  EXPECT_FALSE(static_cast<CQimbaScrBtn*>(Layer(u"up"))->IsPressed());
  m_pThumb->ReleaseCapture();
}

}  // namespace
}  // namespace scrolltest
