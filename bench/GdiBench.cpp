// GDI blits and fills on screen-sized bitmaps, in MPix/s, beside memcpy of
// the same frame bytes measured in the same run (BM_Memcpy/W/H/BPP); the
// fills beside memset of the same bytes (BM_Memset/W/H/BPP); the table at
// the end gives each figure's ratio (BitBlt's against its destination bytes).
#include <windows.h>

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "FrameReference.h"

namespace {

// A bitmap selected into its own memory DC for as long as the object lives, so a benchmark can
// draw to or from dc() at once. The object owns both handles.
class Frame {
 public:
  Frame(int w, int h, int nBits) {
    // BITMAPINFO has room for one colour entry only, so the three masks follow the header here.
    // They count only with BI_BITFIELDS and give 16 bits the 5-6-5 layout; at 32 bits BI_RGB
    // leaves them unread.
    struct {
      BITMAPINFOHEADER h;
      DWORD masks[3];
    } info = {{sizeof(BITMAPINFOHEADER), w, h, 1, (WORD)nBits,
               (DWORD)(nBits == 16 ? BI_BITFIELDS : BI_RGB), 0, 0, 0, 0, 0},
              {0xF800, 0x07E0, 0x001F}};
    m_hBitmap = CreateDIBSection(NULL, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                 &m_pBits, NULL, 0);
    m_hdc = CreateCompatibleDC(NULL);
    m_hOld = SelectObject(m_hdc, m_hBitmap);
    // Varied content, with one pixel in eight of the key colour 0.
    const size_t n = (size_t)(((w * nBits + 31) >> 5) * 4) * h;
    uint8_t* p = static_cast<uint8_t*>(m_pBits);
    // 37 is odd, so the bytes run through all 256 values before repeating, and i >> 9 shifts the
    // pattern by one every 512 bytes.
    for (size_t i = 0; i < n; ++i) p[i] = (uint8_t)(i * 37 + (i >> 9));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; x += 8) SetPixel(m_hdc, x, y, RGB(0, 0, 0));
  }
  ~Frame() {
    // A bitmap can't be deleted while a DC holds it, so the old one goes back first.
    SelectObject(m_hdc, m_hOld);
    DeleteDC(m_hdc);
    DeleteObject(m_hBitmap);
  }
  HDC dc() const { return m_hdc; }
  HBITMAP bitmap() const { return m_hBitmap; }

 private:
  HBITMAP m_hBitmap = NULL;
  HDC m_hdc = NULL;
  HGDIOBJ m_hOld = NULL;
  void* m_pBits = nullptr;
};

// The rate multiplies one frame's pixels by the iterations and divides by the time: 800 x 480 is
// 0.384 MPix, so 1000 iterations in 0.5 s give 768. FrameReferenceReporter looks the counter up by
// this exact name and leaves out runs without it.
void report(benchmark::State& state, int w, int h) {
  state.counters["MPix/s"] = benchmark::Counter((double)w * h / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Memcpy(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  // Equals the size of a Frame's bits, as these widths need no row padding: 480 x 272 at 16 bits
  // is 261120 bytes either way.
  const size_t n = (size_t)w * h * nBits / 8;
  std::vector<uint8_t> a(n, 1), b(n, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), n);
    // These two keep the compiler from dropping copies whose result nobody reads.
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  report(state, w, h);
}

void BM_Memset(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  const size_t n = (size_t)w * h * nBits / 8;
  std::vector<uint8_t> a(n, 1);
  for (auto _ : state) {
    std::memset(a.data(), 0x5A, n);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  report(state, w, h);
}

void BM_BitBlt(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1);
  Frame dst(w, h, (int)state.range(2)), src(w, h, (int)state.range(3));
  for (auto _ : state) BitBlt(dst.dc(), 0, 0, w, h, src.dc(), 0, 0, SRCCOPY);
  report(state, w, h);
}

void BM_StretchBlt2x(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  // The source is half as wide and high, while the rate counts destination pixels.
  Frame dst(w, h, nBits), src(w / 2, h / 2, nBits);
  for (auto _ : state) StretchBlt(dst.dc(), 0, 0, w, h, src.dc(), 0, 0, w / 2, h / 2, SRCCOPY);
  report(state, w, h);
}

void BM_FillRect(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1);
  Frame dst(w, h, (int)state.range(2));
  HBRUSH hbr = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
  const RECT rc = {0, 0, w, h};
  for (auto _ : state) FillRect(dst.dc(), &rc, hbr);
  DeleteObject(hbr);
  report(state, w, h);
}

void BM_TransparentImage(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  Frame dst(w, h, nBits), src(w, h, nBits);
  // The key is the black that Frame sets at every eighth pixel.
  for (auto _ : state)
    TransparentImage(dst.dc(), 0, 0, w, h, src.bitmap(), 0, 0, w, h, RGB(0, 0, 0));
  report(state, w, h);
}

// The argument order matters: the reporter takes the first three as W/H/BPP from the run's name to
// find the reference.
void sizes(benchmark::internal::Benchmark* b, bool bTwoDepths) {
  for (auto wh : {std::pair<int, int>{480, 272}, std::pair<int, int>{800, 480}})
    for (int nBits : {16, 32}) {
      if (bTwoDepths)
        b->Args({wh.first, wh.second, nBits, nBits});
      else
        b->Args({wh.first, wh.second, nBits});
    }
}

BENCHMARK(BM_Memcpy)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, false); });
BENCHMARK(BM_Memset)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, false); });
// dst bpp, src bpp: same format, then both conversions.
BENCHMARK(BM_BitBlt)->Apply([](benchmark::internal::Benchmark* b) {
  sizes(b, true);
  for (auto wh : {std::pair<int, int>{480, 272}, std::pair<int, int>{800, 480}}) {
    // Depth of the destination comes first, so BM_BitBlt/480/272/32/16 is set beside
    // BM_Memcpy/480/272/32.
    b->Args({wh.first, wh.second, 32, 16});
    b->Args({wh.first, wh.second, 16, 32});
  }
});
BENCHMARK(BM_StretchBlt2x)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, false); });
BENCHMARK(BM_FillRect)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, false); });
BENCHMARK(BM_TransparentImage)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, false); });

}  // namespace

// The name must match the registered function's, or the fill would be compared with memcpy.
int main(int argc, char** argv) { return qbench::RunFrameBenchmarks(argc, argv, {"BM_FillRect"}); }
