/*
 * Opens a pack, keeps its deciphered head in memory and reads single items from disk on request.
 * Load runs LoadHead and then ParseItems, which builds an item table whose names point into the
 * head buffer. ReadItem calls Load each time, so a pack whose stamp or key has changed is read
 * anew before the item is looked up. The file is open only during a call, and any failed load ends
 * in Clean, which leaves the object empty but still knowing its path.
 */
#include "inner/MVPackedFile.h"

#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "QimbaPackFormat.h"
#include "inner/MVUncompress.h"

struct CMvPackedFile::Data {
  // Derived from the password of the current load; IsChanged compares it with the key of a later
  // password.
  DWORD m_nKey;
  WCHAR m_szPackPath[MAX_PATH];  // lower-cased: how the pack is known and logged
  WCHAR m_szOpenPath[MAX_PATH];  // as first written: how the file is found
  // Taken from the clear header, and compared with the file again to notice a changed pack.
  DWORD m_nStamp;
  // The names in this table point into m_pHeadContent, so the two must be released together.
  MV_PACK_ITEM* m_pFileItem;
  int m_nItemCount;
  BOOL m_bLoaded;
  BYTE* m_pHeadContent;
  DWORD m_nHeadContentSize;
};

namespace {

HANDLE OpenForReading(const WCHAR* pPath) {
  // Sharing only reads makes the open fail while another handle has the file open for writing, and
  // keeps writers out while this one is open.
  return CreateFileW(pPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, NULL);
}

BOOL ReadExactly(HANDLE hFile, void* pBuffer, DWORD nSize) {
  DWORD nRead = 0;
  // At the end of a file ReadFile can succeed with fewer bytes than asked for, so the count is
  // compared too.
  return ReadFile(hFile, pBuffer, nSize, &nRead, NULL) && nRead == nSize;
}

// The file's size, with sizes of 2 GiB and more capped there: item offsets
// past that are refused (SetFilePointer takes a signed 32-bit distance).
BOOL GetPackFileSize(HANDLE hFile, DWORD& nSize) {
  DWORD nHigh = 0;
  // INVALID_FILE_SIZE can also be the true low half of a large size. The last error tells the two
  // apart, so it must be cleared first.
  SetLastError(NO_ERROR);
  DWORD nLow = GetFileSize(hFile, &nHigh);
  if (INVALID_FILE_SIZE == nLow && NO_ERROR != GetLastError()) return FALSE;
  // A file of 3 GiB, for example, is reported as 0x7FFFFFFF bytes.
  nSize = (0 != nHigh || nLow > 0x7FFFFFFFu) ? 0x7FFFFFFFu : nLow;
  return TRUE;
}

}  // namespace

// The parentheses in new Data() zero all fields, so a null or over-long path leaves both paths
// empty and the later open fails.
CMvPackedFile::CMvPackedFile(const WCHAR* pPackPath) : m_pData(new Data()) {
  Data* pData = m_pData;
  if (MV_CHECK(NULL != pPackPath) && MV_CHECK(wcslen(pPackPath) < MAX_PATH)) {
    wcscpy(pData->m_szOpenPath, pPackPath);
    wcscpy(pData->m_szPackPath, pPackPath);
    _wcslwr(pData->m_szPackPath);
  }
}

CMvPackedFile::~CMvPackedFile() {
  Clean();
  delete m_pData;
}

CMvPackedFile::Data* CMvPackedFile::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

BOOL CMvPackedFile::IsLoaded() const { return GetData()->m_bLoaded; }

const WCHAR* CMvPackedFile::GetPackPath() const { return GetData()->m_szPackPath; }

int CMvPackedFile::GetItemCount() const { return GetData()->m_nItemCount; }

// The pointer holds until the next Clean, which a reload also runs.
const MV_PACK_ITEM* CMvPackedFile::GetItem(int nIndex) const {
  Data* pData = GetData();
  if (!MV_CHECK(nIndex >= 0 && nIndex < pData->m_nItemCount)) return NULL;
  return &pData->m_pFileItem[nIndex];
}

// Keeps the two paths, so Load can be called again afterwards.
void CMvPackedFile::Clean() {
  Data* pData = GetData();
  delete[] pData->m_pFileItem;
  pData->m_pFileItem = NULL;
  delete[] pData->m_pHeadContent;
  pData->m_pHeadContent = NULL;
  pData->m_nHeadContentSize = 0;
  pData->m_nKey = 0;
  pData->m_nStamp = 0;
  pData->m_nItemCount = 0;
  pData->m_bLoaded = FALSE;
}

