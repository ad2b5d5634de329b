// The serialiser: one walk over the document's item list, run twice, first to
// count the code units and then to write them into one allocation.
#include "QimbaXmlDoc.h"
#include "QimbaXmlDocData.h"
#include "QimbaXmlElem.h"
#include "QimbaXmlString.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {

// Stands in for the output on the first pass: it adds up lengths and stores nothing. WalkSave is a
// template over the sink, so this class and CXmlWriteSink receive the same calls in the same
// order. An overload changed in one must change in the other, or the allocation no longer fits the
// text.
class CXmlCountSink {
 public:
  CXmlCountSink() : m_nLength(0) {}
  void Put(WCHAR) { ++m_nLength; }
  void Put(const WCHAR* p) { m_nLength += wcslen(p); }
  void Put(const WCHAR*, size_t n) { m_nLength += n; }
  // A negative depth counts as no tabs, matching the loop in CXmlWriteSink::Tabs, which then does
  // not run.
  void Tabs(int n) { m_nLength += n > 0 ? n : 0; }
  size_t m_nLength;
};

// Writes through a moving pointer with no bound of its own. The room comes from CountSave having
// walked the same start item before, and the terminator is left to the caller.
class CXmlWriteSink {
 public:
  explicit CXmlWriteSink(WCHAR* pOut) : m_pOut(pOut) {}
  void Put(WCHAR c) { *m_pOut++ = c; }
  void Put(const WCHAR* p) {
    while (*p) *m_pOut++ = *p++;
  }
  void Put(const WCHAR* p, size_t n) {
    for (size_t i = 0; i < n; ++i) *m_pOut++ = p[i];
  }
  void Tabs(int n) {
    for (int i = 0; i < n; ++i) *m_pOut++ = '\t';
  }
  WCHAR* m_pOut;
};

// The name is written up to its terminator, so an entry needs no nTagNameLen here; WalkSave leaves
// that field unset.
template <class SINK>
void WriteClose(SINK& sink, const CQimbaXmlStackEntry& entry, int nLevel) {
  sink.Tabs(nLevel);
  sink.Put('<');
  sink.Put('/');
  sink.Put(entry.pTagName);
  sink.Put('>');
  sink.Put('\r');
  sink.Put('\n');
}

}  // namespace

