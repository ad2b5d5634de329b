// QimbaRes's PNG input: libpng with the tool's limits and transforms, every
// colour type and depth expanded to 8-bit RGBA, and the 16-bit and 32-bit
// bitmaps written from what it read.
#include <cstdio>
#include <string>

#include "qhost/hostctl.h"
#include "support/FuzzFiles.h"
#include "bmp_output.h"
#include "png_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static qtest::FuzzFiles s_dir;
  if (!s_dir.Ok()) return 0;
  const std::u16string path = s_dir.Write("in.png", pData, nSize);
  const std::string inPath = qhost::utf16_to_utf8(path.c_str(), path.size());
  const std::string outPath = qhost::utf16_to_utf8(s_dir.PathOf("out.bmp").c_str(), s_dir.PathOf("out.bmp").size());
  const std::string alphaPath = qimbares::AlphaPathOf(outPath);

  qimbares::Image image;
  std::string error;
  if (qimbares::ReadPng(inPath, image, error) == qimbares::kExitOk && image.rgba.size() <= (1u << 22)) {
    const bool transparent = image.HasTransparency();
    {
      qimbares::OutputFile bmp, alpha;
      if (bmp.Open(outPath, error) && alpha.Open(alphaPath, error)) {
        qimbares::Write565(image, transparent, bmp, &alpha);
        bmp.Commit(error);
        alpha.Commit(error);
      }
    }
    {
      qimbares::OutputFile bmp;
      if (bmp.Open(outPath, error)) {
        qimbares::Write32(image, transparent, bmp);
        bmp.Commit(error);
      }
    }
  }
  std::remove(outPath.c_str());
  std::remove(alphaPath.c_str());
  s_dir.Clear();
  return 0;
}
