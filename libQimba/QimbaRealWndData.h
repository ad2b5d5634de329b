// The private record of the layered window.
#pragma once

#include <windows.h>

#include "QimbaLayerCtrl.h"
#include "inner/MVList.h"
#include "inner/MVMap.h"

class CQimbaGenericBitmap;
class CQimbaLayer;

struct CQimbaRealWndData {
  CQimbaRealWndData() : m_MsgLayerMap(10) {}

  CQimbaLayer* m_curCaptureLayer = NULL;
  CQimbaGenericBitmap* m_pWndBitmap = NULL;
  CQimbaLayerCtrl m_LayerCtrl;
  // While FALSE, OnCaptureChanged ignores the loss of the window's capture.
  BOOL m_bCaptureActive = FALSE;
  BOOL m_bApplied = FALSE;
  CQimbaGenericBitmap* m_pFromBitmap = NULL;
  CQimbaGenericBitmap* m_pMixedBitmap = NULL;
  // Message number to the layers that asked for it, in order of registration; a layer that
  // registers twice is listed twice.
  CMvMap<UINT, CMvList<CQimbaLayer*>*> m_MsgLayerMap;
  int m_nOffsetHue = 0;
};
