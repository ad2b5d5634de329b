// The track of a scroll bar: a click beside the thumb steps a page, or, in
// jump mode, places the thumb at the click.
#pragma once

#include <windows.h>

#include "QimbaLayer.h"

#define PAGE_CLICK_STEP 1
#define PAGE_CLICK_POS 2

class CQimbaScroll;
struct CQimbaScrPageData;

class CQimbaScrPage : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CQimbaScrPage, CQimbaLayer)
 public:
  CQimbaScrPage();
  ~CQimbaScrPage() override;
  BOOL SetProperties(CQimbaXmlElem* pCreateElem) override;
  void OnLButtonDown(UINT nFlags, POINT pt) override;

  int GetOrientation() const;
  int GetClickMode() const;
  BOOL IsReadOnly() const;

 private:
  void PageClick(POINT pt);
  CQimbaScroll* GetScroll();
  CQimbaScrPageData* GetPageData() const;
  CQimbaScrPageData* m_pPageData;
};
QIMBA_DYNCREATE_END(CQimbaScrPage)
