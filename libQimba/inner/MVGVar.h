// The holder of the framework's services. MvGetGVar creates it on first use
// (normally the first class registration, during static initialisation) and
// constructs every service in member order, the log file first; at process
// exit they are destroyed in the reverse order, the log file last. Every
// service is reached only through these accessors, which assert that it exists.
#pragma once

#include <windows.h>

#include "inner/MVDebug.h"

class CMvWriteLogFile;
class CMvHandleDycInfo;
class CMvLanguage;
class CMvGlobalData;
class CMvIgnoreMsg;
class CInitMvBitmapData;
class CMvPackedFileMgr;
class CMvWndClassHelper;
class CMvBitmapResLoader;
class CMvFontResLoader;
class CMvColorResLoader;

class CMvGVar {
 public:
  CMvWriteLogFile* GetWriteLogFile() const { return Checked(m_pCMvWriteLogFile); }
  CMvHandleDycInfo* GetHandleDycInfo() const { return Checked(m_pCMvHandleDycInfo); }
  CMvLanguage* GetLanguage() const { return Checked(m_pCMvLanguage); }
  CMvGlobalData* GetGlobalData() const { return Checked(m_pCMvGlobalData); }
  CMvIgnoreMsg* GetIgnoreMsg() const { return Checked(m_pCMvIgnoreMsg); }
  CInitMvBitmapData* GetInitMvBitmapData() const { return Checked(m_pCInitMvBitmapData); }
  CMvPackedFileMgr* GetPackedFileMgr() const { return Checked(m_pCMvPackedFileMgr); }
  CMvWndClassHelper* GetWndClassHelper() const { return Checked(m_pCMvWndClassHelper); }
  CMvBitmapResLoader* GetBitmapResLoader() const { return Checked(m_pCMvBitmapResLoader); }
  CMvFontResLoader* GetFontResLoader() const { return Checked(m_pCMvFontResLoader); }
  CMvColorResLoader* GetColorResLoader() const { return Checked(m_pCMvColorResLoader); }

  // The log is absent while it is being built and after it has been destroyed;
  // log lines are dropped then instead of asserting.
  BOOL HasWriteLogFile() const { return 0 != m_pCMvWriteLogFile; }

 private:
  friend CMvGVar* MvGetGVar();
  CMvGVar();
  CMvGVar(const CMvGVar&) = delete;
  CMvGVar& operator=(const CMvGVar&) = delete;
  void CreateServices();

  template <typename T>
  static T* Checked(T* p) {
    MV_ASSERT(0 != p);
    return p;
  }
  template <typename T, T* CMvGVar::*pMember, bool bDestroyAtExit = true>
  void Construct();
  template <typename T, T* CMvGVar::*pMember>
  static void Destroy();

  CMvWriteLogFile* m_pCMvWriteLogFile;      // 0
  CMvHandleDycInfo* m_pCMvHandleDycInfo;    // 1
  CMvLanguage* m_pCMvLanguage;              // 2
  CMvGlobalData* m_pCMvGlobalData;          // 3
  CMvIgnoreMsg* m_pCMvIgnoreMsg;            // 4
  CInitMvBitmapData* m_pCInitMvBitmapData;  // 5
  CMvPackedFileMgr* m_pCMvPackedFileMgr;    // 6
  CMvWndClassHelper* m_pCMvWndClassHelper;  // 7
  CMvBitmapResLoader* m_pCMvBitmapResLoader;  // 8
  CMvFontResLoader* m_pCMvFontResLoader;    // 9
  CMvColorResLoader* m_pCMvColorResLoader;  // 10
};

CMvGVar* MvGetGVar();
