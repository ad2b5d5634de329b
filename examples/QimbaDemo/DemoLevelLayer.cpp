/*
 * Draws a bar whose width is a share of the layer's own. SetLevel stores a clamped pair and asks
 * for a repaint only when it changed; OnDraw turns the pair into pixels.
 */
#include "DemoLevelLayer.h"

#include "QimbaGenericBitmap.h"

CDemoLevelLayer::CDemoLevelLayer() : m_BarColor(TEXT("highlight")), m_nLevel(0), m_nMax(1) {}

CDemoLevelLayer::~CDemoLevelLayer() {}

void CDemoLevelLayer::SetLevel(int nLevel, int nMax) {
  if (nMax < 1) nMax = 1;
  if (nLevel < 0) nLevel = 0;
  if (nLevel > nMax) nLevel = nMax;
  if (nLevel == m_nLevel && nMax == m_nMax) return;
  m_nLevel = nLevel;
  m_nMax = nMax;
  InvalidateLayer(NULL);
}

void CDemoLevelLayer::OnDraw(CQimbaGenericBitmap* pWndBitmap, RECT rcDraw) {
  CQimbaLayer::OnDraw(pWndBitmap, rcDraw);
  RECT rcBar;
  GetWindowRect(&rcBar);
  // m_nMax is at least 1, so the division is defined; 12 of 36 in a layer 90 wide fills 30.
  rcBar.right = rcBar.left + (rcBar.right - rcBar.left) * m_nLevel / m_nMax;
  RECT rcFill;
  if (::IntersectRect(&rcFill, &rcBar, &rcDraw)) pWndBitmap->FillColor(m_BarColor.GetColor(), &rcFill);
}
