// Classes register themselves from static initialisers, and a dialog file names
// its layer classes only as text. This program names no framework class in
// code: every class it finds must still have registered, and every creatable
// one must come out of QimbaCreateObject with its own name.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "QimbaObject.h"
#include "inner/MVDycClassInfo.h"
#include "inner/MVGVar.h"
#include "inner/MVHandleDycInfo.h"
#include "qhost/hostctl.h"

namespace {

std::set<std::string> RegisteredCreatableClasses() {
  std::set<std::string> names;
  CMvHandleDycInfo* pRegistry = MvGetGVar()->GetHandleDycInfo();
  MvPos pos = pRegistry->GetStartPosition();
  while (0 != pos) {
    const WCHAR* pName = 0;
    CMvDycClassInfo* pInfo = 0;
    pRegistry->GetNextDycClass(pos, pName, pInfo);
    if (0 != pInfo->m_pFunc && pInfo->m_pFunc != &MvDycKindOfOnlyFactory) {
      names.insert(qhost::utf16_to_utf8(pName));
    }
  }
  return names;
}

// The creatable classes the framework has, one name a line.
std::set<std::string> ExpectedClasses() {
  std::set<std::string> names;
  std::ifstream list(QIMBA_SOURCE_DIR "/tests/libQimba/wholearchive/creatable-classes.txt");
  std::string line;
  while (std::getline(list, line)) {
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

}  // namespace

TEST(WholeArchive, EveryFrameworkClassIsRegistered) {
  std::set<std::string> registered = RegisteredCreatableClasses();
  std::set<std::string> expected = ExpectedClasses();
  ASSERT_FALSE(expected.empty());
  for (const std::string& name : expected) EXPECT_TRUE(registered.count(name)) << name;
}

TEST(WholeArchive, EveryCreatableClassIsCreatedByName) {
  for (const std::string& name : RegisteredCreatableClasses()) {
    std::u16string wide = qhost::utf8_to_utf16(name.c_str());
    CQimbaObject* pObject = QimbaCreateObject(wide.c_str());
    ASSERT_NE(nullptr, pObject) << name;
    EXPECT_EQ(wide, std::u16string(pObject->GetClassName())) << name;
    EXPECT_TRUE(pObject->IsKindOf(TEXT("CQimbaObject"))) << name;
    delete pObject;
  }
}
