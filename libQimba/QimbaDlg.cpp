// The dialog's record, its loading from the dialog and style files, its styles
// and animations, and the hooks sent over its whole tree.
#include "QimbaDlg.h"

#include <new>

#include "QimbaBgColorCtrl.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaDlgData.h"
#include "QimbaStyle.h"
#include "QimbaXmlElem.h"
#include "inner/MVDebug.h"
#include "inner/MVGeometry.h"
#include "inner/MVLog.h"
#include "inner/QuickStack.h"

CQimbaDlg::CQimbaDlg() : m_pData(new (std::nothrow) CQimbaDlgData) { MV_CHECK(NULL != m_pData); }

CQimbaDlg::~CQimbaDlg() {
  delete m_pData;
  m_pData = NULL;
}

CQimbaDlgData* CQimbaDlg::GetData() const {
  MV_CHECK(NULL != m_pData);
  return m_pData;
}

CMvStyleFile* CQimbaDlg::GetStyleFile() const { return &GetData()->m_StyleFile; }

int CQimbaDlg::GetDlgRunWay() const { return GetData()->m_DlgRunWay; }

namespace {

// A container draws nothing of its own: a background its style gives the
// dialog would never show.
void WarnOfUndrawnBackground(CQimbaDlg* pDlg) {
  if (!pDlg->IsLayerContainer()) return;
  CQimbaStyle* pStyle = pDlg->GetStyle();
  if (!pStyle->GetBgColorCtrl()->IsHasBgColor() && 0 == pStyle->GetBgItemCtrl()->GetCount()) return;
  MvWriteLogW(MV_LOG_WARNING, TEXT("In CQimbaDlg::Init, the body of dialog %s is a container: its background is ")
                              TEXT("never drawn"), pDlg->GetName());
}

}  // namespace

BOOL CQimbaDlg::Init(const WCHAR* pDlgFileFullPath, const WCHAR* pStyleFileFullPath) {
  if (!MV_CHECK(NULL != pDlgFileFullPath)) return FALSE;
  if (!MV_CHECK(NULL != pStyleFileFullPath)) return FALSE;
  CQimbaLayerCtrlLink* pLayerCtrl = GetLayerCtrl();
  if (NULL == pLayerCtrl) return FALSE;

  if (!LoadStyleFile(pStyleFileFullPath)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaDlg::Init, can not load style file %s"), pStyleFileFullPath);
    return FALSE;
  }
  CQimbaXmlDoc& doc = GetData()->m_XmlDoc;
  if (!doc.LoadXmlFile(pDlgFileFullPath)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaDlg::Init, can not load dlg file %s"), pDlgFileFullPath);
    return FALSE;
  }
  // A file of comments and declarations only loads, yet has no root: the
  // check's line without its break, since the file is outside input.
  CQimbaXmlElem* pRootElem = doc.GetRootElem();
  if (NULL == pRootElem) {
    MvWriteLogA(MV_LOG_ERROR, "%s,check(%s)fail", "CQimbaDlg::Init", "NULL != pRootElem");
    return FALSE;
  }
  CQimbaXmlElem* pBody = pRootElem->FindChild(TEXT("body"));
  if (NULL == pBody) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaDlg::Init, In %s, can not find body elements"), pDlgFileFullPath);
    return FALSE;
  }
  const WCHAR* pName = pBody->GetAttr(TEXT("name"));
  pLayerCtrl->InitLayerInfo(this, NULL != pName ? pName : TEXT(""));
  SetProperties(pBody);
  WarnOfUndrawnBackground(this);
  if (!CreateAllChilds(pBody, NULL)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaDlg::Init, %s, can not create all childs"), pDlgFileFullPath);
    return FALSE;
  }
  SendOnLoad();
  return TRUE;
}

BOOL CQimbaDlg::LoadStyleFile(const WCHAR* pStyleFile) {
  if (!MV_CHECK(NULL != pStyleFile)) return FALSE;
  return GetData()->m_StyleFile.LoadStyleFile(pStyleFile);
}

BOOL CQimbaDlg::GetStyleData(const WCHAR* pStyleName, CQimbaStyle* pStyle) {
  if (!MV_CHECK(NULL != pStyleName)) return FALSE;
  if (!MV_CHECK(0 != *pStyleName)) return FALSE;
  return GetData()->m_StyleFile.GetStyleData(pStyleName, pStyle);
}

CQimbaWndAnimate* CQimbaDlg::GetWndAnimate(const WCHAR* pName) {
  if (!MV_CHECK(NULL != pName)) return NULL;
  if (!MV_CHECK(0 != *pName)) return NULL;
  return GetData()->m_StyleFile.GetWndAnimate(pName);
}

BOOL CQimbaDlg::DoesHaveAnimate(const WCHAR* pName) {
  if (!MV_CHECK(NULL != pName)) return FALSE;
  if (!MV_CHECK(0 != *pName)) return FALSE;
  return GetData()->m_StyleFile.DoesHaveAnimate(pName);
}

BOOL CQimbaDlg::SetProperties(CQimbaXmlElem* pCreateElem) {
  if (!MV_CHECK(NULL != pCreateElem)) return FALSE;
  BOOL bRet = CQimbaLayer::SetProperties(pCreateElem);
  const WCHAR* pWndRect = pCreateElem->GetAttr(TEXT("windowrect"));
  RECT rc;
  // A value that does not convert leaves the rectangle as it was.
  if (NULL != pWndRect && ConvertRectStrToRect(pWndRect, &rc)) {
    GetData()->m_rcWnd = rc;
  } else if (NULL != pWndRect) {
    MvWriteLogW(MV_LOG_WARNING, TEXT("CQimbaDlg::SetProperties, windowrect \"%s\" of dialog %s is not x,y,width,height"),
                pWndRect, GetName());
  }
  return bRet;
}

void CQimbaDlg::SetWndRect(const RECT* lpRect) {
  if (!MV_CHECK(NULL != lpRect)) return;
  GetData()->m_rcWnd = *lpRect;
}

void CQimbaDlg::GetWndRect(LPRECT lpRect) const {
  if (!MV_CHECK(NULL != lpRect)) return;
  *lpRect = GetData()->m_rcWnd;
}

void CQimbaDlg::SendOnLoad() { SendToAll(&CQimbaLayer::OnLoad); }

void CQimbaDlg::SendOnInitLayer() { SendToAll(&CQimbaLayer::OnInitLayer); }

// A row of brothers gets the hook before any of their children; the children
// of the layer pushed last are visited next.
void CQimbaDlg::SendToAll(void (CQimbaLayer::*pHook)()) {
  (this->*pHook)();
  CQuickStack<CQimbaLayer*> tmpStack;
  CQimbaLayer* pParent = this;
  for (;;) {
    for (CQimbaLayer* pChild = pParent->GetFirstChild(); NULL != pChild; pChild = pChild->GetNextBrother()) {
      (pChild->*pHook)();
      // A full stack leaves that layer's descendants without the hook.
      if (NULL != pChild->GetFirstChild()) tmpStack.Push(pChild);
    }
    if (tmpStack.IsStackEmpty()) break;
    tmpStack.Pop(&pParent);
  }
}
