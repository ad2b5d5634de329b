// QimbaRes describe: the BMP header checks (signature, sizes, depth, pixels
// inside the file), the scan of 32-bit alpha bytes and the description written
// from them.
#include <cstdio>
#include <string>

#include "qhost/hostctl.h"
#include "support/FuzzFiles.h"
#include "describe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static qtest::FuzzFiles s_dir;
  if (!s_dir.Ok()) return 0;
  const std::u16string path = s_dir.Write("in.bmp", pData, nSize);
  const std::u16string out = s_dir.PathOf("in.txt");
  qimbares::DescribeOptions options;
  options.bmpPath = qhost::utf16_to_utf8(path.c_str(), path.size());
  options.outputPath = qhost::utf16_to_utf8(out.c_str(), out.size());
  options.transColor = "FF00FF";
  options.constantAlpha = 128;
  std::string error;
  qimbares::Describe(options, error);
  std::remove(options.outputPath.c_str());
  s_dir.Clear();
  return 0;
}
