// The private record of a dialog, shared by its loading and running sources.
#pragma once

#include <windows.h>

#include "QimbaCommon.h"
#include "QimbaXmlDoc.h"
#include "inner/MVStyleFile.h"

struct CQimbaDlgData {
  // Kept for the dialog's lifetime.
  CQimbaXmlDoc m_XmlDoc;
  CMvStyleFile m_StyleFile;
  RECT m_rcWnd = {0, 0, 0, 0};
  int m_DlgRunWay = DLG_RUN_NONE;
  BOOL m_bEndModal = FALSE;
  int m_nModalResult = -1;
};
