// Transitions of the layered window: Apply keeps the image before a change,
// Play mixes it frame by frame into the image after it.
#include "QimbaAniPlayer.h"
#include "QimbaGenericBitmap.h"
#include "QimbaRealWnd.h"
#include "QimbaRealWndData.h"
#include "QimbaSetup.h"
#include "QimbaWndAnimate.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {

// Paints the frames through the window's own DC.
class CRealWndAniPlayer : public CQimbaAniPlayer {
 public:
  explicit CRealWndAniPlayer(CQimbaRealWnd* pWnd) : m_pWnd(pWnd) { SetOwnerName(TEXT("CQimbaRealWnd")); }

 protected:
  BOOL PaintFrame(CQimbaGenericBitmap* pMixedBitmap) override { return m_pWnd->PaintWnd(pMixedBitmap); }

 private:
  // Not owned. The player is a local object inside CQimbaRealWnd::Play, so it is gone before that
  // call on the window returns.
  CQimbaRealWnd* m_pWnd;
};

}  // namespace

// The old image and the applied flag go first, so an Apply that fails leaves nothing behind and
// the next Play refuses to run. A null pFromBitmap means the window's present look; otherwise the
// given bitmap must match the screen depth and the client area.
BOOL CQimbaRealWnd::Apply(CQimbaGenericBitmap* pFromBitmap) {
  CQimbaRealWndData* pData = GetData();
  delete pData->m_pFromBitmap;
  pData->m_pFromBitmap = NULL;
  pData->m_bApplied = FALSE;
  if (!MV_CHECK(::IsWindow(m_hWnd))) return FALSE;

  CQimbaGenericBitmap* pImage = NULL;
  if (NULL == pFromBitmap) {
    pImage = GetCurWndBmp();
    if (NULL == pImage) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::Apply, GetCurWndBmp failed"));
      return FALSE;
    }
  } else {
    if (!MV_CHECK(pFromBitmap->IsLoaded())) return FALSE;
    if (pFromBitmap->GetBitsPixel() != QimbaGetBitsPixel()) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::Apply, the pFromBitmap's BitsPixel is not match screen's BitsPixel"));
      return FALSE;
    }
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (pFromBitmap->GetWidth() != rc.right - rc.left || pFromBitmap->GetHeight() != rc.bottom - rc.top) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("the size of pFromBitmap does not match the window rect size"));
      return FALSE;
    }
    // The window needs its own copy because Play and the next Apply delete the kept image; the
    // caller's bitmap stays with the caller.
    if (!pFromBitmap->MakeACopy(&pImage) || NULL == pImage) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::Apply, pFromBitmap->MakeACopy failed"));
      return FALSE;
    }
  }
  pData->m_pFromBitmap = pImage;
  pData->m_bApplied = TRUE;
  return TRUE;
}

// Uses up what Apply kept. Once the three argument checks have passed, each path ends by deleting
// the from image and clearing the flag, so another Play needs another Apply first. A failed
// argument check returns earlier and leaves the kept image in place.
BOOL CQimbaRealWnd::Play(CQimbaWndAnimate** ppWndAnimate, int nWndAnimate, BOOL bIgnoreMsg) {
  if (!MV_CHECK(0 != ppWndAnimate)) return FALSE;
  if (!MV_CHECK(nWndAnimate > 0)) return FALSE;
  if (!MV_CHECK(::IsWindow(m_hWnd))) return FALSE;

  CQimbaRealWndData* pData = GetData();
  CQimbaGenericBitmap* pToBitmap = NULL;
  BOOL bResult = FALSE;
  if (!pData->m_bApplied) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::Play failed, please make sure the previous Apply return TRUE"));
  } else if (MV_CHECK(0 != pData->m_pFromBitmap)) {
    int nEnabled = 0;
    BOOL bNullEntry = FALSE;
    // A single null entry fails the whole call before any image is made.
    for (int i = 0; i < nWndAnimate; ++i) {
      if (!MV_CHECK(0 != ppWndAnimate[i])) {
        bNullEntry = TRUE;
        break;
      }
      if (ppWndAnimate[i]->IsEnable()) ++nEnabled;
    }
    CQimbaGenericBitmap* pMixed = NULL;
    if (bNullEntry) {
      bResult = FALSE;
    } else if (0 == nEnabled) {
      // With every effect disabled there is nothing to show, which counts as success; the kept
      // image is still used up.
      bResult = TRUE;
    } else if (NULL == (pMixed = CreateMixedBitmap())) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaRealWnd::Play, CreateMixedBitmap return NULL"));
    } else if (NULL == (pToBitmap = GetCurWndBmp())) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::Play failed, GetCurWndBmp failed"));
    } else {
      CRealWndAniPlayer player(this);
      // The whole array is passed, disabled entries included, with its full length and not
      // nEnabled.
      bResult = player.Play(ppWndAnimate, nWndAnimate, pMixed, pData->m_pFromBitmap, pToBitmap);
    }
  }

  // Still null on the paths that never captured the to image; deleting null does nothing.
  delete pToBitmap;
  // Input that queued up while the transition blocked the thread is stale.
  if (bResult && bIgnoreMsg) IgnoreMsgBeforeTime(0);
  delete pData->m_pFromBitmap;
  pData->m_pFromBitmap = NULL;
  pData->m_bApplied = FALSE;
  return bResult;
}
