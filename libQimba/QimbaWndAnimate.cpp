/*
 * Gives the transition effects their common ground: settings read from XML, checks on the three
 * images, the motion curve and a random choice of effect. Registrars put class names into one list
 * during static initialisation, and GetRandomAnimate draws an index, creates that class by name
 * and lets it pick its own parameters. For a frame, PreparePlay checks the images and yields the
 * working rectangle, and CalcShift turns the frame number into a distance.
 */
#include "QimbaWndAnimate.h"

#include "QimbaGenericBitmap.h"
#include "QimbaXmlElem.h"
#include "inner/MVDebug.h"
#include "inner/MVGeometry.h"
#include "inner/MVLog.h"

// The list is a static inside the function so that a registrar running during static
// initialisation finds it built, whichever file comes first.
CMvList<const WCHAR*>& CQimbaWndAnimate::GetAnimateClassList() {
  // Made on first use, by the first registrar, and destroyed at process exit.
  static CMvList<const WCHAR*> s_list(10);
  return s_list;
}

// A name already listed is not added again, so no class gets a double chance in the random draw.
// Only the pointer is stored, so the string must live as long as the list.
CMvAniClassRegistrar::CMvAniClassRegistrar(const WCHAR* pClassName) {
  CMvList<const WCHAR*>& list = CQimbaWndAnimate::GetAnimateClassList();
  MvPos pos = list.GetHeadPosition();
  while (0 != pos) {
    if (0 == wcscmp(list.GetNext(pos), pClassName)) return;
  }
  list.AddTail(pClassName);
}

namespace {

// The effects are registered here, in one place, so that the index a random
// choice draws names the same class whatever order the linker gives the files.
const CMvAniClassRegistrar s_barnAni(QIMBA_CLASS_NAME(CQimbaBarnAni));
// Objects in one file are initialised in the order of their declarations, so moving these lines
// changes which index names which effect.
const CMvAniClassRegistrar s_blendAni(QIMBA_CLASS_NAME(CQimbaBlendAni));
const CMvAniClassRegistrar s_sliderAni(QIMBA_CLASS_NAME(CQimbaSliderAni));
const CMvAniClassRegistrar s_comeAni(QIMBA_CLASS_NAME(CQimbaComeAni));
const CMvAniClassRegistrar s_goAni(QIMBA_CLASS_NAME(CQimbaGoAni));

}  // namespace

// The unbounded rectangle means the whole image, since it is clipped to the bitmap when playing.
CQimbaWndAnimate::CQimbaWndAnimate() : m_bEnable(TRUE), m_nFrameCount(12) {
  SetRectLarge(&m_rcAnimate);
  m_szName[0] = 0;
}

CQimbaWndAnimate::~CQimbaWndAnimate() {}

// A missing attribute keeps the present value. Settings are applied as they are read, so a bad
// rect returns FALSE with the name and frame count already changed.
BOOL CQimbaWndAnimate::Init(CQimbaXmlElem* pElem) {
  if (!MV_CHECK(NULL != pElem)) return FALSE;
  SetName(pElem->GetTagName());

  const WCHAR* pFrameCount = pElem->GetAttr(TEXT("frame-count"));
  if (NULL != pFrameCount) {
    // A bad count in a style file is an error of the file, not of the program.
    const long nFrameCount = _wtol(pFrameCount);
    // _wtol yields 0 for text that does not begin with a number, so "abc" is refused here just
    // like "0" or "-3".
    if (nFrameCount <= 0) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaWndAnimate::Init, the frame-count %s is not valid"), pFrameCount);
      return FALSE;
    }
    SetFrameCount((int)nFrameCount);
  }

  const WCHAR* pRect = pElem->GetAttr(TEXT("rect"));
  if (NULL != pRect) {
    RECT rc;
    if (!ConvertRectStrToRect(pRect, &rc)) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaWndAnimate::Init, Convert %s to RECT failed"), pRect);
      return FALSE;
    }
    SetRect(&rc);
  }
  return TRUE;
}

