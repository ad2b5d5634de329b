// An application's view of the object base: only the public header, first,
// so that it is shown to stand on its own. The application declares its own
// classes, creates them and the framework's by name and tests their kinds.
#include "QimbaObject.h"

#include <gtest/gtest.h>

#include <string>

// Declares three classes as an application would and checks that they take part in naming, kind
// tests and creation on the same terms as the framework's own. The macros put the classes into the
// registry, QimbaCreateObject makes an object from a name, and IsKindOf follows the registered
// bases. Objects made by name belong to the caller and are deleted here through CQimbaObject.
class CAppLayer : public CQimbaObject {
  QIMBA_DYNCREATE_BEGIN(CAppLayer, CQimbaObject)
 public:
  CAppLayer() : m_nValue(7) {}
  int m_nValue;
};
QIMBA_DYNCREATE_END(CAppLayer)

class CAppPanel : public CAppLayer {
  QIMBA_DYNCREATE_BEGIN(CAppPanel, CAppLayer)
};
QIMBA_DYNCREATE_END(CAppPanel)

class CAppShape : public CQimbaObject {
  QIMBA_DYNAMIC_BEGIN(CAppShape, CQimbaObject)
 public:
  virtual int Corners() const = 0;
};
QIMBA_DYNAMIC_END(CAppShape)

namespace {

// Returns a string object so that the comparisons look at the text and not at the pointers.
std::u16string Name(const CQimbaObject* pObject) { return pObject->GetClassName(); }

TEST(PublicObjectApi, ApplicationClassesAreCreatedByNameAndKnowTheirKind) {
  EXPECT_EQ(std::u16string(u"CAppPanel"), QIMBA_CLASS_NAME(CAppPanel));

  CQimbaObject* pObject = QimbaCreateObject(TEXT("CAppPanel"));
  ASSERT_NE(nullptr, pObject);
  EXPECT_EQ(u"CAppPanel", Name(pObject));
  EXPECT_TRUE(pObject->IsKindOf(TEXT("CAppPanel")));
  EXPECT_TRUE(pObject->IsKindOf(TEXT("CAppLayer")));
  EXPECT_TRUE(pObject->IsKindOf(TEXT("CQimbaObject")));
  EXPECT_FALSE(pObject->IsKindOf(TEXT("CAppShape")));
  // The value 7 comes from CAppLayer's constructor, which shows that creating the derived class by
  // name runs the whole constructor chain.
  EXPECT_EQ(7, static_cast<CAppLayer*>(pObject)->m_nValue);
  delete pObject;

  CAppLayer layer;
  EXPECT_EQ(u"CAppLayer", Name(&layer));
  EXPECT_FALSE(layer.IsKindOf(TEXT("CAppPanel")));
}

TEST(PublicObjectApi, FrameworkClassesAreThereByName) {
  CQimbaObject* pObject = QimbaCreateObject(TEXT("CQimbaObject"));
  ASSERT_NE(nullptr, pObject);
  EXPECT_EQ(u"CQimbaObject", Name(pObject));
  delete pObject;

  for (const WCHAR* pName : {TEXT("CQimba32Bitmap"), TEXT("CQimba565Bitmap")}) {
    CQimbaObject* pBitmap = QimbaCreateObject(pName);
    ASSERT_NE(nullptr, pBitmap);
    EXPECT_EQ(std::u16string(pName), Name(pBitmap));
    EXPECT_TRUE(pBitmap->IsKindOf(TEXT("CQimbaGenericBitmap")));
    EXPECT_FALSE(pBitmap->IsKindOf(TEXT("CAppLayer")));
    delete pBitmap;
  }
}

// Two reasons for null: the first two classes are registered with the DYNAMIC macros or are
// abstract in use, and the last name was never registered.
TEST(PublicObjectApi, KindOfOnlyAndUnknownClassesGiveNull) {
  EXPECT_EQ(nullptr, QimbaCreateObject(TEXT("CAppShape")));
  EXPECT_EQ(nullptr, QimbaCreateObject(TEXT("CQimbaGenericBitmap")));
  EXPECT_EQ(nullptr, QimbaCreateObject(TEXT("CAppNeverDeclared")));
}

}  // namespace
