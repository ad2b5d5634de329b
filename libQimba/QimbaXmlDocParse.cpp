// The in-place parser: names and values stay in the text buffer, cut into
// strings by terminators written over "<", ">", "=", quotes and blanks.
#include "QimbaXmlDoc.h"
#include "QimbaXmlDocData.h"
#include "QimbaXmlDocLink.h"
#include "QimbaXmlElem.h"
#include "QimbaXmlNameCompare.h"
#include "QimbaXmlScan.h"
#include "inner/MVDebug.h"

BOOL CQimbaXmlDoc::ParseXml(WCHAR* pStrXml) {
  CQimbaXmlDocData* pData = GetData();
  if (!MV_CHECK(!pData->m_bLoaded)) return FALSE;
  if (!MV_CHECK(NULL != pStrXml)) return FALSE;

  WCHAR* p = pStrXml;
  // The text ends at its first terminator; everything the parser writes lies
  // before the place it has reached, so later scans never meet its terminators,
  // and the one at the end stays for the tag readers to stop at.
  WCHAR* const pEnd = p + (p == pData->m_pMemXmlStr ? pData->m_nTextLen : wcslen(p));
  MV_ASSERT(0 == *pEnd);
  BOOL bResult = FALSE;
  pData->m_nStack = 0;
  pData->m_pParseEnd = pEnd;
  // Without memory for the masks the tags are read by the scans alone.
  CQimbaXmlUnitMasks& masks = pData->m_UnitMasks;
  const size_t nLength = static_cast<size_t>(pEnd - p);
  pData->m_pUnitMasks = masks.IsBuiltFor(p, nLength) || masks.Build(p, nLength) ? &masks : NULL;
  for (;;) {
    while (p < pEnd && IsXmlSpace(*p)) ++p;
    if (p >= pEnd) {
      if (0 == pData->m_nStack) bResult = TRUE;
      else ReportSyntaxError("ParseXml", "011");
      break;
    }
    if ('<' != *p) {
      ReportSyntaxError("ParseXml", "010,attention:<a><x></x>err</a> is not supported");
      break;
    }
    if (pEnd - p < 4) {
      ReportSyntaxError("ParseXml", "001");
      break;
    }
    if ('!' == p[1]) {
      if (pEnd - p < 7) {
        ReportSyntaxError("ParseXml", "002");
        break;
      }
      if ('-' != p[2] || '-' != p[3]) {
        ReportSyntaxError("ParseXml", "003");
        break;
      }
      WCHAR* pClose = FindText(p + 4, pEnd, '-', '-', '>');
      if (NULL == pClose) {
        ReportSyntaxError("ParseXml", "004");
        break;
      }
      if (pData->m_bKeepComment) {
        CQimbaXmlElem* pComment = NewElem(XML_ELEM_COMMENT);
        if (NULL == pComment) break;
        pComment->m_pText = p;
        pComment->m_pTextEnd = pClose + 2;
        CQimbaXmlElem::LinkLastItem(pData->m_AccessList, pComment);
      }
      p = pClose + 3;
      continue;
    }
    if ('?' == p[1]) {
      if (pEnd - p < 7) {
        ReportSyntaxError("ParseXml", "006");
        break;
      }
      if ('x' != p[2] || 'm' != p[3] || 'l' != p[4]) {
        ReportSyntaxError("ParseXml", "007");
        break;
      }
      WCHAR* pClose = FindText(p + 5, pEnd, '?', '>');
      if (NULL == pClose) {
        ReportSyntaxError("ParseXml", "008");
        break;
      }
      CQimbaXmlElem* pDecl = NewElem(XML_ELEM_DECLARATION);
      if (NULL == pDecl) break;
      pDecl->m_pText = p;
      pDecl->m_pTextEnd = pClose + 1;
      CQimbaXmlElem::LinkLastItem(pData->m_AccessList, pDecl);
      p = pClose + 2;
      continue;
    }
    WCHAR* pNext = NULL;
    if ('/' == p[1] ? ParsePlainEndTag(p, &pNext) : ParsePlainStartTag(p, &pNext)) {
      p = pNext;
      continue;
    }
    if (!ParseXmlTag(p, &pNext)) {
      ReportSyntaxError("ParseXml", "009");
      break;
    }
    p = pNext;
  }
  pData->m_nStack = 0;
  pData->m_pUnitMasks = NULL;
  masks.Free();
  if (!bResult) CleanElems();
  return bResult;
}

