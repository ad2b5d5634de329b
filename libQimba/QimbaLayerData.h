// The private record of a layer, shared by the sources of CQimbaLayer (tree,
// creation and styles, position and flags, text and window services, drawing).
#pragma once

#include <windows.h>

#include "QimbaLoadString.h"
#include "QimbaStyle.h"
#include "inner/MVList.h"
#include "inner/QimbaHTList.h"
#include "inner/QuickString.h"

class CQimbaGenericBitmap;
class CQimbaLoadBitmap;
class CQimbaLayer;
class CQimbaLayerCtrlLink;

struct CQimbaLayerData {
  CQimbaStyle m_Style;
  CQimbaStyle m_CommonStyle;
  CQimbaLayerCtrlLink* m_pLayerCtrl = NULL;
  CQuickString<16> m_strText;
  CQimbaLoadString m_LoadString;
  BOOL m_bReDraw = TRUE;
  CQimbaHTList m_ChildList;
  CQimbaLayer* m_pParent = NULL;
  CQuickString<16> m_strName;
  RECT m_rcNeedDraw = {0, 0, 0, 0};
  // While OnDraw runs: the window rectangle it paints; the steps paint the
  // window bitmap only there.
  RECT m_rcDrawClip = {0, 0, 0, 0};
  BOOL m_bDrawClip = FALSE;
  // 16 bits used; the upper half stays zero.
  DWORD m_wLayerID = 0;
  BOOL m_bTextSet = FALSE;
  CQimbaGenericBitmap* m_pLayerBitmap = NULL;
  CMvList<WORD> m_TimerList{10};
  CMvList<UINT> m_MsgList{10};
  // Bitmaps of looks this layer showed before a style switch, held so that
  // switching back takes them from the cache instead of reading them again.
  CMvList<CQimbaLoadBitmap*> m_KeptLooks{4};
  DWORD m_dwUserData = 0;
};
