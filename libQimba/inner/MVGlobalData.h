// The framework's settings: instance handle, window and resource directories,
// pack password, and the screen size and depth (from qimba.xml beside the
// executable, else from the display), fixed on first use.
#pragma once

#include <windows.h>

class CMvGlobalData {
 public:
  CMvGlobalData();
  virtual ~CMvGlobalData();
  CMvGlobalData(const CMvGlobalData&) = delete;
  CMvGlobalData& operator=(const CMvGlobalData&) = delete;

  void SetInstanceHandle(HINSTANCE hInstance);
  HINSTANCE GetInstanceHandle() const;

  // Made absolute against the executable's directory, ending with a separator.
  // FALSE when the argument is null or the result would not fit 259 code units.
  BOOL SetWndDir(const WCHAR* pWndDir);
  BOOL SetResDir(const WCHAR* pResDir);
  const WCHAR* GetWndDir() const;
  const WCHAR* GetResDir() const;

  // Each runs InitWce first.
  int GetBitsPixel();
  int GetScreenWidth();
  int GetScreenHeight();
  void SetBitsPixel(int nBitsPixel);

  // Stores a copy (null stores null); the old copy is freed.
  void SetPackPassword(const WCHAR* pPassword);
  const WCHAR* GetPackPassword() const;

  // The screen settings: once per process, from qimba.xml beside the
  // executable, else from the display.
  void InitWce();
  // The desktop variant: 16 bits, 480 x 272 unless qimba.xml says otherwise.
  void InitWin();

  // "2.0.0.0"; szVersion holds at least 16 code units.
  void GetVersionString(WCHAR* szVersion) const;

 private:
  struct Data;
  Data* GetData() const;
  BOOL SetDir(const WCHAR* pDir, BOOL bWndDir);
  void UseDeviceProperties();

  Data* m_pData;
};