void CQimbaWndAnimate::SetName(const WCHAR* pName) {
  if (!MV_CHECK(NULL != pName)) return;
  wcsncpy(m_szName, pName, QIMBA_ANIMATE_NAME_LEN - 1);
  // wcsncpy writes no terminator when the name fills the whole count; longer names are cut.
  m_szName[QIMBA_ANIMATE_NAME_LEN - 1] = 0;
}

void CQimbaWndAnimate::SetFrameCount(int nFrameCount) {
  if (!MV_CHECK(nFrameCount > 0)) return;
  m_nFrameCount = nFrameCount;
}

void CQimbaWndAnimate::SetRect(const RECT* lpRcAnimate) {
  if (!MV_CHECK(NULL != lpRcAnimate)) return;
  m_rcAnimate = *lpRcAnimate;
}

void CQimbaWndAnimate::GetRect(LPRECT lpRcAnimate) const {
  if (!MV_CHECK(NULL != lpRcAnimate)) return;
  *lpRcAnimate = m_rcAnimate;
}

BOOL CQimbaWndAnimate::CheckParameter(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                                      CQimbaGenericBitmap* pToBitmap) {
  if (!MV_CHECK(NULL != pMixedBitmap)) return FALSE;
  if (!MV_CHECK(pMixedBitmap->IsLoaded())) return FALSE;
  if (!MV_CHECK(NULL != pFromBitmap)) return FALSE;
  if (!MV_CHECK(pFromBitmap->IsLoaded())) return FALSE;
  if (!MV_CHECK(NULL != pToBitmap)) return FALSE;
  if (!MV_CHECK(pToBitmap->IsLoaded())) return FALSE;

  // Mixed is compared with from, and from with to, so passing both tests makes all three sizes
  // equal.
  if (pMixedBitmap->GetWidth() != pFromBitmap->GetWidth() ||
      pMixedBitmap->GetHeight() != pFromBitmap->GetHeight()) {
    MvWriteLogW(MV_LOG_ERROR,
                TEXT("In CQimbaWndAnimate::CheckParameter, the size of pMixedBitmap is not equal pFromBitmap"));
    return FALSE;
  }
  if (pFromBitmap->GetWidth() != pToBitmap->GetWidth() || pFromBitmap->GetHeight() != pToBitmap->GetHeight()) {
    MvWriteLogW(MV_LOG_ERROR,
                TEXT("In CQimbaWndAnimate::CheckParameter, the size of pFromBitmap is not equal pToBitmap"));
    return FALSE;
  }
  RECT rcWndBitmap, rcWork;
  ::SetRect(&rcWndBitmap, 0, 0, pMixedBitmap->GetWidth(), pMixedBitmap->GetHeight());
  // Also fails for an empty or inverted m_rcAnimate, as IntersectRect returns zero for an empty
  // result.
  if (!IntersectRect(&rcWork, &m_rcAnimate, &rcWndBitmap)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaWndAnimate::CheckParameter, there is no IntersectRect in m_rcAnimate ")
                              TEXT("and rcWndBitmap"));
    return FALSE;
  }
  if (GetFrameCount() < 1) {
    MvWriteLogW(MV_LOG_ERROR,
                TEXT("In CQimbaWndAnimate::CheckParameter, GetFrameCount() must equal or more than 1"));
    return FALSE;
  }
  return TRUE;
}

BOOL CQimbaWndAnimate::ReStart(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                               CQimbaGenericBitmap* pToBitmap) {
  if (!CheckParameter(pMixedBitmap, pFromBitmap, pToBitmap)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaWndAnimate::ReStart, CheckParameter failed"));
    return FALSE;
  }
  return TRUE;
}

BOOL CQimbaWndAnimate::PreparePlay(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                                   CQimbaGenericBitmap* pToBitmap, const char* pClassName, LPRECT lpRcWork) {
  if (!CheckParameter(pMixedBitmap, pFromBitmap, pToBitmap)) {
    MvWriteLogA(MV_LOG_ERROR, "%s::Play failed, CheckParameter return FALSE", pClassName);
    return FALSE;
  }
  RECT rcWndBitmap;
  ::SetRect(&rcWndBitmap, 0, 0, pMixedBitmap->GetWidth(), pMixedBitmap->GetHeight());
  // CheckParameter keeps its intersection to itself, so it is computed again for the caller. The
  // default rectangle on a 480 x 272 image gives {0, 0, 480, 272}.
  if (!IntersectRect(lpRcWork, &m_rcAnimate, &rcWndBitmap)) {
    MvWriteLogA(MV_LOG_ERROR, "%s::Play failed, no valid rect", pClassName);
    return FALSE;
  }
  return TRUE;
}