// The tag's pieces run inside ParseXml, which reached the data block through
// its checked accessor; they use it directly.
BOOL CQimbaXmlDoc::ParseXmlTag(WCHAR* pXmlTag, WCHAR** pNext) {
  if (!MV_CHECK(NULL != pXmlTag && NULL != pNext)) return FALSE;
  if (!MV_CHECK('<' == *pXmlTag)) return FALSE;
  WCHAR* pGt = FindChar(pXmlTag + 1, m_pData->m_pParseEnd, '>');
  if (NULL == pGt) {
    ReportSyntaxError("ParseXmlTag", "012");
    return FALSE;
  }
  BOOL bClosing = '/' == pXmlTag[1];
  BOOL bEmpty = '/' == pGt[-1];
  if (bClosing && bEmpty) {
    ReportSyntaxError("ParseXmlTag", "026");
    return FALSE;
  }
  if (bClosing) return ParseEndTag(pXmlTag, pGt, pNext);
  return ParseStartTag(pXmlTag, pGt, bEmpty, pNext);
}

BOOL CQimbaXmlDoc::ParseEndTag(WCHAR* pXmlTag, WCHAR* pGt, WCHAR** pNext) {
  CQimbaXmlDocData* pData = m_pData;
  *pXmlTag = 0;
  pXmlTag[1] = 0;
  *pGt = 0;
  WCHAR* pName = pXmlTag + 2;
  WCHAR* q = FindNameEnd(pName, pGt);
  *q = 0;
  if (q == pName) {
    ReportSyntaxError("ParseXmlTag", "023");
    return FALSE;
  }
  if (0 == pData->m_nStack) {
    ReportSyntaxError("ParseXmlTag", "024");
    return FALSE;
  }
  CQimbaXmlStackEntry& top = pData->m_Stack[--pData->m_nStack];
  if (!SameName(top.pTagName, pName)) {
    ReportSyntaxError("ParseXmlTag", "025");
    return FALSE;
  }
  *pNext = pGt + 1;
  return TRUE;
}

// The first blank in [p, pEnd), or pEnd.
WCHAR* CQimbaXmlDoc::FindNameEnd(WCHAR* p, WCHAR* pEnd) {
  for (;; ++p) {
    p = FindUnitAtMost(p, pEnd, ' ');
    if (p == pEnd || IsXmlSpace(*p)) return p;
  }
}

BOOL CQimbaXmlDoc::ParseStartTag(WCHAR* pXmlTag, WCHAR* pGt, BOOL bEmpty, WCHAR** pNext) {
  // The name ends at a blank or at the end of the tag.
  WCHAR* pTagEnd = bEmpty ? pGt - 1 : pGt;
  *pXmlTag = 0;
  *pGt = 0;
  *pTagEnd = 0;
  WCHAR* pName = pXmlTag + 1;
  WCHAR* q = FindNameEnd(pName, pTagEnd);
  BOOL bEqual = NULL != FindChar(pName, q, '=');
  BOOL bHasContent = q < pTagEnd;
  WCHAR* pContent = bHasContent ? q + 1 : pTagEnd;
  *q = 0;
  if (q == pName) {
    ReportSyntaxError("ParseXmlTag", bEmpty ? "019" : "013");
    return FALSE;
  }
  if (bEqual) {
    ReportSyntaxError("ParseXmlTag", bEmpty ? "020" : "014");
    return FALSE;
  }
  BOOL bReported = FALSE;
  CQimbaXmlElem* pElem = HandleXmlTagContent(pName, pContent, bHasContent, pTagEnd, &bReported);
  if (NULL == pElem) {
    if (!bReported) ReportSyntaxError("ParseXmlTag", bEmpty ? "021" : "015");
    return FALSE;
  }
  if (!AttachToParent(pElem, bEmpty)) return FALSE;
  if (bEmpty) {
    *pNext = pGt + 1;
    return TRUE;
  }
  if (!PushOpenElem(pElem, pName, static_cast<size_t>(q - pName))) return FALSE;
  // Text between a start tag and the next tag is skipped.
  WCHAR* pLt = FindChar(pGt + 1, m_pData->m_pParseEnd, '<');
  if (NULL == pLt) {
    ReportSyntaxError("ParseXmlTag", "018");
    return FALSE;
  }
  *pNext = pLt;
  return TRUE;
}

