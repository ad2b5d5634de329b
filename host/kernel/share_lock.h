// Share modes between every open of a file, in this process and in others,
// kept as advisory open-file-description locks on marker bytes far beyond any
// real file end. Each open holds shared locks on the markers that describe it;
// a new open looks for other opens' markers that rule it out.
#pragma once

#include "qhost/wintypes.h"

namespace qhost {

// Marks the open fd (readable) with its access and share mode, then checks it
// against the other opens of the file. False with ERROR_SHARING_VIOLATION on a
// conflict; the caller closes fd, which drops the marks.
bool acquire_share_locks(int fd, DWORD dwAccess, DWORD dwShareMode);
// True when an open other than fd holds any marker: the file is in use.
bool others_hold_share_locks(int fd);

}  // namespace qhost
