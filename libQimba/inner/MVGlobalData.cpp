/*
 * Keeps the framework's settings in one heap record that the methods reach through GetData. The
 * screen getters load size and depth on demand through InitWce, which takes them from the settings
 * file or else falls back to UseDeviceProperties. InitWin is the other loader, with fixed defaults
 * and a second file location. Both loaders treat a nonzero depth as already loaded, so the first
 * to store one decides and the other returns at once. The two directory setters share SetDir,
 * which stores a path only once it is known to fit.
 */
#include "inner/MVGlobalData.h"

#include "QimbaXml.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVPath.h"
#include "inner/QuickString.h"

namespace {
// Most significant first.
const BYTE kVersion[4] = {2, 0, 0, 0};
const WCHAR kSettingsFileName[] = TEXT("qimba.xml");

// Used where the host gives no display, and by the desktop variant.
const int kDefaultBitsPixel = 16;
const int kDefaultScreenWidth = 480;
const int kDefaultScreenHeight = 272;

// A screen the settings give must fit in a bitmap: the GDI makes none wider or
// taller than 32767 pixels nor larger than 256 MiB.
BOOL FitsInABitmap(long nWidth, long nHeight, long nBitsPixel) {
  // The sides may each pass while the product is too large: 32767 x 32767 at 32 bits needs
  // 4294705156 bytes, which a signed 32-bit product could not hold, hence the 64-bit arithmetic.
  const long long kMaxSide = 32767, kMaxBytes = 256LL * 1024 * 1024;
  if (nWidth <= 0 || nHeight <= 0 || nWidth > kMaxSide || nHeight > kMaxSide) return FALSE;
  if (16 != nBitsPixel && 32 != nBitsPixel) return FALSE;
  // Rows are padded to a multiple of 4 bytes: 481 pixels at 16 bits take 962 bytes, and (962 + 3)
  // & ~3 gives 964.
  const long long nStride = ((long long)nWidth * nBitsPixel / 8 + 3) & ~3LL;
  return nStride * nHeight <= kMaxBytes;
}
}  // namespace

struct CMvGlobalData::Data {
  HINSTANCE m_hInstance = NULL;
  // Zero means the screen settings are not loaded yet; InitWce and InitWin both test it.
  int m_nBitsPixel = 0;
  CQuickString<32> m_strWndDir;
  CQuickString<32> m_strResDir;
  // An owned array, or null when no password is stored.
  WCHAR* m_pPackPassword = NULL;
  int m_nScreenWidth = 0;
  int m_nScreenHeight = 0;
};

CMvGlobalData::CMvGlobalData() : m_pData(new Data()) {}

CMvGlobalData::~CMvGlobalData() {
  // The password goes first, since its pointer lives in the record deleted next; deleting a null
  // array does nothing.
  delete[] m_pData->m_pPackPassword;
  delete m_pData;
}

CMvGlobalData::Data* CMvGlobalData::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

void CMvGlobalData::SetInstanceHandle(HINSTANCE hInstance) { GetData()->m_hInstance = hInstance; }

HINSTANCE CMvGlobalData::GetInstanceHandle() const { return GetData()->m_hInstance; }

BOOL CMvGlobalData::SetWndDir(const WCHAR* pWndDir) {
  if (!MV_CHECK(NULL != pWndDir)) return FALSE;
  return SetDir(pWndDir, TRUE);
}

BOOL CMvGlobalData::SetResDir(const WCHAR* pResDir) {
  if (!MV_CHECK(NULL != pResDir)) return FALSE;
  return SetDir(pResDir, FALSE);
}

// The real-path helper works in buffers of 260 code units and leaves its
// result empty when it would not fit; such input, or a result with no room for
// the closing separator, is refused and the field keeps its value.
BOOL CMvGlobalData::SetDir(const WCHAR* pDir, BOOL bWndDir) {
  WCHAR szRealPath[MAX_PATH];
  MvGetRealPath(szRealPath, pDir, NULL);
  size_t nLength = wcslen(szRealPath);
  BOOL bSeparator = nLength > 0 && MvIsPathSeparator(szRealPath[nLength - 1]);
  // The buffer holds 260 code units with the terminator. A result of 258 without a separator grows
  // to 259 and just fits; one of 259 is accepted only if it already ends with a separator.
  if (0 == nLength || (!bSeparator && nLength + 1 >= MAX_PATH)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CMvGlobalData::%s, the directory is too long"),
                bWndDir ? TEXT("SetWndDir") : TEXT("SetResDir"));
    return FALSE;
  }
  if (!bSeparator) {
    szRealPath[nLength] = '\\';
    szRealPath[nLength + 1] = 0;
  }
  Data* pData = GetData();
  (bWndDir ? pData->m_strWndDir : pData->m_strResDir).SetString(szRealPath);
  return TRUE;
}

