// A scroll bar: a container of arrow buttons, a track and a thumb that finds
// its parts by name and reports what the user does to its notify layer. The
// scroll position itself belongs to the receiver.
#pragma once

#include <windows.h>

#include "QimbaLayer.h"

#define SCROLL_TYPE_H 1
#define SCROLL_TYPE_V 2
#define SCROLL_TYPE_NONE 3

struct CQimbaScrollData;

class CQimbaScroll : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CQimbaScroll, CQimbaLayer)
 public:
  CQimbaScroll();
  ~CQimbaScroll() override;
  BOOL SetProperties(CQimbaXmlElem* pCreateElem) override;

  int GetScrollType() const;
  BOOL IsAutoHide() const;
  // The children named "page" and "thumb", looked up once.
  CQimbaLayer* GetPageLayer();
  CQimbaLayer* GetThumbLayer();

  // Track reports while the thumb is dragged: at most one per 100 ms, and
  // only when the thumb has moved since the last one.
  void NotifyVThumbTrack();
  void NotifyHThumbTrack();

 private:
  void NotifyTrack(BOOL bVert);
  CQimbaScrollData* GetScrollData() const;
  CQimbaScrollData* m_pScrollData;
};
QIMBA_DYNCREATE_END(CQimbaScroll)
