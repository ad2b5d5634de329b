/*
 * Reads a UTF-16 little-endian text file of key=value lines and answers lookups from a map of its
 * pairs. LoadFile checks and decodes the bytes; ParseStr cuts the text into lines, packs keys and
 * values into a scratch block, copies that into a block of exact size and only then fills the map.
 * One bad line fails the whole file and leaves the document empty. A loaded document must be
 * cleaned before another file can be loaded, and doing so ends the life of every value pointer
 * handed out.
 */
#include "inner/MVConfDoc.h"

#include "QimbaSetup.h"
#include "inner/MVDebug.h"
#include "inner/MVHashTableSize.h"
#include "inner/MVLog.h"
#include "inner/MVTextFileHint.h"
#include "inner/MVMapStringToType.h"
#include "inner/MVReadFile.h"
#include "inner/QuickString.h"

// The state of one document. m_bLoaded is set only after a complete parse and guards the lookups;
// a failed load is cleaned back to the empty state.
class CMvConfDocData {
 public:
  CMvConfDocData() : m_KeyMap(32), m_pMemStr(NULL), m_bLoaded(FALSE), bConfOption(FALSE) {}

  // Keys and values both point into m_pMemStr; the map copies neither.
  CMvMapStringToType<const WCHAR*> m_KeyMap;
  // Owned here: zero-terminated keys and values packed back to back, freed by Clean.
  WCHAR* m_pMemStr;
  BOOL m_bLoaded;
  // Set before parsing starts, because the parser's error messages name the file.
  CQuickString<32> m_strFilePath;
  // Turns on backslash escapes in values; without it a backslash is an ordinary character.
  BOOL bConfOption;
};

// Where the lines of one parse go: keys and values are packed one after the
// other into the output block, and each pair is recorded by its offsets.
struct CMvConfDoc::ParseState {
  // Offsets rather than pointers, so that they hold in the scratch block and in the final copy
  // alike.
  struct Pair {
    size_t nKey;
    size_t nValue;
  };
  // The text length plus one is enough room: a key's terminator takes the place of '=', a value's
  // that of the line end. For "k=v" the key is at 0, the value at 2, and nOut ends at 4.
  WCHAR* pOut;
  size_t nOut;
  Pair* pPairs;
  // Counts finished pairs only; it goes up after the value has been copied.
  int nPairs;
};

namespace {

// The newline is left out, since it ends a line and must not be skipped as a blank.
BOOL IsConfBlank(WCHAR c) { return ' ' == c || '\r' == c || '\t' == c; }

}  // namespace

CMvConfDoc::CMvConfDoc() : m_pData(new CMvConfDocData) {}

CMvConfDoc::~CMvConfDoc() {
  Clean();
  delete m_pData;
}

CMvConfDocData* CMvConfDoc::GetData() const {
  MV_CHECK(NULL != m_pData);
  return m_pData;
}

BOOL CMvConfDoc::IsLoaded() const { return GetData()->m_bLoaded; }

void CMvConfDoc::Clean() {
  CMvConfDocData* pData = GetData();
  // The map is emptied before the block is freed, because its keys and values point into that
  // block.
  pData->m_KeyMap.RemoveAll();
  delete[] pData->m_pMemStr;
  pData->m_pMemStr = NULL;
  pData->m_bLoaded = FALSE;
  pData->bConfOption = FALSE;
}

// Null means a missing key or no loaded document; a key with nothing after '=' gives an empty
// string. The pointer is valid until Clean.
const WCHAR* CMvConfDoc::GetValue(const WCHAR* key) const {
  CMvConfDocData* pData = GetData();
  if (!pData->m_bLoaded || NULL == key) {
    MV_ASSERT(pData->m_bLoaded && NULL != key);
    return NULL;
  }
  const WCHAR* pValue = NULL;
  return pData->m_KeyMap.Lookup(key, pValue) ? pValue : NULL;
}

const WCHAR* CMvConfDoc::GetValue(UINT nID) const {
  if (!GetData()->m_bLoaded) {
    MV_ASSERT(GetData()->m_bLoaded);
    return NULL;
  }
  WCHAR szKey[64];
  // The ID is matched as plain decimal text: 7 finds the key "7" but not "07".
  swprintf(szKey, TEXT("%u"), nID);
  return GetValue(szKey);
}

