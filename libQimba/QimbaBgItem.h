// One background image of a style: a bitmap (by ID or an application's copy),
// the part of it to show, where in the layer it goes and how it is placed
// there. Items are chained by the item list of their style (CQimbaBgItemCtrl)
// through their two link fields.
#pragma once

#include <windows.h>

class CQimbaGenericBitmap;
struct CQimbaBgItemData;

class CQimbaBgItem {
 public:
  CQimbaBgItem();
  // Copies never take the links: a copy is in no list.
  CQimbaBgItem(const CQimbaBgItem& rhs);
  CQimbaBgItem& operator=(const CQimbaBgItem& rhs);
  ~CQimbaBgItem();

  void DoCopy(const CQimbaBgItem& rhs);
  CQimbaBgItemData* GetData() const;

  void SetName(const WCHAR* pBgItemName);
  const WCHAR* GetName() const;

  // The cached bitmap of that ID, loaded at first use.
  void SetBitmapFromRes(const WCHAR* pBitmapID);
  // A copy of pBitmap when it is loaded, else no bitmap.
  void SetBitmapFromApp(CQimbaGenericBitmap* pBitmap);
  CQimbaGenericBitmap* GetBitmap();
  // The ID of a cached bitmap; empty for an application's bitmap or none.
  const WCHAR* GetBitmapID() const;
  // Gives a cached bitmap back, keeping its ID for the next GetBitmap.
  void FreeBmpRes();
  // The ID of the cached bitmap the item holds now; null when it holds none.
  const WCHAR* GetHeldBitmapID() const;

  // Source in bitmap coordinates, destination in layer client coordinates;
  // the unbounded rectangle stands for the whole bitmap or layer.
  void SetSrcRect(const RECT* lpRect);
  void GetSrcRect(LPRECT lpRect) const;
  void SetDstRect(const RECT* lpRect);
  void GetDstRect(LPRECT lpRect) const;

  // DT_ alignment flags; at most one flag of each axis is kept (right wins
  // over centre horizontally, centre over bottom vertically).
  void SetAlign(UINT nAlign);
  UINT GetAlign() const;
  // Stretch the source onto the destination.
  void SetZoom(BOOL bZoom);
  BOOL IsZoom() const;
  // Where the item goes among the items of a style that uses this one as its
  // common style.
  void SetCommonIndex(int nCommonIndex);
  int GetCommonIndex() const;

 private:
  friend class CQimbaBgItemCtrl;

  CQimbaBgItem* m_pPreBgItem;
  CQimbaBgItem* m_pNextBgItem;
  CQimbaBgItemData* m_pBgItemData;
};
