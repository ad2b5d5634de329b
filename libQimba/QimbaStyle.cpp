/*
 * Keeps a layer's style in a heap block and routes position and flags by ownership. Without an
 * owner layer the setters store into the block; with one they call the operations that the layer
 * module installed, and the flag queries ask the layer as well. DoCopy and MergeStyle go through
 * the same setters, so changing an owned style this way also changes its layer, while text, font,
 * background and filter parts are assigned straight into the block. The marks travel separately,
 * and those of the common style decide in MergeStyle where a group comes from.
 */
#include "QimbaStyle.h"

#include <new>

#include "QimbaStyleData.h"
#include "inner/MVDebug.h"
#include "inner/MVStyleOwner.h"

namespace {

// The owner's operations, or null (checked) when no layer module installed them.
const MvStyleOwnerOps* OwnerOps() {
  // Callers that get null fall back to the fields of the data block.
  const MvStyleOwnerOps* pOps = MvGetStyleOwnerOps();
  MV_CHECK(NULL != pOps);
  return pOps;
}

// Parts are assigned only between different objects: a handle refuses a copy
// onto itself as a programming error, and a merge may name this style itself.
template <class PART>
void AssignPart(PART& dst, const PART& src) {
  if (&dst != &src) dst = src;
}

}  // namespace

// A failed allocation throws nothing and leaves m_pData null, which is why the copy constructor
// tests it before copying.
CQimbaStyle::CQimbaStyle() : m_pData(new (std::nothrow) CQimbaStyleData) { MV_CHECK(NULL != m_pData); }

// The delegated constructor makes a block without an owner, so the setters called by DoCopy store
// locally and cannot touch the layer of rhs.
CQimbaStyle::CQimbaStyle(const CQimbaStyle& rhs) : CQimbaStyle() {
  if (NULL == m_pData) return;
  DoCopy(rhs);
}

CQimbaStyle::~CQimbaStyle() { delete m_pData; }

CQimbaStyle& CQimbaStyle::operator=(const CQimbaStyle& rhs) {
  if (this == &rhs) return *this;
  DoCopy(rhs);
  return *this;
}

CQimbaStyleData* CQimbaStyle::GetData() const {
  MV_CHECK(NULL != m_pData);
  return m_pData;
}

void CQimbaStyle::DoCopy(const CQimbaStyle& rhs) {
  // DoCopy is public and can be reached without the test in operator=. Copying a style onto itself
  // has to stop here because the parts below are assigned directly, without AssignPart.
  if (this == &rhs) return;
  CQimbaStyleData* pData = GetData();
  const CQimbaStyleData* pSrc = rhs.GetData();
  // Position and flags go through the setters so that an owner layer is told of them. The values
  // are read from the source block, and m_pOwnerLayer is deliberately not among them.
  SetPosition(&pSrc->m_rcPosition, pSrc->m_posWay);
  SetVisible(pSrc->m_bVisible);
  SetEnabled(pSrc->m_bEnabled);
  SetContainer(pSrc->m_bContainer);
  SetNoDraw(pSrc->m_bNoDraw);
  SetNoInput(pSrc->m_bNoInput);
  pData->m_TextColor = pSrc->m_TextColor;
  pData->m_strTextID = pSrc->m_strTextID;
  pData->m_FontCtrl = pSrc->m_FontCtrl;
  pData->m_DrawTextCtrl = pSrc->m_DrawTextCtrl;
  pData->m_BgColorCtrl = pSrc->m_BgColorCtrl;
  pData->m_BgItemCtrl = pSrc->m_BgItemCtrl;
  pData->m_AlphaFilterCtrl = pSrc->m_AlphaFilterCtrl;
  pData->m_MixColorFilterCtrl = pSrc->m_MixColorFilterCtrl;
  CopyMarks(rhs);
}

