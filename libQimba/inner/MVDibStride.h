// The row length of DIBs and BMP files, for the framework's own files: its one
// home is the public BMP format header, which the tools use too.
#pragma once

#include "QimbaBmpFormat.h"
