// Objects know their class by name: kind tests and creation by name through
// the class registry.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "QimbaObject.h"
#include "inner/MVGVar.h"
#include "inner/MVHandleDycInfo.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

// Exercises run-time class names, kind tests and creation by name, both through the registration
// macros and by writing to the registry directly. The classes declared first form two small trees
// under CQimbaObject, and the tests query them with IsKindOf and QimbaCreateObject. Tests that
// need unusual entries add them through CMvDycRegistrar or AddDycClass. All of them reach one
// registry through the global accessor, so such tests use class names of their own. Calls that
// break the rules are observed through caught breaks and captured log messages instead of stopping
// the run.
class CTestLayer : public CQimbaObject {
  QIMBA_DYNCREATE_BEGIN(CTestLayer, CQimbaObject)
 public:
  CTestLayer() : m_pNameInConstructor(GetClassName()) {}
  const WCHAR* m_pNameInConstructor;
};
QIMBA_DYNCREATE_END(CTestLayer)

class CTestButton : public CTestLayer {
  QIMBA_DYNCREATE_BEGIN(CTestButton, CTestLayer)
};
QIMBA_DYNCREATE_END(CTestButton)

class CTestDlg : public CTestLayer {
  QIMBA_DYNCREATE_BEGIN(CTestDlg, CTestLayer)
};
QIMBA_DYNCREATE_END(CTestDlg)

class CTestGenericBitmap : public CQimbaObject {
  // The DYNAMIC macros register the class for kind tests only. GetBits is pure virtual, so no
  // instance could be made and there is no factory to register.
  QIMBA_DYNAMIC_BEGIN(CTestGenericBitmap, CQimbaObject)
 public:
  virtual int GetBits() const = 0;
};
QIMBA_DYNAMIC_END(CTestGenericBitmap)

class CTest32Bitmap : public CTestGenericBitmap {
  QIMBA_DYNCREATE_BEGIN(CTest32Bitmap, CTestGenericBitmap)
 public:
  int GetBits() const override { return 32; }
};
QIMBA_DYNCREATE_END(CTest32Bitmap)

