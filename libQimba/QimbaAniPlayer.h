// The frame loop of a window transition: every enabled animation is checked
// with ReStart, then each frame is rendered into the mixed bitmap by every
// animation that still has frames, painted, and its delay waited out less the
// time the painting took. The end hook of every animation follows the last
// frame. Play blocks the thread for the whole transition.
#pragma once

#include <windows.h>

class CQimbaGenericBitmap;
class CQimbaWndAnimate;

class CQimbaAniPlayer {
 public:
  // hdcPaint: the device context the frames are painted on, at (0, 0); null
  // paints them on the display. The player does not own it.
  explicit CQimbaAniPlayer(HDC hdcPaint = NULL);
  virtual ~CQimbaAniPlayer();
  CQimbaAniPlayer(const CQimbaAniPlayer&) = delete;
  CQimbaAniPlayer& operator=(const CQimbaAniPlayer&) = delete;

  // The class its messages name as the player's owner ("CQimbaRealWnd"); a
  // string of static storage.
  void SetOwnerName(const WCHAR* pOwnerName);

  // Plays the enabled animations of the array from the from image to the to
  // image, all three bitmaps of one size. The mixed bitmap starts as a copy of
  // the from image and ends as the last frame. TRUE without drawing anything
  // when no animation is enabled.
  BOOL Play(CQimbaWndAnimate** ppWndAnimate, int nWndAnimate, CQimbaGenericBitmap* pMixedBitmap,
            CQimbaGenericBitmap* pFromBitmap, CQimbaGenericBitmap* pToBitmap);

 protected:
  // Shows one finished frame; FALSE stops the transition.
  virtual BOOL PaintFrame(CQimbaGenericBitmap* pMixedBitmap);

 private:
  HDC m_hdcPaint;
  const WCHAR* m_pOwnerName;
};
