// Composing a window from its layers, and the transition effects, beside a
// memcpy of one frame.
//
// The window: a dialog whose background layer stretches an image over the
// whole window (zoom, an uneven ratio), and a row of six buttons, each an
// image blended at its size at constant alpha over the background. Every figure counts the bytes of one frame
// of the window, so the rates compare directly with the reference:
//  - FrameMemcpy: memcpy of one frame, window bitmap to window bitmap.
//  - ComposeFullWindow: the layer control painting the whole window.
//  - ComposeOneButton: painting one button's rectangle, as a press does.
//  - Transition/<effect>: one frame of each effect from the old to the new
//    image, over its ten frames in turn.
// Each runs at 480x272 in 16 bits and at 800x480 in 32 bits.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "QimbaBarnAni.h"
#include "QimbaBgItem.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaBlendAni.h"
#include "QimbaComeAni.h"
#include "QimbaDlg.h"
#include "QimbaGenericBitmap.h"
#include "QimbaGoAni.h"
#include "QimbaLayer.h"
#include "QimbaLayerCtrl.h"
#include "QimbaSliderAni.h"
#include "QimbaStyle.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"

namespace {

using BmpPtr = std::unique_ptr<CQimbaGenericBitmap>;

struct Screen {
  int nWidth, nHeight, nBits;
};

Screen ScreenOf(const benchmark::State& state) {
  return Screen{(int)state.range(0), (int)state.range(1), (int)state.range(2)};
}

// Every pixel differs from its neighbours, so no blit can take a shortcut.
BmpPtr Pattern(int nBits, int nWidth, int nHeight, DWORD dwSeed) {
  BmpPtr p(QimbaCreateBitmapObject(nBits));
  if (!p || !p->CreateDIB(nWidth, nHeight)) return nullptr;
  MvBmpData* pData = p->GetData();
  BYTE* pBits = static_cast<BYTE*>(pData->pBmpBits);
  const int nRow = p->GetRowLength();
  for (int y = 0; y < nHeight; ++y) {
    for (int x = 0; x < nWidth; ++x) {
      DWORD v = (DWORD)(x * 2654435761u) ^ (DWORD)(y * 40503u) ^ dwSeed;
      if (16 == nBits) reinterpret_cast<WORD*>(pBits + (size_t)y * nRow)[x] = (WORD)v;
      else reinterpret_cast<DWORD*>(pBits + (size_t)y * nRow)[x] = v | 0xFF000000u;
    }
  }
  return p;
}

// The window side of the layer control: nothing to invalidate or time.
class BenchWnd : public CQimbaLayerWndLink {
 public:
  BOOL InvalidateRect(const RECT*, BOOL) override { return TRUE; }
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT, TIMERPROC) override { return nIDEvent; }
  BOOL KillTimer(UINT_PTR) override { return TRUE; }
  void RegisterMsg(UINT, CQimbaLayer*) override {}
  void UnRegisterMsg(UINT, CQimbaLayer*) override {}
  CQimbaLayer* SetCapture(CQimbaLayer*) override { return NULL; }
  void ReleaseCapture(CQimbaLayer*) override {}
  CQimbaLayer* GetCapture() override { return NULL; }
};

void AddImage(CQimbaLayer* pLayer, CQimbaGenericBitmap* pBitmap, BOOL bZoom) {
  CQimbaBgItem item;
  item.SetBitmapFromApp(pBitmap);
  item.SetZoom(bZoom);
  pLayer->GetStyle()->GetBgItemCtrl()->AddTail(item);
}