namespace {

CMvHandleDycInfo* Registry() { return MvGetGVar()->GetHandleDycInfo(); }

// Keeps the low byte of each code unit, which is correct only for ASCII names such as those used
// here. The pointer must not be null, as the loop reads through it at once.
std::string Utf8(const WCHAR* p) {
  std::string str;
  for (; *p != 0; ++p) str.push_back(static_cast<char>(*p));
  return str;
}

int g_nFactoryA = 0;
int g_nFactoryB = 0;
// The factories return null, so no test has an object to delete. Their different addresses show in
// m_pFunc which registration is in force, and the counter shows that a factory really ran.
CQimbaObject* FactoryA() {
  ++g_nFactoryA;
  return nullptr;
}
CQimbaObject* FactoryB() {
  ++g_nFactoryB;
  return nullptr;
}

TEST(ObjectName, IsTheMostDerivedRegisteredClass) {
  CQimbaObject object;
  CTestLayer layer;
  CTestButton button;
  EXPECT_EQ(Utf8(object.GetClassName()), "CQimbaObject");
  EXPECT_EQ(Utf8(layer.GetClassName()), "CTestLayer");
  EXPECT_EQ(Utf8(button.GetClassName()), "CTestButton");
  // The name is set before the class's own constructor body runs.
  EXPECT_EQ(Utf8(button.m_pNameInConstructor), "CTestLayer");
  EXPECT_EQ(Utf8(layer.m_pNameInConstructor), "CTestLayer");
  EXPECT_EQ(Utf8(QIMBA_CLASS_NAME(CQimbaDlg)), "CQimbaDlg");
}

// The name belongs to the object's own class and is not copied as data. Assigning through the base
// reference leaves "CTestLayer" in place, and copying a layer into a plain CQimbaObject gives
// "CQimbaObject".
TEST(ObjectName, AssignmentKeepsTheTargetsName) {
  CTestLayer layer;
  CQimbaObject& rBase = layer;
  CQimbaObject other;
  rBase = other;
  EXPECT_EQ(Utf8(layer.GetClassName()), "CTestLayer");
  CQimbaObject copy(layer);
  EXPECT_EQ(Utf8(copy.GetClassName()), "CQimbaObject");
}

struct KindCase {
  const WCHAR* pBase;
  BOOL bKind;
};

// GoogleTest finds this by argument-dependent lookup and prints the base name for a parameter
// instead of its raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << Utf8(c.pBase); }

class ButtonKind : public testing::TestWithParam<KindCase> {};

// Every base in the list is registered, the unrelated ones too, so a FALSE answer is an ordinary
// result and must not raise a break. A name the registry does not know is treated differently, see
// UnregisteredBaseIsAProgrammingError.
TEST_P(ButtonKind, FollowsTheRegisteredBases) {
  qtest::BreakCatcher breaks;
  CTestButton button;
  EXPECT_EQ(button.IsKindOf(GetParam().pBase), GetParam().bKind) << Utf8(GetParam().pBase);
  EXPECT_EQ(breaks.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, ButtonKind,
                         testing::Values(KindCase{TEXT("CTestButton"), TRUE},
                                         KindCase{TEXT("CTestLayer"), TRUE},
                                         KindCase{TEXT("CQimbaObject"), TRUE},
                                         KindCase{TEXT("CTestDlg"), FALSE},
                                         KindCase{TEXT("CTestGenericBitmap"), FALSE},
                                         KindCase{TEXT("CTest32Bitmap"), FALSE}));

TEST(ObjectKind, EveryObjectIsACQimbaObject) {
  CQimbaObject object;
  CTest32Bitmap bitmap;
  EXPECT_TRUE(object.IsKindOf(TEXT("CQimbaObject")));
  EXPECT_TRUE(bitmap.IsKindOf(TEXT("CQimbaObject")));
  EXPECT_TRUE(bitmap.IsKindOf(TEXT("CTestGenericBitmap")));
  EXPECT_FALSE(object.IsKindOf(TEXT("CTestLayer")));
}

// An object's own name matches without help from the registry. The name set here has no record,
// and still the test gives TRUE and no break.
TEST(ObjectKind, OwnNameNeedsNoRegistration) {
  qtest::BreakCatcher breaks;
  CQimbaObject object;
  object.SetClassName(TEXT("CNeverRegistered"));
  EXPECT_TRUE(object.IsKindOf(TEXT("CNeverRegistered")));
  EXPECT_EQ(breaks.Count(), 0);
}

TEST(ObjectKind, UnregisteredBaseIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  testing::internal::CaptureStderr();
  CTestButton button;
  EXPECT_FALSE(button.IsKindOf(TEXT("CNoSuchBase")));
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(breaks.Count(), 1);
  // The break report quotes the expression that failed, which tells this failure apart from a null
  // or empty name.
  EXPECT_NE(strErr.find("\r\npBaseClassInfo\r\n"), std::string::npos);
}

// Six bad calls give six breaks and six messages in call order: null then empty for IsKindOf,
// SetClassName and QimbaCreateObject. The null check comes first because the second check reads
// the first character.
TEST(ObjectKind, NullOrEmptyNamesAreChecked) {
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  testing::internal::CaptureStderr();
  CQimbaObject object;
  EXPECT_FALSE(object.IsKindOf(NULL));
  EXPECT_FALSE(object.IsKindOf(TEXT("")));
  object.SetClassName(NULL);
  object.SetClassName(TEXT(""));
  // Both rejected SetClassName calls left the earlier name untouched.
  EXPECT_EQ(Utf8(object.GetClassName()), "CQimbaObject");
  EXPECT_EQ(QimbaCreateObject(NULL), nullptr);
  EXPECT_EQ(QimbaCreateObject(TEXT("")), nullptr);
  // Ends the capture started above; the text is dropped because the log messages are compared
  // instead.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(breaks.Count(), 6);
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                "CQimbaObject::IsKindOf,check(NULL != pBaseClassName)fail",
                                "CQimbaObject::IsKindOf,check(0 != pBaseClassName[0])fail",
                                "CQimbaObject::SetClassName,check(NULL != pClassName)fail",
                                "CQimbaObject::SetClassName,check(0 != pClassName[0])fail",
                                "QimbaCreateObject,check(NULL != pClassName)fail",
                                "QimbaCreateObject,check(0 != pClassName[0])fail"}));
}

