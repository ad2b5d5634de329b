// The companion library of the framework. Its only export the framework uses,
// ordinal 2, has the arguments and result of zlib's uncompress.
#include <windows.h>
#include <zlib.h>

#include "builtin_modules.h"

namespace qhost {
namespace {

int qimbadll_uncompress(BYTE* pDest, DWORD* pDestLen, const BYTE* pSource, DWORD nSourceLen) {
  if (pDestLen == nullptr) return Z_STREAM_ERROR;
  uLongf nDestLen = *pDestLen;
  int nResult = uncompress(pDest, &nDestLen, pSource, nSourceLen);
  *pDestLen = (DWORD)nDestLen;
  return nResult;
}

const builtin_export s_exports[] = {
    {2, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&qimbadll_uncompress))},
};

}  // namespace

const builtin_export* qimbadll_exports() { return s_exports; }
size_t qimbadll_export_count() { return sizeof(s_exports) / sizeof(s_exports[0]); }

}  // namespace qhost
