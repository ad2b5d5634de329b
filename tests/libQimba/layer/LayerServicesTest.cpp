// Text, invalidation, timers, message registrations, capture and the
// destructor's clean-up at the window.
#include "support/LayerFixture.h"
#include "QimbaBgColorCtrl.h"
#include "QimbaLayerData.h"
#include "QimbaStyleData.h"
#include "support/BreakCatcher.h"

namespace layertest {
namespace {

// Gives the tests two language files with the same keys, hello and 7, but different texts, so a
// language switch shows in what the layer returns. English is active when a test starts.
class ServicesTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    m_wnd.Text("en.lang", u"hello=Hello\r\n7=Seven\r\n");
    m_wnd.Text("fr.lang", u"hello=Bonjour\r\n7=Sept\r\n");
    ASSERT_TRUE(QimbAChangeLanguage((m_wnd.Win() + u"en.lang").c_str(), FALSE));
    m_pDlg = m_host.NewDlg();
    m_pLayer = m_host.New(m_pDlg);
    // Writes the rectangle straight into the style data, before the counts are cleared, so this
    // setup cannot add to the invalidations a test counts.
    m_pLayer->GetStyle()->GetData()->m_rcPosition = RECT{1, 2, 3, 4};
    m_host.ResetCounts();
  }
  CQimbaLayer* m_pDlg = NULL;
  CQimbaLayer* m_pLayer = NULL;
};

// SetTextID stores the ID, not the text it stands for, so the lookup happens in GetText and
// follows the current language.
TEST_F(ServicesTest, TextIDsAreResolvedOnEveryRead) {
  EXPECT_EQ(std::u16string(u""), m_pLayer->GetText());
  m_pLayer->SetText(TEXT("direct"));
  EXPECT_EQ(std::u16string(u"direct"), m_pLayer->GetText());
  m_pLayer->SetTextID(TEXT("hello"));
  EXPECT_EQ(std::u16string(u"hello"), m_pLayer->GetTextID());
  EXPECT_EQ(std::u16string(u"Hello"), m_pLayer->GetText());
  ASSERT_TRUE(QimbAChangeLanguage((m_wnd.Win() + u"fr.lang").c_str(), FALSE));
  EXPECT_EQ(std::u16string(u"Bonjour"), m_pLayer->GetText());
  m_pLayer->SetTextID(7u);
  EXPECT_EQ(std::u16string(u"7"), m_pLayer->GetTextID());
  EXPECT_EQ(std::u16string(u"Sept"), m_pLayer->GetText());
  // A direct text stays until the next text ID.
  m_pLayer->SetText(TEXT("mine"));
  ASSERT_TRUE(QimbAChangeLanguage((m_wnd.Win() + u"en.lang").c_str(), FALSE));
  // The switch back to English leaves "mine" alone, because SetText has replaced the lookup by ID.
  EXPECT_EQ(std::u16string(u"mine"), m_pLayer->GetText());
  // The cast picks the string overload, since a bare NULL could also mean the numeric one. A null
  // ID clears both the ID and the text.
  m_pLayer->SetTextID((const WCHAR*)NULL);
  EXPECT_EQ(std::u16string(u""), m_pLayer->GetTextID());
  EXPECT_EQ(std::u16string(u""), m_pLayer->GetText());
  // Each change asked for the layer to be repainted.
  EXPECT_EQ(5u, m_host.m_invalid.size());
  for (const RECT& rc : m_host.m_invalid) EXPECT_TRUE(SameRect(RECT{1, 2, 3, 4}, rc));
}

TEST_F(ServicesTest, TimersCarryTheLayerIDInTheirLowHalf) {
  m_pLayer->SetLayerID(7);
  m_pLayer->SetTimer(5, 100);
  m_pLayer->SetTimer(5, 200);
  // The timer ID is cut to 16 bits before it moves to the high half: 0x10006 becomes 6, and with
  // layer 7 the window gets 0x60007.
  m_pLayer->SetTimer(0x10006, 300);
  ASSERT_EQ(3u, m_host.m_timers.size());
  EXPECT_EQ((UINT_PTR)((5 << 16) | 7), m_host.m_timers[0].nID);
  EXPECT_EQ(100u, m_host.m_timers[0].uElapse);
  EXPECT_EQ((UINT_PTR)((5 << 16) | 7), m_host.m_timers[1].nID);
  EXPECT_EQ((UINT_PTR)((6 << 16) | 7), m_host.m_timers[2].nID);
  // Setting timer 5 again reached the window with the new interval but added no second entry, so
  // the list holds 5 and 6.
  EXPECT_EQ(2, m_pLayer->GetData()->m_TimerList.GetCount());

  // An ID that was not set is not passed on to the window.
  m_pLayer->KillTimer(9);
  EXPECT_TRUE(m_host.m_killed.empty());
  m_pLayer->KillTimer(5);
  EXPECT_EQ(std::vector<UINT_PTR>({(5 << 16) | 7}), m_host.m_killed);
  m_pLayer->SetTimer(8, 10);
  m_pLayer->KillAllTimers();
  // The kill list still starts with the earlier kill of timer 5; KillAllTimers added 6 and 8 in
  // the order they were set.
  EXPECT_EQ(std::vector<UINT_PTR>({(5 << 16) | 7, (6 << 16) | 7, (8 << 16) | 7}), m_host.m_killed);
  EXPECT_EQ(0, m_pLayer->GetData()->m_TimerList.GetCount());
}

