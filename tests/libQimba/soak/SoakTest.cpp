// The soak run: a real dialog tree (buttons, static texts, scroll bars) on the
// sample skins, driven by seeded random touches, keys, skin and language
// changes and modal dialogs with transitions, under the manual clock. No
// failed check, no crash, no leak (the sanitizers' exit check), and memory
// flat after the warm-up. QIMBA_SOAK_STEPS sets the length (default: a short
// run for the test command; the README gives the long one) and
// QIMBA_SOAK_SEED the seed.
#include <gtest/gtest.h>
#include <windows.h>
#include <malloc.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>

// The sanitizers' own count of the heap, where they are linked in.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

#include "QimbaDlg.h"
#include "QimbaLayerCtrl.h"
#include "QimbaRealWnd.h"
#include "QimbaSetup.h"
#include "host/display/DisplayTestSupport.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "qhost/hostctl.h"
#include "qhost/inputctl.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"
#include "support/Program.h"
#include "support/ScratchDir.h"

namespace {

// Builds two dialogs from XML written to a scratch directory, then loops over random steps against
// them. A step posts input or toggles skin, language or clock, then moves the clock on, drains the
// queue so that posted input is dispatched, repaints and checks for failed checks and heap growth.
// Clicks reach CSoakMain, which may run CSoakModal nested inside that dispatch, so a whole modal
// dialog can live within one step. Loop and dialogs draw from one generator through g_pRandom,
// which must be set before a dialog is shown.
constexpr int kDefaultSteps = 2000;

// The styles both dialogs use: bitmaps, colours, fonts and texts of the skins.
const char16_t kStyles[] =
    u"<dialog><style>"
    u"<bg><position rect='0,0,480,272'/><background color='back'><img name='bg' id='bg.txt'/></background></bg>"
    u"<panel><position rect='60,40,300,190'/><background color='back'><img name='p' id='glass.txt' zoom='true'/></background></panel>"
    u"<btn><position rect='20,200,100,40'/><background><img name='n' id='button/normal.txt'/></background>"
    u"<text res-id='ok' color='text'><font id='body.font'/><drawtext rect='0,0,100,40' align='center' valign='center'/></text></btn>"
    u"<btn_down overwrite='btn'><background><img name='n' id='button/pressed.txt'/></background></btn_down>"
    u"<btn2 overwrite='btn'><position rect='140,200,100,40'/><text res-id='skin'/></btn2>"
    u"<btn3 overwrite='btn'><position rect='260,200,100,40'/><text res-id='language'/></btn3>"
    u"<title><position rect='20,10,300,30'/><text res-id='title' color='text'><font id='title.font'/>"
    u"<drawtext rect='0,0,300,30'/></text></title>"
    u"<about><position rect='20,50,300,60'/><text res-id='about' color='highlight'><font id='small.font'/>"
    u"<drawtext rect='0,0,300,60' multiline='true'/></text></about>"
    u"<vup><position rect='440,10,30,20'/><background color='border'/></vup>"
    u"<vdown><position rect='440,170,30,20'/><background color='border'/></vdown>"
    u"<vpage><position rect='440,30,30,140'/><background color='disabled'/></vpage>"
    u"<vthumb><position rect='440,60,30,20'/><background color='highlight'/></vthumb>"
    u"<hleft><position rect='20,250,20,20'/><background color='border'/></hleft>"
    u"<hright><position rect='420,250,20,20'/><background color='border'/></hright>"
    u"<hpage><position rect='40,250,380,20'/><background color='disabled'/></hpage>"
    u"<hthumb><position rect='100,250,40,20'/><background color='highlight'/></hthumb>"
    u"<close overwrite='btn'><position rect='180,160,100,40'/><text res-id='cancel'/></close>"
    u"</style><animate><in type='CQimbaBlendAni' frame-count='3'/><out type='CQimbaSliderAni'/></animate>"
    u"</dialog>";

// The style names refer to kStyles, and the names open, skin and language are the ones
// CSoakMain::OnButtonClick compares, so a rename must be made in both places.
const char16_t kMain[] =
    u"<dialog><body name='main' windowrect='0,0,480,272'>"
    u"<l type='CQimbaLayer' name='bg' style='bg'/>"
    u"<l type='CQimbaStatic' name='title' style='title'/>"
    u"<l type='CQimbaStatic' name='about' style='about'/>"
    u"<l type='CQimbaButton' name='open' style='btn' down.style='btn_down'/>"
    u"<l type='CQimbaButton' name='skin' style='btn2' down.style='btn_down'/>"
    u"<l type='CQimbaButton' name='language' style='btn3' down.style='btn_down'/>"
    u"<l type='CQimbaScroll' name='vs' scroll-type='v'>"
    u"<l type='CQimbaScrBtn' name='up' style='vup'/><l type='CQimbaScrBtn' name='down' style='vdown'/>"
    u"<l type='CQimbaScrPage' name='page' style='vpage'/><l type='CQimbaScrThumb' name='thumb' style='vthumb'/></l>"
    u"<l type='CQimbaScroll' name='hs' scroll-type='h'>"
    u"<l type='CQimbaScrBtn' name='left' style='hleft'/><l type='CQimbaScrBtn' name='right' style='hright'/>"
    u"<l type='CQimbaScrPage' name='hpage' style='hpage'/><l type='CQimbaScrThumb' name='hthumb' style='hthumb'/></l>"
    u"</body></dialog>";

// Uses the same style names as kMain, because the test writes kStyles beside this dialog too.
const char16_t kModal[] =
    u"<dialog><body name='modal' windowrect='0,0,480,272'>"
    u"<l type='CQimbaLayer' name='panel' style='panel'/>"
    u"<l type='CQimbaStatic' name='text' style='about'/>"
    u"<l type='CQimbaButton' name='close' style='close' down.style='btn_down'/>"
    u"</body></dialog>";

std::string SkinPath(const char* pRel) { return std::string(QIMBA_SOURCE_DIR "/examples/skins/") + pRel; }
std::u16string Win(const std::string& str) { return qtest::ToWinPath(str); }

// The weak symbol has a null address when no sanitizer is linked in. Only then is malloc's own
// count of bytes in use taken.
size_t AllocatedBytes() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) return __sanitizer_get_current_allocated_bytes();
  return mallinfo2().uordblks;
}

