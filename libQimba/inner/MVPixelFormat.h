// The framework's two pixel formats as types: channel access and the per-channel
// arithmetic of the blends, which differs between the 8-bit and the 5/6-bit scale.
// The reference kernels are written once over these types.
#pragma once

#include <windows.h>

namespace qimba {

// Channels are numbered by their position in the pixel: 0 blue, 1 green, 2 red.
enum { MV_CHANNEL_BLUE = 0, MV_CHANNEL_GREEN = 1, MV_CHANNEL_RED = 2, MV_CHANNEL_COUNT = 3 };

// 32 bits: bytes blue, green, red, alpha (the word 0xAARRGGBB). The alpha byte
// is not a colour channel: blends keep the destination's.
struct CMvFormat32 {
  typedef DWORD Pixel;
  static const int nBitsPixel = 32;
  static const int nAlphaMax = 255;  // per-pixel scale: the pixel's alpha byte

  static int Channel(Pixel p, int nChannel) { return (int)((p >> (8 * nChannel)) & 0xFF); }
  static int ChannelMax(int) { return 255; }
  static Pixel SetChannel(Pixel p, int nChannel, int nValue) {
    const int nShift = 8 * nChannel;
    return (p & ~((DWORD)0xFF << nShift)) | ((DWORD)nValue << nShift);
  }
  // Bits of a pixel that the colour operations leave alone.
  static Pixel KeptBits(Pixel p) { return p & 0xFF000000u; }

  static int ExactBlend(int d, int s, int nAlpha) { return (d * (255 - nAlpha) + s * nAlpha) >> 8; }
  static int PerPixelAlpha(Pixel s, const BYTE*, int) { return (int)(s >> 24); }
  static int PerPixelBlend(int d, int s, int nAlpha) { return ((d * (255 - nAlpha)) >> 8) + s; }

  // COLORREF (red in the lowest byte) as a pixel of this format.
  static Pixel FromColorRef(COLORREF cr) {
    return ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
  }

  // The (P, Q, S) triple of the hue and grey computations and its shift sign.
  static void ToPQS(Pixel p, int& P, int& Q, int& S) {
    P = (int)(p & 0xFF);
    Q = (int)((p >> 8) & 0xFF);
    S = (int)((p >> 16) & 0xFF);
  }
  static Pixel FromPQS(Pixel p, int P, int Q, int S) {
    return (p & 0xFF000000u) | ((DWORD)S << 16) | ((DWORD)Q << 8) | (DWORD)P;
  }
  static int HueShiftSign() { return -1; }
};

// 16 bits: RGB565, red in the top five bits. Per-pixel alpha comes from the
// separate alpha array on the 0..63 scale.
struct CMvFormat565 {
  typedef WORD Pixel;
  static const int nBitsPixel = 16;
  static const int nAlphaMax = 63;

  static int Channel(Pixel p, int nChannel) {
    switch (nChannel) {
      case MV_CHANNEL_BLUE: return p & 0x1F;
      case MV_CHANNEL_GREEN: return (p >> 5) & 0x3F;
      default: return (p >> 11) & 0x1F;
    }
  }
  static int ChannelMax(int nChannel) { return nChannel == MV_CHANNEL_GREEN ? 63 : 31; }
  static Pixel SetChannel(Pixel p, int nChannel, int nValue) {
    switch (nChannel) {
      case MV_CHANNEL_BLUE: return (Pixel)((p & ~0x001F) | nValue);
      case MV_CHANNEL_GREEN: return (Pixel)((p & ~0x07E0) | (nValue << 5));
      default: return (Pixel)((p & ~0xF800) | (nValue << 11));
    }
  }
  static Pixel KeptBits(Pixel) { return 0; }

  static int ExactBlend(int d, int s, int nAlpha) {
    return (d * ((255 - nAlpha) >> 2) + s * (nAlpha >> 2)) >> 6;
  }
  static int PerPixelAlpha(Pixel, const BYTE* pAlpha, int i) { return pAlpha[i]; }
  static int PerPixelBlend(int d, int s, int nAlpha) { return ((d * (63 - nAlpha)) >> 6) + s; }

  static Pixel FromColorRef(COLORREF cr) {
    const int r = (int)(cr & 0xFF), g = (int)((cr >> 8) & 0xFF), b = (int)((cr >> 16) & 0xFF);
    return (Pixel)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  }

  // Red and blue doubled, so that all three lie on the 0..63 scale.
  static void ToPQS(Pixel p, int& P, int& Q, int& S) {
    P = ((p >> 11) & 0x1F) * 2;
    Q = (p >> 5) & 0x3F;
    S = (p & 0x1F) * 2;
  }
  static Pixel FromPQS(Pixel, int P, int Q, int S) {
    return (Pixel)(((P >> 1) << 11) | (Q << 5) | (S >> 1));
  }
  static int HueShiftSign() { return 1; }
};

}  // namespace qimba
