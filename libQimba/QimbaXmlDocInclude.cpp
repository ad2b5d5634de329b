// "#include_xml" lines: each one, alone on its line, is replaced by the text of
// the named file before parsing. Included text is not scanned again.
#include "QimbaSetup.h"
#include "QimbaXmlDoc.h"
#include "QimbaXmlDocData.h"
#include "QimbaXmlString.h"
#include "inner/MVDebug.h"
#include "inner/MVList.h"
#include "inner/MVLog.h"
#include "inner/MVTextFileHint.h"
#include "inner/MVPath.h"
#include "inner/MVReadFile.h"

namespace {

// A span of text borrowed from one of the buffers in bufList. It is not zero-terminated, so the
// length has to travel with it.
struct XmlSeg {
  const WCHAR* pText;
  size_t nLength;
};

const WCHAR kIncludeKeyword[] = TEXT("#include_xml");
// Must equal the length of the keyword above, since matching continues this many code units after
// the hit.
const size_t kIncludeKeywordLength = 12;

// The line feed is left out on purpose: walking back over blanks must stop at the end of the
// previous line.
BOOL IsLineBlank(WCHAR c) { return c == ' ' || c == '\r' || c == '\t'; }

// Tests whether the keyword at pHit forms an include line. On success gives the
// start of the line, the file name span and the first character after the
// line's line break.
BOOL MatchIncludeLine(const WCHAR* pText, const WCHAR* pHit, const WCHAR** ppLineStart,
                      const WCHAR** ppName, size_t* pnName, const WCHAR** ppAfter) {
  const WCHAR* pLineStart = pHit;
  while (pLineStart > pText && IsLineBlank(pLineStart[-1])) --pLineStart;
  // Only blanks may stand before the keyword, so an indented include matches and "x #include_xml"
  // does not.
  if (pLineStart > pText && '\n' != pLineStart[-1]) return FALSE;

  const WCHAR* p = pHit + kIncludeKeywordLength;
  while (' ' == *p || '\t' == *p) ++p;
  if ('"' != *p) return FALSE;
  const WCHAR* pName = ++p;
  while (0 != *p && '"' != *p && '\r' != *p && '\n' != *p) ++p;
  size_t nName = static_cast<size_t>(p - pName);
  // A missing closing quote shows up as a line break or the terminator at p. The upper limit
  // leaves room for the terminator in the caller's MAX_PATH buffer.
  if ('"' != *p || nName < 1 || nName >= MAX_PATH) return FALSE;
  ++p;
  while (' ' == *p || '\t' == *p) ++p;
  // The end of the text also ends the line. p then stays on the terminator, which the caller needs
  // for its last segment.
  if (0 == *p) {
  } else if ('\n' == *p) {
    ++p;
  } else if ('\r' == *p && '\n' == p[1]) {
    p += 2;
  } else {
    return FALSE;
  }
  *ppLineStart = pLineStart;
  *ppName = pName;
  *pnName = nName;
  *ppAfter = p;
  return TRUE;
}

}  // namespace

// The buffer, owned by the caller, still starts with the byte-order mark and has no terminator
// added: a file of 6 bytes gives 3 code units, the mark and two characters.
BOOL CQimbaXmlDoc::ReadIncludeFile(const WCHAR* pIncludeFilePath, WCHAR** ppFileBuf,
                                   DWORD* nBufLen) {
  *ppFileBuf = NULL;
  *nBufLen = 0;
  DWORD nFileSize = 0;
  BYTE* pFileBuf = QimbaReadFile(pIncludeFilePath, &nFileSize, QimbaGetPackPassword());
  if (NULL == pFileBuf) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::ReadIncludeFile, QimbaReadFile %s fail"),
                TEXT("CQimbaXmlDoc"), pIncludeFilePath);
    return FALSE;
  }
  if (0 == nFileSize) {
    delete[] pFileBuf;
    return TRUE;
  }
  const WCHAR* pError = NULL;
  // The empty file has already returned and an odd size is caught first, so the mark test has two
  // bytes to read.
  if (nFileSize & 1) {
    pError = TEXT("%s::ReadIncludeFile, %s is not a UNICODE file 1");
  } else if ((pFileBuf[0] | (pFileBuf[1] << 8)) != 0xFEFF) {
    pError = TEXT("%s::ReadIncludeFile,%s is not a UNICODE file 2");
  }
  if (NULL != pError) {
    MvWriteLogW(MV_LOG_ERROR, pError, TEXT("CQimbaXmlDoc"), pIncludeFilePath);
    MvLogUtf16FileHint(TEXT("CQimbaXmlDoc::ReadIncludeFile"), pFileBuf, nFileSize);
    delete[] pFileBuf;
    return FALSE;
  }
  DWORD nChars = nFileSize / 2;
  WCHAR* pText = MvXmlAllocString(nChars);
  if (NULL == pText) {
    delete[] pFileBuf;
    return FALSE;
  }
  for (DWORD i = 0; i < nChars; ++i) {
    pText[i] = static_cast<WCHAR>(pFileBuf[2 * i] | (pFileBuf[2 * i + 1] << 8));
  }
  delete[] pFileBuf;
  *ppFileBuf = pText;
  *nBufLen = nChars;
  return TRUE;
}