BOOL CMvConfDoc::LoadFile(const WCHAR* pFilePath, BOOL bConfOption) {
  if (!MV_CHECK(NULL != pFilePath)) return FALSE;
  CMvConfDocData* pData = GetData();
  // The pairs loaded earlier stay in place and usable.
  if (pData->m_bLoaded) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFile(%s), already loaded"), TEXT("CMvConfDoc"),
                pFilePath);
    return FALSE;
  }

  DWORD nFileSize = 0;
  BYTE* pFileBuf = QimbaReadFile(pFilePath, &nFileSize, QimbaGetPackPassword());
  if (NULL == pFileBuf) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFile, Call QimbaReadFile %s fail"), TEXT("CMvConfDoc"),
                pFilePath);
    return FALSE;
  }
  pData->m_strFilePath.SetString(pFilePath);

  BOOL bResult = FALSE;
  WCHAR* pFileContent = NULL;
  // Too short for the byte order mark, or half a code unit at the end. The next branch requires
  // the mark itself, bytes FF FE.
  if (nFileSize < 2 || (nFileSize & 1)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFile, %s is not a valid UNICODE file, the length is %u"),
                TEXT("CMvConfDoc"), pFilePath, static_cast<unsigned>(nFileSize));
    MvLogUtf16FileHint(TEXT("CMvConfDoc::LoadFile"), pFileBuf, nFileSize);
  } else if ((pFileBuf[0] | (pFileBuf[1] << 8)) != 0xFEFF) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFile %s is not a valid UNICODE format file"),
                TEXT("CMvConfDoc"), pFilePath);
    MvLogUtf16FileHint(TEXT("CMvConfDoc::LoadFile"), pFileBuf, nFileSize);
  } else {
    // The mark is not counted: a file of 10 bytes holds 4 code units. A file of the mark alone
    // gives 0.
    DWORD nChars = (nFileSize - 2) / 2;
    // The extra unit is needed by PrePareLine, which writes a terminator behind a last line that
    // has no newline.
    pFileContent = new (std::nothrow) WCHAR[nChars + 1];
    MV_ASSERT(NULL != pFileContent);
    if (NULL != pFileContent) {
      const BYTE* pSrc = pFileBuf + 2;
      for (DWORD i = 0; i < nChars; ++i) {
        pFileContent[i] = static_cast<WCHAR>(pSrc[2 * i] | (pSrc[2 * i + 1] << 8));
      }
      pFileContent[nChars] = 0;
      // Must be set before ParseStr, because PrePareLine consults it for each line.
      pData->bConfOption = bConfOption;
      if (ParseStr(pFileContent, static_cast<int>(nChars))) {
        pData->m_bLoaded = TRUE;
        bResult = TRUE;
      } else {
        MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFile, Parse %s fail"), TEXT("CMvConfDoc"),
                    pFilePath);
      }
    }
  }
  // Both buffers can go even after success, as the map points only into m_pMemStr.
  delete[] pFileBuf;
  delete[] pFileContent;
  if (!bResult) Clean();
  return bResult;
}

