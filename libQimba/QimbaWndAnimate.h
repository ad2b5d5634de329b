// The base of the window transitions: an effect renders, frame by frame, how
// the image of a window before a change (from) turns into the image after it
// (to), into a third bitmap of the same size (mixed). The base holds what
// every effect has (name, frame count, the animated rectangle, the enabled
// flag), reads it from the effect's element of a style file, checks the three
// bitmaps and keeps the list of effect classes for a random choice.
#pragma once

#include <windows.h>

#include "QimbaObject.h"
#include "inner/MVList.h"

class CQimbaGenericBitmap;
class CQimbaXmlElem;
struct MvAniStripEffect;

#define QIMBA_ANIMATE_NAME_LEN 64

// Directions of the barn door, come and go effects: where the to image shows
// first and how it grows (the slide numbers its four directions its own way).
#define QIMBA_ANI_LEFT 1    // from the right edge, leftwards
#define QIMBA_ANI_RIGHT 2   // from the left edge, rightwards
#define QIMBA_ANI_UP 3      // from the bottom, upwards
#define QIMBA_ANI_DOWN 4    // from the top, downwards
#define QIMBA_ANI_LR_MID 5  // from the left and right edges towards the middle
#define QIMBA_ANI_MID_LR 6  // from the middle towards the left and right edges
#define QIMBA_ANI_UD_MID 7  // from the top and bottom towards the middle
#define QIMBA_ANI_MID_UD 8  // from the middle towards the top and bottom

class CQimbaWndAnimate : public CQimbaObject {
  QIMBA_DYNAMIC_BEGIN(CQimbaWndAnimate, CQimbaObject)

 public:
  CQimbaWndAnimate();
  virtual ~CQimbaWndAnimate();

  // Reads the name (the tag), "frame-count" and "rect".
  virtual BOOL Init(CQimbaXmlElem* pElem);
  // Validates the bitmaps before the first frame; effects keep no other state.
  virtual BOOL ReStart(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                       CQimbaGenericBitmap* pToBitmap);
  // Renders frame nCurFrame into the mixed bitmap and stores the delay before
  // the next frame, in milliseconds.
  virtual BOOL Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                    CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime) = 0;
  virtual void EndPlay() {}
  // Effects with several directions pick one at random.
  virtual void SetRandomParam() {}

  void SetName(const WCHAR* pName);
  const WCHAR* GetName() const { return m_szName; }
  void SetFrameCount(int nFrameCount);
  int GetFrameCount() const { return m_nFrameCount; }
  void SetRect(const RECT* lpRcAnimate);
  void GetRect(LPRECT lpRcAnimate) const;
  void SetEnable(BOOL bEnable) { m_bEnable = bEnable; }
  BOOL IsEnable() const { return m_bEnable; }

  BOOL CheckParameter(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                      CQimbaGenericBitmap* pToBitmap);

  // A new animation of a randomly chosen effect class, with a random direction;
  // the caller owns it.
  static CQimbaWndAnimate* GetRandomAnimate();
  // The class names of the effects, in the order of their first registration.
  static CMvList<const WCHAR*>& GetAnimateClassList();

 protected:
  // The steps of Play that every effect shares after its own argument checks:
  // the bitmaps are checked and the working rectangle (the animated rectangle
  // within the mixed bitmap) is stored in *lpRcWork. pClassName names the effect
  // in the messages.
  BOOL PreparePlay(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                   CQimbaGenericBitmap* pToBitmap, const char* pClassName, LPRECT lpRcWork);
  // The distance moved after frame nCurFrame over nStotal pixels; 0 when there
  // is no distance to cover (a half of a rectangle one pixel across).
  int CalcShift(int nCurFrame, int nStotal) const;
  // Init and Play of the effects drawn from strips (inner/MVAniStrips.h); the
  // checks and messages name rEffect's class. Init reads the base's
  // attributes, then "direction" and "frame-length"; Play draws the whole to
  // image on the last frame and the direction's strips before it.
  BOOL InitStripEffect(CQimbaXmlElem* pElem, const MvAniStripEffect& rEffect, int* pnDirection,
                       int* pnFrameLength);
  BOOL PlayStripEffect(const MvAniStripEffect& rEffect, int nDirection, int nFrameLength,
                       CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                       CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime);

 private:
  BOOL m_bEnable;
  RECT m_rcAnimate;
  int m_nFrameCount;
  WCHAR m_szName[QIMBA_ANIMATE_NAME_LEN];
};
QIMBA_DYNAMIC_END(CQimbaWndAnimate)

// Appends an effect class name to the list of animation classes during static
// initialisation, unless the list holds it already.
class CMvAniClassRegistrar {
 public:
  explicit CMvAniClassRegistrar(const WCHAR* pClassName);
};

// The distance covered after frame nCurFrame of a movement over nStotal pixels
// in nFrameCount frames: constant acceleration over the first half of the
// frames, constant deceleration over the second.
int CalcAnidisplacement(int nCurFrame, int nFrameCount, int nStotal);

// Copies the rectangle of the source to the same place of the destination.
BOOL BltRect(CQimbaGenericBitmap* pDstBitmap, CQimbaGenericBitmap* pSrcBitmap, const RECT* lpRect);
