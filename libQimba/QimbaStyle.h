// How a layer looks and behaves apart from its place in the tree: position,
// flags, text with colour, font and placement, background colour and images,
// and the alpha and colour-mixing filters. Each group carries a mark telling
// whether a style file named it.
//
// A style with an owner layer does not keep its position and flags by itself:
// its setters call the layer's operations, which store the value here and keep
// the layer's lists and the screen up to date, and its flag queries ask the
// layer.
#pragma once

#include <windows.h>

class CQimbaLayer;
class CQimbaAlphaFilterCtrl;
class CQimbaBgColorCtrl;
class CQimbaBgItemCtrl;
class CQimbaDrawTextCtrl;
class CQimbaFontCtrl;
class CQimbaMixColorFilterCtrl;
struct CQimbaStyleData;

// What a position rectangle is relative to.
#define LAYER_POS_WINDOW 0
#define LAYER_POS_PARENT 1

class CQimbaStyle {
 public:
  CQimbaStyle();
  // A new style without owner layer, with the values and marks of rhs.
  CQimbaStyle(const CQimbaStyle& rhs);
  virtual ~CQimbaStyle();

  // Assigning a style with an owner moves and re-flags that layer; the owner
  // itself is never copied.
  CQimbaStyle& operator=(const CQimbaStyle& rhs);
  void DoCopy(const CQimbaStyle& rhs);
  CQimbaStyleData* GetData() const;

  void SetPosition(const RECT* lpRect, int posWay);
  // The style's own rectangle and posWay, owner or not.
  int GetPosition(LPRECT lpRect) const;

  void SetVisible(BOOL bVisible);
  void SetEnabled(BOOL bEnabled);
  void SetContainer(BOOL bContainer);
  void SetNoDraw(BOOL bNoDraw);
  void SetNoInput(BOOL bNoInput);
  BOOL IsVisible() const;
  BOOL IsEnabled() const;
  BOOL IsContainer() const;
  BOOL IsNoDraw() const;
  BOOL IsNoInput() const;

  void SetTextColor(const WCHAR* pColorID);
  void SetTextColor(COLORREF crColor);
  COLORREF GetTextColor();
  // Null stores the empty text ID.
  void SetTextID(const WCHAR* pTextID);
  const WCHAR* GetTextID() const;

  CQimbaFontCtrl* GetFontCtrl() const;
  CQimbaDrawTextCtrl* GetDrawTextCtrl() const;
  CQimbaBgColorCtrl* GetBgColorCtrl() const;
  CQimbaBgItemCtrl* GetBgItemCtrl() const;
  CQimbaAlphaFilterCtrl* GetAlphaFilterCtrl() const;
  CQimbaMixColorFilterCtrl* GetMixColorFilterCtrl() const;

  void SetPositionSpecified(BOOL b);
  BOOL IsPositionSpecified() const;
  void SetVisibleSpecified(BOOL b);
  BOOL IsVisibleSpecified() const;
  void SetEnabledSpecified(BOOL b);
  BOOL IsEnabledSpecified() const;
  void SetContainerSpecified(BOOL b);
  BOOL IsContainerSpecified() const;
  void SetTextColorSpecified(BOOL b);
  BOOL IsTextColorSpecified() const;
  void SetTextIDSpecified(BOOL b);
  BOOL IsTextIDSpecified() const;
  void SetNoDrawSpecified(BOOL b);
  BOOL IsNoDrawSpecified() const;
  void SetNoInputSpecified(BOOL b);
  BOOL IsNoInputSpecified() const;
  void SetFontSpecified(BOOL b);
  BOOL IsFontSpecified() const;
  void SetDrawTextSpecified(BOOL b);
  BOOL IsDrawTextSpecified() const;
  void SetBgColorSpecified(BOOL b);
  BOOL IsBgColorSpecified() const;
  void SetBgItemsSpecified(BOOL b);
  BOOL IsBgItemsSpecified() const;
  void SetAlphaFilterSpecified(BOOL b);
  BOOL IsAlphaFilterSpecified() const;
  void SetMixColorFilterSpecified(BOOL b);
  BOOL IsMixColorFilterSpecified() const;

  // Set by a layer for its own style (null when it goes); not owned.
  void SetOwnerLayer(CQimbaLayer* pLayer);
  CQimbaLayer* GetOwnerLayer() const;

  // This style becomes pStyle, except for the groups that pCommonStyle marks
  // as specified, which come from pCommonStyle; the background items always
  // come from pStyle, and the marks become pStyle's.
  void MergeStyle(const CQimbaStyle* pCommonStyle, const CQimbaStyle* pStyle);

 private:
  void CopyMarks(const CQimbaStyle& rhs);

  CQimbaStyleData* m_pData;
};