class Scene {
 public:
  explicit Scene(const Screen& s) : m_screen(s) {
    MvGetGVar()->GetGlobalData()->SetBitsPixel(s.nBits);
    m_ctrl.SetWindow(&m_wnd);
    m_pWndBmp = Pattern(s.nBits, s.nWidth, s.nHeight, 1);
    BmpPtr pBgImage = Pattern(s.nBits, s.nWidth * 2 / 3 + 1, s.nHeight * 2 / 3 + 1, 2);
    BmpPtr pButtonImage = Pattern(s.nBits, ButtonWidth(), ButtonHeight(), 3);
    // Blended, so the background shows through and is painted under a button.
    pButtonImage->SetConstantAlpha(TRUE, 200);
    m_pDlg = new CQimbaDlg;
    m_pDlg->SetLayerCtrl(&m_ctrl);
    m_ctrl.InitLayerInfo(m_pDlg, TEXT("dlg"));
    m_ctrl.RootLayer()->AppendChild(m_pDlg);
    m_pDlg->MoveLayer(0, 0, s.nWidth, s.nHeight, FALSE);
    m_pDlg->SetLayerContainer(TRUE);
    CQimbaLayer* pBg = m_ctrl.CreateLayer(m_pDlg, TEXT("CQimbaLayer"), TEXT("bg"));
    pBg->MoveLayer(0, 0, s.nWidth, s.nHeight, FALSE);
    AddImage(pBg, pBgImage.get(), TRUE);
    for (int i = 0; i < 6; ++i) {
      CQimbaLayer* pButton = m_ctrl.CreateLayer(m_pDlg, TEXT("CQimbaLayer"), TEXT("button"));
      RECT rc = ButtonRect(i);
      pButton->MoveLayer(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, FALSE);
      AddImage(pButton, pButtonImage.get(), FALSE);
    }
    m_ctrl.ReBuildDrawList();
  }
  ~Scene() {
    CQimbaLayer* pRoot = m_ctrl.RootLayer();
    while (NULL != pRoot->GetLastChild()) m_ctrl.DeleteLayer(pRoot->GetLastChild());
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int ButtonWidth() const { return m_screen.nWidth * 3 / 20; }
  int ButtonHeight() const { return m_screen.nHeight / 8; }
  RECT ButtonRect(int i) const {
    const int x = m_screen.nWidth / 40 + i * (ButtonWidth() + m_screen.nWidth / 80);
    const int y = m_screen.nHeight - ButtonHeight() * 3 / 2;
    return RECT{x, y, x + ButtonWidth(), y + ButtonHeight()};
  }
  void Draw(const RECT& rc) { m_ctrl.Draw(m_pWndBmp.get(), rc); }
  CQimbaGenericBitmap* WndBmp() { return m_pWndBmp.get(); }
  int64_t FrameBytes() const { return (int64_t)m_pWndBmp->GetRowLength() * m_screen.nHeight; }

 private:
  Screen m_screen;
  BenchWnd m_wnd;
  CQimbaLayerCtrl m_ctrl;
  BmpPtr m_pWndBmp;
  CQimbaLayer* m_pDlg = NULL;
};

void Screens(benchmark::internal::Benchmark* b) {
  b->Args({480, 272, 16})->Args({800, 480, 32})->ArgNames({"w", "h", "bits"});
}

void BM_FrameMemcpy(benchmark::State& state) {
  const Screen s = ScreenOf(state);
  BmpPtr pFrom = Pattern(s.nBits, s.nWidth, s.nHeight, 4);
  BmpPtr pTo = Pattern(s.nBits, s.nWidth, s.nHeight, 5);
  const size_t nBytes = (size_t)pFrom->GetRowLength() * s.nHeight;
  for (auto _ : state) {
    memcpy(pTo->GetData()->pBmpBits, pFrom->GetData()->pBmpBits, nBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)nBytes);
}
BENCHMARK(BM_FrameMemcpy)->Apply(Screens);

void BM_ComposeFullWindow(benchmark::State& state) {
  const Screen s = ScreenOf(state);
  Scene scene(s);
  const RECT rcAll = {0, 0, s.nWidth, s.nHeight};
  for (auto _ : state) {
    scene.Draw(rcAll);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * scene.FrameBytes());
}
BENCHMARK(BM_ComposeFullWindow)->Apply(Screens);

void BM_ComposeOneButton(benchmark::State& state) {
  const Screen s = ScreenOf(state);
  Scene scene(s);
  const RECT rcButton = scene.ButtonRect(2);
  for (auto _ : state) {
    scene.Draw(rcButton);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * scene.FrameBytes());
}
BENCHMARK(BM_ComposeOneButton)->Apply(Screens);

const int kFrames = 10;

template <class EFFECT>
void Transition(benchmark::State& state, void (*pfnSetUp)(EFFECT&)) {
  const Screen s = ScreenOf(state);
  MvGetGVar()->GetGlobalData()->SetBitsPixel(s.nBits);
  BmpPtr pMixed = Pattern(s.nBits, s.nWidth, s.nHeight, 6);
  BmpPtr pFrom = Pattern(s.nBits, s.nWidth, s.nHeight, 7);
  BmpPtr pTo = Pattern(s.nBits, s.nWidth, s.nHeight, 8);
  EFFECT effect;
  effect.SetFrameCount(kFrames);
  const RECT rcAll = {0, 0, s.nWidth, s.nHeight};
  effect.SetRect(&rcAll);
  if (NULL != pfnSetUp) pfnSetUp(effect);
  if (!effect.ReStart(pMixed.get(), pFrom.get(), pTo.get())) state.SkipWithError("ReStart failed");
  int nFrame = 0;
  for (auto _ : state) {
    int nDelay = 0;
    if (!effect.Play(pMixed.get(), pFrom.get(), pTo.get(), nFrame, &nDelay)) {
      state.SkipWithError("Play failed");
      break;
    }
    nFrame = (nFrame + 1) % kFrames;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)pMixed->GetRowLength() * s.nHeight);
}

void BM_TransitionBarnDoor(benchmark::State& state) {
  Transition<CQimbaBarnAni>(state, [](CQimbaBarnAni& a) { a.SetDirection(QIMBA_ANI_MID_LR); });
}
BENCHMARK(BM_TransitionBarnDoor)->Apply(Screens);

void BM_TransitionCome(benchmark::State& state) {
  Transition<CQimbaComeAni>(state, [](CQimbaComeAni& a) { a.SetDirection(QIMBA_ANI_LEFT); });
}
BENCHMARK(BM_TransitionCome)->Apply(Screens);

void BM_TransitionGo(benchmark::State& state) {
  Transition<CQimbaGoAni>(state, [](CQimbaGoAni& a) { a.SetDirection(QIMBA_ANI_UP); });
}
BENCHMARK(BM_TransitionGo)->Apply(Screens);

void BM_TransitionSlide(benchmark::State& state) {
  Transition<CQimbaSliderAni>(state, [](CQimbaSliderAni& a) { a.SetDirection(QIMBA_SLIDE_LEFT); });
}
BENCHMARK(BM_TransitionSlide)->Apply(Screens);

void BM_TransitionBlend(benchmark::State& state) { Transition<CQimbaBlendAni>(state, NULL); }
BENCHMARK(BM_TransitionBlend)->Apply(Screens);

}  // namespace

BENCHMARK_MAIN();