const WCHAR* CMvGlobalData::GetWndDir() const { return GetData()->m_strWndDir.GetString(); }

const WCHAR* CMvGlobalData::GetResDir() const { return GetData()->m_strResDir.GetString(); }

int CMvGlobalData::GetBitsPixel() {
  InitWce();
  return GetData()->m_nBitsPixel;
}

int CMvGlobalData::GetScreenWidth() {
  InitWce();
  return GetData()->m_nScreenWidth;
}

int CMvGlobalData::GetScreenHeight() {
  InitWce();
  return GetData()->m_nScreenHeight;
}

// The value also serves as the loaded mark: after a zero, the next screen getter reads the
// settings again.
void CMvGlobalData::SetBitsPixel(int nBitsPixel) { GetData()->m_nBitsPixel = nBitsPixel; }

void CMvGlobalData::SetPackPassword(const WCHAR* pPassword) {
  Data* pData = GetData();
  delete[] pData->m_pPackPassword;
  // Cleared before anything can return, so a null argument or a failed allocation leaves null and
  // not a pointer to the freed copy.
  pData->m_pPackPassword = NULL;
  if (NULL == pPassword) return;
  size_t nLength = wcslen(pPassword);
  pData->m_pPackPassword = new (std::nothrow) WCHAR[nLength + 1];
  if (NULL == pData->m_pPackPassword) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CMvGlobalData::SetPackPassword, new failed"));
    return;
  }
  wcscpy(pData->m_pPackPassword, pPassword);
}

// Gives the stored copy itself, which the next SetPackPassword or the destructor frees; null when
// none is stored.
const WCHAR* CMvGlobalData::GetPackPassword() const { return GetData()->m_pPackPassword; }

void CMvGlobalData::GetVersionString(WCHAR* szVersion) const {
  if (!MV_CHECK(NULL != szVersion)) return;
  _snwprintf(szVersion, 16, TEXT("%u.%u.%u.%u"), (unsigned)kVersion[0], (unsigned)kVersion[1],
             (unsigned)kVersion[2], (unsigned)kVersion[3]);
}