BOOL CMvPackedFile::Load(const WCHAR* pPassword) {
  Data* pData = GetData();
  // A loaded pack is reused when key and stamp still match. If that cannot be checked, the old
  // contents are dropped and the load fails.
  if (pData->m_bLoaded) {
    BOOL bChanged = FALSE;
    if (!IsChanged(pPassword, bChanged)) {
      Clean();
      return FALSE;
    }
    if (!bChanged) return TRUE;
  }

  // Must come before the key is set, because Clean zeroes it.
  Clean();
  pData->m_nKey = MvGetPackKey(pPassword);
  HANDLE hFile = OpenForReading(pData->m_szOpenPath);
  if (INVALID_HANDLE_VALUE == hFile) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CreateFile : %s failed, GetLastError is %d"),
                pData->m_szPackPath, (int)GetLastError());
    Clean();
    return FALSE;
  }
  // ParseItems runs only on a head that LoadHead accepted. The handle is closed either way, since
  // ReadItem opens the file again for itself.
  BOOL bLoaded = LoadHead(hFile) && ParseItems();
  CloseHandle(hFile);
  if (!bLoaded) {
    Clean();
    return FALSE;
  }
  pData->m_bLoaded = TRUE;
  return TRUE;
}

// Reads the clear header and the head, deciphers the head and checks the
// stamp copy. The head size is checked against the file before anything is
// allocated for it.
BOOL CMvPackedFile::LoadHead(HANDLE hFile) {
  Data* pData = GetData();
  BYTE header[MV_PACK_CLEAR_HEADER_SIZE];
  if (!ReadExactly(hFile, header, sizeof(header))) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("ReadFile failed %s"), pData->m_szPackPath);
    return FALSE;
  }
  // The head size sits at byte 4 and the stamp at byte 8; the first four bytes are not examined
  // here.
  DWORD nHeadSize = MvReadPackDword(header + 4);
  pData->m_nStamp = MvReadPackDword(header + 8);

  // The head size includes the clear header. The first test keeps the subtraction from wrapping
  // and ensures that the fixed fields can be read; the second gives the cipher whole dwords.
  if (nHeadSize < MV_PACK_CLEAR_HEADER_SIZE + MV_PACK_HEAD_FIXED_SIZE ||
      0 != (nHeadSize - MV_PACK_CLEAR_HEADER_SIZE) % 4) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("load %s failed, bad head size %u"), pData->m_szPackPath,
                (unsigned)nHeadSize);
    return FALSE;
  }
  DWORD nFileSize = 0;
  if (!GetPackFileSize(hFile, nFileSize)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("GetFileSize %s failed , GetLastError is %d"),
                pData->m_szPackPath, (int)GetLastError());
    return FALSE;
  }
  if (nHeadSize > nFileSize) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("load %s failed, head size %u is beyond the file"),
                pData->m_szPackPath, (unsigned)nHeadSize);
    return FALSE;
  }

  DWORD nContentSize = nHeadSize - MV_PACK_CLEAR_HEADER_SIZE;
  // Stored in the member at once, so that Load's Clean releases it if a later step fails.
  pData->m_pHeadContent = new (std::nothrow) BYTE[nContentSize];
  if (NULL == pData->m_pHeadContent) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("load %s failed, no memory for %u bytes"),
                pData->m_szPackPath, (unsigned)nContentSize);
    return FALSE;
  }
  pData->m_nHeadContentSize = nContentSize;
  if (!ReadExactly(hFile, pData->m_pHeadContent, nContentSize)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("ReadFile failed %s"), pData->m_szPackPath);
    return FALSE;
  }

  MvDecryptPackBuffer(pData->m_pHeadContent, nContentSize, pData->m_nKey);
  // The stamp is stored in clear and again inside the enciphered head. A different key changes
  // every deciphered dword, so the two copies would then differ.
  if (MvReadPackDword(pData->m_pHeadContent + MV_PACK_HEAD_STAMP) != pData->m_nStamp) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("load %s failed, wrong password?"), pData->m_szPackPath);
    return FALSE;
  }
  return TRUE;
}

