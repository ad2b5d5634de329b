/*
 * Keeps one number in step with a scroll thumb, a level bar and a text. Keys, line and page steps
 * go through SetValue, which clamps the number, shows it and moves the thumb; a drag runs the
 * other way, from the thumb's place through ValueOfThumb to the number. OnInitLayer looks the
 * parts up first, and any of them may be NULL afterwards.
 */
#include "DemoHomeDlg.h"

#include "DemoIds.h"
#include "DemoLevelLayer.h"
#include "DemoWnd.h"
#include "controls/QimbaScrThumb.h"
#include "inner/MVLog.h"

CDemoHomeDlg::CDemoHomeDlg() : m_pThumb(NULL), m_pPage(NULL), m_pLevel(NULL), m_pValueText(NULL), m_nValue(12) {}

CDemoHomeDlg::~CDemoHomeDlg() {}

void CDemoHomeDlg::OnInitLayer() {
  // The dialog file names the parts; a part it lacks is logged and skipped.
  m_pThumb = static_cast<CQimbaScrThumb*>(GetLayerByName(TEXT("thumb")));
  m_pPage = GetLayerByName(TEXT("page"));
  m_pLevel = static_cast<CDemoLevelLayer*>(GetLayerByName(TEXT("level")));
  m_pValueText = GetLayerByName(TEXT("value"));
  if (NULL == m_pThumb || NULL == m_pPage || NULL == m_pLevel || NULL == m_pValueText) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CDemoHomeDlg::OnInitLayer, the dialog file lacks thumb, page, level or value"));
  }
  // The casts above are unchecked, so the class is tested by name here, and a part of another
  // class is dropped before a method it lacks is called on it.
  if (NULL != m_pThumb && !m_pThumb->IsKindOf(TEXT("CQimbaScrThumb"))) m_pThumb = NULL;
  if (NULL != m_pLevel && !m_pLevel->IsKindOf(TEXT("CDemoLevelLayer"))) m_pLevel = NULL;
  if (NULL != m_pThumb && NULL != m_pPage) {
    RECT rcPage, rcThumb;
    m_pPage->GetWindowRect(&rcPage);
    m_pThumb->GetWindowRect(&rcThumb);
    // The thumb moves only inside the track.
    m_pThumb->SetMoveLimits(rcThumb.left, rcThumb.left, rcPage.top,
                            rcPage.bottom - (rcThumb.bottom - rcThumb.top));
  }
  ShowValue();
  PlaceThumb();
}

void CDemoHomeDlg::SetValue(int nValue) {
  if (nValue < 0) nValue = 0;
  if (nValue > kMaxValue) nValue = kMaxValue;
  m_nValue = nValue;
  ShowValue();
  PlaceThumb();
}

void CDemoHomeDlg::ShowValue() {
  if (NULL != m_pValueText) {
    WCHAR szValue[16];
    swprintf(szValue, TEXT("%d"), m_nValue);
    m_pValueText->SetText(szValue);
  }
  if (NULL != m_pLevel) m_pLevel->SetLevel(m_nValue, kMaxValue);
}

// Maps the value onto the free track, which is the track's height less the thumb's: with a track
// of 200, a thumb of 20 and the value 12 the offset is 180 * 12 / 36 = 60. During a drag the thumb
// sets the value, so it is not moved here.
void CDemoHomeDlg::PlaceThumb() {
  if (NULL == m_pThumb || NULL == m_pPage || m_pThumb->IsDragging()) return;
  RECT rcPage, rcThumb;
  m_pPage->GetWindowRect(&rcPage);
  m_pThumb->GetWindowRect(&rcThumb);
  const int nSpan = (rcPage.bottom - rcPage.top) - (rcThumb.bottom - rcThumb.top);
  POINT pt = {rcThumb.left, rcPage.top + nSpan * m_nValue / kMaxValue};
  m_pThumb->JumpTo(pt);
}

// The inverse of PlaceThumb; the callers make sure that thumb and page exist. Both sides are
// doubled so that adding nSpan adds one half: with a span of 180, offset 62 gives 4644 / 360 = 12
// and offset 63 gives 4716 / 360 = 13.
int CDemoHomeDlg::ValueOfThumb() {
  RECT rcPage, rcThumb;
  m_pPage->GetWindowRect(&rcPage);
  m_pThumb->GetWindowRect(&rcThumb);
  const int nSpan = (rcPage.bottom - rcPage.top) - (rcThumb.bottom - rcThumb.top);
  // A thumb as high as the track has nowhere to go, and the division below needs a positive span.
  if (nSpan <= 0) return 0;
  return ((rcThumb.top - rcPage.top) * kMaxValue * 2 + nSpan) / (nSpan * 2);
}

void CDemoHomeDlg::OnScrollVThumbTrack(CQimbaLayer* pScroll) {
  (void)pScroll;
  if (NULL == m_pThumb || NULL == m_pPage) return;
  // Stored directly, not through SetValue, because the thumb is the source here and must not be
  // placed again.
  m_nValue = ValueOfThumb();
  ShowValue();
}

void CDemoHomeDlg::OnScrollVThumbPos(CQimbaLayer* pScroll) {
  (void)pScroll;
  if (NULL == m_pThumb || NULL == m_pPage) return;
  SetValue(ValueOfThumb());
}

void CDemoHomeDlg::OnButtonClick(CQimbaLayer* pButton) {
  if (pButton->IsEqualName(TEXT("settings"))) {
    OpenSettings();
  } else if (pButton->IsEqualName(TEXT("quit"))) {
    DemoWndOf(this)->Quit();
  }
}

void CDemoHomeDlg::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  (void)nRepCnt, (void)nFlags;
  switch (nChar) {
    case VK_UP: SetValue(m_nValue - kLineStep); break;
    case VK_DOWN: SetValue(m_nValue + kLineStep); break;
    case VK_RETURN:
    case 'S': OpenSettings(); break;
    case VK_ESCAPE:
    case 'Q': DemoWndOf(this)->Quit(); break;
    default: break;
  }
}

int CDemoHomeDlg::OpenSettings() { return DemoWndOf(this)->RunModalDlg(DEMO_SETTINGS_DLG); }