TEST(CreateObject, ByNameGivesANewObjectOfThatClass) {
  for (const WCHAR* pName : {TEXT("CTestLayer"), TEXT("CTestButton"), TEXT("CQimbaObject"),
                             TEXT("CTest32Bitmap")}) {
    CQimbaObject* pObject = QimbaCreateObject(pName);
    ASSERT_NE(pObject, nullptr) << Utf8(pName);
    EXPECT_EQ(Utf8(pObject->GetClassName()), Utf8(pName));
    EXPECT_TRUE(pObject->IsKindOf(pName));
    // The caller owns the created object and deletes it through the base pointer.
    delete pObject;
  }
  CQimbaObject* pBitmap = QimbaCreateObject(TEXT("CTest32Bitmap"));
  ASSERT_NE(pBitmap, nullptr);
  // Must stop the test on failure, since the static_cast below is valid only for an object of this
  // kind.
  ASSERT_TRUE(pBitmap->IsKindOf(TEXT("CTestGenericBitmap")));
  EXPECT_EQ(static_cast<CTestGenericBitmap*>(pBitmap)->GetBits(), 32);
  delete pBitmap;
}

TEST(CreateObject, KindOfOnlyClassGivesNullAndTheMessage) {
  qtest::LogCapture log;
  EXPECT_EQ(QimbaCreateObject(TEXT("CTestGenericBitmap")), nullptr);
  EXPECT_EQ(log.Messages(),
            std::vector<std::string>{
                "you must use QIMBA_DYNCREATE_BEGIN/QIMBA_DYNCREATE_END for dynamic create "
                "object,not QIMBA_DYNAMIC_BEGIN/QIMBA_DYNAMIC_END."});
  // In a raw log line the level word starts at index 21, after a prefix that Messages() leaves
  // out.
  EXPECT_EQ(log.Lines()[0].substr(21, 7), "error: ");
}

TEST(CreateObject, UnknownNameGivesNullAndTheMessage) {
  qtest::LogCapture log;
  EXPECT_EQ(QimbaCreateObject(TEXT("CNoSuchClass")), nullptr);
  EXPECT_EQ(log.Messages(),
            std::vector<std::string>{"can not create class:CNoSuchClass, check "
                                     "QIMBA_DYNCREATE_BEGIN/ QIMBA_DYNCREATE_END"});
  EXPECT_EQ(log.Lines()[0].substr(21, 7), "error: ");
}

// Registering COnlyDerived also makes a record for the base it names, but one without a factory.
// Creation by that name therefore fails with the same message as for an unknown class.
TEST(CreateObject, NameKnownOnlyAsABaseGivesNull) {
  qtest::LogCapture log;
  static const WCHAR s_szDerived[] = TEXT("COnlyDerived");
  static const WCHAR s_szBase[] = TEXT("COnlyNamedAsBase");
  CMvDycRegistrar registrar(&FactoryA, s_szDerived, s_szBase);
  EXPECT_EQ(QimbaCreateObject(s_szBase), nullptr);
  EXPECT_TRUE(log.Contains("can not create class:COnlyNamedAsBase"));
}

TEST(Registry, RootAndBaseLinks) {
  CMvDycClassInfo* pRoot = Registry()->FindDycClass(TEXT("CQimbaObject"));
  CMvDycClassInfo* pLayer = Registry()->FindDycClass(TEXT("CTestLayer"));
  CMvDycClassInfo* pButton = Registry()->FindDycClass(TEXT("CTestButton"));
  ASSERT_NE(pRoot, nullptr);
  ASSERT_NE(pLayer, nullptr);
  ASSERT_NE(pButton, nullptr);
  EXPECT_EQ(pRoot->m_pBaseClassInfo, nullptr);
  EXPECT_EQ(pLayer->m_pBaseClassInfo, pRoot);
  EXPECT_EQ(pButton->m_pBaseClassInfo, pLayer);
  EXPECT_EQ(Registry()->FindDycClass(TEXT("CNotThere")), nullptr);
  // Names are compared exactly.
  EXPECT_EQ(Registry()->FindDycClass(TEXT("ctestlayer")), nullptr);
}

// A base name is taken as "no base" by its first character alone: "0" and "0abc" both leave the
// base link null. A kind test from such a root ends there and never reaches CQimbaObject.
TEST(Registry, BaseNameStartingWithZeroMakesARoot) {
  static const WCHAR s_szRoot[] = TEXT("CSecondRoot");
  static const WCHAR s_szOtherRoot[] = TEXT("CThirdRoot");
  Registry()->AddDycClass(&FactoryA, s_szRoot, TEXT("0"));
  Registry()->AddDycClass(&FactoryA, s_szOtherRoot, TEXT("0abc"));
  EXPECT_EQ(Registry()->FindDycClass(s_szRoot)->m_pBaseClassInfo, nullptr);
  EXPECT_EQ(Registry()->FindDycClass(s_szOtherRoot)->m_pBaseClassInfo, nullptr);
  EXPECT_FALSE(Registry()->IsDycKindOf(s_szRoot, TEXT("CQimbaObject")));
}