TEST_F(ServicesTest, MessagesAreRegisteredOnce) {
  m_pLayer->RegisterMsg(WM_USER + 1);
  m_pLayer->RegisterMsg(WM_USER + 1);
  m_pLayer->RegisterMsg(WM_USER + 2);
  // The second registration of WM_USER + 1 does not reach the host.
  EXPECT_EQ(2u, m_host.m_msgs.size());
  // WM_USER + 3 was not registered, so this call changes nothing and the next one brings two
  // entries down to one.
  m_pLayer->UnRegisterMsg(WM_USER + 3);
  m_pLayer->UnRegisterMsg(WM_USER + 1);
  ASSERT_EQ(1u, m_host.m_msgs.size());
  EXPECT_EQ((UINT)(WM_USER + 2), m_host.m_msgs[0].first);
  m_pLayer->RegisterMsg(WM_USER + 4);
  m_pLayer->UnRegisterAllMsg();
  EXPECT_TRUE(m_host.m_msgs.empty());
  EXPECT_EQ(0, m_pLayer->GetData()->m_MsgList.GetCount());
}

TEST_F(ServicesTest, CaptureIsReleasedOnlyByItsHolder) {
  CQimbaLayer* pOther = m_host.New(m_pDlg);
  EXPECT_EQ(nullptr, m_pLayer->SetCapture());
  // SetCapture returns the layer that held the capture before, NULL at first.
  EXPECT_EQ(m_pLayer, pOther->SetCapture());
  // The capture has already passed to pOther, so this call must not take it away or count as a
  // release.
  m_pLayer->ReleaseCapture();
  EXPECT_EQ(pOther, m_host.m_pCapture);
  EXPECT_EQ(0, m_host.m_nReleases);
  pOther->ReleaseCapture();
  EXPECT_EQ(nullptr, m_host.m_pCapture);
  EXPECT_EQ(1, m_host.m_nReleases);
}

TEST_F(ServicesTest, TheDestructorCleansUpAtTheWindow) {
  m_pLayer->SetLayerID(3);
  m_pLayer->SetTimer(1, 10);
  m_pLayer->RegisterMsg(WM_USER);
  m_pLayer->SetCapture();
  // The timer, the message and the capture are all still held here. The destructor must hand them
  // back, or the window would go on calling a deleted layer.
  delete m_pLayer;
  EXPECT_EQ(std::vector<UINT_PTR>({(1 << 16) | 3}), m_host.m_killed);
  EXPECT_TRUE(m_host.m_msgs.empty());
  EXPECT_EQ(nullptr, m_host.m_pCapture);
  EXPECT_EQ(0, m_pDlg->GetChildCount());
}

TEST_F(ServicesTest, TransparencyFollowsBackgroundAndFilters) {
  EXPECT_FALSE(m_pLayer->IsLayerTransparent());
  EXPECT_FALSE(m_pLayer->HasAlphaFilter());
  m_pLayer->GetStyle()->GetBgColorCtrl()->SetTransparent(TRUE);
  EXPECT_TRUE(m_pLayer->IsLayerTransparent());
  m_pLayer->GetStyle()->GetBgColorCtrl()->SetTransparent(FALSE);
  // The background is opaque again, so the filter alone must make the layer transparent.
  m_pLayer->GetStyle()->GetAlphaFilterCtrl()->SetFilter(TRUE, 128);
  EXPECT_TRUE(m_pLayer->HasAlphaFilter());
  EXPECT_TRUE(m_pLayer->IsLayerTransparent());
}

TEST(LayerText, NullTextIsAFailedCheck) {
  CQimbaLayer layer;
  // Must exist before the failing call, so that the break is caught and counted.
  qtest::BreakCatcher breaks;
  layer.SetText(NULL);
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(std::u16string(u""), layer.GetText());
}

}  // namespace
}  // namespace layertest