// Points at a generator local to the test body. Random() uses it unchecked, so it is valid only
// while that test runs.
std::mt19937* g_pRandom = nullptr;
// False means day, and false below means English: the pair QimbaInit is given, so the first toggle
// of either is a real change.
bool g_bSkinNight = false;
bool g_bRussian = false;
// Both counters are checked at the end, so that a run which never opened a modal dialog cannot
// pass.
int g_nModals = 0;
int g_nTransitions = 0;

void ToggleSkin() {
  g_bSkinNight = !g_bSkinNight;
  QimbaChangeResDir(Win(SkinPath(g_bSkinNight ? "night/" : "day/")).c_str());
}
void ToggleLanguage() {
  g_bRussian = !g_bRussian;
  QimbAChangeLanguage(Win(SkinPath(g_bRussian ? "lang/ru.lang" : "lang/en.lang")).c_str(), TRUE);
}

// Both bounds are included, so Random(0, 99) has 100 outcomes. The standard leaves the
// distribution's method open, so a seed may replay differently with another standard library.
int Random(int nMin, int nMax) { return std::uniform_int_distribution<int>(nMin, nMax)(*g_pRandom); }

// Only posts the pair; nothing happens until a message loop dispatches it.
void Tap(int x, int y) {
  qhost::post_touch(qhost::display_input_touch_down, x, y);
  qhost::post_touch(qhost::display_input_touch_up, x, y);
}

// The modal dialog: a few random touches of its own, then its close button.
class CSoakModal : public CQimbaDlg {
  QIMBA_DYNCREATE_BEGIN(CSoakModal, CQimbaDlg)
 public:
  // While DoModal runs, the step loop is waiting inside Drain and posts nothing. The dialog must
  // therefore queue its own closing tap here, or no input would come to end it.
  void OnShowDlg() override {
    for (int i = Random(0, 4); i > 0; --i) Tap(Random(0, 479), Random(0, 271));
    // The centre of the close button: 180 + 100 / 2 = 230 and 160 + 40 / 2 = 180.
    Tap(230, 180);
  }
  void OnButtonClick(CQimbaLayer*) override { EndDialog(1); }
  // Counts a transition only when the base class reports that one played, and passes its answer on
  // unchanged.
  BOOL PlayAnimate(BOOL bIn) override {
    const BOOL bPlayed = CQimbaDlg::PlayAnimate(bIn);
    if (bPlayed) ++g_nTransitions;
    return bPlayed;
  }
};
QIMBA_DYNCREATE_END(CSoakModal)