// Goes through the flat item list rather than the child lists and derives end tags from the change
// of level between neighbouring elements. It borrows the parser's stack of open elements and
// leaves it empty, so it must not run while a parse is using that stack.
template <class SINK>
BOOL CQimbaXmlDoc::WalkSave(CQimbaXmlElem* pStart, SINK& sink) {
  CQimbaXmlDocData* pData = GetData();
  pData->m_nStack = 0;
  const BOOL bStartIsElem = XML_ELEM_NORMAL == pStart->m_type;
  CQimbaXmlElem* pPrevElem = NULL;
  // The element that the current run of comments and declarations precedes,
  // found once per run.
  CQimbaXmlElem* pRunElem = NULL;
  BOOL bRunKnown = FALSE;
  BOOL bResult = TRUE;

  for (CQimbaXmlElem* p = pStart; NULL != p; p = p->m_pAccessNext) {
    // For a start element, its subtree ends at the next element that is no deeper. If the walk
    // starts at a declaration, it goes on to the end of the list.
    if (p != pStart && XML_ELEM_NORMAL == p->m_type && bStartIsElem &&
        p->m_nLevel <= pStart->m_nLevel) {
      break;
    }
    if (XML_ELEM_NORMAL != p->m_type) {
      if (!bRunKnown) {
        pRunElem = p->m_pAccessNext;
        while (NULL != pRunElem && XML_ELEM_NORMAL != pRunElem->m_type) {
          pRunElem = pRunElem->m_pAccessNext;
        }
        bRunKnown = TRUE;
      }
      // Comments and declarations are indented like the element they precede, or like the last
      // element written when none follows.
      int nTabs = NULL != pRunElem ? pRunElem->m_nLevel : (NULL != pPrevElem ? pPrevElem->m_nLevel : 0);
      sink.Tabs(nTabs);
      // m_pTextEnd points at the final ">", not past it, hence the + 1: for "<!--a-->" it is
      // m_pText + 7 and 8 units are written. The length is needed because the parser puts no
      // terminator behind such text.
      sink.Put(p->m_pText, static_cast<size_t>(p->m_pTextEnd - p->m_pText + 1));
    } else {
      bRunKnown = FALSE;
      if (NULL != pPrevElem) {
        // A deeper element means the previous one is its parent, whose end tag is now owed.
        if (pPrevElem->m_nLevel < p->m_nLevel) {
          if (pData->m_nStack >= XML_MAX_STACK) {
            MvWriteLogW(MV_LOG_ERROR,
                        TEXT("%s::SaveElemToString, elements nest deeper than %d levels"),
                        TEXT("CQimbaXmlDoc"), XML_MAX_STACK);
            bResult = FALSE;
            break;
          }
          pData->m_Stack[pData->m_nStack].pElem = pPrevElem;
          pData->m_Stack[pData->m_nStack].pTagName = pPrevElem->m_pTagName;
          ++pData->m_nStack;
        } else {
          // Closes one element per level climbed. With a(0), b(1), c(2) followed by d(1), n is 1
          // and only b is closed; c had no children and already ended in "/>". Siblings give 0.
          for (int n = pPrevElem->m_nLevel - p->m_nLevel; n > 0 && pData->m_nStack > 0; --n) {
            const CQimbaXmlStackEntry& entry = pData->m_Stack[--pData->m_nStack];
            WriteClose(sink, entry, entry.pElem->m_nLevel);
          }
        }
      }
      sink.Tabs(p->m_nLevel);
      sink.Put('<');
      sink.Put(p->m_pTagName);
      for (CQimbaXmlAttr* pAttr = p->GetFirstAttr(); NULL != pAttr; pAttr = p->GetNextAttr(pAttr)) {
        // Nothing is escaped, so a value holding a double quote is written in
        // single quotes to stay readable; one holding both cannot be written.
        WCHAR quote = '"';
        if (NULL != wcschr(pAttr->pValue, '"')) {
          if (NULL != wcschr(pAttr->pValue, '\'')) {
            MvWriteLogW(MV_LOG_ERROR,
                        TEXT("%s::SaveElemToString, the value of %s holds both quote characters"),
                        TEXT("CQimbaXmlDoc"), pAttr->pName);
            bResult = FALSE;
            break;
          }
          quote = '\'';
        }
        sink.Put(' ');
        sink.Put(pAttr->pName);
        sink.Put('=');
        sink.Put(quote);
        sink.Put(pAttr->pValue);
        sink.Put(quote);
      }
      // The break above leaves only the attribute loop; this one ends the walk.
      if (!bResult) break;
      if (p->m_ChildList.IsEmpty()) sink.Put('/');
      sink.Put('>');
      pPrevElem = p;
    }
    sink.Put('\r');
    sink.Put('\n');
  }
  // Closes what is still open after the last item, innermost first.
  while (bResult && pData->m_nStack > 0) {
    const CQimbaXmlStackEntry& entry = pData->m_Stack[--pData->m_nStack];
    WriteClose(sink, entry, entry.pElem->m_nLevel);
  }
  pData->m_nStack = 0;
  return bResult;
}

// The length includes the terminator: a lone "<a/>" at level 0 gives 4 units, 2 for the line end
// and 1 more, so 7. A null start gives 1.
BOOL CQimbaXmlDoc::CountSave(CQimbaXmlElem* pStart, int* pnLength) {
  *pnLength = 0;
  CXmlCountSink counter;
  if (NULL != pStart && !WalkSave(pStart, counter)) return FALSE;
  // The text is handed out as one array with its terminator.
  if (counter.m_nLength + 1 > 0x7FFFFFFF) return FALSE;
  *pnLength = static_cast<int>(counter.m_nLength + 1);
  return TRUE;
}

// The caller passes a null pointer in and gets an array to release with delete[]; on failure the
// pointer stays null.
BOOL CQimbaXmlDoc::SaveElemToString(WCHAR** pNewXmlString, CQimbaXmlElem* pXmlElem) {
  if (!MV_CHECK(NULL != pNewXmlString && NULL == *pNewXmlString)) return FALSE;
  CQimbaXmlDocData* pData = GetData();
  if (!MV_CHECK(pData->m_bLoaded)) return FALSE;
  if (!MV_CHECK(NULL != pXmlElem && this == pXmlElem->m_pXmlDoc)) return FALSE;
  if (XML_ELEM_COMMENT == pXmlElem->m_type) {
    MvWriteLogW(MV_LOG_ERROR,
                TEXT("%s::SaveElemToString, pXmlElem->m_type is XML_ELEM_COMMENT, can not save"),
                TEXT("CQimbaXmlDoc"));
    return FALSE;
  }

  int nLength = 0;
  if (!CountSave(pXmlElem, &nLength)) return FALSE;
  WCHAR* pOut = MvXmlAllocString(static_cast<size_t>(nLength));
  if (NULL == pOut) return FALSE;
  CXmlWriteSink writer(pOut);
  // The result needs no test: CountSave has just completed the same walk, including the checks for
  // depth and quotes.
  WalkSave(pXmlElem, writer);
  *writer.m_pOut++ = 0;
  MV_ASSERT(writer.m_pOut == pOut + nLength);
  *pNewXmlString = pOut;
  return TRUE;
}

