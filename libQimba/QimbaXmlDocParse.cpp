// The in-place parser: names and values stay in the text buffer, cut into
// strings by terminators written over "<", ">", "=", quotes and blanks.
#include "QimbaXmlDoc.h"
#include "QimbaXmlDocData.h"
#include "QimbaXmlElem.h"
#include "inner/MVDebug.h"

// " \r\n\t": one range test and one bit test instead of four compares.
static inline BOOL IsXmlSpace(WCHAR c) {
  const unsigned long long kSpaces = (1ull << ' ') | (1ull << '\r') | (1ull << '\n') | (1ull << '\t');
  return c <= ' ' && 0 != ((kSpaces >> c) & 1);
}

// The first c in [p, pEnd), or null. Four code units are tested at a time in
// a 64-bit word (a lane equal to c becomes zero, and zero lanes show in the
// top bits); no read goes past pEnd.
static inline WCHAR* FindChar(WCHAR* p, const WCHAR* pEnd, WCHAR c) {
  const unsigned long long kOnes = 0x0001000100010001ull;
  const unsigned long long kHighs = 0x8000800080008000ull;
  const unsigned long long nPattern = kOnes * c;
  for (; pEnd - p >= 4; p += 4) {
    unsigned long long nWord;
    memcpy(&nWord, p, sizeof(nWord));
    nWord ^= nPattern;
    if (0 != ((nWord - kOnes) & ~nWord & kHighs)) break;
  }
  for (; p < pEnd; ++p) {
    if (*p == c) return p;
  }
  return NULL;
}

// Names equal without regard to letter case, exactly as _wcsicmp tells (code
// unit by code unit through towlower), with ASCII letters folded inline: most
// names differ in their first letters and need no call at all.
static inline BOOL SameName(const WCHAR* p1, const WCHAR* p2) {
  for (;; ++p1, ++p2) {
    WCHAR c1 = *p1, c2 = *p2;
    if (c1 == c2) {
      if (0 == c1) return TRUE;
      continue;
    }
    if (c1 >= 0x80 || c2 >= 0x80) {
      if (towlower(c1) != towlower(c2)) return FALSE;
      continue;
    }
    if (c1 >= 'A' && c1 <= 'Z') c1 = static_cast<WCHAR>(c1 + ('a' - 'A'));
    if (c2 >= 'A' && c2 <= 'Z') c2 = static_cast<WCHAR>(c2 + ('a' - 'A'));
    if (c1 != c2) return FALSE;
  }
}

static WCHAR* FindText(WCHAR* p, const WCHAR* pEnd, WCHAR c0, WCHAR c1, WCHAR c2) {
  for (; pEnd - p >= 3; ++p) {
    if (p[0] == c0 && p[1] == c1 && p[2] == c2) return p;
  }
  return NULL;
}

static WCHAR* FindText(WCHAR* p, const WCHAR* pEnd, WCHAR c0, WCHAR c1) {
  for (; pEnd - p >= 2; ++p) {
    if (p[0] == c0 && p[1] == c1) return p;
  }
  return NULL;
}

BOOL CQimbaXmlDoc::ParseXml(WCHAR* pStrXml) {
  CQimbaXmlDocData* pData = GetData();
  if (!MV_CHECK(!pData->m_bLoaded)) return FALSE;
  if (!MV_CHECK(NULL != pStrXml)) return FALSE;

  WCHAR* p = pStrXml;
  // The text ends at its first terminator; everything the parser writes lies
  // before the place it has reached, so later scans never meet its terminators.
  WCHAR* const pEnd = p + (p == pData->m_pMemXmlStr ? pData->m_nTextLen : wcslen(p));
  BOOL bResult = FALSE;
  pData->m_nStack = 0;
  pData->m_pParseEnd = pEnd;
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
        pData->m_AccessList.AddTail(pComment);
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
      pData->m_AccessList.AddTail(pDecl);
      p = pClose + 2;
      continue;
    }
    WCHAR* pNext = NULL;
    if (!ParseXmlTag(p, &pNext)) {
      ReportSyntaxError("ParseXml", "009");
      break;
    }
    p = pNext;
  }
  pData->m_nStack = 0;
  if (!bResult) CleanElems();
  return bResult;
}