// Validates the head's name and walks the item records. Every record, its
// fixed fields and its terminated name must lie inside the head; records are
// kept at even offsets so that names are aligned UTF-16 text.
BOOL CMvPackedFile::ParseItems() {
  Data* pData = GetData();
  const BYTE* pHead = pData->m_pHeadContent;
  DWORD nHeadLen = pData->m_nHeadContentSize;

  // Read as signed: a count of 0x80000000 or more turns negative and is treated as no items.
  LONG nCount = (LONG)MvReadPackDword(pHead + MV_PACK_HEAD_COUNT);
  // Has to pass before the first record's position is computed from the name length.
  if (!MvIsPackNameSound(pHead, nHeadLen)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("load %s failed2, wrong password?"), pData->m_szPackPath);
    return FALSE;
  }
  // A pack without items still loads; its table stays null and FindItem finds nothing.
  if (nCount < 1) return TRUE;

  const DWORD nMinRecord = MV_PACK_RECORD_FIXED_SIZE + 2;
  DWORD nPos = MvGetFirstPackRecord(pHead);
  // Bounds the count by what the rest of the head could hold before the table is allocated.
  // Dividing avoids a product that could overflow: if the smallest record took 20 bytes, 100
  // remaining bytes would allow 5 items and refuse 6.
  if ((DWORD)nCount > (nHeadLen - nPos) / nMinRecord) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("load %s failed, %d items run past the head"),
                pData->m_szPackPath, (int)nCount);
    return FALSE;
  }
  pData->m_pFileItem = new (std::nothrow) MV_PACK_ITEM[nCount];
  if (NULL == pData->m_pFileItem) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("load %s failed, no memory for %d items"),
                pData->m_szPackPath, (int)nCount);
    return FALSE;
  }

  for (LONG i = 0; i < nCount; ++i) {
    MV_PACK_RECORD record;
    MvPackRecordCheck eCheck = MvReadPackRecord(pHead, nHeadLen, nPos, &record);
    if (MV_PACK_RECORD_PAST_HEAD == eCheck) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("load %s failed, item %d runs past the head"),
                  pData->m_szPackPath, (int)i);
      return FALSE;
    }
    if (MV_PACK_RECORD_UNTERMINATED == eCheck) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("load %s failed, the name of item %d is not terminated"),
                  pData->m_szPackPath, (int)i);
      return FALSE;
    }
    MV_PACK_ITEM& rItem = pData->m_pFileItem[i];
    // The name is not copied. The record check found its terminator inside the head.
    rItem.pName = reinterpret_cast<const WCHAR*>(pHead + record.nNameOffset);
    rItem.nSize = record.nSize;
    rItem.nCompressedSize = record.nCompressedSize;
    rItem.nOffset = record.nOffset;
    // An accepted record is never of size zero, so the walk moves forward, and its even size keeps
    // the next name aligned.
    nPos += record.nRecordSize;
  }
  // Set only after the whole walk, so a table filled halfway never counts as having items.
  pData->m_nItemCount = (int)nCount;
  return TRUE;
}

// The return value says whether the check could be made, and bChanged holds the answer; it is not
// written on failure. The key is compared first, so a different one needs no file access.
BOOL CMvPackedFile::IsChanged(const WCHAR* pPassword, BOOL& bChanged) {
  Data* pData = GetData();
  if (!MV_CHECK(pData->m_bLoaded)) return FALSE;
  if (MvGetPackKey(pPassword) != pData->m_nKey) {
    bChanged = TRUE;
    return TRUE;
  }
  HANDLE hFile = OpenForReading(pData->m_szOpenPath);
  if (INVALID_HANDLE_VALUE == hFile) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CreateFile %s failed, GetLastError is %d"),
                pData->m_szPackPath, (int)GetLastError());
    return FALSE;
  }
  BYTE header[MV_PACK_CLEAR_HEADER_SIZE];
  BOOL bRead = ReadExactly(hFile, header, sizeof(header));
  CloseHandle(hFile);
  if (!bRead) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("ReadFile %s failed"), pData->m_szPackPath);
    return FALSE;
  }
  // Only the stamp is compared; the head is not read again.
  bChanged = MvReadPackDword(header + 8) != pData->m_nStamp;
  return TRUE;
}

const MV_PACK_ITEM* CMvPackedFile::FindItem(const WCHAR* pRelativePath) {
  Data* pData = GetData();
  if (!MV_CHECK(NULL != pRelativePath)) return NULL;
  if (!MV_CHECK(pData->m_bLoaded)) return NULL;
  // Binary search by exact, case-sensitive comparison, which relies on the records being in
  // ascending wcscmp order. With five items, a search for the last one tries indexes 2, 3 and 4.
  int nLow = 0;
  int nHigh = pData->m_nItemCount - 1;
  while (nLow <= nHigh) {
    int nMiddle = nLow + (nHigh - nLow) / 2;
    int nCompare = wcscmp(pRelativePath, pData->m_pFileItem[nMiddle].pName);
    if (0 == nCompare) return &pData->m_pFileItem[nMiddle];
    if (nCompare > 0) nLow = nMiddle + 1;
    else nHigh = nMiddle - 1;
  }
  return NULL;
}

