// Parsing a dialog-like UTF-16 document of about 2 MB into elements.
//
// Every figure counts the bytes of the same UTF-16 text, so the rates compare
// directly:
//  - QimbaXmlLoadStr: CQimbaXmlDoc::LoadXmlStr (copy, in-place parse, one
//    element per tag and one record per attribute) and Clean.
//  - PugiUtf16: pugixml given the same UTF-16 bytes (it converts them to UTF-8
//    and parses), default options and minimal options; then the tree is freed.
//  - PugiUtf8: pugixml on the document already converted to UTF-8, its own
//    fastest case, default options and minimal options; then the tree is
//    freed. The reference for the target: no slower than PugiUtf8Minimal.
//  - ScanForLt: counting the "<" of the UTF-16 text, the bound for any parser
//    that looks at every code unit.
//
// Each iteration builds and frees a whole document. The framework's document
// holds about 5 MB (text copy, elements, attributes; while it parses, also
// 2 bits a code unit of masks that the copy makes): its element and
// attribute blocks return to the framework's own bounded list of pool blocks
// when the document is cleaned, and the next load takes them again, as
// repeated loads in an application do. Run with the default allocator
// settings: setting any glibc malloc tunable (GLIBC_TUNABLES) also freezes its
// mmap threshold at 128 KB, and then every buffer of that size or more (our
// 2 MB text copy among them) is mapped and faulted in anew on every load.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>

#include "QimbaXml.h"
#include "qhost/hostctl.h"

namespace {

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

const std::u16string& DialogText() {
  static const std::u16string text = [] {
    std::u16string t = u"<?xml version=\"1.0\" encoding=\"unicode\" standalone=\"yes\" ?>\r\n"
                       u"<dialog name=\"main\" class=\"CQimbaDlg\" rect=\"0,0,480,272\" style=\"main\">\r\n";
    for (int page = 0; t.size() * 2 < 2 * 1024 * 1024; ++page) {
      std::string p = std::to_string(page);
      t += Widen("\t<!-- page " + p + " -->\r\n");
      t += Widen("\t<layer name=\"page" + p + "\" class=\"CQimbaLayer\" rect=\"0,0,480,272\" visible=\"1\">\r\n");
      for (int i = 0; i < 6; ++i) {
        std::string n = p + "_" + std::to_string(i);
        t += Widen("\t\t<button name=\"btn" + n + "\" class=\"CQimbaButton\" rect=\"" +
                   std::to_string(10 + i * 70) + ",200,64,40\" text=\"IDS_BTN_" + n +
                   "\" normal=\"btn_normal.bmp\" pressed=\"btn_pressed.bmp\" notify=\"1\"/>\r\n");
        t += Widen("\t\t<static name=\"lbl" + n + "\" class=\"CQimbaStatic\" rect=\"" +
                   std::to_string(10 + i * 70) + ",20,64,24\" text=\"IDS_LBL_" + n +
                   "\" align=\"left\" font=\"small\" color=\"text\"/>\r\n");
      }
      t += u"\t\t<scrollbar name=\"bar\" rect=\"460,0,20,272\" min=\"0\" max=\"100\" pos=\"0\">\r\n"
           u"\t\t\t<thumb normal=\"thumb.bmp\"/>\r\n\t\t</scrollbar>\r\n";
      t += u"\t</layer>\r\n";
    }
    t += u"</dialog>\r\n";
    return t;
  }();
  return text;
}

int64_t TextBytes() { return static_cast<int64_t>(DialogText().size() * sizeof(char16_t)); }

void BM_QimbaXmlLoadStr(benchmark::State& state) {
  const std::u16string& text = DialogText();
  for (auto _ : state) {
    CQimbaXmlDoc doc;
    if (!doc.LoadXmlStr(text.c_str())) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc.GetRootElem());
  }
  state.SetBytesProcessed(state.iterations() * TextBytes());
}
BENCHMARK(BM_QimbaXmlLoadStr)->Unit(benchmark::kMillisecond);

void PugiUtf16(benchmark::State& state, unsigned options) {
  const std::u16string& text = DialogText();
  for (auto _ : state) {
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size() * sizeof(char16_t), options, pugi::encoding_utf16_le);
    if (!result) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(state.iterations() * TextBytes());
}

void BM_PugiUtf16Default(benchmark::State& state) { PugiUtf16(state, pugi::parse_default); }
BENCHMARK(BM_PugiUtf16Default)->Unit(benchmark::kMillisecond);

void BM_PugiUtf16Minimal(benchmark::State& state) { PugiUtf16(state, pugi::parse_minimal); }
BENCHMARK(BM_PugiUtf16Minimal)->Unit(benchmark::kMillisecond);

void PugiUtf8(benchmark::State& state, unsigned options) {
  static const std::string utf8 = qhost::utf16_to_utf8(DialogText().c_str(), DialogText().size());
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!doc.load_buffer(utf8.data(), utf8.size(), options, pugi::encoding_utf8)) {
      state.SkipWithError("parse failed");
    }
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(state.iterations() * TextBytes());
}

void BM_PugiUtf8Default(benchmark::State& state) { PugiUtf8(state, pugi::parse_default); }
BENCHMARK(BM_PugiUtf8Default)->Unit(benchmark::kMillisecond);

void BM_PugiUtf8Minimal(benchmark::State& state) { PugiUtf8(state, pugi::parse_minimal); }
BENCHMARK(BM_PugiUtf8Minimal)->Unit(benchmark::kMillisecond);

void BM_ScanForLt(benchmark::State& state) {
  const std::u16string& text = DialogText();
  for (auto _ : state) {
    size_t nCount = 0;
    for (char16_t c : text) nCount += c == u'<';
    benchmark::DoNotOptimize(nCount);
  }
  state.SetBytesProcessed(state.iterations() * TextBytes());
}
BENCHMARK(BM_ScanForLt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
