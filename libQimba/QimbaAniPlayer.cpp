/*
 * Plays several window animations at once, frame by frame, into one mixed bitmap and puts each
 * finished frame on a device context. Play checks its input, starts the mixed bitmap as a copy of
 * the old picture, restarts the enabled animations, runs the frames and then ends the animations.
 * It blocks the calling thread for the whole run, sleeping between frames. PaintFrame is the
 * output step that a derived class can replace.
 */
#include "QimbaAniPlayer.h"

#include "QimbaGenericBitmap.h"
#include "QimbaWndAnimate.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

CQimbaAniPlayer::CQimbaAniPlayer(HDC hdcPaint) : m_hdcPaint(hdcPaint), m_pOwnerName(TEXT("CQimbaAniPlayer")) {}

CQimbaAniPlayer::~CQimbaAniPlayer() {}

void CQimbaAniPlayer::SetOwnerName(const WCHAR* pOwnerName) {
  if (!MV_CHECK(NULL != pOwnerName)) return;
  m_pOwnerName = pOwnerName;
}

BOOL CQimbaAniPlayer::Play(CQimbaWndAnimate** ppWndAnimate, int nWndAnimate, CQimbaGenericBitmap* pMixedBitmap,
                           CQimbaGenericBitmap* pFromBitmap, CQimbaGenericBitmap* pToBitmap) {
  if (!MV_CHECK(0 != ppWndAnimate)) return FALSE;
  if (!MV_CHECK(nWndAnimate > 0)) return FALSE;
  if (!MV_CHECK(NULL != pMixedBitmap)) return FALSE;
  if (!MV_CHECK(NULL != pFromBitmap)) return FALSE;
  if (!MV_CHECK(NULL != pToBitmap)) return FALSE;

  int nEnabled = 0;
  int nFrameCount = 0;
  for (int i = 0; i < nWndAnimate; ++i) {
    if (!MV_CHECK(0 != ppWndAnimate[i])) return FALSE;
    if (!ppWndAnimate[i]->IsEnable()) continue;
    ++nEnabled;
    // The longest animation sets the run: with 5 and 8 frames there are 8 passes, and the first
    // animation sits out the last three.
    if (ppWndAnimate[i]->GetFrameCount() > nFrameCount) nFrameCount = ppWndAnimate[i]->GetFrameCount();
  }
  // Nothing enabled counts as success; the mixed bitmap is left as it was and nothing is painted.
  if (0 == nEnabled) return TRUE;

  if (pMixedBitmap->GetWidth() != pFromBitmap->GetWidth() ||
      pMixedBitmap->GetHeight() != pFromBitmap->GetHeight()) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In %s::Play, the size of pFromBitmap is not equal pWndBitmap"), m_pOwnerName);
    return FALSE;
  }
  pMixedBitmap->BitBlt(0, 0, pFromBitmap->GetWidth(), pFromBitmap->GetHeight(), pFromBitmap, 0, 0, SRCCOPY);

  // All the animations are restarted before the first frame is drawn, so none begins on a picture
  // another has already changed.
  for (int i = 0; i < nWndAnimate; ++i) {
    CQimbaWndAnimate* pAnimate = ppWndAnimate[i];
    if (!pAnimate->IsEnable()) continue;
    if (!pAnimate->ReStart(pMixedBitmap, pFromBitmap, pToBitmap)) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("In %s::Play, %s pAnimate->ReStart failed"), m_pOwnerName, pAnimate->GetName());
      return FALSE;
    }
  }

  for (int nFrame = 0; nFrame < nFrameCount; ++nFrame) {
    int nPlayCount = 0;
    int nFrameDelay = 0;
    for (int i = 0; i < nWndAnimate; ++i) {
      CQimbaWndAnimate* pAnimate = ppWndAnimate[i];
      if (!pAnimate->IsEnable() || pAnimate->GetFrameCount() <= nFrame) continue;
      int nDelay = 0;
      if (!pAnimate->Play(pMixedBitmap, pFromBitmap, pToBitmap, nFrame, &nDelay)) {
        MvWriteLogW(MV_LOG_ERROR, TEXT("%s::Play, %s pAnimate->Play failed"), m_pOwnerName, pAnimate->GetName());
        return FALSE;
      }
      // The first animation that plays in a frame sets the frame's delay.
      if (0 == nPlayCount) nFrameDelay = nDelay;
      ++nPlayCount;
    }
    // Holds because nFrame stays below the longest frame count, so at least that animation has
    // played.
    MV_ASSERT(nPlayCount > 0);

    const DWORD dwStart = GetTickCount();
    if (!PaintFrame(pMixedBitmap)) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("%s::Play failed, PaintWnd failed"), m_pOwnerName);
      return FALSE;
    }
    // Unsigned difference: right across a wrap of the tick count.
    const DWORD dwPaintTime = GetTickCount() - dwStart;
    // The time spent painting comes off the delay: 40 ms with 15 ms of painting sleeps 25. With 60
    // ms of painting the unsigned subtraction would wrap to a huge wait, so the comparison comes
    // first.
    if (nFrameDelay > 0 && (DWORD)nFrameDelay > dwPaintTime) Sleep((DWORD)nFrameDelay - dwPaintTime);
  }

  for (int i = 0; i < nWndAnimate; ++i) {
    if (ppWndAnimate[i]->IsEnable()) ppWndAnimate[i]->EndPlay();
  }
  return TRUE;
}

BOOL CQimbaAniPlayer::PaintFrame(CQimbaGenericBitmap* pMixedBitmap) {
  const int cx = pMixedBitmap->GetWidth(), cy = pMixedBitmap->GetHeight();
  // A DC handed in by the caller stays the caller's and is not released here.
  if (NULL != m_hdcPaint) return pMixedBitmap->BltToDc(m_hdcPaint, 0, 0, cx, cy, 0, 0, SRCCOPY);

  // No DC was handed in: the frame goes to the display. This is the one place
  // for the window's own DC: the layered window overrides PaintFrame with its
  // PaintWnd, which paints through GetDC of its window.
  HDC hdc = GetDC(NULL);
  if (NULL == hdc) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::PaintFrame, GetDC of the display failed"), m_pOwnerName);
    return FALSE;
  }
  const BOOL bPainted = pMixedBitmap->BltToDc(hdc, 0, 0, cx, cy, 0, 0, SRCCOPY);
  // Released whether or not the blit worked, which is why its result is stored first.
  ReleaseDC(NULL, hdc);
  return bPainted;
}
