// The common tags in one forward pass. The tag is read to its end without
// writing anything; only when it is plain, its attributes distinct and its
// element sure to be linked does it cut the text and build the element, with
// exactly the terminators, links and stack entry ParseXmlTag would make. Any
// other tag, well-formed or not, is left to ParseXmlTag, which reports what
// is wrong with it.
#include <new>

#include "QimbaXmlDoc.h"
#include "QimbaXmlDocData.h"
#include "QimbaXmlDocLink.h"
#include "QimbaXmlElem.h"
#include "QimbaXmlNameCompare.h"
#include "QimbaXmlScan.h"
#include "QimbaXmlUnitMasks.h"

namespace {

// Attributes a plain tag may have; a tag with more is read by ParseXmlTag.
const int kPlainAttrs = 32;

struct CPlainAttr {
  WCHAR* pName;
  WCHAR* pEqual;  // the "=" right after the name
  WCHAR* pClose;  // the closing quote; the value starts two units after pEqual
};

// One bit of 64 for a name, the same for every name equal to it without
// regard to letter case: from its length and its first and last units
// (names of one length often share their start, as "normal" and "notify").
// Units agree once lowered by "| 0x20", as towlower lowers ASCII letters;
// towlower also lowers some other units to ASCII letters.
unsigned long long NameBucket(const WCHAR* pName, size_t nLength) {
  unsigned nFirst = pName[0];
  unsigned nLast = pName[nLength - 1];
  if ((nFirst | nLast) >= 0x80) {
    nFirst = nFirst >= 0x80 ? towlower(static_cast<wint_t>(nFirst)) : nFirst;
    nLast = nLast >= 0x80 ? towlower(static_cast<wint_t>(nLast)) : nLast;
  }
  const unsigned nKey = static_cast<unsigned>(nLength) << 16 ^ (nFirst | 0x20) << 8 ^ (nLast | 0x20);
  return 1ull << ((nKey * 0x9E3779B1u) >> 26);
}

// Whether the name of the attribute nAttr equals an earlier one's.
BOOL IsDuplicateName(const CPlainAttr* pAttrs, int nAttr) {
  const size_t nLength = static_cast<size_t>(pAttrs[nAttr].pEqual - pAttrs[nAttr].pName);
  for (int i = 0; i < nAttr; ++i) {
    if (static_cast<size_t>(pAttrs[i].pEqual - pAttrs[i].pName) == nLength &&
        SameNameOfLength(pAttrs[i].pName, pAttrs[nAttr].pName, nLength)) {
      return TRUE;
    }
  }
  return FALSE;
}

// The masks of 64 units from a place in a tag, held while the tag is read.
// The quotes are taken from it one after the other, so each attribute's
// closing quote follows from the last one's with no further read of the
// masks until the window is used up.
class CMaskWindow {
 public:
  // Without masks (pMasks null) the window shows nothing.
  CMaskWindow(const CQimbaXmlUnitMasks* pMasks, WCHAR* p) : m_pMasks(pMasks), m_nLow(0), m_nQuote(0) {
    Load(p);
  }

  void Load(WCHAR* p) {
    m_pBase = p;
    if (NULL == m_pMasks) return;
    // Units from the end of the text on count as set: the bits found lie at
    // or before the terminator there, and nothing is read past it. The top
    // bit ends every name at the end of the window.
    m_nLow = m_pMasks->LowFrom(p) | (1ull << 63);
    m_nQuote = m_pMasks->QuoteFrom(p);
  }

  // The first name stop from p, the window's first unit: null when it is
  // not among the 64.
  WCHAR* FindNameStop(const WCHAR* pEnd) const {
    WCHAR* p = m_pBase + __builtin_ctzll(m_nLow);
    return p == pEnd || IsXmlNameStop(*p) ? p : NULL;
  }

