/*
 * Fills a style object from the sections of its XML element. MvLoadStyleSections looks up each
 * section by name in a fixed order and passes it to its loader, which calls the setters and marks
 * what it covers with "specified" flags. A section that is absent leaves its part of the style as
 * it was. A bad rectangle or opacity ends the load at once and keeps what was set before it, while
 * a bad alignment is only logged and replaced by a default.
 */
#include "inner/MVStyleElemLoad.h"

#include "QimbaAlphaFilterCtrl.h"
#include "QimbaBgColorCtrl.h"
#include "QimbaBgItem.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaDrawTextCtrl.h"
#include "QimbaFontCtrl.h"
#include "QimbaMixColorFilterCtrl.h"
#include "QimbaStyle.h"
#include "QimbaXmlElem.h"
#include "inner/MVDebug.h"
#include "inner/MVGeometry.h"
#include "inner/MVLog.h"
#include "inner/MVString.h"

namespace {

// The comparison ignores case, and a null value matches no keyword, so callers may pass the result
// of GetAttr unchecked.
BOOL IsKeyword(const WCHAR* pValue, const WCHAR* pKeyword) {
  return NULL != pValue && 0 == _wcsicmp(pValue, pKeyword);
}

// Everything except "true" reads as false, including "1", "yes" and a missing attribute.
BOOL IsTrue(const WCHAR* pValue) { return IsKeyword(pValue, TEXT("true")); }

// Reads pText into *lpRect; logs and fails on text that is no rectangle.
BOOL ReadRect(const WCHAR* pText, LPRECT lpRect, const WCHAR* pStyleName) {
  if (ConvertRectStrToRect(pText, lpRect)) return TRUE;
  MvWriteLogW(MV_LOG_ERROR, TEXT("can not load style %s, %s is not a valid rect"), pStyleName, pText);
  return FALSE;
}

// left, right, center -> 0, 2, 1; anything else is logged and counts as nDefault.
UINT ReadAlign(const WCHAR* pAlign, UINT nDefault, const WCHAR* pStyleName) {
  if (IsKeyword(pAlign, TEXT("left"))) return DT_LEFT;
  if (IsKeyword(pAlign, TEXT("right"))) return DT_RIGHT;
  if (IsKeyword(pAlign, TEXT("center"))) return DT_CENTER;
  MvWriteLogW(MV_LOG_ERROR, TEXT("can not load style %s, %s is not valid for align"), pStyleName, pAlign);
  return nDefault;
}

// top, bottom, center -> 0, nBottom, nCenter; anything else is logged and
// counts as nDefault.
UINT ReadVAlign(const WCHAR* pVAlign, UINT nBottom, UINT nCenter, UINT nDefault, const WCHAR* pStyleName) {
  if (IsKeyword(pVAlign, TEXT("top"))) return DT_TOP;
  if (IsKeyword(pVAlign, TEXT("bottom"))) return nBottom;
  if (IsKeyword(pVAlign, TEXT("center"))) return nCenter;
  MvWriteLogW(MV_LOG_ERROR, TEXT("can not load style %s, %s is not valid for valign"), pStyleName, pVAlign);
  return nDefault;
}

// "opacity" of a filter: 0 when absent; outside 0..255 fails the style.
BOOL ReadOpacity(const CQimbaXmlElem* pElem, int* pOpacity, const WCHAR* pStyleName) {
  const WCHAR* pText = pElem->GetAttr(TEXT("opacity"));
  *pOpacity = 0;
  if (NULL == pText) return TRUE;
  // _wtol stops at the first character that is not a digit and gives 0 when there is no number, so
  // only the range is checked here: "300" fails, "12x" counts as 12.
  long nOpacity = _wtol(pText);
  if (nOpacity < 0 || nOpacity > 255) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("can not load style %s, %s is not valid alpha value"), pStyleName, pText);
    return FALSE;
  }
  *pOpacity = (int)nOpacity;
  return TRUE;
}

BOOL LoadPosition(CQimbaStyle* pStyle, const CQimbaXmlElem* pElem, const WCHAR* pStyleName) {
  // Any value other than "relative", or none, selects LAYER_POS_WINDOW.
  int posWay = IsKeyword(pElem->GetAttr(TEXT("way")), TEXT("relative")) ? LAYER_POS_PARENT : LAYER_POS_WINDOW;
  RECT rc = {0, 0, 0, 0};
  const WCHAR* pRect = pElem->GetAttr(TEXT("rect"));
  if (NULL != pRect && !ReadRect(pRect, &rc, pStyleName)) return FALSE;
  // A position element without a rect still counts as specified and sets the rectangle to all
  // zeros.
  pStyle->SetPositionSpecified(TRUE);
  pStyle->SetPosition(&rc, posWay);
  return TRUE;
}

