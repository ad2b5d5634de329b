/*
 * Pairs a colour value with a brush that is created when first asked for and thrown away when the
 * colour changes.
 */
#include "QimbaColor.h"

#include "inner/MVDebug.h"

struct CQimbaColor::Data {
  COLORREF m_crColor = 0;
  HBRUSH m_hBrush = NULL;
};

CQimbaColor::CQimbaColor(COLORREF crColor) : m_pData(new Data()) { GetData()->m_crColor = crColor; }

CQimbaColor::CQimbaColor(const CQimbaColor& colorSrc) : m_pData(new Data()) {
  GetData()->m_crColor = colorSrc.GetColor();
}

CQimbaColor& CQimbaColor::operator=(const CQimbaColor& colorSrc) {
  if (this != &colorSrc) SetColor(colorSrc.GetColor());
  return *this;
}

CQimbaColor::~CQimbaColor() {
  // The brush goes first, because its handle is stored in the block deleted next.
  DeleteBrush();
  delete m_pData;
}

CQimbaColor::Data* CQimbaColor::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

void CQimbaColor::DeleteBrush() {
  Data* pData = GetData();
  if (NULL != pData->m_hBrush) DeleteObject(pData->m_hBrush);
  pData->m_hBrush = NULL;
}

COLORREF CQimbaColor::GetColor() const { return GetData()->m_crColor; }

void CQimbaColor::SetColor(COLORREF crColor) {
  // Returning early keeps handles from GetBrush valid; after a real change they are deleted, so
  // callers must fetch the brush again.
  if (GetData()->m_crColor == crColor) return;
  GetData()->m_crColor = crColor;
  DeleteBrush();
}

HBRUSH CQimbaColor::GetBrush() {
  Data* pData = GetData();
  // If creation fails the handle stays null, and the next call tries again.
  if (NULL == pData->m_hBrush) pData->m_hBrush = CreateSolidBrush(pData->m_crColor);
  return pData->m_hBrush;
}
