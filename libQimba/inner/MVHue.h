// Integer hue shift of one (P, Q, S) triple, with the reciprocal and ramp tables
// that replace every division. Used by the bitmap kernels and by the
// single-colour functions, so both give the same pixels.
#pragma once

#include <windows.h>

namespace qimba {

struct MvHueTables {
  int R[256];   // floor(60 * 65536 / d); R[0] is never used
  int F[360];   // floor(k * 65536 / 60): F[60] = 65536 stands for 1.0
  int F2[360];  // F shifted by 120 degrees
  int F3[360];  // F shifted by 240 degrees

  constexpr MvHueTables() : R(), F(), F2(), F3() {
    for (int d = 1; d < 256; ++d) R[d] = 3932160 / d;
    for (int k = 0; k < 360; ++k) F[k] = (int)(((long long)k * 65536) / 60);
    for (int k = 0; k < 360; ++k) {
      F2[k] = F[(k + 120) % 360];
      F3[k] = F[(k + 240) % 360];
    }
  }
};

inline constexpr MvHueTables g_mvHueTables;

// Hue of a triple that is not grey, in -60..300 (before the shift). Also gives
// its largest and smallest value.
inline int MvHueOfPQS(int P, int Q, int S, int& nMax, int& nMin) {
  const int* R = g_mvHueTables.R;
  // Arithmetic shift: the numerator may be negative and rounds toward minus infinity.
  auto D = [R](int m, int x) { return (R[m] * x) >> 16; };
  if (Q < P) {
    if (S < Q) { nMax = P; nMin = S; return D(P - S, Q - S); }
    if (S < P) { nMax = P; nMin = Q; return D(P - Q, Q - S); }
    nMax = S; nMin = Q; return D(S - Q, P - Q) + 240;
  }
  if (Q < S) { nMax = S; nMin = P; return D(S - P, P - Q) + 240; }
  if (S < P) { nMax = Q; nMin = S; return D(Q - S, S - P) + 120; }
  nMax = Q; nMin = P; return D(Q - P, S - P) + 120;
}

// Rebuilds a triple of hue h (0..359) between nMax and nMin.
inline void MvPQSFromHue(int h, int nMax, int nMin, int& P, int& Q, int& S) {
  const MvHueTables& T = g_mvHueTables;
  const int n = nMax - nMin;
  auto E = [n, nMin](int w) { return nMin + ((n * w) >> 16); };
  if (h < 60) { P = nMax; Q = E(T.F[h]); S = nMin; }
  else if (h < 120) { P = E(262144 - T.F2[h]); Q = nMax; S = nMin; }
  else if (h < 180) { P = nMin; Q = nMax; S = E(T.F3[h]); }
  else if (h < 240) { P = nMin; Q = E(262144 - T.F[h]); S = nMax; }
  else if (h < 300) { P = E(T.F2[h]); Q = nMin; S = nMax; }
  else { P = nMax; Q = nMin; S = E(262144 - T.F3[h]); }
}

// Shifts the hue of a triple by t degrees (-180..180). A grey triple stays and
// answers FALSE (its hues are reported as 0).
inline BOOL MvShiftHuePQS(int& P, int& Q, int& S, int t, int* pnOldHue, int* pnNewHue) {
  if (P == Q && Q == S) {
    if (pnOldHue) *pnOldHue = 0;
    if (pnNewHue) *pnNewHue = 0;
    return FALSE;
  }
  int nMax, nMin;
  int h = MvHueOfPQS(P, Q, S, nMax, nMin);
  if (pnOldHue) *pnOldHue = h;
  h += t;
  if (h >= 360) h -= 360;
  else if (h < 0) h += 360;
  if (pnNewHue) *pnNewHue = h;
  MvPQSFromHue(h, nMax, nMin, P, Q, S);
  return TRUE;
}

}  // namespace qimba

// One pixel value shifted like a pixel of a bitmap: RGB565, respectively a
// 32-bit value in pixel byte order (its alpha byte stays).
WORD QimbaSetHSLOffsetHue565(WORD wColor, int nOffsetHue, int* pnOldHue, int* pnNewHue);
DWORD QimbaSetHSLOffsetHue32(DWORD dwColor, int nOffsetHue, int* pnOldHue, int* pnNewHue);
