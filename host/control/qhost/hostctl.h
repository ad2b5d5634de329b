// Host-only controls for tests and tools: the manual test clock, the handler of
// DebugBreak, and the UTF-8 / UTF-16 conversions used at the OS boundary.
#pragma once

#include <string>

#include "qhost/wintypes.h"

namespace qhost {

// While the manual clock is on, GetTickCount returns its value and Sleep
// advances it instead of sleeping.
void use_manual_clock(bool bOn);
bool manual_clock_on();
void set_manual_clock(DWORD dwTicks);
void advance_manual_clock(DWORD dwTicks);

// DebugBreak calls the installed handler instead of raising SIGTRAP; the handler
// returns to resume after the break, as a debugger would. Returns the previous one.
typedef void (*debug_break_handler)();
debug_break_handler set_debug_break_handler(debug_break_handler pHandler);

// Conversions between UTF-16 and UTF-8. Unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(const WCHAR* pText);
std::string utf16_to_utf8(const WCHAR* pText, size_t nLength);
std::u16string utf8_to_utf16(const char* pText);

// A Windows-form path (either separator) as a Linux path: backslashes become
// slashes and a leading drive ("C:") is dropped, so "C:\x" is "/x"; relative
// paths stay relative to the working directory. False, with the last error
// set, when the path is null (ERROR_INVALID_PARAMETER), empty
// (ERROR_PATH_NOT_FOUND), or 260 code units or longer
// (ERROR_FILENAME_EXCED_RANGE).
bool to_host_path(const WCHAR* pPath, std::string& rHostPath);

// CreateFileW calls of the process so far, successful or not: lets tests
// tell whether an operation went to the file system.
unsigned long create_file_calls();

}  // namespace qhost
