/*
 * Copies out the stock system font's description, zeroing it again when the read fails or returns
 * another size.
 */
#include "inner/MVSystemFont.h"

#include "inner/MVDebug.h"

void MvGetSystemLogFont(LOGFONTW* pLogFont) {
  if (!MV_CHECK(NULL != pLogFont)) return;
  memset(pLogFont, 0, sizeof(LOGFONTW));
  HGDIOBJ hSystemFont = GetStockObject(SYSTEM_FONT);
  if (NULL == hSystemFont || (int)sizeof(LOGFONTW) != GetObjectW(hSystemFont, sizeof(LOGFONTW), pLogFont))
    memset(pLogFont, 0, sizeof(LOGFONTW));
}
