// The demo's window: a layered window over the whole screen that shows the
// home dialog modeless and holds what the settings change (skin, pack,
// language, hue, transition effect). The program ends when its modal loop
// ends: on Escape or "quit" in the home dialog, on WM_CLOSE, or once the
// stop flag is raised (SIGTERM, SIGINT).
#pragma once

#include <signal.h>
#include <windows.h>

#include "QimbaRealWnd.h"

class CQimbaDlg;

// The transition effects the settings dialog opens and closes with.
enum DemoEffect { DEMO_EFFECT_BARN, DEMO_EFFECT_SLIDE, DEMO_EFFECT_COMEGO, DEMO_EFFECT_BLEND, DEMO_EFFECT_COUNT };

class CDemoWnd : public CQimbaRealWnd {
 public:
  // pSkinsDir: the folder of the sample skins, ending with a backslash.
  explicit CDemoWnd(const WCHAR* pSkinsDir);
  ~CDemoWnd() override;
  CDemoWnd(const CDemoWnd&) = delete;
  CDemoWnd& operator=(const CDemoWnd&) = delete;

  // Runs the window over the whole screen until the program ends; 0 when it
  // ended normally.
  int Run();
  // Ends the program: the settings dialog when it is open, then the window.
  void Quit();
  // Before Run: looks at *pFlag every 100 ms and quits once it is non-zero.
  void WatchStopFlag(volatile sig_atomic_t* pFlag);

  // Creates the dialog of that class from its files, runs it modal over the
  // dialogs shown and deletes it; its result, or -1 when it did not load.
  int RunModalDlg(const WCHAR* pDlgName);

  void OnInitDialog() override;
  void OnClose() override { Quit(); }
  void OnTimer(UINT_PTR nIDEvent) override;

  // The settings; each setter applies its change to the whole window.
  int GetSkin() const { return m_nSkin; }
  BOOL IsFromPack() const { return m_bFromPack; }
  int GetLanguage() const { return m_nLanguage; }
  int GetEffect() const { return m_nEffect; }
  BOOL SetSkin(int nSkin, BOOL bFromPack);
  BOOL SetLanguage(int nLanguage);
  // Cycles the hue offset through 0, 60, 120, 180, -120, -60.
  void NextHue();
  void NextEffect();
  // "day · en · disk · hue 0", for the settings dialog's status line.
  void DescribeSettings(WCHAR* pBuffer, size_t nSize) const;

  const WCHAR* GetSkinsDir() const { return m_szSkinsDir; }
  CQimbaDlg* GetHomeDlg() const { return m_pHome; }

 private:
  WCHAR m_szSkinsDir[MAX_PATH];
  CQimbaDlg* m_pHome;
  int m_nSkin;
  BOOL m_bFromPack;
  int m_nLanguage;
  int m_nEffect;
  volatile sig_atomic_t* m_pStopFlag;
};

// The demo window of a layer of its tree.
CDemoWnd* DemoWndOf(CQimbaLayer* pLayer);

// Sets the framework up for the demo: the dialogs of the screen size from
// below pDemoDir, the day skin of the framework's depth and the English texts
// from pSkinsDir. Both paths end with a backslash.
BOOL DemoInit(HINSTANCE hInstance, const WCHAR* pDemoDir, const WCHAR* pSkinsDir);
