// Double taps: a press within the interval and distance of the last press that
// was released.
#include "controls/DblClkDetector.h"

#include "QimbaLayer.h"

CDblClkDetector::CDblClkDetector(CQimbaLayer* pOwner)
    : m_pOwner(pOwner),
      m_nMaxDx(8),
      m_nMaxDy(8),
      m_dwLastTime(0),
      m_nMaxInterval(300),
      m_nLastX((int)0x80000001),
      m_nLastY((int)0x80000001),
      m_nState(DBLCLK_IDLE) {}

CDblClkDetector::~CDblClkDetector() { m_pOwner = NULL; }

namespace {

// The distance in 64 bits: the initial far-away point would overflow an int.
BOOL IsNear(int a, int b, int nMax) {
  long long d = (long long)a - (long long)b;
  if (d < 0) d = -d;
  return d < nMax;
}

}  // namespace

BOOL CDblClkDetector::OnLButtonDown(UINT nFlags, POINT pt) {
  DWORD dwNow = GetTickCount();
  // Unsigned difference: correct across the wrap of the tick count.
  if (DBLCLK_RELEASED == m_nState && dwNow - m_dwLastTime < m_nMaxInterval && IsNear(pt.x, m_nLastX, m_nMaxDx) &&
      IsNear(pt.y, m_nLastY, m_nMaxDy)) {
    m_nState = DBLCLK_IDLE;
    if (NULL != m_pOwner) m_pOwner->OnLButtonDblClk(nFlags, pt);
    return TRUE;
  }
  m_nLastX = pt.x;
  m_nLastY = pt.y;
  m_dwLastTime = dwNow;
  m_nState = DBLCLK_PRESSED;
  return FALSE;
}

void CDblClkDetector::OnLButtonUp() {
  if (DBLCLK_PRESSED == m_nState) m_nState = DBLCLK_RELEASED;
}