BOOL LoadLayout(CQimbaStyle* pStyle, const CQimbaXmlElem* pElem) {
  const WCHAR* pValue = pElem->GetAttr(TEXT("visibility"));
  if (NULL != pValue) {
    pStyle->SetVisibleSpecified(TRUE);
    pStyle->SetVisible(IsTrue(pValue));
  }
  pValue = pElem->GetAttr(TEXT("disability"));
  if (NULL != pValue) {
    pStyle->SetEnabledSpecified(TRUE);
    // The attribute says disabled but the style stores enabled, hence the negation: "true"
    // disables, any other value enables.
    pStyle->SetEnabled(!IsTrue(pValue));
  }
  pValue = pElem->GetAttr(TEXT("container"));
  if (NULL != pValue) {
    pStyle->SetContainerSpecified(TRUE);
    pStyle->SetContainer(IsTrue(pValue));
  }
  return TRUE;
}

BOOL LoadDrawText(CQimbaStyle* pStyle, const CQimbaXmlElem* pElem, const WCHAR* pStyleName) {
  CQimbaDrawTextCtrl* pDrawText = pStyle->GetDrawTextCtrl();
  const WCHAR* pRect = pElem->GetAttr(TEXT("rect"));
  if (NULL != pRect) {
    RECT rc;
    pDrawText->GetRect(&rc);
    if (!ReadRect(pRect, &rc, pStyleName)) return FALSE;
    pDrawText->SetRect(&rc);
  }
  // The format is built from zero and replaces the earlier one, so attributes left out fall back
  // to left, top and multi-line. For example multiline="false" with align="right" gives
  // DT_SINGLELINE | DT_RIGHT.
  UINT nFormat = 0;
  const WCHAR* pMultiLine = pElem->GetAttr(TEXT("multiline"));
  if (NULL != pMultiLine && !IsTrue(pMultiLine)) nFormat |= DT_SINGLELINE;
  const WCHAR* pVAlign = pElem->GetAttr(TEXT("valign"));
  // DrawText honours DT_BOTTOM and DT_VCENTER only together with DT_SINGLELINE, so these two
  // alignments force a single line even when multiline is "true".
  if (NULL != pVAlign)
    nFormat |= ReadVAlign(pVAlign, DT_SINGLELINE | DT_BOTTOM, DT_SINGLELINE | DT_VCENTER, DT_TOP, pStyleName);
  const WCHAR* pAlign = pElem->GetAttr(TEXT("align"));
  if (NULL != pAlign) nFormat |= ReadAlign(pAlign, DT_LEFT, pStyleName);
  pStyle->SetDrawTextSpecified(TRUE);
  pDrawText->SetFormat(nFormat);
  return TRUE;
}

BOOL LoadText(CQimbaStyle* pStyle, const CQimbaXmlElem* pElem, const WCHAR* pStyleName) {
  const WCHAR* pTextID = pElem->GetAttr(TEXT("res-id"));
  // Tested for null only, unlike the colour and font ID: an empty res-id is still passed on and
  // marks the text ID as specified.
  if (NULL != pTextID) {
    pStyle->SetTextIDSpecified(TRUE);
    pStyle->SetTextID(pTextID);
  }
  const WCHAR* pColor = MvGetNonEmptyAttr(pElem, TEXT("color"));
  if (NULL != pColor) {
    pStyle->SetTextColorSpecified(TRUE);
    // The two calls choose different overloads: a literal is converted to a COLORREF here, any
    // other text is passed on as a string.
    if (MvIsLiteralColor(pColor))
      pStyle->SetTextColor(MvHexStrToColor(pColor));
    else
      pStyle->SetTextColor(pColor);
  }
  const CQimbaXmlElem* pFont = pElem->FindChild(TEXT("font"));
  if (NULL != pFont) {
    // Set even when the font element has no usable id; the font control is then left untouched.
    pStyle->SetFontSpecified(TRUE);
    const WCHAR* pFontID = MvGetNonEmptyAttr(pFont, TEXT("id"));
    if (NULL != pFontID) pStyle->GetFontCtrl()->SetFontFromRes(pFontID);
  }
  const CQimbaXmlElem* pDrawText = pElem->FindChild(TEXT("drawtext"));
  if (NULL != pDrawText && !LoadDrawText(pStyle, pDrawText, pStyleName)) return FALSE;
  return TRUE;
}

