// Bucket counts for the hash maps.
#pragma once

#include <windows.h>

// A bucket count for about nCount entries: the largest tabled prime below
// 1.25 * nCount (at least 17); above 7977 entries a round figure plus 19.
UINT MvGetHashTableSize(int nCount);
