// The button: its looks while pressed, its capture and its click.
#include "support/ControlFixture.h"
#include "QimbaObject.h"

namespace controltest {
namespace {

using Events = std::vector<std::string>;

// The three looks differ in colour, so one painted pixel tells which of them is showing.
const COLORREF kUp = RGB(255, 0, 0);
const COLORREF kDown = RGB(0, 255, 0);
const COLORREF kFocus = RGB(255, 255, 0);
const std::u16string kAllStyles = u"style='up' down.style='down' focus.style='focus'";

// Creates the button by its class name alone and checks that IsKindOf accepts its own class and
// its bases but not unrelated classes. A new button is at rest, with three empty style names.
TEST(Button, IsRegisteredAsALayer) {
  CQimbaObject* p = QimbaCreateObject(TEXT("CQimbaButton"));
  ASSERT_NE(nullptr, p);
  EXPECT_TRUE(p->IsKindOf(TEXT("CQimbaButton")));
  EXPECT_TRUE(p->IsKindOf(TEXT("CQimbaLayer")));
  EXPECT_TRUE(p->IsKindOf(TEXT("CQimbaObject")));
  EXPECT_FALSE(p->IsKindOf(TEXT("CQimbaDlg")));
  EXPECT_FALSE(p->IsKindOf(TEXT("CQimbaGenericBitmap")));
  CQimbaButton* pBtn = static_cast<CQimbaButton*>(p);
  EXPECT_EQ(BTN_STATE_NORMAL, pBtn->GetBtnState());
  EXPECT_FALSE(pBtn->IsPressed());
  EXPECT_EQ(0, pBtn->GetNormalStyle()[0]);
  EXPECT_EQ(0, pBtn->GetDownStyle()[0]);
  EXPECT_EQ(0, pBtn->GetFocusStyle()[0]);
  delete p;
}

// A name of 70 characters is kept as its first 63. The cut name matches no intended look, yet the
// button is still created and shows its normal one.
TEST_F(ControlTest, PropertiesTakeTheThreeStyleNamesCutTo63) {
  std::u16string strLong(70, u'x');
  CQimbaButton* pBtn = Button(u"style='up' down.style='" + strLong + u"' focus.style='focus'");
  ASSERT_NE(nullptr, pBtn);
  EXPECT_EQ(std::u16string(u"up"), std::u16string(pBtn->GetNormalStyle()));
  EXPECT_EQ(strLong.substr(0, 63), std::u16string(pBtn->GetDownStyle()));
  EXPECT_EQ(std::u16string(u"focus"), std::u16string(pBtn->GetFocusStyle()));
  // The layer's own handling of "style" ran first.
  EXPECT_EQ(Stored(kUp), Painted(25, 5));
}

// One pointer message and what must hold right after it. The colour is read at a fixed point of
// the button, (25,5), and not at x and y.
struct Step {
  UINT nMsg;
  int x, y;
  int nState;
  COLORREF crLook;
};

// A whole press from down to up; events lists the notifications expected once all steps have run.
struct PressCase {
  const char* pName;
  std::u16string strAttrs;
  std::vector<Step> steps;
  Events events;
};

// The cases also fix the button's edges: (34,9) is still inside, while (35,5) and (25,10) are
// already outside. Without a down style the press keeps the current look, but coming back in must
// replace the focus look, so the normal one is used. Without a focus style the look stays as it
// was on leaving. A click depends only on where the release falls.
TEST_F(ControlTest, PressMoveAndReleaseSwitchLooksAndClickOnlyInside) {
  const PressCase cases[] = {
      {"release inside",
       kAllStyles,
       {{WM_LBUTTONDOWN, 25, 5, BTN_STATE_DOWN, kDown}, {WM_LBUTTONUP, 25, 5, BTN_STATE_NORMAL, kUp}},
       {"click btn"}},
      {"out and back in",
       kAllStyles,
       {{WM_LBUTTONDOWN, 25, 5, BTN_STATE_DOWN, kDown},
        {WM_MOUSEMOVE, 5, 25, BTN_STATE_OUTSIDE, kFocus},
        {WM_MOUSEMOVE, 34, 9, BTN_STATE_DOWN, kDown},
        {WM_LBUTTONUP, 34, 9, BTN_STATE_NORMAL, kUp}},
       {"click btn"}},
      {"release outside",
       kAllStyles,
       {{WM_LBUTTONDOWN, 25, 5, BTN_STATE_DOWN, kDown},
        {WM_MOUSEMOVE, 35, 5, BTN_STATE_OUTSIDE, kFocus},
        {WM_LBUTTONUP, 35, 5, BTN_STATE_NORMAL, kUp}},
       {}},
      {"no down style keeps its look",
       u"style='up'",
       {{WM_LBUTTONDOWN, 25, 5, BTN_STATE_DOWN, kUp}, {WM_LBUTTONUP, 25, 5, BTN_STATE_NORMAL, kUp}},
       {"click btn"}},
      {"back in without a down style takes the normal look",
       u"style='up' focus.style='focus'",
       {{WM_LBUTTONDOWN, 25, 5, BTN_STATE_DOWN, kUp},
        {WM_MOUSEMOVE, 25, 10, BTN_STATE_OUTSIDE, kFocus},
        {WM_MOUSEMOVE, 25, 5, BTN_STATE_DOWN, kUp},
        {WM_LBUTTONUP, 25, 5, BTN_STATE_NORMAL, kUp}},
       {"click btn"}},
      {"no focus style keeps the down look outside",
       u"style='up' down.style='down'",
       {{WM_LBUTTONDOWN, 25, 5, BTN_STATE_DOWN, kDown},
        {WM_MOUSEMOVE, 0, 0, BTN_STATE_OUTSIDE, kDown},
        {WM_LBUTTONUP, 0, 0, BTN_STATE_NORMAL, kUp}},
       {}},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.pName);
    CQimbaButton* pBtn = Button(c.strAttrs);
    ASSERT_NE(nullptr, pBtn);
    for (const Step& s : c.steps) {
      Send(s.nMsg, s.x, s.y);
      EXPECT_EQ(s.nState, pBtn->GetBtnState());
      EXPECT_EQ(Stored(s.crLook), Painted(25, 5));
      // Held from the press to the release, wherever the pointer went.
      EXPECT_EQ(WM_LBUTTONUP != s.nMsg, pBtn == m_pWnd->GetCapture());
    }
    EXPECT_FALSE(pBtn->IsPressed());
    EXPECT_EQ(c.events, g_events);
    // The event list is shared by all cases, so it is emptied before the next one.
    g_events.clear();
    // The next case makes its own button in the same window, so this one is deleted first and the
    // draw and input lists are rebuilt from the layers that remain.
    m_pWnd->GetLayerCtrl()->DeleteLayer(pBtn);
    m_pWnd->GetLayerCtrl()->ReBuildDrawList();
    m_pWnd->GetLayerCtrl()->ReBuildInputList();
  }
}

// A release inside the button is not enough for a click; the button must have been pressed before.
TEST_F(ControlTest, MovesAndReleasesWithoutAPressChangeNothing) {
  CQimbaButton* pBtn = Button(kAllStyles);
  ASSERT_NE(nullptr, pBtn);
  Send(WM_MOUSEMOVE, 25, 5);
  Send(WM_LBUTTONUP, 25, 5);
  EXPECT_EQ(BTN_STATE_NORMAL, pBtn->GetBtnState());
  EXPECT_EQ(Stored(kUp), Painted(25, 5));
  EXPECT_TRUE(g_events.empty());
  // Requests for the current state, or from normal to outside, do nothing.
  pBtn->SetBtnState(BTN_STATE_OUTSIDE);
  pBtn->SetBtnState(BTN_STATE_NORMAL);
  EXPECT_EQ(BTN_STATE_NORMAL, pBtn->GetBtnState());
  EXPECT_EQ(Stored(kUp), Painted(25, 5));
}

TEST_F(ControlTest, AnotherLayerTakingTheCaptureEndsThePressWithoutAClick) {
  CQimbaButton* pBtn = Button(kAllStyles);
  ASSERT_NE(nullptr, pBtn);
  Send(WM_LBUTTONDOWN, 25, 5);
  ASSERT_EQ(pBtn, m_pWnd->GetCapture());
  // SetCapture hands back the previous holder, and by the time it returns the button has already
  // dropped its press and gone back to the normal look.
  EXPECT_EQ(pBtn, m_pA->SetCapture());
  EXPECT_FALSE(pBtn->IsPressed());
  EXPECT_EQ(BTN_STATE_NORMAL, pBtn->GetBtnState());
  EXPECT_EQ(Stored(kUp), Painted(25, 5));
  // The new holder really holds it: the release inside the button reaches a.
  EXPECT_EQ(m_pA, m_pWnd->GetCapture());
  // Emptied so that the list holds only what the release below causes: it goes to the layer with
  // the capture, although the point lies in the button.
  g_events.clear();
  Send(WM_LBUTTONUP, 25, 5);
  EXPECT_EQ(Events({"a:up(25,5)"}), g_events);
  m_pA->ReleaseCapture();
}

TEST_F(ControlTest, TheSystemTakingTheCaptureEndsThePressWithoutAClick) {
  CQimbaButton* pBtn = Button(kAllStyles);
  ASSERT_NE(nullptr, pBtn);
  Send(WM_LBUTTONDOWN, 25, 5);
  ::ReleaseCapture();
  // Runs the waiting messages, so that the window has learnt of the loss before the checks.
  Drain();
  EXPECT_FALSE(pBtn->IsPressed());
  EXPECT_EQ(nullptr, m_pWnd->GetCapture());
  EXPECT_EQ(Stored(kUp), Painted(25, 5));
  // The press has ended, so this release counts as one without a press and gives no click.
  Send(WM_LBUTTONUP, 25, 5);
  EXPECT_TRUE(g_events.empty());
}

// A second press with no release between them can occur when the release was lost. The button
// stays down and keeps the capture, and the one release that follows gives a single click and
// frees the capture, so nothing is counted twice.
TEST_F(ControlTest, ASecondPressWhileHeldStartsAFreshPress) {
  CQimbaButton* pBtn = Button(kAllStyles);
  ASSERT_NE(nullptr, pBtn);
  Send(WM_LBUTTONDOWN, 25, 5);
  Send(WM_LBUTTONDOWN, 26, 6);
  EXPECT_TRUE(pBtn->IsPressed());
  EXPECT_EQ(pBtn, m_pWnd->GetCapture());
  EXPECT_EQ(Stored(kDown), Painted(25, 5));
  Send(WM_LBUTTONUP, 26, 6);
  EXPECT_EQ(Events({"click btn"}), g_events);
  EXPECT_EQ(nullptr, m_pWnd->GetCapture());
}

TEST_F(ControlTest, AButtonUnderTheRootNotifiesItself) {
  CSelfButton* pBtn = TopLevel<CSelfButton>(TEXT("top"));
  ASSERT_NE(nullptr, pBtn);
  // The handlers are called directly, without a message through the window, so taking the capture
  // and giving it back must be the button's own work. With no other layer above it but the root,
  // the click is reported to the button itself.
  pBtn->OnLButtonDown(0, {1, 1});
  EXPECT_EQ(pBtn, m_pWnd->GetCapture());
  pBtn->OnLButtonUp(0, {1, 1});
  EXPECT_EQ(nullptr, m_pWnd->GetCapture());
  EXPECT_EQ(Events({"click top"}), g_events);
}

}  // namespace
}  // namespace controltest
