/*
 * Loads a UTF-16 document from a file or a string, or starts an empty one, and manages the life of
 * its items. Both loaders store a writable, zero-terminated copy of the text in the data record
 * and run the parser over that buffer, so strings of the tree may point into it. Elements and
 * attributes come from pools, and the items are also linked on one access list in document order,
 * which iteration, deletion and cleanup follow. The loaded flag guards the state: a load or a new
 * root is refused while it is set, until Clean has run.
 */
#include "QimbaXmlDoc.h"

#include "QimbaSetup.h"
#include "QimbaXmlDocData.h"
#include "QimbaXmlElem.h"
#include "QimbaXmlString.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVTextFileHint.h"
#include "inner/MVReadFile.h"

namespace {

const WCHAR kXmlDeclaration[] =
    TEXT("<?xml version=\"1.0\" encoding=\"unicode\" standalone=\"yes\" ?>");

BOOL IsXmlSpace(WCHAR c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

}  // namespace

// The access list is told where its links sit inside CQimbaXmlElem, so an item joins it without a
// separate node and can be in only one place of it at a time.
CQimbaXmlDocData::CQimbaXmlDocData()
    : m_pRootElem(NULL),
      m_pMemXmlStr(NULL),
      m_nMemXmlStr(0),
      m_bLoaded(FALSE),
      m_bKeepComment(FALSE),
      m_nStack(0),
      m_AccessList(CQimbaXmlElem::AccessPreOffset(), CQimbaXmlElem::AccessNextOffset()),
      m_nTextLen(0),
      m_pParseEnd(NULL),
      m_pUnitMasks(NULL),
      m_ElemPool(sizeof(CQimbaXmlElem)),
      m_AttrPool(sizeof(CQimbaXmlAttr)),
      m_bHasCopies(FALSE) {
  m_strPath[0] = 0;
  for (int i = 0; i < XML_MAX_STACK; ++i) {
    m_Stack[i].pElem = NULL;
    m_Stack[i].pTagName = NULL;
    m_Stack[i].nTagNameLen = 0;
  }
}

CQimbaXmlDoc::CQimbaXmlDoc() : m_pData(new CQimbaXmlDocData) {}

// Clean works through m_pData, so it has to run before the record is deleted.
CQimbaXmlDoc::~CQimbaXmlDoc() {
  Clean();
  delete m_pData;
}

CQimbaXmlDocData* CQimbaXmlDoc::GetData() const {
  MV_CHECK(NULL != m_pData);
  return m_pData;
}

BOOL CQimbaXmlDoc::IsInText(const WCHAR* p) const { return m_pData->IsInText(p); }

void CQimbaXmlDoc::FreeString(WCHAR* p) const { m_pData->FreeString(p); }

// The element is constructed in pool memory, so it must go back through FreeElem and never through
// delete. It is not on the access list yet: the caller links it, or frees it when a later step
// fails.
CQimbaXmlElem* CQimbaXmlDoc::NewElem(int type) {
  void* p = GetData()->m_ElemPool.Alloc();
  if (NULL == p) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::NewElem, out of memory"), TEXT("CQimbaXmlDoc"));
    return NULL;
  }
  return new (p) CQimbaXmlElem(this, type);
}

void CQimbaXmlDoc::FreeElem(CQimbaXmlElem* pElem) {
  pElem->~CQimbaXmlElem();
  GetData()->m_ElemPool.Free(pElem);
}

CQimbaXmlAttr* CQimbaXmlDoc::NewAttr() {
  void* p = GetData()->m_AttrPool.Alloc();
  if (NULL == p) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::NewAttr, out of memory"), TEXT("CQimbaXmlDoc"));
    return NULL;
  }
  return new (p) CQimbaXmlAttr;
}

void CQimbaXmlDoc::FreeAttr(CQimbaXmlAttr* pAttr) {
  pAttr->~CQimbaXmlAttr();
  GetData()->m_AttrPool.Free(pAttr);
}

