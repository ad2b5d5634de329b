// Console output of the frame benchmarks (names BM_Name/W/H/BPP[/...]) that
// ends with each figure beside its reference from the same run: memset of the
// same bytes for fills, memcpy of them for everything else. With repetitions
// the medians are compared.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qbench {

class FrameReferenceReporter : public benchmark::ConsoleReporter {
 public:
  // Colours on a terminal only, counters after each line, as the library's own default.
  explicit FrameReferenceReporter(std::set<std::string> fills)
      : benchmark::ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None), m_fills(std::move(fills)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || (!run.aggregate_name.empty() && run.aggregate_name != "median")) continue;
      const auto it = run.counters.find("MPix/s");
      if (it == run.counters.end()) continue;
      const std::string name = run.run_name.str();
      if (m_rates.find(name) == m_rates.end()) m_order.push_back(name);
      m_rates[name] = it->second.value;
    }
  }

  void Finalize() override {
    benchmark::ConsoleReporter::Finalize();
    std::printf("\n%-44s %10s  %-24s %10s %8s\n", "figure", "MPix/s", "reference", "MPix/s", "ratio");
    for (const std::string& name : m_order) {
      const std::string ref = ReferenceOf(name);
      const auto it = m_rates.find(ref);
      if (ref.empty() || it == m_rates.end()) continue;
      std::printf("%-44s %10.0f  %-24s %10.0f %7.1f%%\n", name.c_str(), m_rates[name], ref.c_str(), it->second,
                  100.0 * m_rates[name] / it->second);
    }
  }

 private:
  // BM_Memcpy/W/H/BPP or BM_Memset/W/H/BPP; empty for the references themselves.
  std::string ReferenceOf(const std::string& name) const {
    std::vector<std::string> parts;
    size_t nStart = 0;
    for (size_t i = 0; i <= name.size(); ++i)
      if (i == name.size() || name[i] == '/') {
        parts.push_back(name.substr(nStart, i - nStart));
        nStart = i + 1;
      }
    if (parts.size() < 4 || parts[0] == "BM_Memcpy" || parts[0] == "BM_Memset") return std::string();
    const char* pRef = m_fills.count(parts[0]) ? "BM_Memset" : "BM_Memcpy";
    return std::string(pRef) + "/" + parts[1] + "/" + parts[2] + "/" + parts[3];
  }

  std::set<std::string> m_fills;
  std::map<std::string, double> m_rates;
  std::vector<std::string> m_order;
};

// main() of a frame benchmark; fills names the benchmarks that fill.
inline int RunFrameBenchmarks(int argc, char** argv, std::set<std::string> fills) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FrameReferenceReporter reporter(std::move(fills));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qbench
