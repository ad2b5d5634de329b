// The log writer is not part of the archive yet; these weak stand-ins let the
// archive's checks link, and the real definitions replace them.
#include <windows.h>

__attribute__((weak)) void MvWriteLogA(int, const char*, ...) {}
__attribute__((weak)) void MvWriteLogW(int, const WCHAR*, ...) {}