BOOL LoadBgItem(CQimbaBgItem* pItem, const CQimbaXmlElem* pElem, const WCHAR* pStyleName) {
  const WCHAR* pValue = pElem->GetAttr(TEXT("common-index"));
  if (NULL != pValue) pItem->SetCommonIndex((int)_wtol(pValue));
  pValue = pElem->GetAttr(TEXT("name"));
  if (NULL != pValue) pItem->SetName(pValue);
  // An empty id is treated like a missing one, so no bitmap is requested for it.
  pValue = MvGetNonEmptyAttr(pElem, TEXT("id"));
  if (NULL != pValue) pItem->SetBitmapFromRes(pValue);
  RECT rc;
  pValue = pElem->GetAttr(TEXT("src-rect"));
  if (NULL != pValue) {
    if (!ReadRect(pValue, &rc, pStyleName)) return FALSE;
    pItem->SetSrcRect(&rc);
  }
  pValue = pElem->GetAttr(TEXT("dst-rect"));
  if (NULL != pValue) {
    if (!ReadRect(pValue, &rc, pStyleName)) return FALSE;
    pItem->SetDstRect(&rc);
  }
  // Without alignment attributes the item is centred both ways, whereas drawtext falls back to
  // left and top.
  UINT nAlign = DT_CENTER;
  pValue = pElem->GetAttr(TEXT("align"));
  if (NULL != pValue) nAlign = ReadAlign(pValue, DT_CENTER, pStyleName);
  UINT nVAlign = DT_VCENTER;
  pValue = pElem->GetAttr(TEXT("valign"));
  if (NULL != pValue) nVAlign = ReadVAlign(pValue, DT_BOTTOM, DT_VCENTER, DT_VCENTER, pStyleName);
  // The sum equals a bitwise or, because the horizontal values 0, 1, 2 and the vertical values 0,
  // 4, 8 share no bits: right and bottom give 2 + 8 = 10. This is why ReadVAlign gets its values
  // here without DT_SINGLELINE.
  pItem->SetAlign(nAlign + nVAlign);
  // Called in every case, so a missing zoom attribute switches zoom off.
  pItem->SetZoom(IsTrue(pElem->GetAttr(TEXT("zoom"))));
  return TRUE;
}

BOOL LoadBackground(CQimbaStyle* pStyle, const CQimbaXmlElem* pElem, const WCHAR* pStyleName) {
  const WCHAR* pColor = MvGetNonEmptyAttr(pElem, TEXT("color"));
  if (NULL != pColor) {
    CQimbaBgColorCtrl* pBgColor = pStyle->GetBgColorCtrl();
    pStyle->SetBgColorSpecified(TRUE);
    // The keyword is tested ahead of the other forms, so "transparent" in any letter case is never
    // taken for a colour ID.
    if (IsKeyword(pColor, TEXT("transparent")))
      pBgColor->SetTransparent(TRUE);
    else if (MvIsLiteralColor(pColor))
      pBgColor->SetColor(MvHexStrToColor(pColor));
    else
      pBgColor->SetColor(pColor);
  }
  const CQimbaXmlElem* pChild = pElem->GetFirstChild();
  while (NULL != pChild && XML_ELEM_NORMAL != pChild->GetType()) pChild = pChild->GetNextSibling();
  // With no element among the children the existing items stay, so a background that only sets a
  // colour keeps them.
  if (NULL == pChild) return TRUE;

  // Items of a base style are replaced, not extended.
  CQimbaBgItemCtrl* pItems = pStyle->GetBgItemCtrl();
  // The list is emptied before the new items are read, so a bad rectangle in the third item leaves
  // just the first two.
  pItems->RemoveAll();
  pStyle->SetBgItemsSpecified(TRUE);
  for (; NULL != pChild; pChild = pChild->GetNextSibling()) {
    if (XML_ELEM_NORMAL != pChild->GetType()) continue;
    // A fresh item on each turn keeps attributes of one element from carrying over to the next.
    // The element's name is not looked at.
    CQimbaBgItem item;
    if (!LoadBgItem(&item, pChild, pStyleName)) return FALSE;
    pItems->AddTail(item);
  }
  return TRUE;
}

