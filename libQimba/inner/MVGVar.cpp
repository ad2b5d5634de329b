#include "inner/MVGVar.h"

#include <new>

#include "inner/MVBitmapResLoader.h"
#include "inner/MVBmpData.h"
#include "inner/MVColorResLoader.h"
#include "inner/MVFontResLoader.h"
#include "inner/MVGlobalData.h"
#include "inner/MVHandleDycInfo.h"
#include "inner/MVIgnoreMsg.h"
#include "inner/MVLanguage.h"
#include "inner/MVPackedFileMgr.h"
#include "inner/MVWndClassHelper.h"
#include "inner/MVWriteLogFile.h"

namespace {
// Constant-initialised, so it is valid before any dynamic initialiser runs.
CMvGVar* g_pGVar = 0;
}  // namespace

CMvGVar::CMvGVar()
    : m_pCMvWriteLogFile(0),
      m_pCMvHandleDycInfo(0),
      m_pCMvLanguage(0),
      m_pCMvGlobalData(0),
      m_pCMvIgnoreMsg(0),
      m_pCInitMvBitmapData(0),
      m_pCMvPackedFileMgr(0),
      m_pCMvWndClassHelper(0),
      m_pCMvBitmapResLoader(0),
      m_pCMvFontResLoader(0),
      m_pCMvColorResLoader(0) {}

// Each service lives in static storage of its own; the storage is plain bytes,
// so it needs no initialiser of its own and is ready during static initialisation.
// Its destructor joins the exit list right after construction, so the exit list
// destroys the services in the reverse order.
template <typename T, T* CMvGVar::*pMember, bool bDestroyAtExit>
void CMvGVar::Construct() {
  alignas(T) static unsigned char s_abStorage[sizeof(T)];
  T* pObject = new (s_abStorage) T;
  this->*pMember = pObject;
  if (bDestroyAtExit) atexit(&CMvGVar::Destroy<T, pMember>);
}

template <typename T, T* CMvGVar::*pMember>
void CMvGVar::Destroy() {
  T* pObject = g_pGVar->*pMember;
  g_pGVar->*pMember = 0;
  pObject->~T();
}

void CMvGVar::CreateServices() {
  Construct<CMvWriteLogFile, &CMvGVar::m_pCMvWriteLogFile>();
  Construct<CMvHandleDycInfo, &CMvGVar::m_pCMvHandleDycInfo>();
  Construct<CMvLanguage, &CMvGVar::m_pCMvLanguage>();
  Construct<CMvGlobalData, &CMvGVar::m_pCMvGlobalData>();
  Construct<CMvIgnoreMsg, &CMvGVar::m_pCMvIgnoreMsg>();
  // 5: the empty bitmap block; it has no destructor and is never freed.
  Construct<CInitMvBitmapData, &CMvGVar::m_pCInitMvBitmapData, false>();
  Construct<CMvPackedFileMgr, &CMvGVar::m_pCMvPackedFileMgr>();
  Construct<CMvWndClassHelper, &CMvGVar::m_pCMvWndClassHelper>();
  Construct<CMvBitmapResLoader, &CMvGVar::m_pCMvBitmapResLoader>();
  Construct<CMvFontResLoader, &CMvGVar::m_pCMvFontResLoader>();
  Construct<CMvColorResLoader, &CMvGVar::m_pCMvColorResLoader>();
}

CMvGVar* MvGetGVar() {
  if (0 == g_pGVar) {
    // Published before the services are built, so that a service that logs
    // while it is constructed finds the holder instead of building a second one.
    g_pGVar = new CMvGVar;
    g_pGVar->CreateServices();
  }
  return g_pGVar;
}
