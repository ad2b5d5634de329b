// Assertions on the debug output and the argument check's log line.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "inner/MVDebug.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

// A member function, so that the logged name has a class part as well.
class CCheckedThing {
 public:
  BOOL SaveFile(const WCHAR* pFilePath) {
    if (!MV_CHECK(NULL != pFilePath)) return FALSE;
    return TRUE;
  }
};

TEST(Assertion, WritesFileLineAndConditionThenBreaks) {
  qtest::BreakCatcher breaks;
  int nValue = 3;
  testing::internal::CaptureStderr();
  // The assertion must stay on the very next line, because its own line number is part of the
  // expected output. Anything put between the two breaks the comparison below.
  int nLine = __LINE__ + 1;
  MV_ASSERT(nValue == 4);
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(breaks.Count(), 1);
  EXPECT_EQ(strErr, "\r\n*** ASSERTION FAILED in " + std::string(__FILE__) + "(" +
                        std::to_string(nLine) + "):\r\nnValue == 4\r\n");
}

TEST(Assertion, TrueConditionDoesNothing) {
  qtest::BreakCatcher breaks;
  testing::internal::CaptureStderr();
  MV_ASSERT(1 + 1 == 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(breaks.Count(), 0);
}

TEST(Check, FailureLogsFunctionAndConditionAssertsAndYieldsFalse) {
  // A failed check shows up in three places: the log, the debug output and the break count. All
  // three are captured here.
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  CCheckedThing thing;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(thing.SaveFile(NULL));
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(breaks.Count(), 1);
  EXPECT_NE(strErr.find(":\r\nNULL != pFilePath\r\n"), std::string::npos);
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The first 21 characters of the line precede the level and are skipped; the rest must match
  // exactly.
  EXPECT_EQ(lines[0].substr(21), "error: CCheckedThing::SaveFile,check(NULL != pFilePath)fail");
}

TEST(Check, PassingCheckYieldsTrueSilently) {
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  CCheckedThing thing;
  EXPECT_TRUE(thing.SaveFile(TEXT("x")));
  EXPECT_EQ(breaks.Count(), 0);
  EXPECT_TRUE(log.Lines().empty());
}

// pPretty is a function signature as a compiler spells it, pName the part expected to be left.
struct NameCase {
  const char* pPretty;
  const char* pName;
};

// GoogleTest calls this to show the parameter, so a failing case is named by its signature.
void PrintTo(const NameCase& c, std::ostream* os) { *os << "\"" << c.pPretty << "\""; }

class QualifiedName : public testing::TestWithParam<NameCase> {};

TEST_P(QualifiedName, IsCutFromTheSignature) {
  char szName[256];
  MvGetQualifiedFunctionName(GetParam().pPretty, szName, sizeof(szName));
  EXPECT_STREQ(szName, GetParam().pName);
}

// Return type, parameters, template arguments and anonymous namespaces are dropped. In
// "std::pair<int, int> CFoo::Pair(int)" the blank inside the angle brackets must not be taken for
// the end of the return type. Operators need care because their names contain the very characters
// used for cutting: "operator<", "operator()" and the blank in "operator bool" have to survive. A
// lambda is reported as the function that encloses it, and an empty signature gives an empty name.
INSTANTIATE_TEST_SUITE_P(
    Signatures, QualifiedName,
    testing::Values(
        NameCase{"BOOL CQimba32Bitmap::SaveFile(const WCHAR*)", "CQimba32Bitmap::SaveFile"},
        NameCase{"CQimbaLayer::CQimbaLayer()", "CQimbaLayer::CQimbaLayer"},
        NameCase{"virtual void CQimbaLayer::Draw(HDC, const RECT&) const", "CQimbaLayer::Draw"},
        NameCase{"const WCHAR* CQimbaObject::GetClassName() const", "CQimbaObject::GetClassName"},
        NameCase{"BOOL MvMakeDir(const WCHAR*)", "MvMakeDir"},
        NameCase{"int CMvMap<KEY, VALUE>::Lookup(KEY, VALUE&) [with KEY = int; VALUE = int]",
                 "CMvMap::Lookup"},
        NameCase{"std::pair<int, int> CFoo::Pair(int)", "CFoo::Pair"},
        NameCase{"void {anonymous}::Helper(int)", "Helper"},
        NameCase{"void (anonymous namespace)::Helper(int)", "Helper"},
        NameCase{"bool CFoo::operator<(const CFoo&) const", "CFoo::operator<"},
        NameCase{"int CFoo::operator()(int)", "CFoo::operator()"},
        NameCase{"CFoo::operator bool() const", "CFoo::operator bool"},
        NameCase{"CFoo::Bar(int)::<lambda(int)>", "CFoo::Bar"},
        NameCase{"", ""}));

TEST(QualifiedNameBuffer, IsCutToTheBufferAndTerminated) {
  // Six bytes take five characters and the terminator, hence "CQimb".
  char szName[6];
  MvGetQualifiedFunctionName("BOOL CQimba32Bitmap::SaveFile(const WCHAR*)", szName, sizeof(szName));
  EXPECT_STREQ(szName, "CQimb");
  // The buffer still holds the previous name, so a null signature has to write the terminator and
  // not just return.
  MvGetQualifiedFunctionName(nullptr, szName, sizeof(szName));
  EXPECT_STREQ(szName, "");
}

}  // namespace
