/*
 * Decodes an image file with Pillow or ImageMagick and returns its size and RGBA bytes, as a
 * result to compare others with. DecodeWithIndependentTool runs the tool through the shell, which
 * writes a decoded file beside the input, and then reads that file back: a size line and raw
 * pixels from Pillow, a PAM file from ImageMagick. It returns false for a missing tool as well as
 * for a failed decode; IndependentDecoderAvailable lets a caller tell the two apart beforehand.
 */
#include "support/BitmapTestFiles.h"
// The stand-in "convert" some machines have in /usr/local/bin is not ImageMagick:
// the real tool is called by its Debian path.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "qhost/hostctl.h"
#include "support/HostFiles.h"

namespace qtest {

std::vector<BYTE> ReadAllBytes(const std::string& strPath) {
  const std::string strBytes = ReadHostFile(strPath);
  return std::vector<BYTE>(strBytes.begin(), strBytes.end());
}

bool WriteAllBytes(const std::string& strPath, const std::vector<BYTE>& data) {
  return WriteHostFile(strPath, std::string(data.begin(), data.end()));
}

namespace {

bool Run(const std::string& strCommand) { return system(strCommand.c_str()) == 0; }

// PAM output: a text header ending in ENDHDR, then rows of DEPTH bytes a pixel.
bool ParsePam(const std::vector<BYTE>& pam, int* pWidth, int* pHeight, std::vector<BYTE>* pRgba) {
  const std::string strText(pam.begin(), pam.end());
  const size_t nEnd = strText.find("ENDHDR\n");
  if (strText.compare(0, 3, "P7\n") != 0 || nEnd == std::string::npos) return false;
  int nWidth = 0, nHeight = 0, nDepth = 0, nMax = 0;
  // Skips the three bytes of "P7\n".
  size_t nPos = 3;
  while (nPos < nEnd) {
    const size_t nLineEnd = strText.find('\n', nPos);
    const std::string strLine = strText.substr(nPos, nLineEnd - nPos);
    // sscanf leaves its variable alone when the keyword does not match, so each line can be tried
    // against all four. A field that never appears stays 0 and is refused below.
    sscanf(strLine.c_str(), "WIDTH %d", &nWidth);
    sscanf(strLine.c_str(), "HEIGHT %d", &nHeight);
    sscanf(strLine.c_str(), "DEPTH %d", &nDepth);
    sscanf(strLine.c_str(), "MAXVAL %d", &nMax);
    nPos = nLineEnd + 1;
  }
  // 7 is the length of "ENDHDR\n"; the pixels start right behind it.
  const size_t nData = nEnd + 7;
  if (nWidth <= 0 || nHeight <= 0 || nMax != 255 || (nDepth != 3 && nDepth != 4)) return false;
  // The cast comes first so that the product is computed in size_t and not in int. A 2 by 1 image
  // of depth 3 needs 6 bytes after the header.
  if (pam.size() < nData + (size_t)nWidth * nHeight * nDepth) return false;
  // Alpha starts at 255, so an image of depth 3 comes out opaque: its second pixel fills bytes 4
  // to 6 and leaves byte 7 as it is.
  pRgba->assign((size_t)nWidth * nHeight * 4, 255);
  for (size_t i = 0; i < (size_t)nWidth * nHeight; ++i)
    for (int c = 0; c < nDepth; ++c) (*pRgba)[i * 4 + c] = pam[nData + i * nDepth + c];
  *pWidth = nWidth;
  *pHeight = nHeight;
  return true;
}

}  // namespace

bool DecodeWithIndependentTool(IndependentDecoder eTool, const std::string& strPath, int* pWidth,
                               int* pHeight, std::vector<BYTE>* pRgba) {
  if (eTool == DECODER_PILLOW) {
    // Debian's interpreter: the one that has Pillow.
    if (access("/usr/bin/python3", X_OK) != 0 || !Run("/usr/bin/python3 -c 'import PIL' 2>/dev/null"))
      return false;
    const std::string strRaw = strPath + ".decoded.raw";
    // The script writes "width height", a line end and then four bytes a pixel. The doubled
    // backslash leaves \n in the command for Python to read as the line end.
    const std::string strCommand =
        "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
        "im = im.convert('RGBA'); open(sys.argv[2], 'wb').write(b'%d %d\\n' % im.size + im.tobytes())\" '" +
        strPath + "' '" + strRaw + "'";
    if (!Run(strCommand)) return false;
    const std::vector<BYTE> raw = ReadAllBytes(strRaw);
    size_t nHeader = 0;
    while (nHeader < raw.size() && raw[nHeader] != '\n') ++nHeader;
    const std::string strHeader(raw.begin(), raw.begin() + nHeader);
    int nWidth = 0, nHeight = 0;
    // The size must fit exactly: for 2 by 2 pixels, 3 header bytes, the line end and 16 bytes make
    // 20. Without a line end nHeader equals raw.size(), and the comparison fails too.
    if (sscanf(strHeader.c_str(), "%d %d", &nWidth, &nHeight) != 2 ||
        raw.size() != nHeader + 1 + (size_t)nWidth * nHeight * 4)
      return false;
    pRgba->assign(raw.begin() + nHeader + 1, raw.end());
    *pWidth = nWidth;
    *pHeight = nHeight;
    return true;
  }
  if (access("/usr/bin/convert", X_OK) != 0) return false;
  const std::string strOut = strPath + ".decoded.pam";
  // The pam: prefix sets the output format, whatever the file name says.
  if (!Run("/usr/bin/convert '" + strPath + "' pam:'" + strOut + "' 2>/dev/null")) return false;
  return ParsePam(ReadAllBytes(strOut), pWidth, pHeight, pRgba);
}

bool IndependentDecoderAvailable(IndependentDecoder eTool) {
  // An interpreter alone is not enough, so the import of PIL is tried as well.
  if (eTool == DECODER_PILLOW)
    return access("/usr/bin/python3", X_OK) == 0 && Run("/usr/bin/python3 -c 'import PIL' 2>/dev/null");
  return access("/usr/bin/convert", X_OK) == 0;
}

}  // namespace qtest
