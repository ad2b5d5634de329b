// The home dialog: a title, two buttons with icons, static texts, and a
// value from 0 to 36 that a vertical scroll bar moves (arrows step 1, the
// track steps 6, the thumb is dragged) and a level bar shows. The thumb's
// limits and position always follow the value. "settings" opens the settings
// dialog modal; "quit" and Escape end the program.
#pragma once

#include <windows.h>

#include "QimbaDlg.h"

class CDemoLevelLayer;
class CQimbaScrThumb;

class CDemoHomeDlg : public CQimbaDlg {
  QIMBA_DYNCREATE_BEGIN(CDemoHomeDlg, CQimbaDlg)
 public:
  static const int kMaxValue = 36;
  static const int kLineStep = 1;
  static const int kPageStep = 6;

  CDemoHomeDlg();
  ~CDemoHomeDlg() override;

  void OnInitLayer() override;
  void OnButtonClick(CQimbaLayer* pButton) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnScrollLineUp(CQimbaLayer*) override { SetValue(m_nValue - kLineStep); }
  void OnScrollLineDown(CQimbaLayer*) override { SetValue(m_nValue + kLineStep); }
  void OnScrollPageUp(CQimbaLayer*) override { SetValue(m_nValue - kPageStep); }
  void OnScrollPageDown(CQimbaLayer*) override { SetValue(m_nValue + kPageStep); }
  // While dragging the value follows the thumb; on release the thumb snaps
  // to the place of the value it ended on.
  void OnScrollVThumbTrack(CQimbaLayer* pScroll) override;
  void OnScrollVThumbPos(CQimbaLayer* pScroll) override;

  int GetValue() const { return m_nValue; }
  // Clamped to 0..kMaxValue; updates the texts, the bar and the thumb.
  void SetValue(int nValue);
  // Runs the settings dialog modal and returns its result.
  int OpenSettings();

 private:
  // The value the thumb's top stands for, rounded to the nearest.
  int ValueOfThumb();
  void PlaceThumb();
  void ShowValue();

  CQimbaScrThumb* m_pThumb;
  CQimbaLayer* m_pPage;
  CDemoLevelLayer* m_pLevel;
  CQimbaLayer* m_pValueText;
  int m_nValue;
};
QIMBA_DYNCREATE_END(CDemoHomeDlg)
