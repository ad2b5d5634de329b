// The pack layout, for the framework's own files: its one home is the public
// format header, which the tools use too.
#pragma once

#include "QimbaPackFormat.h"
