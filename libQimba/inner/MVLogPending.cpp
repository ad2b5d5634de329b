// Until the log writer is part of the archive, messages go nowhere; the real
// definitions replace these weak ones.
#include "inner/MVLog.h"

__attribute__((weak)) void MvWriteLogA(int, const char*, ...) {}
__attribute__((weak)) void MvWriteLogW(int, const WCHAR*, ...) {}
