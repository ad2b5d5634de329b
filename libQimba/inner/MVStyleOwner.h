// The layer operations a style calls when it has an owner layer. The layer
// module installs them once, during static initialisation; each one stores the
// value in the layer's own style (through CQimbaStyle::GetData) and keeps the
// layer control's lists and the screen up to date.
#pragma once

#include <windows.h>

class CQimbaLayer;

struct MvStyleOwnerOps {
  void (*pfnSetLayerPosition)(CQimbaLayer* pLayer, const RECT* lpRect, int posWay, BOOL bRedraw);
  void (*pfnShowLayer)(CQimbaLayer* pLayer, BOOL bShow, BOOL bAlsoCommon);
  void (*pfnEnableLayer)(CQimbaLayer* pLayer, BOOL bEnable, BOOL bAlsoCommon);
  void (*pfnSetLayerContainer)(CQimbaLayer* pLayer, BOOL bContainer);
  void (*pfnSetLayerNoDraw)(CQimbaLayer* pLayer, BOOL bNoDraw);
  void (*pfnSetLayerNoInput)(CQimbaLayer* pLayer, BOOL bNoInput);
  BOOL (*pfnIsLayerVisible)(const CQimbaLayer* pLayer);
  BOOL (*pfnIsLayerEnabled)(const CQimbaLayer* pLayer);
  BOOL (*pfnIsLayerContainer)(const CQimbaLayer* pLayer);
  BOOL (*pfnIsLayerNoDraw)(const CQimbaLayer* pLayer);
  BOOL (*pfnIsLayerNoInput)(const CQimbaLayer* pLayer);
};

// pOps must stay valid for the life of the process (a static table); null
// removes the table again.
void MvSetStyleOwnerOps(const MvStyleOwnerOps* pOps);
const MvStyleOwnerOps* MvGetStyleOwnerOps();