// The main dialog: its buttons open the modal dialog, change skin, language.
class CSoakMain : public CQimbaDlg {
  QIMBA_DYNCREATE_BEGIN(CSoakMain, CQimbaDlg)
 public:
  void OnButtonClick(CQimbaLayer* pButton) override {
    // Held as a string so that the comparisons below are by text.
    const std::u16string strName = pButton->GetName();
    if (strName == u"skin") {
      ToggleSkin();
    } else if (strName == u"language") {
      ToggleLanguage();
    } else if (strName == u"open") {
      CQimbaLayerCtrl* pCtrl = static_cast<CQimbaLayerCtrl*>(GetLayerCtrl());
      // A folder and a class name, matching modal/CSoakModal.dlg.xml and .style.xml that the test
      // writes.
      CQimbaLayer* pModal = pCtrl->CreateDlg(u"modal\\CSoakModal");
      // A failed creation is not reported here. It shows only as a missing count, which fails the
      // test if no dialog ever opened.
      if (pModal == NULL) return;
      static_cast<CQimbaDlg*>(pModal)->DoModal();
      // Must follow DoModal, which still uses the layer. Without it each opened dialog would stay
      // in the tree and memory would climb with the number of openings.
      pCtrl->DeleteLayer(pModal);
      ++g_nModals;
    }
  }
};
QIMBA_DYNCREATE_END(CSoakMain)

