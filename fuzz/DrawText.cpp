// DrawTextW of outside text (language files, dialog captions) in any format.
// Input: 4 bytes little-endian, the format; 2 bytes, the rectangle's width;
// then UTF-16 units. The text is drawn into a 32-bit bitmap, measured, and
// drawn with DT_MODIFYSTRING into a buffer with the room it asks for.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Target {
  HDC hdc = NULL;
  Target() {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 160;
    info.bmiHeader.biHeight = -60;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &pBits, NULL, 0);
    hdc = CreateCompatibleDC(NULL);
    SelectObject(hdc, hBitmap);
    LOGFONTW lf = {};
    lf.lfHeight = -14;
    const char kFace[] = "DejaVu Sans";
    for (size_t i = 0; i < sizeof(kFace); ++i) lf.lfFaceName[i] = (WCHAR)kFace[i];
    SelectObject(hdc, CreateFontIndirectW(&lf));
    SetBkMode(hdc, OPAQUE);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static Target s_target;
  if (nSize < 6 || nSize > 1 << 16) return 0;
  UINT uFormat = 0;
  std::memcpy(&uFormat, pData, 4);
  const int nWidth = pData[4] | (pData[5] << 8);
  const size_t nUnits = (nSize - 6) / 2;
  std::vector<WCHAR> text(nUnits + 5, 0);  // DT_MODIFYSTRING's four more and a terminator
  std::memcpy(text.data(), pData + 6, nUnits * 2);
  RECT rc = {-3, 2, nWidth - 3, 58};
  DrawTextW(s_target.hdc, text.data(), (int)nUnits, &rc, uFormat & ~(UINT)DT_MODIFYSTRING);
  RECT calc = rc;
  DrawTextW(s_target.hdc, text.data(), (int)nUnits, &calc, uFormat | DT_CALCRECT);
  SIZE size;
  GetTextExtentPoint32W(s_target.hdc, text.data(), (int)nUnits, &size);
  DrawTextW(s_target.hdc, text.data(), (int)nUnits, &rc, uFormat | DT_MODIFYSTRING);
  return 0;
}
