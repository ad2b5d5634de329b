// QimbaRes: resources for the framework from ordinary images.
//
//   QimbaRes convert IN.png OUT.bmp [--depth 16|32]
//   QimbaRes describe OUT.bmp [-o DESCRIPTION] [--tc RRGGBB|false] [--ca 1..255]
//
// convert writes the framework's BMP (16 bits by default). A 16-bit image with
// transparency also gets OUT.alpha (alpha 0..63, colours premultiplied); an
// opaque one removes a stale OUT.alpha. A 32-bit image with transparency has
// premultiplied pixels. describe writes the bitmap description (UTF-16) of a
// BMP file to DESCRIPTION or to standard output; src is relative to the
// description's directory.
//
// Exit codes: 0 done, 1 bad command line, 2 input missing or damaged,
// 3 image not supported (or not enough memory for it), 4 output not written.
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bmp_output.h"
#include "describe.h"
#include "png_input.h"

using namespace qimbares;

namespace {

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "QimbaRes: %s\n", problem.c_str());
  std::fprintf(stderr,
               "usage: QimbaRes convert IN.png OUT.bmp [--depth 16|32]\n"
               "       QimbaRes describe OUT.bmp [-o DESCRIPTION] [--tc RRGGBB|false] [--ca 1..255]\n");
  return kExitUsage;
}

int Fail(ExitCode code, const std::string& message) {
  std::fprintf(stderr, "QimbaRes: %s\n", message.c_str());
  return code;
}

bool IsHexColor(const std::string& text) {
  if (text.size() != 6) return false;
  for (char c : text) {
    if (!std::isxdigit((unsigned char)c)) return false;
  }
  return true;
}

int Convert(const std::vector<std::string>& args) {
  if (args.size() != 2 && args.size() != 4) return Usage("convert takes IN.png OUT.bmp [--depth 16|32]");
  int depth = 16;
  if (args.size() == 4) {
    if (args[2] != "--depth" || (args[3] != "16" && args[3] != "32")) return Usage("--depth is 16 or 32");
    depth = std::atoi(args[3].c_str());
  }
  const std::string& out = args[1];
  const std::string alphaPath = AlphaPathOf(out);
  if (alphaPath.empty()) return Usage("the output name must end in .bmp");

  Image image;
  std::string error;
  ExitCode code = ReadPng(args[0], image, error);
  if (code != kExitOk) return Fail(code, error);

  // Every output is written whole beside its name before any replaces an old one.
  const bool transparent = image.HasTransparency();
  OutputFile bmp;
  if (!bmp.Open(out, error)) return Fail(kExitWriteFailed, error);
  if (depth == 32) {
    Write32(image, transparent, bmp);
    if (!bmp.Commit(error)) return Fail(kExitWriteFailed, error);
    return kExitOk;
  }
  OutputFile alpha;
  if (transparent && !alpha.Open(alphaPath, error)) return Fail(kExitWriteFailed, error);
  Write565(image, transparent, bmp, transparent ? &alpha : nullptr);
  if (!bmp.Commit(error)) return Fail(kExitWriteFailed, error);
  if (transparent) {
    if (!alpha.Commit(error)) return Fail(kExitWriteFailed, error);
  } else if (std::remove(alphaPath.c_str()) == 0) {
    std::fprintf(stderr, "QimbaRes: removed %s, the image is opaque\n", alphaPath.c_str());
  }
  return kExitOk;
}

int DescribeCommand(const std::vector<std::string>& args) {
  if (args.empty()) return Usage("describe takes a BMP file");
  DescribeOptions options;
  options.bmpPath = args[0];
  for (size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return Usage(args[i] + " needs a value");
    const std::string& value = args[i + 1];
    if (args[i] == "-o") {
      options.outputPath = value;
    } else if (args[i] == "--tc") {
      if (value != "false" && !IsHexColor(value)) return Usage("--tc is RRGGBB in hexadecimal, or false");
      options.transColor = value;
    } else if (args[i] == "--ca") {
      char* end = nullptr;
      long alpha = std::strtol(value.c_str(), &end, 10);
      // The framework takes a constant alpha of 1..255.
      if (value.empty() || *end != 0 || alpha < 1 || alpha > 255) return Usage("--ca is a number from 1 to 255");
      options.constantAlpha = (int)alpha;
    } else {
      return Usage("unknown option " + args[i]);
    }
  }
  std::string error;
  ExitCode code = Describe(options, error);
  return code == kExitOk ? kExitOk : Fail(code, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("");
  const std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  // The standard library reports exhausted memory by exception: as an error
  // of the tool, not an abort.
  try {
    if (command == "convert") return Convert(args);
    if (command == "describe") return DescribeCommand(args);
  } catch (const std::bad_alloc&) {
    return Fail(kExitUnsupported, "out of memory for " + (args.empty() ? command : args[0]));
  }
  return Usage("unknown command " + command);
}