// Marks are plain fields and are not forwarded to an owner. A new group needs its mark added here,
// besides its value in DoCopy and MergeStyle.
void CQimbaStyle::CopyMarks(const CQimbaStyle& rhs) {
  CQimbaStyleData* pData = GetData();
  const CQimbaStyleData* pSrc = rhs.GetData();
  pData->m_bPositionSpecified = pSrc->m_bPositionSpecified;
  pData->m_bVisibleSpecified = pSrc->m_bVisibleSpecified;
  pData->m_bEnabledSpecified = pSrc->m_bEnabledSpecified;
  pData->m_bContainerSpecified = pSrc->m_bContainerSpecified;
  pData->m_bTextColorSpecified = pSrc->m_bTextColorSpecified;
  pData->m_bTextIDSpecified = pSrc->m_bTextIDSpecified;
  pData->m_bNoDrawSpecified = pSrc->m_bNoDrawSpecified;
  pData->m_bNoInputSpecified = pSrc->m_bNoInputSpecified;
  pData->m_bFontSpecified = pSrc->m_bFontSpecified;
  pData->m_bDrawTextSpecified = pSrc->m_bDrawTextSpecified;
  pData->m_bBgColorSpecified = pSrc->m_bBgColorSpecified;
  pData->m_bBgItemsSpecified = pSrc->m_bBgItemsSpecified;
  pData->m_bAlphaFilterSpecified = pSrc->m_bAlphaFilterSpecified;
  pData->m_bMixColorFilterSpecified = pSrc->m_bMixColorFilterSpecified;
}

// With an owner nothing is stored here: the layer's operation writes the block itself. The direct
// store below serves a style without an owner or without installed operations.
void CQimbaStyle::SetPosition(const RECT* lpRect, int posWay) {
  if (!MV_CHECK(NULL != lpRect)) return;
  CQimbaStyleData* pData = GetData();
  if (NULL != pData->m_pOwnerLayer) {
    const MvStyleOwnerOps* pOps = OwnerOps();
    if (NULL != pOps) {
      pOps->pfnSetLayerPosition(pData->m_pOwnerLayer, lpRect, posWay, TRUE);
      return;
    }
  }
  pData->m_rcPosition = *lpRect;
  pData->m_posWay = posWay;
}

int CQimbaStyle::GetPosition(LPRECT lpRect) const {
  // A null rectangle fails the check, yet the caller still gets the position mode.
  if (!MV_CHECK(NULL != lpRect)) return GetData()->m_posWay;
  *lpRect = GetData()->m_rcPosition;
  return GetData()->m_posWay;
}

// A flag setter: forwarded to the owner's operation when there is one, else
// stored.
#define QIMBA_STYLE_FLAG_SETTER(Name, Field, Forward)                  \
  void CQimbaStyle::Set##Name(BOOL bValue) {                          \
    CQimbaStyleData* pData = GetData();                               \
    if (NULL != pData->m_pOwnerLayer) {                               \
      const MvStyleOwnerOps* pOps = OwnerOps();                       \
      if (NULL != pOps) {                                             \
        pOps->Forward;                                                \
        return;                                                       \
      }                                                               \
    }                                                                 \
    pData->Field = bValue;                                            \
  }

// The owner's answer takes precedence; the stored field is returned only when there is no owner or
// no operations table.
#define QIMBA_STYLE_FLAG_QUERY(Name, Field, pfnQuery)                  \
  BOOL CQimbaStyle::Is##Name() const {                                \
    const CQimbaStyleData* pData = GetData();                         \
    if (NULL != pData->m_pOwnerLayer) {                               \
      const MvStyleOwnerOps* pOps = OwnerOps();                       \
      if (NULL != pOps) return pOps->pfnQuery(pData->m_pOwnerLayer);  \
    }                                                                 \
    return pData->Field;                                              \
  }