void CQimbaXmlDoc::CleanElems() {
  CQimbaXmlDocData* pData = GetData();
  // Every element goes, so the list is dropped whole rather than unlinked
  // item by item, and the pools release their blocks. Elements are visited
  // only to free the heap copies that edits made.
  if (pData->m_bHasCopies) {
    // The next link is read before FreeElem destroys the item. The list itself still refers to
    // freed items until it is replaced below.
    for (CQimbaXmlElem* p = static_cast<CQimbaXmlElem*>(pData->m_AccessList.GetHead()); NULL != p;) {
      CQimbaXmlElem* pNext = p->m_pAccessNext;
      FreeElem(p);
      p = pNext;
    }
    pData->m_bHasCopies = FALSE;
  }
  pData->m_AccessList =
      CQimbaHTList(CQimbaXmlElem::AccessPreOffset(), CQimbaXmlElem::AccessNextOffset());
  pData->m_ElemPool.FreeAll();
  pData->m_AttrPool.FreeAll();
  pData->m_pRootElem = NULL;
  pData->m_nStack = 0;
}

// Resetting the pointer lets Clean run twice, since delete[] of null does nothing, and makes
// IsInText answer FALSE from here on.
void CQimbaXmlDoc::FreeText() {
  CQimbaXmlDocData* pData = GetData();
  delete[] pData->m_pMemXmlStr;
  pData->m_pMemXmlStr = NULL;
  pData->m_nMemXmlStr = 0;
  pData->m_nTextLen = 0;
}

void CQimbaXmlDoc::Clean() {
  CQimbaXmlDocData* pData = GetData();
  // The elements first: they free only strings outside the text buffer.
  CleanElems();
  FreeText();
  pData->m_bKeepComment = FALSE;
  pData->m_strPath[0] = 0;
  pData->m_bLoaded = FALSE;
}

BOOL CQimbaXmlDoc::IsLoaded() const { return GetData()->m_bLoaded; }

const WCHAR* CQimbaXmlDoc::GetPath() const { return GetData()->m_strPath; }

// Overwrites trailing white space with terminators and shortens the stored length to match: "<a/>"
// followed by CR and LF goes from 6 code units to 4. Text of nothing but white space ends up with
// length 0. m_nTextLen must be set before the call.
void CQimbaXmlDoc::TrimTail() {
  CQimbaXmlDocData* pData = GetData();
  WCHAR* pBegin = pData->m_pMemXmlStr;
  WCHAR* pEnd = pBegin + pData->m_nTextLen;
  while (pEnd > pBegin && IsXmlSpace(pEnd[-1])) *--pEnd = 0;
  pData->m_nTextLen = static_cast<size_t>(pEnd - pBegin);
}

// Includes are spliced in before the text is measured, trimmed and parsed. A failure after the
// text has been stored goes through Clean, so the same object can try another load.
BOOL CQimbaXmlDoc::LoadXmlFile(const WCHAR* pFilePath, BOOL bKeepComment) {
  if (!MV_CHECK(NULL != pFilePath)) return FALSE;
  CQimbaXmlDocData* pData = GetData();
  if (pData->m_bLoaded) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadXmlFile, can not load %s, call clean first"),
                TEXT("CQimbaXmlDoc"), pFilePath);
    return FALSE;
  }
  // The path is kept in a buffer of MAX_PATH code units.
  if (wcslen(pFilePath) >= MAX_PATH) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadXmlFile, the path is too long (%d code units)"),
                TEXT("CQimbaXmlDoc"), static_cast<int>(wcslen(pFilePath)));
    return FALSE;
  }

  DWORD nFileSize = 0;
  BYTE* pFileBuf = QimbaReadFile(pFilePath, &nFileSize, QimbaGetPackPassword());
  if (NULL == pFileBuf) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadXmlFile, QimbaReadFile %s fail"),
                TEXT("CQimbaXmlDoc"), pFilePath);
    return FALSE;
  }
  const WCHAR* pError = NULL;
  // The size tests come first because the mark test reads two bytes. Four bytes are the least that
  // hold the byte-order mark and one code unit. The mark's bytes FF FE combine, low byte first, to
  // 0xFEFF.
  if (nFileSize < 4) {
    pError = TEXT("%s::LoadXmlFile, the length of %s is less than 4");
  } else if (nFileSize & 1) {
    pError = TEXT("%s::LoadXmlFile, the length of %s is odd number, not a UNICODE file");
  } else if ((pFileBuf[0] | (pFileBuf[1] << 8)) != 0xFEFF) {
    pError = TEXT("%s::LoadXmlFile, %s is not a UNICODE file");
  }
  if (NULL != pError) {
    MvWriteLogW(MV_LOG_ERROR, pError, TEXT("CQimbaXmlDoc"), pFilePath);
    MvLogUtf16FileHint(TEXT("CQimbaXmlDoc::LoadXmlFile"), pFileBuf, nFileSize);
    delete[] pFileBuf;
    return FALSE;
  }

  // The text after the byte-order mark, read as little-endian code units.
  DWORD nChars = (nFileSize - 2) / 2;
  // A file of 10 bytes has 4 code units after the mark and gets a buffer of 5, terminator
  // included.
  WCHAR* pText = MvXmlAllocString(static_cast<size_t>(nChars) + 1);
  if (NULL == pText) {
    delete[] pFileBuf;
    return FALSE;
  }
  const BYTE* pSrc = pFileBuf + 2;
  for (DWORD i = 0; i < nChars; ++i) {
    pText[i] = static_cast<WCHAR>(pSrc[2 * i] | (pSrc[2 * i + 1] << 8));
  }
  pText[nChars] = 0;
  delete[] pFileBuf;
  pData->m_pMemXmlStr = pText;
  pData->m_nMemXmlStr = static_cast<int>(nChars + 1);
  // Stored before the includes are expanded, because their base directory is taken from it, and
  // before the parse, because the error report prints it.
  wcscpy(pData->m_strPath, pFilePath);

  if (!ExpandIncludes()) {
    Clean();
    return FALSE;
  }
  pData->m_bKeepComment = bKeepComment;
  // The text ends at its first terminator.
  pData->m_nTextLen = MvXmlStringLength(pData->m_pMemXmlStr);
  TrimTail();
  if (!ParseXml(pData->m_pMemXmlStr)) {
    // Reported before Clean, which empties the path that the message shows.
    ReportSyntaxError("LoadXmlFile", "030");
    Clean();
    return FALSE;
  }
  pData->m_bLoaded = TRUE;
  return TRUE;
}