int CQimbaWndAnimate::CalcShift(int nCurFrame, int nStotal) const {
  // An empty distance is normal here, whereas CalcAnidisplacement would report it as a failed
  // check.
  if (nStotal <= 0) return 0;
  return CalcAnidisplacement(nCurFrame, GetFrameCount(), nStotal);
}

CQimbaWndAnimate* CQimbaWndAnimate::GetRandomAnimate() {
  static BOOL s_bSeeded = FALSE;
  // Seeded once per process; seeding on each call would repeat the same draw within one clock
  // tick.
  if (!s_bSeeded) {
    srand((unsigned)GetTickCount());
    s_bSeeded = TRUE;
  }
  CMvList<const WCHAR*>& list = GetAnimateClassList();
  const int nCount = list.GetCount();
  if (!MV_CHECK(nCount > 0)) return NULL;
  const int nRand = rand() % nCount;
  MV_ASSERT(nRand < nCount);
  MvPos pos = list.FindIndex(nRand);
  if (0 == pos) return NULL;

  CQimbaObject* pObject = QimbaCreateObject(list.GetAt(pos));
  if (!MV_CHECK(NULL != pObject)) return NULL;
  // The kind is checked before the static_cast, which does not check it itself. An object of
  // another kind is deleted here because nobody else holds it.
  if (!MV_CHECK(pObject->IsKindOf(QIMBA_CLASS_NAME(CQimbaWndAnimate)))) {
    delete pObject;
    return NULL;
  }
  CQimbaWndAnimate* pAnimate = static_cast<CQimbaWndAnimate*>(pObject);
  pAnimate->SetRandomParam();
  return pAnimate;
}

// Speeds up over the first half of the frames and slows down over the second. For 12 frames and a
// distance of 72, h is 6 and a is 2: frame 0 gives 1, frame 5 gives 36, frame 8 gives 72 - 9 = 63
// and frame 11 gives 72.
int CalcAnidisplacement(int nCurFrame, int nFrameCount, int nStotal) {
  if (!MV_CHECK((nCurFrame >= 0) && (nCurFrame < nFrameCount))) return 0;
  if (!MV_CHECK(nFrameCount > 0)) return 0;
  if (!MV_CHECK(nStotal > 0)) return 0;
  // The last frame covers the full distance whatever the rounding, and a single-frame effect ends
  // here at once.
  if (nCurFrame == nFrameCount - 1) return nStotal;

  int h = nFrameCount >> 1;
  if (h < 1) h = 1;
  const double a = (double)nStotal / ((double)h * (double)h);
  const double t = (double)nCurFrame + 1;
  double s;
  if (t <= h) {
    s = a * t * t / 2;
  } else {
    // Counts the frames still to go, mirroring the first half. With an odd count the two middle
    // steps coincide: 5 frames over 100 give 50 for both frame 1 and frame 2.
    const double r = (double)nFrameCount - t;
    s = (double)nStotal - a * r * r / 2;
  }
  // Truncated toward zero, then kept within the distance.
  if (s <= 0) return 0;
  if (s >= (double)nStotal) return nStotal;
  return (int)s;
}

BOOL BltRect(CQimbaGenericBitmap* pDstBitmap, CQimbaGenericBitmap* pSrcBitmap, const RECT* lpRect) {
  if (!MV_CHECK(NULL != pDstBitmap)) return FALSE;
  if (!MV_CHECK(NULL != lpRect)) return FALSE;
  // Left and top serve as both target and source origin, so the area keeps its place.
  return pDstBitmap->BitBlt(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                            pSrcBitmap, lpRect->left, lpRect->top, SRCCOPY);
}
