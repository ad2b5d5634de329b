// BMP files written byte by byte, read back, refused when damaged, and opened
// by independent decoders.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "inner/MVBmpData.h"
#include "inner/MVBmpFile.h"
#include "support/BitmapTestFiles.h"
#include "support/BreakCatcher.h"
#include "support/HostFiles.h"
#include "support/ScratchDir.h"

using qtest::ScratchDir;
using qtest::ReadAllBytes;

namespace {

// The top byte is widened to DWORD before its shift, because a value of 0x80 or more shifted by 24
// as int would run into the sign bit. The lower bytes stay below 2^24 and need no cast. Nothing
// checks the index, so four bytes must exist from nOffset on.
DWORD Le32(const std::vector<BYTE>& v, size_t nOffset) {
  return v[nOffset] | (v[nOffset + 1] << 8) | (v[nOffset + 2] << 16) | ((DWORD)v[nOffset + 3] << 24);
}
WORD Le16(const std::vector<BYTE>& v, size_t nOffset) { return (WORD)(v[nOffset] | (v[nOffset + 1] << 8)); }

// A pixel row is its bit count rounded up to 32 bits. Three 16-bit pixels are 48 bits, stored as
// 64, so two rows take 16 bytes; three 24-bit pixels are 72 bits, stored as 96, which gives 12
// bytes. Alpha rows hold one byte per pixel and round up only to an even count: 3 becomes 4, so
// two rows take 8, and 1 becomes 2.
TEST(DataLengths, RowsPaddedTo32Bits) {
  EXPECT_EQ(4u, MvGetBitmapDataLen(1, 1, 16));
  EXPECT_EQ(16u, MvGetBitmapDataLen(3, 2, 16));
  EXPECT_EQ(24u, MvGetBitmapDataLen(3, 2, 32));
  EXPECT_EQ(24u, GetDibDataLen(3, 2, 32));
  EXPECT_EQ(12u, GetDibDataLen(3, 1, 24));
  EXPECT_EQ(8u, GetAlphaDataLen(3, 2));
  EXPECT_EQ(2u, GetAlphaDataLen(1, 1));
  EXPECT_EQ(480u * 272u, GetAlphaDataLen(480, 272));
}

// A zero width, a negative height and a zero bit count each give length 0 and raise one break, so
// callers can tell a refused size by the 0.
TEST(DataLengths, NonPositiveSizesAreFailedChecks) {
  qtest::BreakCatcher breaks;
  EXPECT_EQ(0u, MvGetBitmapDataLen(0, 1, 16));
  EXPECT_EQ(0u, MvGetBitmapDataLen(1, -1, 16));
  EXPECT_EQ(0u, MvGetBitmapDataLen(1, 1, 0));
  EXPECT_EQ(3, breaks.Count());
}

// The stride comes from the created section itself: three 16-bit pixels are 6 bytes and pad to 8,
// while five 32-bit pixels are 20 bytes and need no padding.
TEST(EmptyDib, SectionsOfBothDepths) {
  LPBYTE pBits = NULL;
  HBITMAP h16 = CreateEmptyDIB565(3, 2, &pBits);
  ASSERT_NE(nullptr, h16);
  ASSERT_NE(nullptr, pBits);
  BITMAP bm = {};
  ASSERT_NE(0, GetObjectW(h16, sizeof(bm), &bm));
  EXPECT_EQ(3, bm.bmWidth);
  EXPECT_EQ(2, bm.bmHeight);
  EXPECT_EQ(16, bm.bmBitsPixel);
  EXPECT_EQ(8, bm.bmWidthBytes);
  DeleteObject(h16);
  HBITMAP h32 = CreateEmptyDIB32(5, 1, &pBits);
  ASSERT_NE(nullptr, h32);
  ASSERT_NE(0, GetObjectW(h32, sizeof(bm), &bm));
  EXPECT_EQ(32, bm.bmBitsPixel);
  EXPECT_EQ(20, bm.bmWidthBytes);
  DeleteObject(h32);

  qtest::BreakCatcher breaks;
  // A non-null start value makes the later null check prove that a refused call clears the out
  // pointer. The second refusal passes no out pointer at all, and the total of two breaks shows
  // that this adds none of its own.
  pBits = (LPBYTE)1;
  EXPECT_EQ(nullptr, CreateEmptyDIB565(0, 2, &pBits));
  EXPECT_EQ(nullptr, pBits);
  EXPECT_EQ(nullptr, CreateEmptyDIB32(2, 0, NULL));
  EXPECT_EQ(2, breaks.Count());
}

TEST(SaveBmp, SixteenBitFileByteByByte) {
  ScratchDir dir;
  const WORD pixels[2] = {0xF81F, 0};  // one pixel and the row's padding pixel
  ASSERT_TRUE(Save565BmpFile(qtest::U16(dir.Host("one.bmp")).c_str(), pixels, 1, 1));
  const std::vector<BYTE> f = ReadAllBytes(dir.Host("one.bmp"));
  // The 74 bytes are 14 of file header, 40 of info header, 16 for three colour masks and a zero
  // DWORD, and 4 for the one padded row. The pixels therefore start at 70.
  ASSERT_EQ(74u, f.size());
  // Each entry is an offset, a width in bytes and the expected little-endian value. Compression 3
  // at offset 30 is BI_BITFIELDS, which is why the red, green and blue masks follow at 54, 58 and
  // 62. The last two entries are the pixel and its padding.
  const struct { size_t nOffset; int nSize; DWORD dwValue; } fields[] = {
      {0, 2, 0x4D42}, {2, 4, 74},  {6, 2, 0},  {8, 2, 0},      {10, 4, 70},     {14, 4, 40},
      {18, 4, 1},     {22, 4, 1},  {26, 2, 1}, {28, 2, 16},    {30, 4, 3},      {34, 4, 4},
      {38, 4, 0},     {42, 4, 0},  {46, 4, 0}, {50, 4, 0},     {54, 4, 0xF800}, {58, 4, 0x07E0},
      {62, 4, 0x1F},  {66, 4, 0},  {70, 2, 0xF81F}, {72, 2, 0}};
  // The offset is appended to a failure message, since the loop would otherwise not tell which
  // field differs.
  for (const auto& fld : fields)
    EXPECT_EQ(fld.dwValue, fld.nSize == 2 ? Le16(f, fld.nOffset) : Le32(f, fld.nOffset)) << fld.nOffset;
}

TEST(SaveBmp, ThirtyTwoBitFileByteByByte) {
  ScratchDir dir;
  DWORD pixels[6];
  // The multiples differ from each other and have a non-zero top byte, so a swapped row, a swapped
  // byte or a cleared alpha byte would show in the final comparison.
  for (int i = 0; i < 6; ++i) pixels[i] = 0x11223344u * (i + 1);
  ASSERT_TRUE(Save32BmpFile(qtest::U16(dir.Host("six.bmp")).c_str(), pixels, 3, 2));
  const std::vector<BYTE> f = ReadAllBytes(dir.Host("six.bmp"));
  // Here the pixels start at 58, after 14 + 40 header bytes and one zero DWORD, and six pixels of
  // 4 bytes bring the total to 82. No masks are written, and the compression field is 0.
  ASSERT_EQ(82u, f.size());
  const struct { size_t nOffset; int nSize; DWORD dwValue; } fields[] = {
      {0, 2, 0x4D42}, {2, 4, 82}, {6, 2, 0},  {8, 2, 0},  {10, 4, 58}, {14, 4, 40}, {18, 4, 3},
      {22, 4, 2},     {26, 2, 1}, {28, 2, 32}, {30, 4, 0}, {34, 4, 24}, {38, 4, 0}, {42, 4, 0},
      {46, 4, 0},     {50, 4, 0}, {54, 4, 0}};
  for (const auto& fld : fields)
    EXPECT_EQ(fld.dwValue, fld.nSize == 2 ? Le16(f, fld.nOffset) : Le32(f, fld.nOffset)) << fld.nOffset;
  EXPECT_EQ(0, memcmp(f.data() + 58, pixels, 24));  // alpha bytes as held
}

// Bad arguments are programming errors and raise a break each. A path that cannot be opened is an
// ordinary failure: it returns FALSE and leaves the count at 4.
TEST(SaveBmp, ChecksAndUnwritablePath) {
  qtest::BreakCatcher breaks;
  const DWORD px = 0;
  EXPECT_FALSE(Save32BmpFile(TEXT("x.bmp"), &px, 0, 1));
  EXPECT_FALSE(Save32BmpFile(TEXT("x.bmp"), &px, 1, 0));
  EXPECT_FALSE(Save565BmpFile(TEXT("x.bmp"), NULL, 1, 1));
  EXPECT_FALSE(Save565BmpFile(NULL, &px, 1, 1));
  EXPECT_EQ(4, breaks.Count());
  EXPECT_FALSE(Save32BmpFile(TEXT("/nonexistent-dir/x.bmp"), &px, 1, 1));
  EXPECT_EQ(4, breaks.Count());
}

TEST(BitmapInfoFromBuffer, ReadsWhatTheWriterWrote) {
  ScratchDir dir;
  // A row of three pixels occupies four WORDs, so the fourth and the eighth entry are padding.
  const WORD pixels[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  ASSERT_TRUE(Save565BmpFile(qtest::U16(dir.Host("a.bmp")).c_str(), pixels, 3, 2));
  std::vector<BYTE> f = ReadAllBytes(dir.Host("a.bmp"));
  BITMAPINFO bmi;
  LPBYTE pBits = NULL;
  ASSERT_TRUE(GetBitmapInfoFromBuffer(f.data(), (DWORD)f.size(), &bmi, &pBits));
  // The returned pointer leads into the caller's buffer and is no copy, so it is good only as long
  // as that buffer stays in place.
  EXPECT_EQ(f.data() + 70, pBits);
  EXPECT_EQ(16, bmi.bmiHeader.biBitCount);
  EXPECT_EQ(3u, bmi.bmiHeader.biCompression);
  EXPECT_EQ(3, bmi.bmiHeader.biWidth);
  EXPECT_EQ(2, bmi.bmiHeader.biHeight);
  // Extra bytes after the pixels are allowed.
  f.push_back(0);
  // The push_back may have moved the vector's storage, which makes the earlier pBits stale; this
  // call sets it again from the new address.
  EXPECT_TRUE(GetBitmapInfoFromBuffer(f.data(), (DWORD)f.size(), &bmi, &pBits));
}

// Lengths up to 46 count as a caller's mistake and break. From 47 on the content is judged, and a
// wrong signature is refused without a break, because bad file data is not a programming error.
TEST(BitmapInfoFromBuffer, LengthCheckAndSignature) {
  std::vector<BYTE> buf(47, 0);
  BITMAPINFO bmi;
  LPBYTE pBits = (LPBYTE)1;
  {
    // This catcher lives in its own block so that it is gone before the next one starts counting
    // from zero.
    qtest::BreakCatcher breaks;
    EXPECT_FALSE(GetBitmapInfoFromBuffer(buf.data(), 46, &bmi, &pBits));
    EXPECT_FALSE(GetBitmapInfoFromBuffer(NULL, 100, &bmi, &pBits));
    EXPECT_FALSE(GetBitmapInfoFromBuffer(buf.data(), 47, &bmi, NULL));
    EXPECT_EQ(3, breaks.Count());
  }
  qtest::BreakCatcher breaks;
  // The fill pattern makes sure that the zeros found afterwards were written by the refused call.
  memset(&bmi, 0x5A, sizeof(bmi));
  EXPECT_FALSE(GetBitmapInfoFromBuffer(buf.data(), 47, &bmi, &pBits));
  EXPECT_EQ(nullptr, pBits);
  const BITMAPINFO zero = {};
  EXPECT_EQ(0, memcmp(&zero, &bmi, sizeof(bmi)));
  EXPECT_EQ(0, breaks.Count());
}

// A valid 32-bit file image of w x h, to be damaged by the cases below.
std::vector<BYTE> Valid32(int w, int h) {
  // The image is 58 header bytes plus 4 bytes per pixel, so 3 x 2 gives 82. Every header byte is
  // set below, which leaves the 0x77 fill only in the pixels.
  std::vector<BYTE> f(58 + (size_t)w * h * 4, 0x77);
  // Both helpers store the lowest byte first, the byte order of the format, whatever the order of
  // the host.
  auto put32 = [&](size_t o, DWORD v) { for (int i = 0; i < 4; ++i) f[o + i] = (BYTE)(v >> (8 * i)); };
  auto put16 = [&](size_t o, WORD v) { f[o] = (BYTE)v; f[o + 1] = (BYTE)(v >> 8); };
  put16(0, 0x4D42);
  put32(2, (DWORD)f.size());
  put16(6, 0);
  put16(8, 0);
  put32(10, 58);
  put32(14, 40);
  put32(18, (DWORD)w);
  put32(22, (DWORD)h);
  put16(26, 1);
  put16(28, 32);
  // These zeros cover the compression field, the image size and the DWORD before the pixels. The
  // image size stays 0 here, while the writer stores the real one, so the reader has to work out
  // the length from the dimensions.
  for (size_t o = 30; o < 58; ++o) f[o] = 0;
  return f;
}

// A case either overwrites one header field or shortens the buffer. With nSize 0 the offset is not
// used.
struct Damage {
  const char* pName;
  size_t nOffset;  // where to write
  int nSize;       // 2 or 4 bytes; 0: cut the buffer by dwValue bytes
  DWORD dwValue;
};

// The undamaged 3 x 2 image has 82 bytes, 24 of them pixels in rows of 12. Width 0x40000001 times
// 32 bits is 0x800000020, which cut to 32 bits leaves 32, the size of a one-pixel row that would
// seem to fit. Offset 13 lies inside the 14-byte file header. Offset 59 needs 59 + 24 = 83 bytes,
// one more than there are. Cutting by 82 - 57 leaves 57 bytes, and by 82 - 47 leaves 47, the
// shortest length that passes the length check.
const Damage kDamages[] = {
    {"zero width", 18, 4, 0},
    {"negative width", 18, 4, (DWORD)-3},
    {"zero height", 22, 4, 0},
    {"negative height (top-down)", 22, 4, (DWORD)-2},
    {"huge width", 18, 4, 0x7FFFFFFF},
    {"huge height", 22, 4, 0x7FFFFFFF},
    {"width times bits overflows", 18, 4, 0x40000001},
    {"stride times height overflows 32 bits", 22, 4, 0x00400001},
    {"zero bit count", 28, 2, 0},
    {"huge bit count", 28, 2, 0xFFFF},
    {"offset below file header", 10, 4, 13},
    {"offset beyond the buffer", 10, 4, 0x7FFFFFF0},
    {"offset just past the end", 10, 4, 58 + 3 * 2 * 4 + 1},
    {"pixels one byte short", 0, 0, 1},
    {"buffer ends inside the info part", 0, 0, 82 - 57},
    {"buffer of 47 bytes with a signature", 0, 0, 82 - 47},
    {"offset moves pixels one byte short", 10, 4, 59},
};

// Each case runs in a child process, so a crash or a sanitizer abort ends only that child and the
// parent can still name the case and go on with the next.
TEST(BitmapInfoFromBuffer, DamagedHeadersAreRefusedInForkedChildren) {
  for (const Damage& d : kDamages) {
    std::vector<BYTE> f = Valid32(3, 2);
    if (d.nSize == 0) f.resize(f.size() - d.dwValue);
    // The value is written lowest byte first. For a case that cuts the buffer the loop does not
    // run.
    for (int i = 0; i < d.nSize; ++i) f[d.nOffset + i] = (BYTE)(d.dwValue >> (8 * i));
    // The buffer ends exactly where its bytes end, so an over-read is an ASan fault.
    const pid_t pid = fork();
    ASSERT_NE(-1, pid);
    if (pid == 0) {
      // A vector keeps its old capacity after shrinking, so a read past its size could go
      // unnoticed. A heap array of the exact size has no such slack.
      BYTE* pExact = new BYTE[f.size()];
      memcpy(pExact, f.data(), f.size());
      BITMAPINFO bmi;
      LPBYTE pBits = (LPBYTE)1;
      qtest::BreakCatcher breaks;
      const BOOL bResult = GetBitmapInfoFromBuffer(pExact, (DWORD)f.size(), &bmi, &pBits);
      delete[] pExact;
      // Expectations that fail in the child would not reach the parent, so the result, the cleared
      // pointer and the break count are folded into the exit code. The use of _exit skips the exit
      // handlers and buffered output inherited from the parent.
      _exit(bResult == FALSE && pBits == NULL && breaks.Count() == 0 ? 0 : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
    // WIFEXITED is false when a signal killed the child, so a crash fails here as well as a
    // non-zero code.
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << d.pName;
  }
}

// Any positive bit count whose pixels fit is a BMP image; the loaders decide
// which depths they take.
TEST(BitmapInfoFromBuffer, AnyPositiveBitCountWhosePixelsFitIsTaken) {
  // Two rows share 24 bytes, so a row may take 12 bytes or 96 bits. At 32 bits three pixels need
  // exactly 96 and fit; at 33 they need 99, which pads to 128, and two rows of 16 bytes exceed the
  // buffer. At 17 bits, 51 pads to 64 and fits.
  const struct { WORD nBits; BOOL bResult; } cases[] = {
      {1, TRUE}, {4, TRUE}, {8, TRUE}, {17, TRUE}, {24, TRUE}, {32, TRUE}, {33, FALSE}, {0xFFFF, FALSE},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> f = Valid32(3, 2);  // 24 bytes of pixels
    f[28] = (BYTE)c.nBits;
    f[29] = (BYTE)(c.nBits >> 8);
    BITMAPINFO bmi;
    LPBYTE pBits = NULL;
    qtest::BreakCatcher breaks;
    EXPECT_EQ(c.bResult, GetBitmapInfoFromBuffer(f.data(), (DWORD)f.size(), &bmi, &pBits)) << c.nBits;
    EXPECT_EQ(c.bResult ? f.data() + 58 : nullptr, pBits) << c.nBits;
    // A depth that does not fit is bad data, so it must not raise a break.
    EXPECT_EQ(0, breaks.Count());
  }
}

TEST(BitmapInfoFromBuffer, RandomDamageNeverReadsPastTheBuffer) {
  // The fixed seed repeats the same 3000 buffers in each run, so a failure can be reproduced.
  std::mt19937 rng(99);
  const pid_t pid = fork();
  ASSERT_NE(-1, pid);
  if (pid == 0) {
    for (int nRound = 0; nRound < 3000; ++nRound) {
      std::vector<BYTE> f = Valid32(1 + rng() % 5, 1 + rng() % 5);
      for (int k = 0; k < 3; ++k) f[rng() % 58] = (BYTE)rng();
      // The remainder runs from 0 to size - 47, so the new length lies between 47 and the full
      // size. Shorter buffers would trip the length check instead of testing the header.
      f.resize(47 + rng() % (f.size() - 46));
      BYTE* pExact = new BYTE[f.size()];
      memcpy(pExact, f.data(), f.size());
      BITMAPINFO bmi;
      LPBYTE pBits = NULL;
      if (GetBitmapInfoFromBuffer(pExact, (DWORD)f.size(), &bmi, &pBits)) {
        // Accepted: every pixel byte lies inside the buffer.
        const DWORD n = MvGetBitmapDataLen(bmi.bmiHeader.biWidth, bmi.bmiHeader.biHeight, bmi.bmiHeader.biBitCount);
        // The volatile sum keeps the compiler from dropping the reads, which are the point of the
        // loop: one byte too many would fault at the end of the exact-size array.
        volatile BYTE sum = 0;
        for (DWORD i = 0; i < n; ++i) sum = (BYTE)(sum + pBits[i]);
      }
      delete[] pExact;
    }
    _exit(0);
  }
  int nStatus = 0;
  ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
  EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
}

// The extension is matched without regard to case and only at the end, with a name before it. When
// it does not match, the path stays as it was.
TEST(AlphaPath, ReplacesTrailingBmp) {
  const struct { const char16_t* pIn; const char16_t* pOut; BOOL bResult; } cases[] = {
      {u"C:\\skin\\bg.BMP", u"C:\\skin\\bg.alpha", TRUE},
      {u"/res/a.bmp", u"/res/a.alpha", TRUE},
      {u"bg.png", u"bg.png", FALSE},
      {u".bmp", u".bmp", FALSE},
      {u"a.bmp.x", u"a.bmp.x", FALSE},
  };
  for (const auto& c : cases) {
    // The name is rewritten in place and grows by two code units, so the caller must pass a full
    // MAX_PATH buffer and not one cut to the input.
    WCHAR sz[MAX_PATH];
    wcscpy(sz, c.pIn);
    EXPECT_EQ(c.bResult, GetAlphaPathFromBmpPath(sz));
    EXPECT_EQ(0, wcscmp(sz, c.pOut));
  }
}

// MAX_PATH is 260 and includes the terminating null, so 259 code units are the longest path that
// fits. A refused path must keep its old text, not a half-written name.
TEST(AlphaPath, RefusesAResultLongerThanAPathBuffer) {
  WCHAR sz[MAX_PATH];
  std::u16string s(255, u'a');
  s += u".bmp";  // 259 code units: the ".alpha" name would need 261
  wcscpy(sz, s.c_str());
  EXPECT_FALSE(GetAlphaPathFromBmpPath(sz));
  EXPECT_EQ(0, wcscmp(sz, s.c_str()));
  s = std::u16string(253, u'a') + u".bmp";  // 257 -> 259 fits
  wcscpy(sz, s.c_str());
  EXPECT_TRUE(GetAlphaPathFromBmpPath(sz));
  EXPECT_EQ(259u, wcslen(sz));
}

// A 3 x 2 alpha block is two rows of 4 bytes. A file of 9 bytes is accepted and one of 7 is
// refused. The returned array belongs to the caller, who frees it with delete[].
TEST(Read565Alpha, ExactLongerShorterAndMissingFiles) {
  ScratchDir dir;
  std::vector<BYTE> alpha(8);
  for (int i = 0; i < 8; ++i) alpha[i] = (BYTE)(i * 9);
  ASSERT_TRUE(qtest::WriteAllBytes(dir.Host("exact.alpha"), alpha));
  LPBYTE p = Read565Alpha(3, 2, qtest::U16(dir.Host("exact.alpha")).c_str());
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0, memcmp(p, alpha.data(), 8));
  delete[] p;
  alpha.push_back(1);
  ASSERT_TRUE(qtest::WriteAllBytes(dir.Host("longer.alpha"), alpha));
  p = Read565Alpha(3, 2, qtest::U16(dir.Host("longer.alpha")).c_str());
  EXPECT_NE(nullptr, p);
  delete[] p;
  alpha.resize(7);
  ASSERT_TRUE(qtest::WriteAllBytes(dir.Host("short.alpha"), alpha));
  EXPECT_EQ(nullptr, Read565Alpha(3, 2, qtest::U16(dir.Host("short.alpha")).c_str()));
  EXPECT_EQ(nullptr, Read565Alpha(3, 2, qtest::U16(dir.Host("missing.alpha")).c_str()));
  // The catcher starts only here, so the two breaks counted are those of the zero width and the
  // null path.
  qtest::BreakCatcher breaks;
  EXPECT_EQ(nullptr, Read565Alpha(0, 2, qtest::U16(dir.Host("exact.alpha")).c_str()));
  EXPECT_EQ(nullptr, Read565Alpha(3, 2, NULL));
  EXPECT_EQ(2, breaks.Count());
}

// ---- independent decoders -------------------------------------------------------

struct DecoderCase {
  qtest::IndependentDecoder eTool;
  const char* pName;
};

class IndependentDecoder : public ::testing::TestWithParam<DecoderCase> {};

// Random pixels go through each writer and are decoded by a tool that shares no code with them, so
// a mistake made alike in the project's own writer and reader would still show.
TEST_P(IndependentDecoder, ReadsTheSamePixelsFromBothWriters) {
  // scripts/packages.d/bitmaps.txt installs both decoders.
  ASSERT_TRUE(qtest::IndependentDecoderAvailable(GetParam().eTool)) << GetParam().pName << " not installed";
  ScratchDir dir;
  std::mt19937 rng(7);
  // Widths 1 and 3 need a padding pixel per row at 16 bits and width 8 does not. Heights above 1
  // reveal a wrong row order.
  for (int w : {1, 3, 8}) {
    for (int h : {1, 2, 5}) {
      // 16 bits: rows of the width rounded up to even.
      const int nRow16 = (w + 1) & ~1;
      std::vector<WORD> p16((size_t)nRow16 * h);
      for (auto& p : p16) p = (WORD)rng();
      std::vector<DWORD> p32((size_t)w * h);
      for (auto& p : p32) p = (DWORD)rng();
      ASSERT_TRUE(Save565BmpFile(qtest::U16(dir.Host("d16.bmp")).c_str(), p16.data(), w, h));
      ASSERT_TRUE(Save32BmpFile(qtest::U16(dir.Host("d32.bmp")).c_str(), p32.data(), w, h));

      int dw = 0, dh = 0;
      std::vector<BYTE> rgba;
      ASSERT_TRUE(qtest::DecodeWithIndependentTool(GetParam().eTool, dir.Host("d16.bmp"), &dw, &dh, &rgba));
      ASSERT_EQ(w, dw);
      ASSERT_EQ(h, dh);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Rows are stored bottom-up while the decoder returns them top-down. With h = 5, decoded
          // row 0 is stored row 4. The stride is nRow16 and not w, to step over the padding.
          const WORD p = p16[(size_t)(h - 1 - y) * nRow16 + x];
          const BYTE* q = &rgba[((size_t)y * w + x) * 4];
          // Decoders widen 5 and 6 bits differently; the top bits are the pixel's.
          EXPECT_EQ((p >> 11) & 0x1F, q[0] >> 3) << w << "x" << h << " at " << x << "," << y;
          EXPECT_EQ((p >> 5) & 0x3F, q[1] >> 2);
          EXPECT_EQ(p & 0x1F, q[2] >> 3);
        }
      }
      ASSERT_TRUE(qtest::DecodeWithIndependentTool(GetParam().eTool, dir.Host("d32.bmp"), &dw, &dh, &rgba));
      ASSERT_EQ(w, dw);
      ASSERT_EQ(h, dh);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Rows of 32-bit pixels are aligned already, so the stride is the width.
          const DWORD p = p32[(size_t)(h - 1 - y) * w + x];
          const BYTE* q = &rgba[((size_t)y * w + x) * 4];
          // Blue is the lowest byte of the stored pixel, while the decoder puts red first. The
          // fourth decoded byte is not compared.
          EXPECT_EQ((p >> 16) & 0xFF, q[0]) << w << "x" << h << " at " << x << "," << y;
          EXPECT_EQ((p >> 8) & 0xFF, q[1]);
          EXPECT_EQ(p & 0xFF, q[2]);
        }
      }
    }
  }
}

// The generator names each case after its tool. Test names may hold only letters, digits and
// underscores, so pName has to keep to these.
INSTANTIATE_TEST_SUITE_P(Tools, IndependentDecoder,
                         ::testing::Values(DecoderCase{qtest::DECODER_PILLOW, "Pillow"},
                                           DecoderCase{qtest::DECODER_IMAGEMAGICK, "ImageMagick"}),
                         [](const auto& info) { return std::string(info.param.pName); });

}  // namespace
