// The attributes the effects read from their element beside the common ones:
// a direction keyword out of a table, and the frame length.
#pragma once

#include <windows.h>

class CQimbaXmlElem;

struct MvAniKeyword {
  const WCHAR* pKeyword;
  int nDirection;
};

// "direction", when present, compared without regard to case with the table's
// keywords in order; *pnDirection is set to the match. Any other text logs
// "<class>::Init, the direction <text> is not valid" and gives FALSE.
BOOL MvReadAniDirection(CQimbaXmlElem* pElem, const MvAniKeyword* pKeywords, int nKeywords,
                        const WCHAR* pClassName, int* pnDirection);

// "frame-length", when present, is stored in *pnFrameLength; below 1 it logs
// "<class>::Init, the frame-length <text> is not valid" and gives FALSE.
BOOL MvReadAniFrameLength(CQimbaXmlElem* pElem, const WCHAR* pClassName, int* pnFrameLength);
