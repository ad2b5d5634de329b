// One memory device context for the life of the object, compatible with a
// given context or, for null, with the screen.
#pragma once

#include <windows.h>

class CMvConvenientDC {
 public:
  explicit CMvConvenientDC(HDC hDC);
  ~CMvConvenientDC();
  CMvConvenientDC(const CMvConvenientDC&) = delete;
  CMvConvenientDC& operator=(const CMvConvenientDC&) = delete;

  operator HDC() const { return m_hDC; }

 private:
  HDC m_hDC;
};
