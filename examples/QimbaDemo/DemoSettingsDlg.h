// The settings dialog, run modal over the home dialog: skin, pack, language,
// hue offset and the transition effect it opens and closes with. Its style
// file holds a pair of animations per effect ("in_barn", "out_barn", ...);
// "in" and "out" are there too, so that the dialog knows it animates.
#pragma once

#include <windows.h>

#include "QimbaDlg.h"

class CDemoSettingsDlg : public CQimbaDlg {
  QIMBA_DYNCREATE_BEGIN(CDemoSettingsDlg, CQimbaDlg)
 public:
  CDemoSettingsDlg();
  ~CDemoSettingsDlg() override;

  void OnInitLayer() override;
  void OnButtonClick(CQimbaLayer* pButton) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  // Plays the animation of the window's current effect instead of "in"/"out".
  BOOL PlayAnimate(BOOL bIn) override;

  // The animation names of an effect, and the common style of the effect
  // button that names it.
  static const WCHAR* AnimateName(int nEffect, BOOL bIn);
  static const WCHAR* EffectStyle(int nEffect);

 private:
  void Act(const WCHAR* pAction);
  void ShowSettings();
};
QIMBA_DYNCREATE_END(CDemoSettingsDlg)
