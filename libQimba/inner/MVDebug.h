// Assertions and argument checks. Both are active in every build.
//
// MV_ASSERT(cond): when cond is false, writes "*** ASSERTION FAILED in FILE(LINE):"
// and the condition to the debug output and raises a breakpoint trap; a
// debugger (or a test's break handler) may resume after it.
//
// MV_CHECK(cond): for preconditions of public functions. When cond is false it
// logs "%s,check(%s)fail" with the qualified function name and the condition,
// then asserts. It yields cond, so a function can return its failure value when
// execution resumes:  if (!MV_CHECK(NULL != pFilePath)) return FALSE;
#pragma once

#include <windows.h>

void MvAssertFailed(const char* pFile, int nLine, const char* pCondition);
BOOL MvCheckFailed(const char* pPrettyFunction, const char* pCondition, const char* pFile,
                   int nLine);
// The same for a check made on behalf of pClassName::pMethod.
BOOL MvCheckFailedIn(const char* pClassName, const char* pMethod, const char* pCondition,
                     const char* pFile, int nLine);

// The qualified name ("CQimba32Bitmap::SaveFile") of a function signature as
// the compiler spells it in __PRETTY_FUNCTION__, template arguments dropped.
// Writes at most nSize - 1 characters and a terminator.
void MvGetQualifiedFunctionName(const char* pPrettyFunction, char* pName, size_t nSize);

#define MV_ASSERT(cond)                             \
  do {                                              \
    if (!(cond)) MvAssertFailed(__FILE__, __LINE__, #cond); \
  } while (0)

#define MV_CHECK(cond) \
  ((cond) ? TRUE : MvCheckFailed(__PRETTY_FUNCTION__, #cond, __FILE__, __LINE__))

// MV_CHECK in shared code that checks for a named method of a class, so that
// the log line names that method.
#define MV_CHECK_IN(pClassName, pMethod, cond) \
  ((cond) ? TRUE : MvCheckFailedIn(pClassName, pMethod, #cond, __FILE__, __LINE__))
