// Heap copies of names, values and texts made by the document's editing
// operations (array allocation: delete[] frees them), and the length of a
// document's text.
#pragma once

#include <windows.h>

// Each returns null when the memory cannot be allocated.
WCHAR* MvXmlAllocString(size_t nCodeUnits);
WCHAR* MvXmlCopyString(const WCHAR* pString);

// wcslen for long texts: four code units at a time.
size_t MvXmlStringLength(const WCHAR* pString);
