// How a layer paints itself into the window bitmap. The drawing steps are not
// written yet: each of them paints nothing, so every layer is invisible.
#include "QimbaLayer.h"

// TODO(drawing): background colour, images, text and filters into pWndBitmap.
void CQimbaLayer::OnDraw(CQimbaGenericBitmap* pWndBitmap, RECT rcDraw) { (void)pWndBitmap, (void)rcDraw; }

void CQimbaLayer::OnDrawBackGround(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp) {
  (void)pDrawBitmap, (void)bToLayerBmp;
}

void CQimbaLayer::OnDrawBgImgs(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp) {
  (void)pDrawBitmap, (void)bToLayerBmp;
}

void CQimbaLayer::OnDrawText(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp) {
  (void)pDrawBitmap, (void)bToLayerBmp;
}

// A hook for derived layers; the layer itself draws nothing extra.
void CQimbaLayer::OnDrawExtra(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp) {
  (void)pDrawBitmap, (void)bToLayerBmp;
}
