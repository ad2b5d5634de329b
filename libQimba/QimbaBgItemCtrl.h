// The background images of a style, in drawing order. The list owns its
// items: every insertion stores a new copy of the given item, and removal
// deletes the item.
#pragma once

#include <windows.h>

#include "QimbaBgItem.h"

class CQimbaHTList;

class CQimbaBgItemCtrl {
 public:
  CQimbaBgItemCtrl();
  CQimbaBgItemCtrl(const CQimbaBgItemCtrl& rhs);
  CQimbaBgItemCtrl& operator=(const CQimbaBgItemCtrl& rhs);
  ~CQimbaBgItemCtrl();

  CQimbaHTList* GetData() const;

  int GetCount() const;
  CQimbaBgItem* GetHead() const;
  CQimbaBgItem* GetTail() const;
  CQimbaBgItem* GetNext(CQimbaBgItem* pCurBgItem) const;
  CQimbaBgItem* GetPre(CQimbaBgItem* pCurBgItem) const;
  // Null when nIndex is outside 0 .. GetCount() - 1.
  CQimbaBgItem* GetAt(int nIndex) const;
  // The first item from the head whose name equals pName exactly.
  CQimbaBgItem* GetByName(const WCHAR* pName) const;

  // Each returns the list's own copy of bgItem. A null pBeforeThis inserts at
  // the head, a null pAfterThis at the tail.
  CQimbaBgItem* AddHead(const CQimbaBgItem& bgItem);
  CQimbaBgItem* AddTail(const CQimbaBgItem& bgItem);
  CQimbaBgItem* InsertBefore(CQimbaBgItem* pBeforeThis, const CQimbaBgItem& bgItem);
  CQimbaBgItem* InsertAfter(CQimbaBgItem* pAfterThis, const CQimbaBgItem& bgItem);

  // Unlinks and deletes an item of this list; FALSE, nothing deleted, when it
  // could not be unlinked.
  BOOL Remove(CQimbaBgItem* pDelBgItem);
  void RemoveAll();

 private:
  CQimbaBgItem* NewCopy(const CQimbaBgItem& bgItem);
  static CQimbaBgItem* Linked(CQimbaBgItem* pBgItem, void* pLinked);
  void AppendCopies(const CQimbaBgItemCtrl& rhs);

  CQimbaHTList* m_pCtrlData;
};