  // The common attribute form from p, name="value" with no quote or ">"
  // between the window's start and p: the closing quote, or null, *ppEqual
  // untouched, when the window does not show that form.
  WCHAR* ReadAttr(WCHAR* p, WCHAR** ppEqual) {
    const size_t k = static_cast<size_t>(p - m_pBase);
    if (k >= 64) return NULL;
    const int nName = __builtin_ctzll(m_nLow >> k);
    WCHAR* pEqual = p + nName;
    if (0 == nName || '=' != *pEqual || '"' != pEqual[1]) return NULL;
    // The opening quote is the first quote bit, the closing one the next.
    const unsigned long long nQuote = m_nQuote;
    const unsigned long long nAfterOpen = nQuote & (nQuote - 1);
    if (0 == nAfterOpen || static_cast<size_t>(__builtin_ctzll(nQuote)) != k + nName + 1) return NULL;
    WCHAR* pClose = m_pBase + __builtin_ctzll(nAfterOpen);
    if ('"' != *pClose) return NULL;
    m_nQuote = nAfterOpen & (nAfterOpen - 1);
    *ppEqual = pEqual;
    return pClose;
  }

 private:
  const CQimbaXmlUnitMasks* m_pMasks;
  WCHAR* m_pBase;
  unsigned long long m_nLow;
  unsigned long long m_nQuote;
};

// Any other attribute form of a plain tag, name="value" or name='value',
// read by the scans; null for a form that is not plain.
WCHAR* ReadScannedAttr(WCHAR* p, const WCHAR* pEnd, WCHAR** ppEqual) {
  WCHAR* pEqual = FindXmlNameStop(p, pEnd);
  if (pEqual == p || '=' != *pEqual) return NULL;
  const WCHAR quote = pEqual[1];
  if ('"' != quote && '\'' != quote) return NULL;
  // The first ">" ends the tag even inside a value.
  WCHAR* pClose = FindEitherChar(pEqual + 2, pEnd, quote, '>');
  if (NULL == pClose || quote != *pClose) return NULL;
  *ppEqual = pEqual;
  return pClose;
}

// The shape of a plain start tag: "<" name, blank, then name="value" or
// name='value' with no blank around "=", separated by blanks or not at all,
// then ">" or "/>", with distinct attribute names. Null past any other form;
// otherwise the ">". The text's terminator at pEnd passes none of the unit
// tests, so they need no test of the bound.
WCHAR* ReadPlainStartTag(const CQimbaXmlUnitMasks* pMasks, WCHAR* pXmlTag, const WCHAR* pEnd,
                         WCHAR** ppNameEnd, CPlainAttr* pAttrs, int* pnAttrs) {
  WCHAR* pName = pXmlTag + 1;
  CMaskWindow window(pMasks, pName);
  WCHAR* p = NULL != pMasks ? window.FindNameStop(pEnd) : NULL;
  if (NULL == p) p = FindXmlNameStop(pName, pEnd);
  if (p == pName) return NULL;
  *ppNameEnd = p;
  int nAttrs = 0;
  unsigned long long nBuckets = 0;
  for (;;) {
    // Mostly one space; name units all lie above it.
    if (' ' == *p && p[1] > ' ') {
      ++p;
    } else {
      while (IsXmlSpace(*p)) ++p;
    }
    if ('>' == *p) break;
    if ('/' == *p) {
      if ('>' != p[1]) return NULL;
      ++p;
      break;
    }
    if (nAttrs == kPlainAttrs) return NULL;
    // Also a tag name that ended at "=" or at the end of the text.
    WCHAR* pAttrName = p;
    WCHAR* pEqual = NULL;
    WCHAR* pClose = NULL;
    if (NULL != pMasks) {
      pClose = window.ReadAttr(p, &pEqual);
      if (NULL == pClose) {
        // Past the window, or another form.
        window.Load(p);
        pClose = window.ReadAttr(p, &pEqual);
      }
    }
    if (NULL == pClose) {
      pClose = ReadScannedAttr(p, pEnd, &pEqual);
      if (NULL == pClose) return NULL;
      window.Load(pClose + 1);
    }
    pAttrs[nAttrs].pName = pAttrName;
    pAttrs[nAttrs].pEqual = pEqual;
    pAttrs[nAttrs].pClose = pClose;
    const unsigned long long nBucket = NameBucket(pAttrName, static_cast<size_t>(pEqual - pAttrName));
    if (0 != (nBuckets & nBucket) && IsDuplicateName(pAttrs, nAttrs)) return NULL;
    nBuckets |= nBucket;
    ++nAttrs;
    p = pClose + 1;
  }
  *pnAttrs = nAttrs;
  return p;
}

}  // namespace

