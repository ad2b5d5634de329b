// DrawTextW of one 20-character line at 16 pixels into 32- and 16-bit
// bitmaps, with the glyph cache flushed before each line (cold) and kept
// (cached), beside FreeType's own FT_Load_Char + FT_Render_Glyph of the same
// characters: the cost of rasterising that the cache saves.
#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <string>

#include <benchmark/benchmark.h>

#include "qhost/textctl.h"

namespace {

const char16_t kLine[] = u"Quick brown fox 1234";
constexpr int kChars = 20;
static_assert(sizeof(kLine) / sizeof(kLine[0]) == kChars + 1, "a 20-character line");

class Target {
 public:
  explicit Target(int nBits) {
    struct {
      BITMAPINFOHEADER h;
      DWORD masks[3];
    } info = {};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 480;
    info.h.biHeight = -272;
    info.h.biPlanes = 1;
    info.h.biBitCount = (WORD)nBits;
    info.h.biCompression = nBits == 16 ? BI_BITFIELDS : BI_RGB;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    void* pBits = nullptr;
    m_hBitmap = CreateDIBSection(NULL, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                 &pBits, NULL, 0);
    m_hdc = CreateCompatibleDC(NULL);
    m_hOldBitmap = SelectObject(m_hdc, m_hBitmap);
    LOGFONTW lf = {};
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    const char kFace[] = "DejaVu Sans";
    for (size_t i = 0; i < sizeof(kFace); ++i) lf.lfFaceName[i] = (WCHAR)kFace[i];
    m_hFont = CreateFontIndirectW(&lf);
    m_hOldFont = SelectObject(m_hdc, m_hFont);
    SetBkMode(m_hdc, TRANSPARENT);
    SetTextColor(m_hdc, RGB(20, 30, 40));
  }
  ~Target() {
    SelectObject(m_hdc, m_hOldFont);
    SelectObject(m_hdc, m_hOldBitmap);
    DeleteDC(m_hdc);
    DeleteObject(m_hFont);
    DeleteObject(m_hBitmap);
  }
  int draw() {
    RECT rc = {10, 100, 470, 130};
    return DrawTextW(m_hdc, reinterpret_cast<LPCWSTR>(kLine), kChars, &rc, DT_SINGLELINE);
  }

 private:
  HBITMAP m_hBitmap = NULL;
  HDC m_hdc = NULL;
  HFONT m_hFont = NULL;
  HGDIOBJ m_hOldBitmap = NULL, m_hOldFont = NULL;
};

void report(benchmark::State& state) {
  state.SetItemsProcessed((int64_t)state.iterations() * kChars);
  state.counters["lines/s"] =
      benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_DrawTextCached(benchmark::State& state) {
  Target target((int)state.range(0));
  target.draw();  // fills the cache
  for (auto _ : state) benchmark::DoNotOptimize(target.draw());
  report(state);
}

void BM_DrawTextCold(benchmark::State& state) {
  Target target((int)state.range(0));
  target.draw();  // fonts resolved once; every line below rasterises again
  for (auto _ : state) {
    state.PauseTiming();
    qhost::flush_glyph_cache();
    state.ResumeTiming();
    benchmark::DoNotOptimize(target.draw());
  }
  report(state);
}

std::string dejavu_path() {
  std::string strPath;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
    FcChar8* pFile = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &pFile) == FcResultMatch)
      strPath = reinterpret_cast<const char*>(pFile);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return strPath;
}

// The reference: the same glyphs loaded and rendered by FreeType alone.
void BM_FreeTypeRender(benchmark::State& state) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, dejavu_path().c_str(), 0, &face)) {
    state.SkipWithError("no FreeType face");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, 16);
  for (auto _ : state) {
    for (int i = 0; i < kChars; ++i) {
      FT_Load_Char(face, kLine[i], FT_LOAD_DEFAULT);
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  }
  report(state);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

BENCHMARK(BM_DrawTextCached)->Arg(32)->Arg(16);
BENCHMARK(BM_DrawTextCold)->Arg(32)->Arg(16);
BENCHMARK(BM_FreeTypeRender);

}  // namespace

BENCHMARK_MAIN();
