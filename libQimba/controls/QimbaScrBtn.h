// An arrow button of a scroll bar: reports one line or page step on press,
// then repeats after 500 ms and every 60 ms until it is released.
#pragma once

#include <windows.h>

#include "QimbaLayer.h"

#define SCROLL_STEP_LINE 1
#define SCROLL_STEP_PAGE 2

#define SCROLL_BTN_UP 1
#define SCROLL_BTN_DOWN 2
#define SCROLL_BTN_LEFT 3
#define SCROLL_BTN_RIGHT 4
#define SCROLL_BTN_NONE 5

class CQimbaScroll;
struct CQimbaScrBtnData;

class CQimbaScrBtn : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CQimbaScrBtn, CQimbaLayer)
 public:
  CQimbaScrBtn();
  ~CQimbaScrBtn() override;
  BOOL SetProperties(CQimbaXmlElem* pCreateElem) override;
  void OnTimer(UINT nIDEvent) override;
  void OnCaptureLost() override;
  void OnLButtonDown(UINT nFlags, POINT pt) override;
  void OnLButtonUp(UINT nFlags, POINT pt) override;

  int GetStep() const;
  int GetBtnKind() const;
  BOOL IsPressed() const;
  // Paint the pressed style at once instead of at the next WM_PAINT.
  void SetUpdateAtOnce(BOOL bUpdateAtOnce);

 private:
  void Release();
  void Fire();
  CQimbaScroll* GetScroll();
  CQimbaScrBtnData* GetBtnData() const;
  CQimbaScrBtnData* m_pBtnData;
};
QIMBA_DYNCREATE_END(CQimbaScrBtn)
