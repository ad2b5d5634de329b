// Shared mappings that another process can shrink under this one. A SIGBUS
// inside a guarded mapping puts private zero pages in place of the whole
// mapping and marks it lost: the faulting access then completes, and the
// owner reports the loss instead of the process ending.
#pragma once

#include <cstddef>

namespace qhost {

// Registers a mapping; returns its slot, or -1 when every slot is taken (the
// mapping then works unguarded).
int guard_mapping(void* pBase, size_t nSize);
// Forgets a slot before its mapping is unmapped. -1 is ignored.
void unguard_mapping(int nSlot);
// True once an access to the slot's mapping found its file gone.
bool mapping_lost(int nSlot);

}  // namespace qhost
