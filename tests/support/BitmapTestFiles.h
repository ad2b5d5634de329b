// Files for the bitmap tests: a private temporary directory, whole-file reads
// and writes, and an independent decoder (ImageMagick or Pillow) run on a file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qtest {

std::vector<BYTE> ReadAllBytes(const std::string& strPath);
bool WriteAllBytes(const std::string& strPath, const std::vector<BYTE>& data);

enum IndependentDecoder { DECODER_PILLOW, DECODER_IMAGEMAGICK };

bool IndependentDecoderAvailable(IndependentDecoder eTool);

// Decodes an image with a tool this project did not write and returns its
// pixels top row first as R, G, B, A bytes (A 255 where the tool gives none).
bool DecodeWithIndependentTool(IndependentDecoder eTool, const std::string& strPath, int* pWidth,
                               int* pHeight, std::vector<BYTE>* pRgba);

}  // namespace qtest