// Parses a private copy, so the caller's string is left alone and may be freed afterwards. Unlike
// LoadXmlFile it expands no include lines and leaves the path empty.
BOOL CQimbaXmlDoc::LoadXmlStr(const WCHAR* pXmlStr, BOOL bKeepComment) {
  if (NULL == pXmlStr || 0 == pXmlStr[0]) {
    MV_ASSERT(NULL != pXmlStr && 0 != pXmlStr[0]);
    return FALSE;
  }
  CQimbaXmlDocData* pData = GetData();
  if (pData->m_bLoaded) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadXmlStr fail, please call Clean first"),
                TEXT("CQimbaXmlDoc"));
    return FALSE;
  }
  size_t nLength = MvXmlStringLength(pXmlStr);
  // The length with its terminator has to fit the int m_nMemXmlStr.
  if (nLength >= 0x7FFFFFFF) return FALSE;
  WCHAR* pText = MvXmlAllocString(nLength + 1);
  if (NULL == pText) return FALSE;
  // The parser's unit masks are made in the pass that copies the text.
  if (!pData->m_UnitMasks.BuildCopy(pText, pXmlStr, nLength)) memcpy(pText, pXmlStr, nLength * sizeof(WCHAR));
  pText[nLength] = 0;
  pData->m_pMemXmlStr = pText;
  pData->m_nMemXmlStr = static_cast<int>(nLength + 1);
  pData->m_nTextLen = nLength;
  pData->m_bKeepComment = bKeepComment;
  TrimTail();
  // The masks were built over the untrimmed text, so they are cut to the length that TrimTail
  // left.
  pData->m_UnitMasks.CutAt(pData->m_nTextLen);
  if (!ParseXml(pText)) {
    Clean();
    return FALSE;
  }
  pData->m_bLoaded = TRUE;
  return TRUE;
}

CQimbaXmlElem* CQimbaXmlDoc::GetRootElem() const {
  CQimbaXmlDocData* pData = GetData();
  MV_CHECK(pData->m_bLoaded);
  return pData->m_pRootElem;
}

// Starts a document that has no text buffer. Setting the loaded flag means that a later load or a
// second root needs Clean first.
CQimbaXmlElem* CQimbaXmlDoc::CreateRootElem(const WCHAR* pStrRootTag) {
  if (!MV_CHECK(NULL != pStrRootTag && 0 != pStrRootTag[0])) return NULL;
  CQimbaXmlDocData* pData = GetData();
  if (pData->m_bLoaded) return NULL;

  CQimbaXmlElem* pRoot = NewElem(XML_ELEM_NORMAL);
  if (NULL == pRoot) return NULL;
  // The tag name is a heap copy. Without this flag CleanElems would release the pools without
  // visiting the elements, and the copy would leak.
  pData->m_bHasCopies = TRUE;
  pRoot->m_pTagName = MvXmlCopyString(pStrRootTag);
  if (NULL == pRoot->m_pTagName) {
    FreeElem(pRoot);
    return NULL;
  }
  pData->m_AccessList.AddTail(pRoot);
  pData->m_pRootElem = pRoot;
  pData->m_bLoaded = TRUE;
  return pRoot;
}