BOOL CQimbaXmlDoc::ParseXmlTag(WCHAR* pXmlTag, WCHAR** pNext) {
  if (!MV_CHECK(NULL != pXmlTag && NULL != pNext)) return FALSE;
  if (!MV_CHECK('<' == *pXmlTag)) return FALSE;
  CQimbaXmlDocData* pData = GetData();

  WCHAR* const pEnd = pData->m_pParseEnd;
  WCHAR* pGt = FindChar(pXmlTag + 1, pEnd, '>');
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

  if (bClosing) {
    *pXmlTag = 0;
    pXmlTag[1] = 0;
    *pGt = 0;
    WCHAR* pName = pXmlTag + 2;
    WCHAR* q = pName;
    while (q < pGt && !IsXmlSpace(*q)) ++q;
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

  // Start or empty-element tag: the name ends at a blank or at the end of the tag.
  WCHAR* pTagEnd = bEmpty ? pGt - 1 : pGt;
  *pXmlTag = 0;
  *pGt = 0;
  *pTagEnd = 0;
  WCHAR* pName = pXmlTag + 1;
  WCHAR* q = pName;
  BOOL bEqual = FALSE;
  for (; q < pTagEnd; ++q) {
    WCHAR c = *q;
    if (IsXmlSpace(c)) break;
    if ('=' == c) bEqual = TRUE;
  }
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

  CQimbaXmlElem* pParent = pData->m_nStack > 0 ? pData->m_Stack[pData->m_nStack - 1].pElem : NULL;
  if (NULL == pParent) {
    if (NULL != pData->m_pRootElem) {
      ReportSyntaxError("ParseXmlTag", bEmpty ? "022" : "016");
      return FALSE;
    }
    pData->m_pRootElem = pElem;
  } else {
    pElem->m_nLevel = pParent->m_nLevel + 1;
    pElem->m_pParent = pParent;
    pParent->m_ChildList.AddTail(pElem);
  }

  if (bEmpty) {
    *pNext = pGt + 1;
    return TRUE;
  }
  if (pData->m_nStack >= XML_MAX_STACK) {
    ReportSyntaxError("ParseXmlTag", "017");
    return FALSE;
  }
  pData->m_Stack[pData->m_nStack].pElem = pElem;
  pData->m_Stack[pData->m_nStack].pTagName = pName;
  ++pData->m_nStack;
  // Text between a start tag and the next tag is skipped.
  WCHAR* pLt = FindChar(pGt + 1, pEnd, '<');
  if (NULL == pLt) {
    ReportSyntaxError("ParseXmlTag", "018");
    return FALSE;
  }
  *pNext = pLt;
  return TRUE;
}

CQimbaXmlElem* CQimbaXmlDoc::HandleXmlTagContent(WCHAR* pStrTagName, WCHAR* pStrTagContent,
                                                 BOOL bHasContent, WCHAR* pContentEnd,
                                                 BOOL* pbReported) {
  *pbReported = FALSE;
  if (!MV_CHECK(NULL != pStrTagName && NULL != pStrTagContent && 0 != pStrTagName[0])) return NULL;
  CQimbaXmlDocData* pData = GetData();
  CQimbaXmlElem* pElem = NewElem(XML_ELEM_NORMAL);
  if (NULL == pElem) return NULL;
  pElem->m_pTagName = pStrTagName;

  // Names of equal letters have equal lengths, so the duplicate test compares
  // a name only with earlier ones of its length; the lengths of the first
  // names are kept here, any further names are compared with all earlier ones.
  const int kKeptLengths = 32;
  const WCHAR* apName[kKeptLengths];
  size_t anNameLen[kKeptLengths];
  int nAttrs = 0;

  // The content ends at the terminator written over ">" or "/".
  WCHAR* p = pStrTagContent;
  while (bHasContent) {
    while (IsXmlSpace(*p)) ++p;
    if (0 == *p) break;

    WCHAR* pAttrName = p;
    // Letters lie above "=", so only lower code units need the full test.
    for (;; ++p) {
      WCHAR c = *p;
      if (c > '=') continue;
      if (0 == c || '=' == c || IsXmlSpace(c)) break;
    }
    if (0 == *p) goto fail;
    WCHAR* pNameEnd = p;
    if ('=' != *p) {
      while (IsXmlSpace(*p)) ++p;
      if ('=' != *p) goto fail;
    }
    if (pNameEnd == pAttrName) goto fail;
    *pNameEnd = 0;
    ++p;

    while (IsXmlSpace(*p)) ++p;
    if (0 == *p) {
      ReportSyntaxError("HandleXmlTagContent", "027");
      *pbReported = TRUE;
      goto fail;
    }
    WCHAR quote = *p;
    if ('"' != quote && '\'' != quote) goto fail;
    WCHAR* pValue = ++p;
    p = FindChar(p, pContentEnd, quote);
    if (NULL == p) {
      ReportSyntaxError("HandleXmlTagContent", "028");
      *pbReported = TRUE;
      goto fail;
    }
    *p++ = 0;

    size_t nNameLen = static_cast<size_t>(pNameEnd - pAttrName);
    BOOL bDuplicate = FALSE;
    if (nAttrs <= kKeptLengths) {
      for (int i = 0; i < nAttrs && !bDuplicate; ++i) {
        bDuplicate = anNameLen[i] == nNameLen && SameName(apName[i], pAttrName);
      }
    } else {
      for (CQimbaXmlAttr* pOld = static_cast<CQimbaXmlAttr*>(pElem->m_AttrList.GetHead());
           NULL != pOld && !bDuplicate; pOld = pOld->m_pNextAttr) {
        bDuplicate = SameName(pOld->pName, pAttrName);
      }
    }
    if (bDuplicate) {
      ReportSyntaxError("HandleXmlTagContent", "029");
      *pbReported = TRUE;
      goto fail;
    }
    if (nAttrs < kKeptLengths) {
      apName[nAttrs] = pAttrName;
      anNameLen[nAttrs] = nNameLen;
    }
    ++nAttrs;
    void* pSlot = pData->m_AttrPool.Alloc();
    if (NULL == pSlot) goto fail;
    CQimbaXmlAttr* pAttr = new (pSlot) CQimbaXmlAttr;
    pAttr->pName = pAttrName;
    pAttr->pValue = pValue;
    pElem->m_AttrList.AddTail(pAttr);
  }
  pData->m_AccessList.AddTail(pElem);
  return pElem;

fail:
  FreeElem(pElem);
  return NULL;
}
