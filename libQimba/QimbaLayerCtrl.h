// The owner of one window's layer tree: the root layer, creation of layers and
// dialogs by class name, layer IDs and their index, deletion of subtrees, and
// the draw, input and need-draw orderings that painting and hit-testing walk.
#pragma once

#include <windows.h>

#include "QimbaLayerLinks.h"

class CQimbaGenericBitmap;
class CQimbaLayer;
class CQimbaStyle;
struct CQimbaLayerCtrlData;

class CQimbaLayerCtrl : public CQimbaLayerCtrlLink {
 public:
  CQimbaLayerCtrl();
  virtual ~CQimbaLayerCtrl();
  CQimbaLayerCtrl(const CQimbaLayerCtrl&) = delete;
  CQimbaLayerCtrl& operator=(const CQimbaLayerCtrl&) = delete;

  CQimbaLayerCtrlData* GetData() const;
  CQimbaLayer* RootLayer() override;
  void SetWindow(CQimbaLayerWndLink* pWindow);
  CQimbaLayerWndLink* GetWindow() override;
  // The layer registered under the low 16 bits of wID, or null.
  CQimbaLayer* GetLayerByID(UINT wID) const;

  // Creating layers; none of them takes the root as parent.
  CQimbaLayer* CreateLayer(CQimbaLayer* pParent, const WCHAR* pType, const WCHAR* pName) override;
  // First child of pParent when pAfterThis is null, else after pAfterThis.
  CQimbaLayer* CreateLayerAfter(CQimbaLayer* pParent, CQimbaLayer* pAfterThis, const WCHAR* pType,
                                const WCHAR* pName);
  // Gives pNode a fresh ID, enters it in the index and names it.
  void InitLayerInfo(CQimbaLayer* pNode, const WCHAR* pName) override;
  // The children of the string's root element become children of pParent;
  // returns the first layer made.
  CQimbaLayer* CreateLayerByXmlStr(CQimbaLayer* pParent, const WCHAR* pXmlStr);
  // A dialog of the class named by the path's last part, loaded from
  // "<wnd dir><path>.dlg.xml" and ".style.xml"; registered, not linked.
  CQimbaLayer* CreateDlg(const WCHAR* pDlgPath);
  BOOL GetDlgStyleData(CQimbaLayer* pDlg, const WCHAR* pStyleName, CQimbaStyle* pStyle) override;

  // Unlinks pNode and deletes it with all its descendants; never the root.
  void DeleteLayer(CQimbaLayer* pNode);
  void FreeBmpRes();

  // Orderings.
  void ReBuildDrawList() override;
  void ReBuildInputList() override;
  CQimbaLayer* GetDrawHead() const;
  CQimbaLayer* GetDrawTail() const;
  CQimbaLayer* GetDrawNext(CQimbaLayer* pCurLayer) const;
  CQimbaLayer* GetDrawPre(CQimbaLayer* pCurLayer) const;
  CQimbaLayer* GetInputHead() const;
  CQimbaLayer* GetInputNext(CQimbaLayer* pCurLayer) const;
  CQimbaLayer* GetNeedDrawHead() const;
  CQimbaLayer* GetNeedDrawNext(CQimbaLayer* pCurLayer) const;

  // Paints the part rcDraw (window coordinates) of the window into pWndBmp.
  void Draw(CQimbaGenericBitmap* pWndBmp, RECT rcDraw);

 protected:
  void InitBody();
  CQimbaLayer* impCreateLayer(CQimbaLayer* pParent, const WCHAR* pType);
  void impDeleteElement(CQimbaLayer* pNode);
  void BuildNeedDrawList(const RECT& rcUpdate);
  // The dialog's own loading from its two files.
  BOOL impInitDlg(CQimbaLayer* pDlg, const WCHAR* pDlgFile, const WCHAR* pStyleFile);

 private:
  CQimbaLayerCtrlData* m_pData;
};

// The part of pDlgPath after its last '\' or '/', or pDlgPath itself.
const WCHAR* GetDlgLayerClassName(const WCHAR* pDlgPath);