// The caller owns the returned buffer and releases it with delete[]. A failure returns null with
// the size at 0, provided lpFileSize is not null.
BYTE* CMvPackedFile::ReadItem(const WCHAR* pRelativePath, DWORD* lpFileSize,
                              const WCHAR* pPassword) {
  Data* pData = GetData();
  if (!MV_CHECK(NULL != pRelativePath)) return NULL;
  if (!MV_CHECK(NULL != lpFileSize)) return NULL;
  *lpFileSize = 0;
  // Must come before the lookup: a reload frees the old table, and item pointers taken earlier
  // would dangle.
  if (!Load(pPassword)) return NULL;

  const MV_PACK_ITEM* pItem = FindItem(pRelativePath);
  if (NULL == pItem) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Can not find the item %s in %s"), pRelativePath,
                pData->m_szPackPath);
    return NULL;
  }
  // The record may be damaged: nothing is allocated for an implausible size.
  if (pItem->nSize > MV_PACK_MAX_ITEM_SIZE) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("item %s in %s is too large, size %u"), pRelativePath,
                pData->m_szPackPath, (unsigned)pItem->nSize);
    return NULL;
  }

  HANDLE hFile = OpenForReading(pData->m_szOpenPath);
  if (INVALID_HANDLE_VALUE == hFile) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CreateFile : %s failed, GetLastError is %d"),
                pData->m_szPackPath, (int)GetLastError());
    return NULL;
  }
  BYTE* pCompressed = NULL;
  BYTE* pResult = NULL;
  BOOL bOk = FALSE;
  DWORD nFileSize = 0;
  // Passed in as the room in the result buffer. Afterwards it must equal the recorded size, so an
  // item that unpacks to fewer bytes is refused.
  DWORD nProduced = pItem->nSize;
  // Each condition in this chain carries out one step, so the first failure logs its own message,
  // skips the rest and reaches the shared cleanup.
  if (!GetPackFileSize(hFile, nFileSize)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("GetFileSize %s failed , GetLastError is %d"),
                pData->m_szPackPath, (int)GetLastError());
  } else if (pItem->nOffset > nFileSize || pItem->nCompressedSize > nFileSize - pItem->nOffset) {
    // The offset is tested first so that the subtraction cannot wrap. In a file of 1000 bytes, an
    // item of 200 at offset 900 is refused, as only 100 remain.
    MvWriteLogW(MV_LOG_ERROR, TEXT("item %s in %s lies outside the pack"), pRelativePath,
                pData->m_szPackPath);
  } else if (INVALID_SET_FILE_POINTER ==
             SetFilePointer(hFile, (LONG)pItem->nOffset, NULL, FILE_BEGIN)) {
    // The offset is at most 0x7FFFFFFF here because of the size cap, so the cast to LONG cannot
    // make it negative.
    MvWriteLogW(MV_LOG_ERROR, TEXT("SetFilePointer for %s in %s failed, GetLastError is %d"),
                pRelativePath, pData->m_szPackPath, (int)GetLastError());
  } else if (NULL == (pCompressed = new (std::nothrow) BYTE[pItem->nCompressedSize]) ||
             NULL == (pResult = new (std::nothrow) BYTE[pItem->nSize])) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("item %s in %s, no memory for %u bytes"), pRelativePath,
                pData->m_szPackPath, (unsigned)(pItem->nSize + pItem->nCompressedSize));
  } else if (!ReadExactly(hFile, pCompressed, pItem->nCompressedSize)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("ReadFile %s in %s failed"), pRelativePath,
                pData->m_szPackPath);
  } else if (0 != MvUncompress(pResult, &nProduced, pCompressed, pItem->nCompressedSize) ||
             nProduced != pItem->nSize) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("uncompress failed for %s in %s"), pRelativePath,
                pData->m_szPackPath);
  } else {
    bOk = TRUE;
  }

  CloseHandle(hFile);
  // Both buffers start as null and delete[] accepts null, so this cleanup fits whichever step
  // failed.
  delete[] pCompressed;
  if (!bOk) {
    delete[] pResult;
    return NULL;
  }
  *lpFileSize = nProduced;
  return pResult;
}