BOOL CQimbaXmlDoc::ParsePlainStartTag(WCHAR* pXmlTag, WCHAR** pNext) {
  CQimbaXmlDocData* pData = m_pData;
  WCHAR* const pEnd = pData->m_pParseEnd;
  WCHAR* pNameEnd = NULL;
  CPlainAttr attrs[kPlainAttrs];
  int nAttrs = 0;
  WCHAR* pGt = ReadPlainStartTag(pData->m_pUnitMasks, pXmlTag, pEnd, &pNameEnd, attrs, &nAttrs);
  if (NULL == pGt) return FALSE;
  const BOOL bEmpty = '/' == pGt[-1];
  // Everything that could still fail is settled before the text is cut.
  if (0 == pData->m_nStack && NULL != pData->m_pRootElem) return FALSE;
  WCHAR* pLt = NULL;
  if (!bEmpty) {
    if (pData->m_nStack >= XML_MAX_STACK) return FALSE;
    pLt = FindChar(pGt + 1, pEnd, '<');
    if (NULL == pLt) return FALSE;
  }
  void* pElemSlot = pData->m_ElemPool.Alloc();
  if (NULL == pElemSlot) return FALSE;
  CQimbaXmlElem* pElem = new (pElemSlot) CQimbaXmlElem(this, XML_ELEM_NORMAL);
  // The attributes are chained here and handed to the list at once.
  // Mostly their slots are taken as one run.
  CQimbaXmlAttr* pFirstAttr = NULL;
  CQimbaXmlAttr* pLastAttr = NULL;
  CQimbaXmlPool& attrPool = pData->m_AttrPool;
  BYTE* pRun = attrPool.AllocRun(static_cast<UINT>(nAttrs));
  const UINT cbAttrSlot = attrPool.GetSlotBytes();
  for (int i = 0; i < nAttrs; ++i) {
    void* pAttrSlot = NULL != pRun ? pRun + i * cbAttrSlot : attrPool.Alloc();
    if (NULL == pAttrSlot) {
      if (NULL != pFirstAttr) pElem->m_AttrList.AddTailChain(pFirstAttr, pLastAttr, i);
      FreeElem(pElem);
      return FALSE;
    }
    CQimbaXmlAttr* pAttr = new (pAttrSlot) CQimbaXmlAttr;
    pAttr->pName = attrs[i].pName;
    pAttr->pValue = attrs[i].pEqual + 2;
    pAttr->m_pPreAttr = pLastAttr;
    if (NULL != pLastAttr)
      pLastAttr->m_pNextAttr = pAttr;
    else
      pFirstAttr = pAttr;
    pLastAttr = pAttr;
  }
  if (NULL != pFirstAttr) pElem->m_AttrList.AddTailChain(pFirstAttr, pLastAttr, nAttrs);

  *pXmlTag = 0;
  *pGt = 0;
  if (bEmpty) pGt[-1] = 0;
  *pNameEnd = 0;
  for (int i = 0; i < nAttrs; ++i) {
    *attrs[i].pEqual = 0;
    *attrs[i].pClose = 0;
  }
  WCHAR* pName = pXmlTag + 1;
  pElem->m_pTagName = pName;
  CQimbaXmlElem::LinkLastItem(pData->m_AccessList, pElem);
  AttachToParent(pElem, bEmpty);
  if (bEmpty) {
    *pNext = pGt + 1;
    return TRUE;
  }
  PushOpenElem(pElem, pName, static_cast<size_t>(pNameEnd - pName));
  *pNext = pLt;
  return TRUE;
}

BOOL CQimbaXmlDoc::ParsePlainEndTag(WCHAR* pXmlTag, WCHAR** pNext) {
  CQimbaXmlDocData* pData = m_pData;
  if (0 == pData->m_nStack) return FALSE;
  const CQimbaXmlStackEntry& top = pData->m_Stack[pData->m_nStack - 1];
  const size_t nLength = top.nTagNameLen;
  WCHAR* pName = pXmlTag + 2;
  // The open element's name, exactly, then ">"; a name ending in "/" would
  // make the tag "</.../>".
  if (static_cast<size_t>(pData->m_pParseEnd - pName) <= nLength || '>' != pName[nLength] ||
      '/' == top.pTagName[nLength - 1]) {
    return FALSE;
  }
  for (size_t i = 0; i < nLength; ++i) {
    if (pName[i] != top.pTagName[i]) return FALSE;
  }
  pXmlTag[0] = 0;
  pXmlTag[1] = 0;
  pName[nLength] = 0;
  --pData->m_nStack;
  *pNext = pName + nLength + 1;
  return TRUE;
}
