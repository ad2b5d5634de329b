// An application's view of the window animations: the public headers only,
// the base first, so that it is shown to stand on its own. The application
// derives an effect of its own, creates it by name from an animation element
// and plays it beside a framework effect through the frame loop.
#include "QimbaWndAnimate.h"

#include <gtest/gtest.h>

#include <memory>

#include "QimbaAniPlayer.h"
#include "QimbaBlendAni.h"
#include "QimbaGenericBitmap.h"
#include "QimbaXml.h"

// Shows the to image at once and asks for a delay given by its element.
class CAppCutAni : public CQimbaWndAnimate {
  QIMBA_DYNCREATE_BEGIN(CAppCutAni, CQimbaWndAnimate)
 public:
  BOOL Init(CQimbaXmlElem* pElem) override {
    if (!CQimbaWndAnimate::Init(pElem)) return FALSE;
    const WCHAR* pDelay = pElem->GetAttr(TEXT("delay"));
    if (NULL != pDelay) m_nDelay = (int)_wtol(pDelay);
    return TRUE;
  }
  BOOL Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap*, CQimbaGenericBitmap* pToBitmap, int,
            int* lpPlayTime) override {
    RECT rc = {0, 0, pMixedBitmap->GetWidth(), pMixedBitmap->GetHeight()};
    *lpPlayTime = m_nDelay;
    return BltRect(pMixedBitmap, pToBitmap, &rc);
  }
  int m_nDelay = 10;
};
QIMBA_DYNCREATE_END(CAppCutAni)

namespace {

TEST(PublicAnimateApi, AnApplicationEffectIsCreatedByNameAndPlayed) {
  CQimbaXmlDoc doc;
  ASSERT_TRUE(doc.LoadXmlStr(u"<animate><cut type=\"CAppCutAni\" frame-count=\"2\" delay=\"0\"/></animate>"));
  CQimbaXmlElem* pElem = doc.GetRootElem()->GetFirstChild();
  std::unique_ptr<CQimbaObject> pObject(QimbaCreateObject(pElem->GetAttr(u"type")));
  ASSERT_NE(nullptr, pObject);
  ASSERT_TRUE(pObject->IsKindOf(QIMBA_CLASS_NAME(CQimbaWndAnimate)));
  CQimbaWndAnimate* pCut = static_cast<CQimbaWndAnimate*>(pObject.get());
  ASSERT_TRUE(pCut->Init(pElem));
  EXPECT_EQ(2, pCut->GetFrameCount());
  EXPECT_EQ(std::u16string(u"cut"), pCut->GetName());

  std::unique_ptr<CQimbaGenericBitmap> pMixed(QimbaCreateBitmapObject(32)), pFrom(QimbaCreateBitmapObject(32)),
      pTo(QimbaCreateBitmapObject(32)), pScreen(QimbaCreateBitmapObject(32));
  for (CQimbaGenericBitmap* p : {pMixed.get(), pFrom.get(), pTo.get(), pScreen.get()}) ASSERT_TRUE(p->CreateDIB(4, 2));
  pFrom->FillColor(RGB(255, 0, 0), NULL);
  pTo->FillColor(RGB(0, 0, 255), NULL);

  // Frames go to a DC the application hands in: here one on a bitmap of its own.
  HDC hdc = CreateCompatibleDC(NULL);
  HGDIOBJ hOld = SelectObject(hdc, pScreen->GetHBitmap(NULL));
  // The cut plays first, so its delay of 0 paces every frame: nothing sleeps.
  CQimbaBlendAni blend;
  blend.SetFrameCount(1);
  CQimbaWndAnimate* animates[] = {pCut, &blend};
  CQimbaAniPlayer player(hdc);
  EXPECT_TRUE(player.Play(animates, 2, pMixed.get(), pFrom.get(), pTo.get()));
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  pScreen->UnLock();

  // The last frame on the application's bitmap is the to image.
  HDC hdcRead = CreateCompatibleDC(NULL);
  HGDIOBJ hOldRead = SelectObject(hdcRead, pScreen->GetHBitmap(NULL));
  EXPECT_EQ(RGB(0, 0, 255), GetPixel(hdcRead, 3, 1) & 0xFFFFFF);
  SelectObject(hdcRead, hOldRead);
  DeleteDC(hdcRead);
  pScreen->UnLock();
}

}  // namespace