// Cuts the text into segments and joins them once at the end. For a line "A", an include line and
// a line "B", the segments are "A" with its line break, the included text, and "B" with the
// terminator. m_strPath must be set before the call.
BOOL CQimbaXmlDoc::ExpandIncludes() {
  CQimbaXmlDocData* pData = GetData();
  WCHAR* pText = pData->m_pMemXmlStr;
  const size_t nText = wcslen(pText);

  CMvList<XmlSeg> segList;
  CMvList<WCHAR*> bufList;
  XmlSeg whole = {pText, nText + 1};
  MvPos posLast = segList.AddTail(whole);
  bufList.AddTail(pText);

  // Included files are found beside the including one.
  WCHAR szBaseDir[MAX_PATH];
  wcscpy(szBaseDir, pData->m_strPath);
  if (!MvGetDirPathFromFilePath(szBaseDir)) szBaseDir[0] = 0;

  BOOL bSpliced = FALSE;
  BOOL bResult = TRUE;
  const WCHAR* pSearch = pText;
  for (;;) {
    const WCHAR* pHit = wcsstr(pSearch, kIncludeKeyword);
    if (NULL == pHit) break;
    const WCHAR* pLineStart = NULL;
    const WCHAR* pName = NULL;
    const WCHAR* pAfter = NULL;
    size_t nName = 0;
    if (!MatchIncludeLine(pText, pHit, &pLineStart, &pName, &nName, &pAfter)) {
      // A keyword that forms no include line stays in the text as it is, and the search goes on
      // one code unit further.
      pSearch = pHit + 1;
      continue;
    }

    WCHAR szName[MAX_PATH];
    for (size_t i = 0; i < nName; ++i) szName[i] = pName[i];
    szName[nName] = 0;
    WCHAR szRealPath[MAX_PATH];
    szRealPath[0] = 0;
    MvGetRealPath(szRealPath, szName, szBaseDir);
    if (0 == szRealPath[0]) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("%s::ExpandIncludes, the path of %s is too long"),
                  TEXT("CQimbaXmlDoc"), szName);
      bResult = FALSE;
      break;
    }
    WCHAR* pIncBuf = NULL;
    DWORD nIncLen = 0;
    if (!ReadIncludeFile(szRealPath, &pIncBuf, &nIncLen)) {
      bResult = FALSE;
      break;
    }
    if (nIncLen >= 1) {
      bufList.AddTail(pIncBuf);
      // The last segment is shortened to end where the include line starts. The length cannot go
      // negative: a previous include ended just after a line feed, where the walk back to the line
      // start stops.
      XmlSeg& last = segList.GetAt(posLast);
      last.nLength = static_cast<size_t>(pLineStart - last.pText);
      // Skips the byte-order mark, which would otherwise land in the middle of the joined text.
      XmlSeg inc = {pIncBuf + 1, nIncLen - 1};
      segList.AddTail(inc);
      XmlSeg rest = {pAfter, static_cast<size_t>(pText + nText + 1 - pAfter)};
      posLast = segList.AddTail(rest);
      bSpliced = TRUE;
    }
    // The search moves on in the original text only, so a file that includes itself is inserted
    // once and causes no endless loop.
    pSearch = pAfter;
  }

  WCHAR* pNewText = NULL;
  size_t nNewText = 0;
  if (bResult && bSpliced) {
    for (MvPos pos = segList.GetHeadPosition(); NULL != pos;) nNewText += segList.GetNext(pos).nLength;
    // The limit keeps the total within the int m_nMemXmlStr.
    pNewText = nNewText <= 0x7FFFFFFF ? MvXmlAllocString(nNewText) : NULL;
    if (NULL == pNewText) {
      bResult = FALSE;
    } else {
      WCHAR* pOut = pNewText;
      for (MvPos pos = segList.GetHeadPosition(); NULL != pos;) {
        const XmlSeg& seg = segList.GetNext(pos);
        for (size_t i = 0; i < seg.nLength; ++i) *pOut++ = seg.pText[i];
      }
      pNewText[nNewText - 1] = 0;
    }
  }

  if (!bResult || bSpliced) {
    // The old buffers are freed: the spliced text replaces them, or on failure nothing does.
    for (MvPos pos = bufList.GetHeadPosition(); NULL != pos;) delete[] bufList.GetNext(pos);
    // bufList's first entry is the document's own buffer, so the record must drop that pointer
    // here. Otherwise the Clean that follows a failure would delete it a second time.
    pData->m_pMemXmlStr = pNewText;
    pData->m_nMemXmlStr = static_cast<int>(nNewText);
  }
  return bResult;
}