BOOL CMvConfDoc::ParseStr(WCHAR* pContent, int nLen) {
  CMvConfDocData* pData = GetData();
  WCHAR* const pEnd = pContent + nLen;
  // An upper bound for the pairs, as each line yields at most one; starting at 1 counts a last
  // line without a newline.
  int nLines = 1;
  for (const WCHAR* p = pContent; p < pEnd; ++p) {
    if ('\n' == *p) ++nLines;
  }

  ParseState state;
  state.pPairs = new (std::nothrow) ParseState::Pair[nLines];
  MV_ASSERT(0 != state.pPairs);
  state.pOut = new (std::nothrow) WCHAR[static_cast<size_t>(nLen) + 1];
  MV_ASSERT(0 != state.pOut);
  state.nOut = 0;
  state.nPairs = 0;
  BOOL bResult = NULL != state.pPairs && NULL != state.pOut;

  WCHAR* p = pContent;
  // p becomes null after a last line without a newline, which ends the loop.
  while (bResult && NULL != p && p < pEnd) {
    while (p < pEnd && IsConfBlank(*p)) ++p;
    if (p >= pEnd) break;
    if ('\n' == *p) {
      ++p;
      continue;
    }
    // Comments and section headings are skipped alike, so sections do not separate keys: the same
    // key in two sections is a repeated key.
    if (';' == *p || '[' == *p) {
      while (p < pEnd && '\n' != *p) ++p;
      if (p < pEnd) ++p;
      continue;
    }
    // Stays 0 unless the value has escapes to resolve, and so chooses the parser below.
    int nValueLen = 0;
    WCHAR* pNextLine = NULL;
    if (!PrePareLine(p, pEnd, &nValueLen, &pNextLine)) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("%s::ParseStr, PrePareLine(%s) fail"), TEXT("CMvConfDoc"),
                  pData->m_strFilePath.GetString());
      bResult = FALSE;
    } else if (0 != nValueLen) {
      if (!ParseLineWithSlash(p, state)) {
        MvWriteLogW(MV_LOG_ERROR, TEXT("%s::ParseStr, ParseLineWithSlash(%s) fail"),
                    TEXT("CMvConfDoc"), pData->m_strFilePath.GetString());
        bResult = FALSE;
      }
    } else if (!ParseLineNoSlash(p, state)) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("%s::ParseStr, ParseLineNoSlash(%s) fail"), TEXT("CMvConfDoc"),
                  pData->m_strFilePath.GetString());
      bResult = FALSE;
    }
    p = pNextLine;
  }

  if (bResult) {
    // Sized by what was written, as skipped lines and resolved escapes make the output shorter
    // than the text.
    pData->m_pMemStr = new (std::nothrow) WCHAR[state.nOut + 1];
    MV_ASSERT(0 != pData->m_pMemStr);
    bResult = NULL != pData->m_pMemStr;
  }
  if (bResult) {
    for (size_t i = 0; i < state.nOut; ++i) pData->m_pMemStr[i] = state.pOut[i];
    pData->m_pMemStr[state.nOut] = 0;
    pData->m_KeyMap.InitHashTable(MvGetHashTableSize(state.nPairs), TRUE);
    // In file order, so a repeated key ends with its last value.
    for (int i = 0; i < state.nPairs; ++i) {
      pData->m_KeyMap.SetAt(pData->m_pMemStr + state.pPairs[i].nKey,
                            pData->m_pMemStr + state.pPairs[i].nValue, FALSE);
    }
  }
  delete[] state.pPairs;
  delete[] state.pOut;
  if (!bResult) {
    delete[] pData->m_pMemStr;
    pData->m_pMemStr = NULL;
  }
  return bResult;
}

// Ends the line in place with a zero, so the line parsers need no end pointer, and finds where the
// next line starts. The value length is reported only for a value with a backslash while escapes
// are on; otherwise it stays 0.
BOOL CMvConfDoc::PrePareLine(WCHAR* pLine, WCHAR* pEnd, int* pNewValueLen, WCHAR** pNextLine) {
  *pNewValueLen = 0;
  *pNextLine = NULL;
  WCHAR* pValue = NULL;
  BOOL bSlash = FALSE;
  WCHAR* p = pLine;
  for (; p < pEnd && '\n' != *p; ++p) {
    // Only the first '=' separates, so "a=b=c" has the value "b=c", and a backslash within the key
    // does not count.
    if (NULL == pValue) {
      if ('=' == *p) pValue = p + 1;
    } else if ('\\' == *p) {
      bSlash = TRUE;
    }
  }
  if (NULL == pValue) return FALSE;
  if (p < pEnd) *pNextLine = p + 1;
  WCHAR* pLineEnd = p;
  // Drops the carriage return of a CR LF line end, which would otherwise become part of the value.
  if (pLineEnd > pLine && '\r' == pLineEnd[-1]) --pLineEnd;
  // The terminator slot behind the text takes the last line's terminator.
  *pLineEnd = 0;
  if (bSlash && GetData()->bConfOption) {
    *pNewValueLen = static_cast<int>(pLineEnd >= pValue ? pLineEnd - pValue : 0);
    if (0 == *pNewValueLen) *pNewValueLen = 1;
  }
  return TRUE;
}

