// The data block of a style. The layer that owns a style stores its position
// and flags here directly when the style forwards a change to it.
#pragma once

#include <windows.h>

#include "QimbaAlphaFilterCtrl.h"
#include "QimbaBgColorCtrl.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaDrawTextCtrl.h"
#include "QimbaFontCtrl.h"
#include "QimbaLoadColor.h"
#include "QimbaMixColorFilterCtrl.h"
#include "inner/QuickString.h"

class CQimbaLayer;

struct CQimbaStyleData {
  RECT m_rcPosition = {0, 0, 0, 0};
  int m_posWay = 0;
  BOOL m_bVisible = TRUE;
  BOOL m_bEnabled = TRUE;
  BOOL m_bContainer = FALSE;
  BOOL m_bNoDraw = FALSE;
  BOOL m_bNoInput = FALSE;
  CQimbaLoadColor m_TextColor;
  CQuickString<16> m_strTextID;
  CQimbaFontCtrl m_FontCtrl;
  CQimbaDrawTextCtrl m_DrawTextCtrl;
  CQimbaBgColorCtrl m_BgColorCtrl;
  CQimbaBgItemCtrl m_BgItemCtrl;
  CQimbaAlphaFilterCtrl m_AlphaFilterCtrl;
  CQimbaMixColorFilterCtrl m_MixColorFilterCtrl;
  CQimbaLayer* m_pOwnerLayer = NULL;

  // Which groups a style file named; in this order.
  BOOL m_bPositionSpecified = FALSE;
  BOOL m_bVisibleSpecified = FALSE;
  BOOL m_bEnabledSpecified = FALSE;
  BOOL m_bContainerSpecified = FALSE;
  BOOL m_bTextColorSpecified = FALSE;
  BOOL m_bTextIDSpecified = FALSE;
  BOOL m_bNoDrawSpecified = FALSE;
  BOOL m_bNoInputSpecified = FALSE;
  BOOL m_bFontSpecified = FALSE;
  BOOL m_bDrawTextSpecified = FALSE;
  BOOL m_bBgColorSpecified = FALSE;
  BOOL m_bBgItemsSpecified = FALSE;
  BOOL m_bAlphaFilterSpecified = FALSE;
  BOOL m_bMixColorFilterSpecified = FALSE;
};