void CMvGlobalData::InitWce() {
  Data* pData = GetData();
  if (0 != pData->m_nBitsPixel) return;

  WCHAR szPath[MAX_PATH];
  MvGetExePath(szPath);
  BOOL bFromFile = FALSE;
  // The strict comparison leaves room for the terminator: the file name has 9 code units, so a
  // path of 250 gives 259 and passes, while 251 is refused and the display is used.
  if (wcslen(szPath) + wcslen(kSettingsFileName) < MAX_PATH) {
    wcscat(szPath, kSettingsFileName);
    DWORD dwAttributes = GetFileAttributesW(szPath);
    // An absent file, or a directory of that name, goes to the display without an error being
    // logged.
    if (INVALID_FILE_ATTRIBUTES != dwAttributes && 0 == (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      CQimbaXmlDoc doc;
      if (!doc.LoadXmlFile(szPath, FALSE)) {
        MvWriteLogW(MV_LOG_ERROR, TEXT("Load xml file %s failed. use device proptities"), szPath);
      } else {
        // A file of comments and declarations only is outside input, not a
        // programming error: it carries no sizes, like a root without them.
        CQimbaXmlElem* pRoot = doc.GetRootElem();
        const WCHAR* pWidth = NULL != pRoot ? pRoot->GetAttr(TEXT("width")) : NULL;
        const WCHAR* pHeight = NULL != pRoot ? pRoot->GetAttr(TEXT("height")) : NULL;
        const WCHAR* pBitsPixel = NULL != pRoot ? pRoot->GetAttr(TEXT("bitspixel")) : NULL;
        if (NULL == pWidth || NULL == pHeight) {
          MvWriteLogW(MV_LOG_ERROR, TEXT("qimba.xml, the screen width item or screen height item "
                                         "can't be found, use device proptities"));
        } else {
          // Kept at full width until checked: a cast first would wrap.
          const long nWidth = _wtol(pWidth), nHeight = _wtol(pHeight);
          // Stored before the check, which does no harm: unless all three values pass,
          // UseDeviceProperties overwrites them. A file with 800 x 480 but no bitspixel therefore
          // loses its size too.
          pData->m_nScreenWidth = (int)nWidth;
          pData->m_nScreenHeight = (int)nHeight;
          if (NULL == pBitsPixel) {
            MvWriteLogW(MV_LOG_ERROR,
                        TEXT("qimba.xml, the bitspixel item can't be found, use device proptities"));
          } else {
            const long nBitsPixel = _wtol(pBitsPixel);
            pData->m_nBitsPixel = (int)nBitsPixel;
            if (!FitsInABitmap(nWidth, nHeight, nBitsPixel)) {
              MvWriteLogW(MV_LOG_ERROR,
                          TEXT("the properties in qimba.xml is invalid, use device proptities"));
            } else {
              bFromFile = TRUE;
            }
          }
        }
      }
    }
  }
  // Reached with FALSE from every failure above. Either way the depth ends up above zero, 16 or 32
  // from the file or a positive one from the device, so later calls return at the guard.
  if (!bFromFile) UseDeviceProperties();
}

// All three values come from the display, overwriting any the file gave.
void CMvGlobalData::UseDeviceProperties() {
  Data* pData = GetData();
  int nBitsPixel = 0;
  // A null window asks for the DC of the whole screen, which has to be released after the query.
  HDC hdc = GetDC(NULL);
  if (NULL != hdc) {
    nBitsPixel = GetDeviceCaps(hdc, BITSPIXEL);
    ReleaseDC(NULL, hdc);
  }
  int nWidth = GetSystemMetrics(SM_CXSCREEN);
  int nHeight = GetSystemMetrics(SM_CYSCREEN);
  // One unusable value discards all three, so real and default figures are never mixed.
  if (NULL == hdc || nBitsPixel <= 0 || nWidth <= 0 || nHeight <= 0) {
    MvWriteLogW(MV_LOG_WARNING, TEXT("no display, use m_nBitsPixel = %d, m_nScreenWidth = %d, "
                                     "m_nScreenHeight = %d"),
                kDefaultBitsPixel, kDefaultScreenWidth, kDefaultScreenHeight);
    nBitsPixel = kDefaultBitsPixel;
    nWidth = kDefaultScreenWidth;
    nHeight = kDefaultScreenHeight;
  }
  pData->m_nBitsPixel = nBitsPixel;
  pData->m_nScreenWidth = nWidth;
  pData->m_nScreenHeight = nHeight;
}

void CMvGlobalData::InitWin() {
  Data* pData = GetData();
  if (0 != pData->m_nBitsPixel) return;
  // The defaults go in first, so each early return below leaves a complete set.
  pData->m_nBitsPixel = kDefaultBitsPixel;
  pData->m_nScreenWidth = kDefaultScreenWidth;
  pData->m_nScreenHeight = kDefaultScreenHeight;

  WCHAR szPath[MAX_PATH];
  MvGetExePath(szPath);
  CQimbaXmlDoc doc;
  BOOL bLoaded = FALSE;
  if (wcslen(szPath) + wcslen(kSettingsFileName) < MAX_PATH) {
    wcscat(szPath, kSettingsFileName);
    bLoaded = doc.LoadXmlFile(szPath, FALSE);
  }
  if (!bLoaded) {
    // The same document object is used for both attempts, so it is cleaned before the second load.
    doc.Clean();
    bLoaded = doc.LoadXmlFile(TEXT("c:\\qimba.xml"), FALSE);
  }
  if (!bLoaded) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Load xml file c:\\qimba.xml failed. use m_nBitsPixel = 16, "
                                   "m_nScreenWidth = 480, m_nScreenHeight = 272"));
    return;
  }
  CQimbaXmlElem* pRoot = doc.GetRootElem();
  const WCHAR* pWidth = NULL != pRoot ? pRoot->GetAttr(TEXT("width")) : NULL;
  const WCHAR* pHeight = NULL != pRoot ? pRoot->GetAttr(TEXT("height")) : NULL;
  // Width and height are replaced as a pair; if either is missing, both defaults stay.
  if (NULL == pWidth || NULL == pHeight) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("the screen width item or screen height item can't be found, "
                                   "use m_nScreenWidth = 480, m_nScreenHeight = 272"));
    return;
  }
  pData->m_nScreenWidth = (int)_wtol(pWidth);
  pData->m_nScreenHeight = (int)_wtol(pHeight);
  // The root is not null here, because a width was found on it.
  const WCHAR* pBitsPixel = pRoot->GetAttr(TEXT("bitspixel"));
  // Unlike in InitWce, a missing depth does not discard the file's size: 800 x 480 without
  // bitspixel gives 800 x 480 at 16 bits.
  if (NULL == pBitsPixel) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("the bitspixel item can't be found, use m_nBitsPixel = 16"));
    return;
  }
  pData->m_nBitsPixel = (int)_wtol(pBitsPixel);
}