BOOL LoadFilters(CQimbaStyle* pStyle, const CQimbaXmlElem* pElem, const WCHAR* pStyleName) {
  const CQimbaXmlElem* pAlpha = pElem->FindChild(TEXT("alpha"));
  if (NULL != pAlpha) {
    int nOpacity;
    // Read before the flag and the filter are touched, so a bad opacity leaves this filter
    // unchanged.
    if (!ReadOpacity(pAlpha, &nOpacity, pStyleName)) return FALSE;
    pStyle->SetAlphaFilterSpecified(TRUE);
    pStyle->GetAlphaFilterCtrl()->SetFilter(IsTrue(pAlpha->GetAttr(TEXT("enabled"))), nOpacity);
  }
  const CQimbaXmlElem* pMix = pElem->FindChild(TEXT("mixcolor"));
  if (NULL != pMix) {
    int nOpacity;
    // A failure here fails the whole style, though an alpha filter read above has already been
    // applied.
    if (!ReadOpacity(pMix, &nOpacity, pStyleName)) return FALSE;
    BOOL bEnabled = IsTrue(pMix->GetAttr(TEXT("enabled")));
    const WCHAR* pColor = MvGetNonEmptyAttr(pMix, TEXT("color"));
    CQimbaMixColorFilterCtrl* pFilter = pStyle->GetMixColorFilterCtrl();
    pStyle->SetMixColorFilterSpecified(TRUE);
    // A missing or empty colour takes the second branch and mixes with 0, which is black.
    if (NULL != pColor && !MvIsLiteralColor(pColor))
      pFilter->SetFilterFromRes(bEnabled, pColor, nOpacity);
    else
      pFilter->SetFilter(bEnabled, (NULL == pColor) ? 0 : MvHexStrToColor(pColor), nOpacity);
  }
  return TRUE;
}

BOOL LoadAdvProperties(CQimbaStyle* pStyle, const CQimbaXmlElem* pElem) {
  // As in LoadLayout, an absent attribute leaves both the value and its flag alone, while a
  // present one with any text but "true" explicitly sets false.
  const WCHAR* pValue = pElem->GetAttr(TEXT("no-draw"));
  if (NULL != pValue) {
    pStyle->SetNoDrawSpecified(TRUE);
    pStyle->SetNoDraw(IsTrue(pValue));
  }
  pValue = pElem->GetAttr(TEXT("no-input"));
  if (NULL != pValue) {
    pStyle->SetNoInputSpecified(TRUE);
    pStyle->SetNoInput(IsTrue(pValue));
  }
  return TRUE;
}

}  // namespace

// Folds an empty attribute into a missing one, so callers need a single null test. The result is
// the pointer GetAttr gave, not a copy.
const WCHAR* MvGetNonEmptyAttr(const CQimbaXmlElem* pElem, const WCHAR* pAttrName) {
  if (!MV_CHECK(NULL != pElem)) return NULL;
  const WCHAR* pValue = pElem->GetAttr(pAttrName);
  return (NULL == pValue || 0 == pValue[0]) ? NULL : pValue;
}

BOOL MvIsLiteralColor(const WCHAR* pColor) {
  if (!MV_CHECK(NULL != pColor)) return FALSE;
  // The tests run left to right and stop at the terminator, so short strings are not read past
  // their end. The 'x' must be lower case and something must follow it: "0xFF0000" is a literal,
  // "0x" and "0XFF0000" are not. The characters behind the prefix are not checked for being hex
  // digits.
  return pColor[0] == '0' && pColor[1] == 'x' && 0 != pColor[2];
}

// Sections are applied in the order below, whatever their order in the XML. The first one that
// fails ends the load, and later sections are not read; there is no rollback, so after FALSE the
// style may be partly filled.
BOOL MvLoadStyleSections(CQimbaStyle* pStyle, const CQimbaXmlElem* pStyleElem, const WCHAR* pStyleName) {
  if (!MV_CHECK(NULL != pStyle)) return FALSE;
  if (!MV_CHECK(NULL != pStyleElem)) return FALSE;
  if (!MV_CHECK(NULL != pStyleName)) return FALSE;

  const CQimbaXmlElem* pElem = pStyleElem->FindChild(TEXT("position"));
  if (NULL != pElem && !LoadPosition(pStyle, pElem, pStyleName)) return FALSE;
  pElem = pStyleElem->FindChild(TEXT("layout"));
  if (NULL != pElem && !LoadLayout(pStyle, pElem)) return FALSE;
  pElem = pStyleElem->FindChild(TEXT("text"));
  if (NULL != pElem && !LoadText(pStyle, pElem, pStyleName)) return FALSE;
  pElem = pStyleElem->FindChild(TEXT("background"));
  if (NULL != pElem && !LoadBackground(pStyle, pElem, pStyleName)) return FALSE;
  pElem = pStyleElem->FindChild(TEXT("filters"));
  if (NULL != pElem && !LoadFilters(pStyle, pElem, pStyleName)) return FALSE;
  pElem = pStyleElem->FindChild(TEXT("adv-properties"));
  if (NULL != pElem && !LoadAdvProperties(pStyle, pElem)) return FALSE;
  return TRUE;
}