// The declaration goes to the head of the access list, ahead of the root and whatever else is
// there. m_pTextEnd points at the last character, the ">", and not at the terminator.
BOOL CQimbaXmlDoc::AddXmlDeclaration() {
  CQimbaXmlDocData* pData = GetData();
  if (!pData->m_bLoaded) return FALSE;
  pData->m_bHasCopies = TRUE;
  WCHAR* pText = MvXmlCopyString(kXmlDeclaration);
  if (NULL == pText) return FALSE;
  CQimbaXmlElem* pDecl = NewElem(XML_ELEM_DECLARATION);
  if (NULL == pDecl) {
    delete[] pText;
    return FALSE;
  }
  pDecl->m_pText = pText;
  pDecl->m_pTextEnd = pText + wcslen(pText) - 1;
  pData->m_AccessList.AddHead(pDecl);
  return TRUE;
}

CQimbaXmlElem* CQimbaXmlDoc::GetFirstItem() const {
  return static_cast<CQimbaXmlElem*>(GetData()->m_AccessList.GetHead());
}

// The link lives in the item itself, so a caller that deletes while iterating must fetch the next
// item first, and must pick one outside the subtree being deleted.
CQimbaXmlElem* CQimbaXmlDoc::GetNextItem(CQimbaXmlElem* pItem) const {
  if (!MV_CHECK(NULL != pItem)) return NULL;
  return pItem->m_pAccessNext;
}

// Unlinks and frees the items only. The parent's child list and the root pointer are not touched
// here, so DeleteElem detaches the element beforehand.
void CQimbaXmlDoc::DeleteItem(CQimbaXmlElem* pItem) {
  CQimbaHTList& accessList = GetData()->m_AccessList;
  // An element goes with its subtree, which follows it in document order.
  CQimbaXmlElem* pLast = XML_ELEM_NORMAL == pItem->m_type ? pItem->GetSubtreeLast() : pItem;
  CQimbaXmlElem* pCur = pItem;
  for (;;) {
    CQimbaXmlElem* pNext = pCur->m_pAccessNext;
    // Compared before pCur is freed, like the link above, because nothing of the item may be used
    // after FreeElem.
    BOOL bLast = pCur == pLast;
    accessList.Remove(pCur);
    FreeElem(pCur);
    if (bLast || NULL == pNext) break;
    pCur = pNext;
  }
}

void CQimbaXmlDoc::DeleteElem(CQimbaXmlElem* pDelElem) {
  if (!MV_CHECK(NULL != pDelElem)) return;
  CQimbaXmlDocData* pData = GetData();
  // The element is looked up in this document's list before its fields are used, so one that
  // belongs to another document is turned away.
  if (!MV_CHECK(NULL != pData->m_AccessList.Find(pDelElem, NULL))) return;
  // Leave no parent or root pointing at a freed element.
  if (XML_ELEM_NORMAL == pDelElem->m_type) {
    if (NULL != pDelElem->m_pParent) {
      pDelElem->m_pParent->m_ChildList.Remove(pDelElem);
      pDelElem->m_pParent = NULL;
    } else if (pData->m_pRootElem == pDelElem) {
      // The document stays loaded without its root, and GetRootElem then returns null.
      pData->m_pRootElem = NULL;
    }
  }
  DeleteItem(pDelElem);
}

// Names beyond 31 characters and codes beyond 63 are cut so that the terminator fits.
void CQimbaXmlDoc::ReportSyntaxError(const char* pFunction, const char* pCode) {
  // The function names and codes are ASCII: widen one byte per code unit.
  WCHAR szFunction[32];
  WCHAR szCode[64];
  size_t i = 0;
  for (; pFunction[i] != 0 && i + 1 < 32; ++i) szFunction[i] = static_cast<BYTE>(pFunction[i]);
  szFunction[i] = 0;
  for (i = 0; pCode[i] != 0 && i + 1 < 64; ++i) szCode[i] = static_cast<BYTE>(pCode[i]);
  szCode[i] = 0;
  MvWriteLogW(MV_LOG_ERROR, TEXT("%s::%s, (%s) syntax error %s"), TEXT("CQimbaXmlDoc"), szFunction,
              GetData()->m_strPath, szCode);
}
