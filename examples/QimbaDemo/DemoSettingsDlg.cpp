/*
 * Turns buttons and keys into the same action names for Act, which changes the setting in the demo
 * window and then lets ShowSettings read it back. The dialog keeps no setting of its own, so after
 * a failed change it still shows what the window holds. One table gives each effect its button
 * style and its two animations.
 */
#include "DemoSettingsDlg.h"

#include "DemoIds.h"
#include "DemoPaths.h"
#include "DemoWnd.h"
#include "QimbaWndAnimate.h"

namespace {

struct EffectNames {
  const WCHAR* pPlace;  // the effect button's common style: place and text
  const WCHAR* pIn;
  const WCHAR* pOut;
};

// Indexed by DemoEffect, so the rows must keep the order of that enum.
const EffectNames kEffects[DEMO_EFFECT_COUNT] = {
    {TEXT("fx_barn"), TEXT("in_barn"), TEXT("out_barn")},
    {TEXT("fx_slide"), TEXT("in_slide"), TEXT("out_slide")},
    {TEXT("fx_comego"), TEXT("in_come"), TEXT("out_go")},
    {TEXT("fx_blend"), TEXT("in_blend"), TEXT("out_blend")},
};

// Keys of the dialog and the button each one stands for.
struct KeyAction {
  UINT nChar;
  const WCHAR* pAction;
};

// Each action must be spelled as Act tests it, and as the button is named, since OnButtonClick
// passes the button's name to the same method.
const KeyAction kKeys[] = {
    {'K', TEXT("skin")},  {'P', TEXT("pack")},      {'L', TEXT("language")}, {'H', TEXT("hue")},
    {'E', TEXT("effect")}, {VK_RETURN, TEXT("ok")}, {VK_ESCAPE, TEXT("cancel")},
};

// An index outside the table becomes 0, so the lookups below cannot run past its ends.
int ClampEffect(int nEffect) { return (nEffect < 0 || nEffect >= DEMO_EFFECT_COUNT) ? 0 : nEffect; }

}  // namespace

CDemoSettingsDlg::CDemoSettingsDlg() {}

CDemoSettingsDlg::~CDemoSettingsDlg() {}

const WCHAR* CDemoSettingsDlg::AnimateName(int nEffect, BOOL bIn) {
  const EffectNames& names = kEffects[ClampEffect(nEffect)];
  return bIn ? names.pIn : names.pOut;
}

const WCHAR* CDemoSettingsDlg::EffectStyle(int nEffect) { return kEffects[ClampEffect(nEffect)].pPlace; }

void CDemoSettingsDlg::OnInitLayer() { ShowSettings(); }

BOOL CDemoSettingsDlg::PlayAnimate(BOOL bIn) {
  // The effect is read at each call, so one chosen between opening and closing counts for the
  // closing: opened with barn and switched to slide, the dialog plays in_barn and then out_slide.
  CQimbaWndAnimate* pAnimate = GetWndAnimate(AnimateName(DemoWndOf(this)->GetEffect(), bIn));
  if (NULL == pAnimate) return FALSE;
  BOOL bPlayed = GetWindow()->Play(&pAnimate, 1, TRUE);
  // This method owns the animation, so it is deleted whether or not it played.
  delete pAnimate;
  return bPlayed;
}

void CDemoSettingsDlg::OnButtonClick(CQimbaLayer* pButton) { Act(pButton->GetName()); }

void CDemoSettingsDlg::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  (void)nRepCnt, (void)nFlags;
  for (const KeyAction& key : kKeys) {
    if (key.nChar == nChar) {
      Act(key.pAction);
      return;
    }
  }
}

void CDemoSettingsDlg::Act(const WCHAR* pAction) {
  CDemoWnd* pWnd = DemoWndOf(this);
  if (0 == _wcsicmp(pAction, TEXT("skin"))) {
    pWnd->SetSkin(DEMO_SKIN_DAY == pWnd->GetSkin() ? DEMO_SKIN_NIGHT : DEMO_SKIN_DAY, pWnd->IsFromPack());
  } else if (0 == _wcsicmp(pAction, TEXT("pack"))) {
    // Keeps the skin and changes only where it is read from, while "skin" above does the reverse.
    pWnd->SetSkin(pWnd->GetSkin(), !pWnd->IsFromPack());
  } else if (0 == _wcsicmp(pAction, TEXT("language"))) {
    // Wraps after the last language: (3 + 1) % 4 is 0, English again.
    pWnd->SetLanguage((pWnd->GetLanguage() + 1) % DEMO_LANG_COUNT);
  } else if (0 == _wcsicmp(pAction, TEXT("hue"))) {
    pWnd->NextHue();
  } else if (0 == _wcsicmp(pAction, TEXT("effect"))) {
    pWnd->NextEffect();
  } else if (0 == _wcsicmp(pAction, TEXT("ok"))) {
    EndDialog(IDOK);
    // A dialog that is ending needs no refresh, so both closing actions skip ShowSettings.
    return;
  } else if (0 == _wcsicmp(pAction, TEXT("cancel"))) {
    EndDialog(IDCANCEL);
    return;
  }
  ShowSettings();
}

void CDemoSettingsDlg::ShowSettings() {
  CDemoWnd* pWnd = DemoWndOf(this);
  CQimbaLayer* pEffect = GetLayerByName(TEXT("effect"));
  // The effect's common style gives the button its text ID; the look is
  // merged over it again, as a press does.
  if (NULL != pEffect && pEffect->SetCommonStyle(EffectStyle(pWnd->GetEffect()))) pEffect->SetStyle(TEXT("btn"));
  CQimbaLayer* pStatus = GetLayerByName(TEXT("status"));
  if (NULL != pStatus) {
    WCHAR szStatus[96];
    pWnd->DescribeSettings(szStatus, 96);
    pStatus->SetText(szStatus);
  }
}
