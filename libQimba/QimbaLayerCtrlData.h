// The private record of the layer control, shared by its sources (tree and
// IDs, orderings and drawing, dialogs).
#pragma once

#include <windows.h>

#include "QimbaLayerLinks.h"
#include "inner/MVMap.h"
#include "inner/QimbaHList.h"
#include "inner/QimbaHTList.h"
#include "inner/WUniqueID.h"

class CQimbaLayer;

struct CQimbaLayerCtrlData {
  CWUniqueID m_IdAllocator;
  CMvMap<DWORD, CQimbaLayer*> m_IdMap{10};
  CQimbaLayerWndLink* m_pWindow = NULL;
  CQimbaHTList m_DrawList;
  CQimbaHList m_InputList;
  CQimbaHList m_NeedDrawList;
  CQimbaLayer* m_pBody = NULL;
};