// The last argument is pasted behind "pOps->" and uses the macro's own names pData and bValue, so
// SetVisible ends up calling pOps->pfnShowLayer(pData->m_pOwnerLayer, bValue, FALSE). Renaming
// those locals in the macro breaks these lines.
QIMBA_STYLE_FLAG_SETTER(Visible, m_bVisible, pfnShowLayer(pData->m_pOwnerLayer, bValue, FALSE))
QIMBA_STYLE_FLAG_SETTER(Enabled, m_bEnabled, pfnEnableLayer(pData->m_pOwnerLayer, bValue, FALSE))
QIMBA_STYLE_FLAG_SETTER(Container, m_bContainer, pfnSetLayerContainer(pData->m_pOwnerLayer, bValue))
QIMBA_STYLE_FLAG_SETTER(NoDraw, m_bNoDraw, pfnSetLayerNoDraw(pData->m_pOwnerLayer, bValue))
QIMBA_STYLE_FLAG_SETTER(NoInput, m_bNoInput, pfnSetLayerNoInput(pData->m_pOwnerLayer, bValue))

QIMBA_STYLE_FLAG_QUERY(Visible, m_bVisible, pfnIsLayerVisible)
QIMBA_STYLE_FLAG_QUERY(Enabled, m_bEnabled, pfnIsLayerEnabled)
QIMBA_STYLE_FLAG_QUERY(Container, m_bContainer, pfnIsLayerContainer)
QIMBA_STYLE_FLAG_QUERY(NoDraw, m_bNoDraw, pfnIsLayerNoDraw)
QIMBA_STYLE_FLAG_QUERY(NoInput, m_bNoInput, pfnIsLayerNoInput)

void CQimbaStyle::SetTextColor(const WCHAR* pColorID) {
  if (!MV_CHECK(NULL != pColorID)) return;
  // Null and the empty ID are both refused, and the earlier colour stays.
  if (!MV_CHECK(0 != pColorID[0])) return;
  GetData()->m_TextColor.SetColor(pColorID);
}

void CQimbaStyle::SetTextColor(COLORREF crColor) { GetData()->m_TextColor.SetColor(crColor); }

COLORREF CQimbaStyle::GetTextColor() { return GetData()->m_TextColor.GetColor(); }

void CQimbaStyle::SetTextID(const WCHAR* pTextID) {
  GetData()->m_strTextID.SetString(NULL == pTextID ? TEXT("") : pTextID);
}

const WCHAR* CQimbaStyle::GetTextID() const { return GetData()->m_strTextID.GetString(); }

// These getters return pointers into the data block. They are valid only as long as the style
// lives, and a change made through them does not pass through the owner's operations.
CQimbaFontCtrl* CQimbaStyle::GetFontCtrl() const { return &GetData()->m_FontCtrl; }
CQimbaDrawTextCtrl* CQimbaStyle::GetDrawTextCtrl() const { return &GetData()->m_DrawTextCtrl; }
CQimbaBgColorCtrl* CQimbaStyle::GetBgColorCtrl() const { return &GetData()->m_BgColorCtrl; }
CQimbaBgItemCtrl* CQimbaStyle::GetBgItemCtrl() const { return &GetData()->m_BgItemCtrl; }
CQimbaAlphaFilterCtrl* CQimbaStyle::GetAlphaFilterCtrl() const { return &GetData()->m_AlphaFilterCtrl; }
CQimbaMixColorFilterCtrl* CQimbaStyle::GetMixColorFilterCtrl() const {
  return &GetData()->m_MixColorFilterCtrl;
}

// Name is pasted into both the method and the field, so QIMBA_STYLE_MARK(Font) yields
// SetFontSpecified and IsFontSpecified on m_bFontSpecified. Operands of ## are not macro-expanded,
// which keeps DrawText intact although windows.h defines it as a macro.
#define QIMBA_STYLE_MARK(Name)                                                          \
  void CQimbaStyle::Set##Name##Specified(BOOL b) { GetData()->m_b##Name##Specified = b; } \
  BOOL CQimbaStyle::Is##Name##Specified() const { return GetData()->m_b##Name##Specified; }