namespace {

// Names of equal letters have equal lengths, so the duplicate test compares
// a name only with earlier ones of its length; the lengths of the first
// names are kept here, any further names are compared with all earlier ones.
class CXmlAttrNames {
 public:
  CXmlAttrNames() : m_nAttrs(0) {}

  // pFirst: the element's first attribute so far.
  BOOL IsDuplicate(const CQimbaXmlAttr* pFirst, const WCHAR* pName, size_t nNameLen) const {
    if (m_nAttrs <= kKept) {
      for (int i = 0; i < m_nAttrs; ++i) {
        if (m_anLen[i] == nNameLen && SameName(m_apName[i], pName)) return TRUE;
      }
      return FALSE;
    }
    for (const CQimbaXmlAttr* pOld = pFirst; NULL != pOld; pOld = pOld->m_pNextAttr) {
      if (SameName(pOld->pName, pName)) return TRUE;
    }
    return FALSE;
  }

  void Add(const WCHAR* pName, size_t nNameLen) {
    if (m_nAttrs < kKept) {
      m_apName[m_nAttrs] = pName;
      m_anLen[m_nAttrs] = nNameLen;
    }
    ++m_nAttrs;
  }

 private:
  static const int kKept = 32;
  const WCHAR* m_apName[kKept];
  size_t m_anLen[kKept];
  int m_nAttrs;
};

}  // namespace

CQimbaXmlElem* CQimbaXmlDoc::HandleXmlTagContent(WCHAR* pStrTagName, WCHAR* pStrTagContent,
                                                 BOOL bHasContent, WCHAR* pContentEnd,
                                                 BOOL* pbReported) {
  *pbReported = FALSE;
  if (!MV_CHECK(NULL != pStrTagName && NULL != pStrTagContent && 0 != pStrTagName[0])) return NULL;
  CQimbaXmlDocData* pData = m_pData;
  CQimbaXmlElem* pElem = NewElem(XML_ELEM_NORMAL);
  if (NULL == pElem) return NULL;
  pElem->m_pTagName = pStrTagName;

  CXmlAttrNames names;
  // The content ends at the terminator written over ">" or "/".
  WCHAR* p = pStrTagContent;
  while (bHasContent) {
    while (IsXmlSpace(*p)) ++p;
    if (0 == *p) break;
    WCHAR* pAttrName = NULL;
    WCHAR* pValue = NULL;
    size_t nNameLen = 0;
    const char* pCode = NULL;
    p = CutAttr(p, pContentEnd, &pAttrName, &nNameLen, &pValue, &pCode);
    if (NULL == p) {
      if (NULL != pCode) {
        ReportSyntaxError("HandleXmlTagContent", pCode);
        *pbReported = TRUE;
      }
      goto fail;
    }
    if (names.IsDuplicate(static_cast<CQimbaXmlAttr*>(pElem->m_AttrList.GetHead()), pAttrName, nNameLen)) {
      ReportSyntaxError("HandleXmlTagContent", "029");
      *pbReported = TRUE;
      goto fail;
    }
    names.Add(pAttrName, nNameLen);
    void* pSlot = pData->m_AttrPool.Alloc();
    if (NULL == pSlot) goto fail;
    CQimbaXmlAttr* pAttr = new (pSlot) CQimbaXmlAttr;
    pAttr->pName = pAttrName;
    pAttr->pValue = pValue;
    pElem->m_AttrList.AddTail(pAttr);
  }
  CQimbaXmlElem::LinkLastItem(pData->m_AccessList, pElem);
  return pElem;

fail:
  FreeElem(pElem);
  return NULL;
}

