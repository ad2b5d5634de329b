// The key and the cipher of a pack's head, for the framework's own files: their
// one home is the public format header, which the tools use too.
#pragma once

#include "QimbaPackFormat.h"
