// Text drawing at 16 pixels into 480 x 272 DIB sections of 32 and 16 bits.
//
// Cached: DrawTextW of a line drawn before (its layout and glyphs cached),
// beside the same glyphs drawn from FreeType's own cache (FTC sbit cache) at
// the same places into the same kind of bitmap with a plain blend; both sides
// ink the same pixels ("same_pixels" says so, checked before timing).
// Shaped: DrawTextW of an Arabic line and a kerned Latin line drawn before,
// beside HarfBuzz shaping the line on every draw plus the FTC sbit cache
// drawing its glyphs (the work a renderer without a cache of shaped runs does).
// The reference keeps its glyphs' cache nodes referenced: unreferenced, this
// FreeType's cache was seen to miscount its weight and render them again on
// every lookup.
// Changing: DrawTextW of a line that differs on every draw, laid out and
// shaped each time (compare with the cached figure of the code before shaping).
// Cold: DrawTextW with the glyph cache flushed before each line, beside
// FreeType's FT_Load_Char + FT_Render_Glyph of the same characters.
#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "qhost/textctl.h"

namespace {

const char16_t kLine[] = u"Quick brown fox 1234";
constexpr int kChars = 20;
static_assert(sizeof(kLine) / sizeof(kLine[0]) == kChars + 1, "a 20-character line");

const char16_t kArabic[] = u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645 \u0641\u064A "
                           u"\u0625\u0639\u062F\u0627\u062F\u0627\u062A";
const char16_t kKerned[] = u"AVATAR Wave To Yoga";

constexpr int kWidth = 480, kHeight = 272, kPixels = 16;
constexpr COLORREF kText = RGB(20, 30, 40);
const RECT kRect = {10, 100, 470, 130};

class Target {
 public:
  explicit Target(int nBits) : m_nBits(nBits) {
    struct {
      BITMAPINFOHEADER h;
      DWORD masks[3];
    } info = {};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = kWidth;
    info.h.biHeight = -kHeight;
    info.h.biPlanes = 1;
    info.h.biBitCount = (WORD)nBits;
    info.h.biCompression = nBits == 16 ? BI_BITFIELDS : BI_RGB;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    m_hBitmap = CreateDIBSection(NULL, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                 &m_pBits, NULL, 0);
    m_hdc = CreateCompatibleDC(NULL);
    m_hOldBitmap = SelectObject(m_hdc, m_hBitmap);
    LOGFONTW lf = {};
    lf.lfHeight = -kPixels;
    lf.lfWeight = FW_NORMAL;
    const char kFace[] = "DejaVu Sans";
    for (size_t i = 0; i < sizeof(kFace); ++i) lf.lfFaceName[i] = (WCHAR)kFace[i];
    m_hFont = CreateFontIndirectW(&lf);
    m_hOldFont = SelectObject(m_hdc, m_hFont);
    SetBkMode(m_hdc, TRANSPARENT);
    SetTextColor(m_hdc, kText);
    clear();
  }
  ~Target() {
    SelectObject(m_hdc, m_hOldFont);
    SelectObject(m_hdc, m_hOldBitmap);
    DeleteDC(m_hdc);
    DeleteObject(m_hFont);
    DeleteObject(m_hBitmap);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  int draw(const char16_t* p = kLine) {
    RECT rc = kRect;
    return DrawTextW(m_hdc, reinterpret_cast<LPCWSTR>(p), -1, &rc, DT_SINGLELINE | DT_NOPREFIX);
  }
  void clear() { std::memset(m_pBits, 0xFF, bytes()); }
  size_t bytes() const { return (size_t)kWidth * kHeight * (size_t)(m_nBits / 8); }
  std::string pixels() const { return std::string(static_cast<const char*>(m_pBits), bytes()); }
  uint8_t* bits() const { return static_cast<uint8_t*>(m_pBits); }
  int depth() const { return m_nBits; }
  HFONT font() const { return m_hFont; }
  int ascent() const {
    TEXTMETRICW tm = {};
    GetTextMetricsW(m_hdc, &tm);
    return tm.tmAscent;
  }

 private:
  int m_nBits;
  void* m_pBits = nullptr;
  HBITMAP m_hBitmap = NULL;
  HDC m_hdc = NULL;
  HFONT m_hFont = NULL;
  HGDIOBJ m_hOldBitmap = NULL, m_hOldFont = NULL;
};

void report(benchmark::State& state, int nGlyphs) {
  state.SetItemsProcessed((int64_t)state.iterations() * nGlyphs);
  state.counters["lines/s"] =
      benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// The FreeType cache side: faces by path, sbits at the benchmark's size,
// rendered as the host renders (hinted, anti-aliased, outlines only).
class FreeTypeCache {
 public:
  explicit FreeTypeCache(const std::string& strPath) : m_strPath(strPath) {
    m_bOk = FT_Init_FreeType(&m_library) == 0 &&
            FTC_Manager_New(m_library, 0, 0, 0, &FreeTypeCache::request, nullptr, &m_manager) == 0 &&
            FTC_SBitCache_New(m_manager, &m_sbits) == 0;
    m_type.face_id = this;
    m_type.width = kPixels;
    m_type.height = kPixels;
    m_type.flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER;
  }
  ~FreeTypeCache() {
    for (FTC_Node n : m_pinned) FTC_Node_Unref(n, m_manager);
    if (m_manager != nullptr) FTC_Manager_Done(m_manager);
    if (m_library != nullptr) FT_Done_FreeType(m_library);
  }
  FreeTypeCache(const FreeTypeCache&) = delete;
  FreeTypeCache& operator=(const FreeTypeCache&) = delete;
  bool ok() const { return m_bOk; }
  // Keeps the glyphs' cache nodes referenced, so that they stay whatever the
  // cache's accounting says.
  void pin(const std::vector<FT_UInt>& rGlyphs) {
    for (FT_UInt g : rGlyphs) {
      FTC_SBit p = nullptr;
      FTC_Node n = nullptr;
      if (FTC_SBitCache_Lookup(m_sbits, &m_type, g, &p, &n) == 0 && n != nullptr)
        m_pinned.push_back(n);
    }
  }
  // The rendered glyph, or null.
  FTC_SBit sbit(FT_UInt nGlyph) {
    FTC_SBit p = nullptr;
    if (FTC_SBitCache_Lookup(m_sbits, &m_type, nGlyph, &p, nullptr) != 0) return nullptr;
    return p;
  }
  FT_Face face() {
    FT_Face f = nullptr;
    FTC_Manager_LookupFace(m_manager, this, &f);
    return f;
  }

 private:
  static FT_Error request(FTC_FaceID id, FT_Library lib, FT_Pointer, FT_Face* pFace) {
    return FT_New_Face(lib, static_cast<FreeTypeCache*>(id)->m_strPath.c_str(), 0, pFace);
  }
  std::string m_strPath;
  bool m_bOk = false;
  FT_Library m_library = nullptr;
  FTC_Manager m_manager = nullptr;
  FTC_SBitCache m_sbits = nullptr;
  std::vector<FTC_Node> m_pinned;
  FTC_ImageTypeRec m_type = {};
};

inline uint32_t plain_mix(uint32_t t, uint32_t d, uint32_t a) {
  return (t * a + d * (255 - a) + 127) / 255;
}

// One sbit with its first column at x and first row at y, clipped to kRect.
void plain_blend(const Target& t, FTC_SBit s, int x, int y) {
  const uint32_t r = GetRValue(kText), g = GetGValue(kText), b = GetBValue(kText);
  for (int j = 0; j < s->height; ++j) {
    const int py = y + j;
    if (py < kRect.top || py >= kRect.bottom) continue;
    const uint8_t* pCov = s->buffer + (ptrdiff_t)j * s->pitch;
    for (int i = 0; i < s->width; ++i) {
      const int px = x + i;
      const uint32_t a = pCov[i];
      if (px < kRect.left || px >= kRect.right || a == 0) continue;
      if (t.depth() == 32) {
        uint8_t* d = t.bits() + ((size_t)py * kWidth + px) * 4;
        d[0] = (uint8_t)plain_mix(b, d[0], a);
        d[1] = (uint8_t)plain_mix(g, d[1], a);
        d[2] = (uint8_t)plain_mix(r, d[2], a);
        d[3] = 0;
      } else {
        uint16_t* d = reinterpret_cast<uint16_t*>(t.bits()) + (size_t)py * kWidth + px;
        const uint32_t p = *d;
        *d = (uint16_t)((plain_mix(r >> 3, p >> 11, a) << 11) |
                        (plain_mix(g >> 2, (p >> 5) & 0x3F, a) << 5) | plain_mix(b >> 3, p & 0x1F, a));
      }
    }
  }
}

struct placed {
  FT_UInt nGlyph;
  int32_t x26, y26;
};

void pin(FreeTypeCache& c, const std::vector<placed>& glyphs) {
  std::vector<FT_UInt> ids;
  for (const placed& p : glyphs) ids.push_back(p.nGlyph);
  c.pin(ids);
}

void draw_placed(const Target& t, FreeTypeCache& c, const std::vector<placed>& glyphs, int nBaseline) {
  for (const placed& p : glyphs)
    if (FTC_SBit s = c.sbit(p.nGlyph))
      plain_blend(t, s, kRect.left + ((p.x26 + 32) >> 6) + s->left,
                  nBaseline - ((p.y26 + 32) >> 6) - s->top);
}

// The glyphs and places DrawTextW lays the line out with.
std::vector<placed> layout_of(const Target& t, const char16_t* p) {
  std::vector<placed> out;
  const auto lines = qhost::text_line_glyphs(t.font(), reinterpret_cast<LPCWSTR>(p), -1,
                                             DT_SINGLELINE | DT_NOPREFIX, kRect.right - kRect.left);
  if (!lines.empty())
    for (const auto& g : lines[0]) out.push_back({g.nGlyph, g.x26, g.y26});
  return out;
}

// HarfBuzz's shaping of the line at the benchmark's size.
class Shaper {
 public:
  explicit Shaper(FT_Face face) {
    hb_face_t* f = hb_ft_face_create_referenced(face);
    m_pFont = hb_font_create(f);
    hb_face_destroy(f);
    hb_font_set_scale(m_pFont, kPixels * 64, kPixels * 64);
    m_pBuffer = hb_buffer_create();
  }
  ~Shaper() {
    hb_buffer_destroy(m_pBuffer);
    hb_font_destroy(m_pFont);
  }
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;
  void shape(const char16_t* p, std::vector<placed>& rOut) {
    hb_buffer_clear_contents(m_pBuffer);
    hb_buffer_add_utf16(m_pBuffer, reinterpret_cast<const uint16_t*>(p), -1, 0, -1);
    hb_buffer_guess_segment_properties(m_pBuffer);
    hb_shape(m_pFont, m_pBuffer, nullptr, 0);
    unsigned int n = 0;
    const hb_glyph_info_t* pInfo = hb_buffer_get_glyph_infos(m_pBuffer, &n);
    const hb_glyph_position_t* pPos = hb_buffer_get_glyph_positions(m_pBuffer, nullptr);
    rOut.clear();
    int32_t nPen = 0;
    for (unsigned int i = 0; i < n; ++i) {
      rOut.push_back({pInfo[i].codepoint, nPen + pPos[i].x_offset, pPos[i].y_offset});
      nPen += pPos[i].x_advance;
    }
  }

 private:
  hb_font_t* m_pFont;
  hb_buffer_t* m_pBuffer;
};

// Whether drawing with DrawTextW and with fReference give the same pixels.
template <typename F>
bool same_pixels(Target& t, const char16_t* p, F fReference) {
  t.clear();
  t.draw(p);
  const std::string host = t.pixels();
  t.clear();
  fReference();
  const std::string reference = t.pixels();
  t.clear();
  return host == reference && host != std::string(t.bytes(), '\xFF');
}

const char16_t* line_of(int nLine) {
  return nLine == 0 ? kLine : nLine == 1 ? kArabic : kKerned;
}

void BM_DrawTextCached(benchmark::State& state) {
  Target target((int)state.range(0));
  const char16_t* p = line_of((int)state.range(1));
  target.draw(p);  // fills the caches
  for (auto _ : state) benchmark::DoNotOptimize(target.draw(p));
  report(state, (int)layout_of(target, p).size());
}

void BM_FtcSbitDraw(benchmark::State& state) {
  Target target((int)state.range(0));
  const char16_t* p = line_of((int)state.range(1));
  FreeTypeCache cache(qhost::font_face_file(target.font(), 'A'));
  if (!cache.ok()) return state.SkipWithError("no FreeType cache");
  const std::vector<placed> glyphs = layout_of(target, p);
  pin(cache, glyphs);
  const int nBaseline = kRect.top + target.ascent();
  state.counters["same_pixels"] =
      same_pixels(target, p, [&] { draw_placed(target, cache, glyphs, nBaseline); });
  for (auto _ : state) {
    draw_placed(target, cache, glyphs, nBaseline);
    benchmark::ClobberMemory();
  }
  report(state, (int)glyphs.size());
}

void BM_HarfBuzzFtcDraw(benchmark::State& state) {
  Target target((int)state.range(0));
  const char16_t* p = line_of((int)state.range(1));
  FreeTypeCache cache(qhost::font_face_file(target.font(), p[0]));
  if (!cache.ok() || cache.face() == nullptr) return state.SkipWithError("no FreeType cache");
  Shaper shaper(cache.face());
  std::vector<placed> glyphs;
  shaper.shape(p, glyphs);
  pin(cache, glyphs);
  const int nBaseline = kRect.top + target.ascent();
  state.counters["same_pixels"] = same_pixels(target, p, [&] {
    shaper.shape(p, glyphs);
    draw_placed(target, cache, glyphs, nBaseline);
  });
  for (auto _ : state) {
    shaper.shape(p, glyphs);
    draw_placed(target, cache, glyphs, nBaseline);
    benchmark::ClobberMemory();
  }
  report(state, (int)glyphs.size());
}

// A line that differs on every draw (a counter), so that each is laid out
// and shaped anew; its glyphs stay cached.
void BM_DrawTextChanging(benchmark::State& state) {
  Target target((int)state.range(0));
  char16_t line[kChars + 1];
  std::memcpy(line, kLine, sizeof(line));
  unsigned n = 0;
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) line[kChars - 1 - i] = (char16_t)(u'0' + (n >> (3 * i)) % 8);
    n = (n + 1) % 4096;
    benchmark::DoNotOptimize(target.draw(line));
  }
  report(state, kChars);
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
  report(state, kChars);
}

// The cold reference: the same characters loaded and rendered by FreeType alone.
void BM_FreeTypeRender(benchmark::State& state) {
  Target target(32);
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 ||
      FT_New_Face(library, qhost::font_face_file(target.font(), 'A').c_str(), 0, &face)) {
    state.SkipWithError("no FreeType face");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, kPixels);
  for (auto _ : state) {
    for (int i = 0; i < kChars; ++i) {
      FT_Load_Char(face, kLine[i], FT_LOAD_DEFAULT);
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  }
  report(state, kChars);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// Arguments: bits, line (0 plain Latin, 1 Arabic, 2 kerned Latin).
BENCHMARK(BM_DrawTextCached)->ArgsProduct({{32, 16}, {0, 1, 2}});
BENCHMARK(BM_FtcSbitDraw)->ArgsProduct({{32, 16}, {0}});
BENCHMARK(BM_HarfBuzzFtcDraw)->ArgsProduct({{32, 16}, {1, 2}});
BENCHMARK(BM_DrawTextChanging)->Arg(32)->Arg(16);
BENCHMARK(BM_DrawTextCold)->Arg(32)->Arg(16);
BENCHMARK(BM_FreeTypeRender);

}  // namespace

BENCHMARK_MAIN();
