// The framework archive's assertion code logs through MvWriteLogA; until the
// log writer is part of the archive this stands in for it, and a real
// definition replaces this weak one.
#include <windows.h>

__attribute__((weak)) void MvWriteLogA(int, const char*, ...) {}