BOOL CQimbaXmlDoc::SaveToString(WCHAR** pNewXmlString) {
  if (!MV_CHECK(NULL != pNewXmlString && NULL == *pNewXmlString)) return FALSE;
  CQimbaXmlDocData* pData = GetData();
  if (!MV_CHECK(pData->m_bLoaded)) return FALSE;
  CQimbaXmlElem* pFirst = GetFirstItem();
  if (NULL != pFirst) return SaveElemToString(pNewXmlString, pFirst);
  // A document without items is the empty text.
  WCHAR* pOut = MvXmlAllocString(1);
  if (NULL == pOut) return FALSE;
  pOut[0] = 0;
  *pNewXmlString = pOut;
  return TRUE;
}

int CQimbaXmlDoc::GetSaveLength() {
  CQimbaXmlDocData* pData = GetData();
  if (!MV_CHECK(pData->m_bLoaded)) return 0;
  CQimbaXmlElem* pFirst = GetFirstItem();
  // SaveElemToString refuses to start at a comment, so the length is 0 here as well.
  if (NULL != pFirst && XML_ELEM_COMMENT == pFirst->m_type) return 0;
  int nLength = 0;
  return CountSave(pFirst, &nLength) ? nLength : 0;
}

BOOL CQimbaXmlDoc::SaveXmlFile(const WCHAR* pFilePath) {
  if (!MV_CHECK(NULL != pFilePath)) return FALSE;
  if (!GetData()->m_bLoaded) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::SaveXmlFile, %s: the document is not loaded"),
                TEXT("CQimbaXmlDoc"), pFilePath);
    return FALSE;
  }
  WCHAR* pText = NULL;
  // The text is built before CREATE_ALWAYS empties an existing file, so a document that cannot be
  // serialised leaves that file as it was.
  if (!SaveToString(&pText)) return FALSE;

  HANDLE hFile = CreateFileW(pFilePath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
  if (INVALID_HANDLE_VALUE == hFile) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::SaveXmlFile, CreateFile %s fail, GetLastError is %d"),
                TEXT("CQimbaXmlDoc"), pFilePath, static_cast<int>(GetLastError()));
    delete[] pText;
    return FALSE;
  }
  // Little-endian UTF-16 after its byte-order mark.
  const BYTE bom[2] = {0xFF, 0xFE};
  DWORD dwWrited = 0;
  BOOL bResult = WriteFile(hFile, bom, sizeof(WORD), &dwWrited, NULL);
  MV_ASSERT(dwWrited == sizeof(WORD));
  bResult = bResult && dwWrited == sizeof(WORD);
  if (bResult) {
    size_t nChars = wcslen(pText);
    DWORD dwDataLen = static_cast<DWORD>(nChars * sizeof(WCHAR));
    BYTE* pBytes = new (std::nothrow) BYTE[dwDataLen > 0 ? dwDataLen : 1];
    bResult = NULL != pBytes;
    if (bResult) {
      // Splitting by shifts fixes the byte order whatever the machine's own: 0x4E2D becomes 2D 4E.
      for (size_t i = 0; i < nChars; ++i) {
        pBytes[2 * i] = static_cast<BYTE>(pText[i] & 0xFF);
        pBytes[2 * i + 1] = static_cast<BYTE>(pText[i] >> 8);
      }
      // Still 2 from the byte-order mark; without the reset, an empty text, which skips WriteFile,
      // would fail the comparison with dwDataLen.
      dwWrited = 0;
      bResult = 0 == dwDataLen || WriteFile(hFile, pBytes, dwDataLen, &dwWrited, NULL);
      MV_ASSERT(dwWrited == dwDataLen);
      bResult = bResult && dwWrited == dwDataLen;
      delete[] pBytes;
    }
  }
  CloseHandle(hFile);
  delete[] pText;
  if (!bResult) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::SaveXmlFile, WriteFile %s fail"), TEXT("CQimbaXmlDoc"),
                pFilePath);
  }
  return bResult;
}

BOOL CQimbaXmlDoc::Save() {
  CQimbaXmlDocData* pData = GetData();
  if (!pData->m_bLoaded || 0 == pData->m_strPath[0]) return FALSE;
  return SaveXmlFile(pData->m_strPath);
}