QIMBA_STYLE_MARK(Position)
QIMBA_STYLE_MARK(Visible)
QIMBA_STYLE_MARK(Enabled)
QIMBA_STYLE_MARK(Container)
QIMBA_STYLE_MARK(TextColor)
QIMBA_STYLE_MARK(TextID)
QIMBA_STYLE_MARK(NoDraw)
QIMBA_STYLE_MARK(NoInput)
QIMBA_STYLE_MARK(Font)
QIMBA_STYLE_MARK(DrawText)
QIMBA_STYLE_MARK(BgColor)
QIMBA_STYLE_MARK(BgItems)
QIMBA_STYLE_MARK(AlphaFilter)
QIMBA_STYLE_MARK(MixColorFilter)

void CQimbaStyle::SetOwnerLayer(CQimbaLayer* pLayer) {
  // An owner without the layer operations would swallow every change.
  if (NULL != pLayer && NULL == OwnerOps()) return;
  // Null detaches the style; from then on its setters store into the block again.
  GetData()->m_pOwnerLayer = pLayer;
}

CQimbaLayer* CQimbaStyle::GetOwnerLayer() const { return GetData()->m_pOwnerLayer; }

// Chooses a source group by group from the marks of pCommonStyle. If it marks only the font, the
// font comes from pCommonStyle and everything else from pStyle. The marks of pStyle play no part
// in the choice.
void CQimbaStyle::MergeStyle(const CQimbaStyle* pCommonStyle, const CQimbaStyle* pStyle) {
  if (!MV_CHECK(NULL != pCommonStyle)) return;
  if (!MV_CHECK(NULL != pStyle)) return;
  CQimbaStyleData* pData = GetData();
  const CQimbaStyleData* pCommon = pCommonStyle->GetData();
  const CQimbaStyleData* pNew = pStyle->GetData();
  // The group's source: the common style where it specifies the group.
#define QIMBA_FROM(Mark) (pCommon->Mark ? pCommon : pNew)

  // Rectangle and position mode form one group, so both are taken from the same source; a
  // rectangle read with the other style's mode would be relative to the wrong origin.
  const CQimbaStyleData* pFrom = QIMBA_FROM(m_bPositionSpecified);
  SetPosition(&pFrom->m_rcPosition, pFrom->m_posWay);
  SetVisible(QIMBA_FROM(m_bVisibleSpecified)->m_bVisible);
  SetEnabled(QIMBA_FROM(m_bEnabledSpecified)->m_bEnabled);
  SetContainer(QIMBA_FROM(m_bContainerSpecified)->m_bContainer);

  // When pStyle is this style, a group the common style does not mark has itself as its source,
  // and AssignPart then leaves it alone.
  AssignPart(pData->m_strTextID, QIMBA_FROM(m_bTextIDSpecified)->m_strTextID);
  AssignPart(pData->m_TextColor, QIMBA_FROM(m_bTextColorSpecified)->m_TextColor);
  AssignPart(pData->m_FontCtrl, QIMBA_FROM(m_bFontSpecified)->m_FontCtrl);
  AssignPart(pData->m_DrawTextCtrl, QIMBA_FROM(m_bDrawTextSpecified)->m_DrawTextCtrl);

  AssignPart(pData->m_BgColorCtrl, QIMBA_FROM(m_bBgColorSpecified)->m_BgColorCtrl);
  // The common style's items join at drawing time, not here.
  AssignPart(pData->m_BgItemCtrl, pNew->m_BgItemCtrl);

  AssignPart(pData->m_AlphaFilterCtrl, QIMBA_FROM(m_bAlphaFilterSpecified)->m_AlphaFilterCtrl);
  AssignPart(pData->m_MixColorFilterCtrl, QIMBA_FROM(m_bMixColorFilterSpecified)->m_MixColorFilterCtrl);

  SetNoDraw(QIMBA_FROM(m_bNoDrawSpecified)->m_bNoDraw);
  SetNoInput(QIMBA_FROM(m_bNoInputSpecified)->m_bNoInput);
#undef QIMBA_FROM

  // Comes last because pCommonStyle may be this style, whose marks must stay unchanged until every
  // group has been chosen.
  if (pStyle != this) CopyMarks(*pStyle);
}