void Drain() {
  MSG msg;
  // The limit of 512 keeps a handler that goes on posting messages from hanging a step; what is
  // left over waits for the next call.
  for (int i = 0; i < 512 && PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
}

int StepsToRun() {
  const char* p = std::getenv("QIMBA_SOAK_STEPS");
  // atoi gives 0 for text that is no number, so unset, zero, negative and unreadable values all
  // give the default.
  return p != nullptr && std::atoi(p) > 0 ? std::atoi(p) : kDefaultSteps;
}

TEST(Soak, ADialogTreeDrivenAtRandomStaysSoundAndFlat) {
  displaytest::ScopedDisplay display("memory", "480x272x16");
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  qtest::ScratchDir wndDir;
  for (const char* pDir : {"main", "modal"}) ASSERT_EQ(0, mkdir(wndDir.Host(pDir).c_str(), 0700));
  ASSERT_TRUE(qtest::WriteHostFile(wndDir.Host("main/CSoakMain.dlg.xml"), qtest::Utf16Bytes(kMain)));
  ASSERT_TRUE(qtest::WriteHostFile(wndDir.Host("main/CSoakMain.style.xml"), qtest::Utf16Bytes(kStyles)));
  ASSERT_TRUE(qtest::WriteHostFile(wndDir.Host("modal/CSoakModal.dlg.xml"), qtest::Utf16Bytes(kModal)));
  ASSERT_TRUE(qtest::WriteHostFile(wndDir.Host("modal/CSoakModal.style.xml"), qtest::Utf16Bytes(kStyles)));

  const char* pSeed = std::getenv("QIMBA_SOAK_SEED");
  // The fixed default seed makes a plain run repeatable.
  std::mt19937 random(pSeed != nullptr ? (unsigned)std::strtoul(pSeed, nullptr, 10) : 20261224u);
  g_pRandom = &random;
  // Switched before QimbaInit and the window, so that time moves only where the loop advances it.
  qhost::use_manual_clock(true);
  qhost::set_manual_clock(1000);
  ASSERT_TRUE(QimbaInit(GetModuleHandleW(NULL), (wndDir.WinPath() + u"\\").c_str(),
                        Win(SkinPath("day/")).c_str(), Win(SkinPath("lang/en.lang")).c_str(), TRUE));
  CQimbaRealWnd* pWnd = new CQimbaRealWnd;
  RECT rc = {0, 0, 480, 272};
  ASSERT_TRUE(pWnd->CreateModeless(WS_VISIBLE, &rc, NULL));
  CQimbaLayerCtrl* pCtrl = pWnd->GetLayerCtrl();
  CQimbaLayer* pMain = pCtrl->CreateDlg(u"main\\CSoakMain");
  ASSERT_NE(nullptr, pMain);
  ASSERT_TRUE(static_cast<CQimbaDlg*>(pMain)->RunModeless());
  SetFocus(pWnd->m_hWnd);
  Drain();

  // With the default 2000 steps the warm-up ends at step 400, and steps 401 to 1999 are measured
  // against it.
  const int nSteps = StepsToRun(), nWarmUp = nSteps / 5;
  size_t nAfterWarmUp = 0, nMost = 0;
  // Whether a touch is held, so that moves and ups are posted only after a down.
  bool bDown = false;
  for (int nStep = 0; nStep < nSteps; ++nStep) {
    // Of 100 values, 45 are touches, 20 keys, and 7 each skin, language, modal tap, button tap and
    // clock. While a touch is held the two tap ranges fall through to the clock, which then gets
    // 21.
    const int nAction = Random(0, 99);
    if (nAction < 45) {
      // Touches: down, moves, up, anywhere (scroll bars, buttons, the rest).
      const int x = Random(-20, 500), y = Random(-20, 290);
      // With a touch held, two of three outcomes move it and one lifts it.
      const qhost::display_input_type eType = !bDown ? qhost::display_input_touch_down
                                              : Random(0, 2) ? qhost::display_input_touch_move
                                                             : qhost::display_input_touch_up;
      qhost::post_touch(eType, x, y);
      bDown = eType != qhost::display_input_touch_up;
    } else if (nAction < 65) {
      static const UINT kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_RETURN, VK_ESCAPE, 'A'};
      const UINT nKey = kKeys[Random(0, 6)];
      qhost::post_key(qhost::display_input_key_down, nKey);
      // One key in four gets no key-up, so a later key-down can arrive with the key still held.
      if (Random(0, 3)) qhost::post_key(qhost::display_input_key_up, nKey);
    } else if (nAction < 72) {
      ToggleSkin();
    } else if (nAction < 79) {
      ToggleLanguage();
    } else if (nAction < 86 && !bDown) {
      Tap(70, 220);  // "open": a modal dialog with its transitions
    } else if (nAction < 93 && !bDown) {
      // Centres of the two buttons: 140 + 50 = 190 and 260 + 50 = 310, at y 200 + 20.
      Tap(Random(0, 1) ? 190 : 310, 220);  // the skin and language buttons
    } else {
      qhost::advance_manual_clock((DWORD)Random(0, 400));  // timers: repeats, double taps
    }
    qhost::advance_manual_clock((DWORD)Random(0, 40));
    Drain();
    UpdateWindow(pWnd->m_hWnd);
    // Stops at the first bad step, so the message names the step to look for when the seed is run
    // again.
    ASSERT_EQ(0, breaks.Count()) << "a failed check at step " << nStep;
    if (nStep == nWarmUp) nAfterWarmUp = AllocatedBytes();
    // Keeps the peak, not the last value, so growth that is later given back counts too.
    if (nStep > nWarmUp && AllocatedBytes() > nMost) nMost = AllocatedBytes();
  }
  // Lifts a touch the last step left held, so teardown does not begin in the middle of a press.
  if (bDown) qhost::post_touch(qhost::display_input_touch_up, 0, 0);
  Drain();
  std::printf("soak: %d steps, %d modal dialogs, %d transitions, %zu bytes after warm-up, "
              "at most %zu after\n",
              nSteps, g_nModals, g_nTransitions, nAfterWarmUp, nMost);
  // A very small QIMBA_SOAK_STEPS can fail here simply because the random actions never reached
  // the open button.
  EXPECT_GT(g_nModals, 0);
  EXPECT_GT(g_nTransitions, 0);
  if (std::getenv("QIMBA_SOAK_LOG") != nullptr) {
    std::set<std::string> seen;
    for (const std::string& str : log.Messages())
      if (seen.insert(str).second) std::printf("log: %s\n", str.c_str());
  }
  // Flat: what the warm-up reached, plus a little slack for caches.
  EXPECT_LE(nMost, nAfterWarmUp + 64 * 1024);

  // The skin's background is on the screen.
  HDC hScreen = GetDC(NULL);
  // This point lies clear of the texts, buttons and scroll bars of the main dialog.
  EXPECT_NE(RGB(0, 0, 0), GetPixel(hScreen, 240, 150));
  ReleaseDC(NULL, hScreen);

  // The layer goes first because pCtrl belongs to pWnd. The last Drain dispatches what the
  // teardown posted, and the final check covers it.
  pCtrl->DeleteLayer(pMain);
  pWnd->DestroyWindow();
  delete pWnd;
  Drain();
  qhost::use_manual_clock(false);
  EXPECT_EQ(0, breaks.Count());
}

}  // namespace
