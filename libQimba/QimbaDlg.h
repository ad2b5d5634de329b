// A layer that stands for a whole screen: loaded from a dialog file (its layer
// tree) and a style file (the styles and window animations of its layers), and
// shown by being linked under the root of its window, either as the window's
// only dialog (modeless) or stacked on top with a message loop of its own
// (modal). Applications derive their dialogs from it.
#pragma once

#include <windows.h>

#include "QimbaCommon.h"
#include "QimbaLayer.h"

class CMvStyleFile;
class CQimbaWndAnimate;
struct CQimbaDlgData;

class CQimbaDlg : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CQimbaDlg, CQimbaLayer)
 public:
  CQimbaDlg();

  // The virtual operations keep this order, after those of the layer.
  ~CQimbaDlg() override;
  BOOL SetProperties(CQimbaXmlElem* pCreateElem) override;
  // Linked under the root with OnInitLayer sent, before any show animation.
  virtual void OnShowDlg() {}
  // A button press on the topmost dialog that hit no input layer.
  virtual void OnLButtonDownMissed(UINT nFlags, POINT pt) { (void)nFlags, (void)pt; }
  // Records the present window image when the style file has the animation
  // "in" (bIn) or "out".
  virtual BOOL PrepareAnimate(BOOL bIn);
  // Plays the animation "in" or "out" from the recorded image.
  virtual BOOL PlayAnimate(BOOL bIn);
  // Runs on top of the dialogs shown until EndDialog; returns its result.
  virtual int DoModal();

  CQimbaDlgData* GetData() const;
  CMvStyleFile* GetStyleFile() const;
  int GetDlgRunWay() const;

  // Loads the style file, then the dialog file's "body" and the layers in it.
  BOOL Init(const WCHAR* pDlgFileFullPath, const WCHAR* pStyleFileFullPath);
  BOOL LoadStyleFile(const WCHAR* pStyleFile);
  BOOL GetStyleData(const WCHAR* pStyleName, CQimbaStyle* pStyle);
  // A new animation the caller deletes, or null.
  CQimbaWndAnimate* GetWndAnimate(const WCHAR* pName);
  BOOL DoesHaveAnimate(const WCHAR* pName);

  // The native window's rectangle this dialog wants, in screen coordinates.
  void SetWndRect(const RECT* lpRect);
  void GetWndRect(LPRECT lpRect) const;

  BOOL RunModeless();
  BOOL EndModeless();
  BOOL EndDialog(int nResult);

  // The hook of this dialog, then of every descendant, one row of brothers
  // at a time.
  void SendOnLoad();
  void SendOnInitLayer();

 private:
  void SendToAll(void (CQimbaLayer::*pHook)());

  CQimbaDlgData* m_pData;
};
QIMBA_DYNCREATE_END(CQimbaDlg)