// Steps shared by both line parsers: the key is copied into the output block
// and *ppValue is set to the first character of the value in the line.
BOOL CMvConfDoc::ParseKey(WCHAR* pLine, const WCHAR* pFunction, ParseState& state,
                          WCHAR** ppValue) {
  const WCHAR* pPath = GetData()->m_strFilePath.GetString();
  WCHAR* p = pLine;
  size_t nKey = state.nOut;
  // A blank ends the key, so "a b=1" is refused below: after the blanks comes 'b', not '='.
  while (0 != *p && '=' != *p && ' ' != *p && '\r' != *p && '\t' != *p) {
    state.pOut[state.nOut++] = *p++;
  }
  // PrePareLine has already found an '=' in this line, so this is reached only when the text has a
  // zero character before it.
  if (0 == *p) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::%s, Parse %s fail, no ="), TEXT("CMvConfDoc"), pFunction,
                pPath);
    return FALSE;
  }
  if ('=' != *p) {
    while (IsConfBlank(*p)) ++p;
    if ('=' != *p) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("%s::%s, Parse %s fail 2"), TEXT("CMvConfDoc"), pFunction,
                  pPath);
      return FALSE;
    }
  }
  // Nothing was copied, so the line starts with '='.
  if (state.nOut == nKey) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::%s, Parse %s fail 3"), TEXT("CMvConfDoc"), pFunction,
                pPath);
    return FALSE;
  }
  state.pOut[state.nOut++] = 0;
  ++p;
  while (IsConfBlank(*p)) ++p;
  // The slot is filled but not yet counted; the caller counts it once the value is complete, so a
  // failed line leaves no pair. Blanks before the value were skipped above, those after it are
  // kept.
  state.pPairs[state.nPairs].nKey = nKey;
  state.pPairs[state.nPairs].nValue = state.nOut;
  *ppValue = p;
  return TRUE;
}

BOOL CMvConfDoc::ParseLineNoSlash(WCHAR* pLine, ParseState& state) {
  WCHAR* p = NULL;
  size_t nStart = state.nOut;
  if (!ParseKey(pLine, TEXT("ParseLineNoSlash"), state, &p)) {
    // Takes back the part of the key already copied.
    state.nOut = nStart;
    return FALSE;
  }
  while (0 != *p) state.pOut[state.nOut++] = *p++;
  state.pOut[state.nOut++] = 0;
  ++state.nPairs;
  return TRUE;
}

BOOL CMvConfDoc::ParseLineWithSlash(WCHAR* pLine, ParseState& state) {
  WCHAR* p = NULL;
  size_t nStart = state.nOut;
  if (!ParseKey(pLine, TEXT("ParseLineWithSlash"), state, &p)) {
    state.nOut = nStart;
    return FALSE;
  }
  // Each two-character escape yields one character, so the output cannot outgrow the line. An
  // escaped tab at the start of a value survives, because ParseKey skips only unescaped blanks.
  for (; 0 != *p; ++p) {
    WCHAR c = *p;
    if ('\\' == c) {
      // At the last character this reads the terminator, which matches no escape and is refused
      // below.
      WCHAR e = p[1];
      if ('\\' == e) c = '\\';
      else if ('n' == e) c = '\n';
      else if ('r' == e) c = '\r';
      else if ('t' == e) c = '\t';
      else {
        // A backslash that ends the line has no character to name.
        if (0 == e) {
          MvWriteLogW(MV_LOG_ERROR, TEXT("%s::ParseLineWithSlash, Parse %s fail, \\ is not valid"),
                      TEXT("CMvConfDoc"), GetData()->m_strFilePath.GetString());
        } else {
          MvWriteLogW(MV_LOG_ERROR, TEXT("%s::ParseLineWithSlash, Parse %s fail, \\%c is not valid"),
                      TEXT("CMvConfDoc"), GetData()->m_strFilePath.GetString(), static_cast<int>(e));
        }
        // Drops the key along with the part of the value copied so far.
        state.nOut = nStart;
        return FALSE;
      }
      // Steps over the named character, so that two backslashes followed by n give one backslash
      // and an n, not a newline.
      ++p;
    }
    state.pOut[state.nOut++] = c;
  }
  state.pOut[state.nOut++] = 0;
  ++state.nPairs;
  return TRUE;
}