// The order in which classes register must not matter. Naming a base that is still unknown creates
// a record with a null factory, to which the derived class is linked.
TEST(Registry, DerivedRegisteredBeforeItsBase) {
  static const WCHAR s_szDerived[] = TEXT("CEarlyDerived");
  static const WCHAR s_szBase[] = TEXT("CLateBase");
  CMvDycRegistrar derived(&FactoryA, s_szDerived, s_szBase);
  CMvDycClassInfo* pBaseBefore = Registry()->FindDycClass(s_szBase);
  ASSERT_NE(pBaseBefore, nullptr);
  EXPECT_EQ(pBaseBefore->m_pFunc, nullptr);
  EXPECT_TRUE(Registry()->IsDycKindOf(s_szDerived, s_szBase));
  // The walk stops at CLateBase, whose own base is not known yet. Once the base registers below,
  // the same question gives TRUE through CEarlyDerived, CLateBase, CQimbaObject.
  EXPECT_FALSE(Registry()->IsDycKindOf(s_szDerived, TEXT("CQimbaObject")));

  CMvDycRegistrar base(&FactoryB, s_szBase, TEXT("CQimbaObject"));
  // The base's record is filled in place, so the early link still holds.
  EXPECT_EQ(Registry()->FindDycClass(s_szBase), pBaseBefore);
  EXPECT_EQ(pBaseBefore->m_pFunc, &FactoryB);
  EXPECT_TRUE(Registry()->IsDycKindOf(s_szDerived, TEXT("CQimbaObject")));
  EXPECT_FALSE(Registry()->IsDycKindOf(s_szDerived, TEXT("CTestLayer")));
}

TEST(Registry, ReRegistration) {
  static const WCHAR s_szName[] = TEXT("CRegisteredTwice");
  // Two named arrays are sure to have different addresses, while two equal literals might share
  // one. The test needs equal text at two addresses to reach the update instead of the skip.
  static const WCHAR s_szSameText[] = TEXT("CRegisteredTwice");
  CMvDycRegistrar first(&FactoryA, s_szName, TEXT("CQimbaObject"));
  CMvDycClassInfo* pInfo = Registry()->FindDycClass(s_szName);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_pFunc, &FactoryA);

  // The same pointer right after the last registration: skipped.
  CMvDycRegistrar again(&FactoryB, s_szName, TEXT("CQimbaObject"));
  EXPECT_EQ(pInfo->m_pFunc, &FactoryA);

  // Equal text at another address: the same record, updated in place.
  CMvDycRegistrar other(&FactoryB, s_szSameText, TEXT("CQimbaObject"));
  EXPECT_EQ(Registry()->FindDycClass(s_szName), pInfo);
  EXPECT_EQ(pInfo->m_pFunc, &FactoryB);

  // Reset so that the count covers only the creation below. The factory returns null, so the null
  // result alone would not prove that it was called.
  g_nFactoryB = 0;
  EXPECT_EQ(QimbaCreateObject(s_szName), nullptr);
  EXPECT_EQ(g_nFactoryB, 1);
}

TEST(Registry, ClassesNamingEachOtherAsBaseDoNotHang) {
  static const WCHAR s_szA[] = TEXT("CLoopA");
  static const WCHAR s_szB[] = TEXT("CLoopB");
  Registry()->AddDycClass(&FactoryA, s_szA, s_szB);
  Registry()->AddDycClass(&FactoryA, s_szB, s_szA);
  EXPECT_TRUE(Registry()->IsDycKindOf(s_szA, s_szB));
  // The base asked for lies outside the loop of CLoopA and CLoopB, so following the links would
  // never end by itself. The answer must come back as FALSE.
  EXPECT_FALSE(Registry()->IsDycKindOf(s_szA, TEXT("CQimbaObject")));
}

// A null factory is refused with one break before any record is made, so the name stays unknown
// afterwards.
TEST(Registry, NullFactoryIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  testing::internal::CaptureStderr();
  Registry()->AddDycClass(nullptr, TEXT("CWithoutFactory"), TEXT("CQimbaObject"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(breaks.Count(), 1);
  EXPECT_EQ(Registry()->FindDycClass(TEXT("CWithoutFactory")), nullptr);
}

}  // namespace