// One name="value" (or 'value') from p, a non-blank: both are cut out with
// terminators and the result is the place after the closing quote. Null when
// the text is no attribute; *ppCode then names the error when it has a code
// of its own.
#if defined(__SSE2__)
namespace {

// Two bits per code unit of the 16 from v0 and v1: those equal to c.
unsigned long long UnitsEqual(__m128i v0, __m128i v1, WCHAR c) {
  const __m128i vChar = _mm_set1_epi16(static_cast<short>(c));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v0, vChar))) |
         static_cast<unsigned long long>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v1, vChar))))
             << 16;
}

// The common form name="value" with the name and the opening quote in the 16
// code units from p: the name's end, the quote and (mostly) the closing quote
// come from one set of vector compares, with no read depending on another.
// Null, having written nothing, for any other form, which the general path
// then reads.
WCHAR* CutPlainAttr(WCHAR* p, WCHAR* pContentEnd, WCHAR** ppName, size_t* pnNameLen, WCHAR** ppValue) {
  if (pContentEnd - p < 16) return NULL;
  const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  const __m128i vLimit = _mm_set1_epi16('=');
  const __m128i vZero = _mm_setzero_si128();
  // The units at or below "=": the name ends at the first of them.
  const unsigned long long nLow =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v0, vLimit), vZero))) |
      static_cast<unsigned long long>(
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v1, vLimit), vZero))))
          << 16;
  const unsigned long long nEqual = UnitsEqual(v0, v1, '=');
  const unsigned long long nDouble = UnitsEqual(v0, v1, '"');
  const unsigned long long nSingle = UnitsEqual(v0, v1, '\'');
  // The low bit of the name's end, then of the unit after it.
  const unsigned long long nEnd = nLow & (0 - nLow);
  const unsigned long long nOpen = nEnd << 2;
  if (0 == (nEqual & nEnd) || 1 == nEnd || 0 == ((nDouble | nSingle) & nOpen)) return NULL;
  const BOOL bDouble = 0 != (nDouble & nOpen);
  const int nEq = __builtin_ctzll(nEnd) >> 1;
  const WCHAR quote = bDouble ? '"' : '\'';
  WCHAR* pValue = p + nEq + 2;
  // Quotes of the same kind after the opening one.
  const unsigned long long nClosing = (bDouble ? nDouble : nSingle) & ~((nOpen << 2) - 1);
  WCHAR* pClose = 0 != nClosing ? p + (__builtin_ctzll(nClosing) >> 1)
                                : FindChar(pValue > p + 16 ? pValue : p + 16, pContentEnd, quote);
  if (NULL == pClose) return NULL;
  p[nEq] = 0;
  *pClose = 0;
  *ppName = p;
  *pnNameLen = static_cast<size_t>(nEq);
  *ppValue = pValue;
  return pClose + 1;
}

}  // namespace
#endif

WCHAR* CQimbaXmlDoc::CutAttr(WCHAR* p, WCHAR* pContentEnd, WCHAR** ppName, size_t* pnNameLen,
                             WCHAR** ppValue, const char** ppCode) {
#if defined(__SSE2__)
  WCHAR* pNext = CutPlainAttr(p, pContentEnd, ppName, pnNameLen, ppValue);
  if (NULL != pNext) return pNext;
#endif
  WCHAR* pAttrName = p;
  // Letters lie above "=", so only lower code units need the full test.
  for (;; ++p) {
    p = FindUnitAtMost(p, pContentEnd, '=');
    WCHAR c = *p;
    if (0 == c || '=' == c || IsXmlSpace(c)) break;
  }
  if (0 == *p) return NULL;
  WCHAR* pNameEnd = p;
  if ('=' != *p) {
    while (IsXmlSpace(*p)) ++p;
    if ('=' != *p) return NULL;
  }
  if (pNameEnd == pAttrName) return NULL;
  *pNameEnd = 0;
  ++p;

  while (IsXmlSpace(*p)) ++p;
  if (0 == *p) {
    *ppCode = "027";
    return NULL;
  }
  WCHAR quote = *p;
  if ('"' != quote && '\'' != quote) return NULL;
  WCHAR* pValue = ++p;
  p = FindChar(p, pContentEnd, quote);
  if (NULL == p) {
    *ppCode = "028";
    return NULL;
  }
  *p++ = 0;
  *ppName = pAttrName;
  *pnNameLen = static_cast<size_t>(pNameEnd - pAttrName);
  *ppValue = pValue;
  return p;
}
