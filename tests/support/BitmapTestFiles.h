// Files for the bitmap tests: a private temporary directory, whole-file reads
// and writes, and an independent decoder (ImageMagick or Pillow) run on a file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qtest {

class BitmapTempDir {
 public:
  BitmapTempDir();
  ~BitmapTempDir();
  BitmapTempDir(const BitmapTempDir&) = delete;
  BitmapTempDir& operator=(const BitmapTempDir&) = delete;

  // Linux path and Windows-form UTF-16 path of a file in the directory.
  std::string Path(const char* pName) const;
  std::u16string WidePath(const char* pName) const;

 private:
  std::string m_strDir;
};

std::vector<BYTE> ReadAllBytes(const std::string& strPath);
bool WriteAllBytes(const std::string& strPath, const std::vector<BYTE>& data);

enum IndependentDecoder { DECODER_PILLOW, DECODER_IMAGEMAGICK };

bool IndependentDecoderAvailable(IndependentDecoder eTool);

// Decodes an image with a tool this project did not write and returns its
// pixels top row first as R, G, B, A bytes (A 255 where the tool gives none).
bool DecodeWithIndependentTool(IndependentDecoder eTool, const std::string& strPath, int* pWidth,
                               int* pHeight, std::vector<BYTE>* pRgba);

}  // namespace qtest
