// Screenshots of the simulator: the display's frame as an 8-bit RGB PNG.
#pragma once

#include <string>

#include "FrameCopy.h"

// Saves the frame as qimbasim-N.png in strDirectory, N the first number whose
// file does not exist yet (an existing file is never overwritten); the file's
// path in rPath.
bool SaveScreenshot(const SimFrame& rFrame, const std::string& strDirectory, std::string& rPath,
                    std::string& rError);
