// The in-place parser: names and values stay in the text buffer, cut into
// strings by terminators written over "<", ">", "=", quotes and blanks.
#include "QimbaXmlDoc.h"
#include "QimbaXmlDocData.h"
#include "QimbaXmlElem.h"
#include "inner/MVDebug.h"

static inline BOOL IsXmlSpace(WCHAR c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// The first c at or after p, or null at the terminator.
static inline WCHAR* FindChar(WCHAR* p, WCHAR c) {
  for (;; ++p) {
    WCHAR ch = *p;
    if (ch == c) return p;
    if (ch == 0) return NULL;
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
  WCHAR* const pEnd = p + wcslen(p);
  BOOL bResult = FALSE;
  pData->m_nStack = 0;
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
        CQimbaXmlElem* pComment = new CQimbaXmlElem(this, XML_ELEM_COMMENT);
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
      CQimbaXmlElem* pDecl = new CQimbaXmlElem(this, XML_ELEM_DECLARATION);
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

  WCHAR* pGt = FindChar(pXmlTag + 1, '>');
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
    if (0 != _wcsicmp(top.pTagName, pName)) {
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
  CQimbaXmlElem* pElem = HandleXmlTagContent(pName, pContent, bHasContent, &bReported);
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
  WCHAR* pLt = FindChar(pGt + 1, '<');
  if (NULL == pLt) {
    ReportSyntaxError("ParseXmlTag", "018");
    return FALSE;
  }
  *pNext = pLt;
  return TRUE;
}

CQimbaXmlElem* CQimbaXmlDoc::HandleXmlTagContent(WCHAR* pStrTagName, WCHAR* pStrTagContent,
                                                 BOOL bHasContent, BOOL* pbReported) {
  *pbReported = FALSE;
  if (!MV_CHECK(NULL != pStrTagName && NULL != pStrTagContent && 0 != pStrTagName[0])) return NULL;
  CQimbaXmlElem* pElem = new CQimbaXmlElem(this, XML_ELEM_NORMAL);
  pElem->m_pTagName = pStrTagName;

  // The content ends at the terminator written over ">" or "/".
  WCHAR* p = pStrTagContent;
  while (bHasContent) {
    while (IsXmlSpace(*p)) ++p;
    if (0 == *p) break;

    WCHAR* pAttrName = p;
    while (0 != *p && '=' != *p && !IsXmlSpace(*p)) ++p;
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
    while (0 != *p && quote != *p) ++p;
    if (0 == *p) {
      ReportSyntaxError("HandleXmlTagContent", "028");
      *pbReported = TRUE;
      goto fail;
    }
    *p++ = 0;

    for (CQimbaXmlAttr* pOld = pElem->GetFirstAttr(); NULL != pOld;
         pOld = pElem->GetNextAttr(pOld)) {
      if (0 == _wcsicmp(pOld->pName, pAttrName)) {
        ReportSyntaxError("HandleXmlTagContent", "029");
        *pbReported = TRUE;
        goto fail;
      }
    }
    CQimbaXmlAttr* pAttr = new CQimbaXmlAttr;
    pAttr->pName = pAttrName;
    pAttr->pValue = pValue;
    pElem->m_AttrList.AddTail(pAttr);
  }
  GetData()->m_AccessList.AddTail(pElem);
  return pElem;

fail:
  delete pElem;
  return NULL;
}
