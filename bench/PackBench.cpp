// QimbaPack extract over an existing tree beside tar x of the same files over
// its own existing tree, as whole processes started in alternating order: the
// same files (a skin-like tree of a few hundred small files) written over the
// copies a first run left. The sides do nearly the same work: tar reads an
// uncompressed archive, QimbaPack deciphers its table and inflates each item.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A folder of this run, removed with everything in it when the program ends.
struct ScratchFolder {
  std::string strPath;
  ScratchFolder() {
    char szPattern[] = "/tmp/qimba-pack-bench-XXXXXX";
    if (mkdtemp(szPattern) == nullptr) std::abort();
    strPath = szPattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(strPath, ec);
  }
};

std::string ScratchDir() {
  static ScratchFolder s_folder;
  return s_folder.strPath;
}

void WriteFile(const std::string& strPath, const std::string& strData) {
  FILE* pFile = std::fopen(strPath.c_str(), "wb");
  if (pFile == nullptr) std::abort();
  std::fwrite(strData.data(), 1, strData.size(), pFile);
  std::fclose(pFile);
}

// Runs argv to its end; the seconds it took by the clock.
double RunSeconds(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& strArg : argv) args.push_back(const_cast<char*>(strArg.c_str()));
  args.push_back(nullptr);
  timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) std::abort();
  int nStatus = 0;
  waitpid(pid, &nStatus, 0);
  clock_gettime(CLOCK_MONOTONIC, &end);
  if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) std::abort();
  return (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) * 1e-9;
}

// 24 folders of 16 files from 512 bytes to 24 KiB: bitmaps, texts, fonts of a skin.
struct Fixture {
  std::string strPack, strTar, strPackOut, strTarOut;

  Fixture() {
    const std::string strDir = ScratchDir();
    const std::string strSource = strDir + "/src";
    mkdir(strSource.c_str(), 0700);
    uint32_t nSeed = 1;
    for (int nFolder = 0; nFolder < 24; ++nFolder) {
      const std::string strFolder = strSource + "/folder" + std::to_string(nFolder);
      mkdir(strFolder.c_str(), 0700);
      for (int nFile = 0; nFile < 16; ++nFile) {
        std::string strData(512 + (size_t)((nFolder * 16 + nFile) * 997) % (24 * 1024), '\0');
        // Half noise, half runs: compresses about as well as skin bitmaps do.
        for (size_t i = 0; i < strData.size(); ++i)
          strData[i] = (i / 64) % 2 ? (char)((nSeed = nSeed * 1103515245u + 12345u) >> 24) : (char)(i / 256);
        WriteFile(strFolder + "/item" + std::to_string(nFile) + ".bmp", strData);
      }
    }
    strPack = strDir + "/skin.pack";
    strTar = strDir + "/skin.tar";
    strPackOut = strDir + "/pack-out";
    strTarOut = strDir + "/tar-out";
    mkdir(strTarOut.c_str(), 0700);
    RunSeconds({QIMBA_PACK_TOOL, "create", strPack, strSource});
    RunSeconds({"/usr/bin/tar", "-C", strSource, "-cf", strTar, "."});
    // The existing trees both sides write over.
    RunSeconds(PackCommand());
    RunSeconds(TarCommand());
  }

  std::vector<std::string> PackCommand() const { return {QIMBA_PACK_TOOL, "extract", strPack, strPackOut}; }
  std::vector<std::string> TarCommand() const { return {"/usr/bin/tar", "-C", strTarOut, "-xf", strTar}; }
};

const Fixture& TheFixture() {
  static Fixture s_fixture;
  return s_fixture;
}

// Each iteration runs both sides, the order alternating; the benchmark's time
// is QimbaPack's, and tar's time and the ratio are counters beside it.
void BM_ExtractOverExistingTree(benchmark::State& state) {
  const Fixture& fixture = TheFixture();
  setenv("QIMBA_PACK_PASSWORD", "", 1);
  double dPack = 0, dTar = 0;
  bool bPackFirst = true;
  for (auto _ : state) {
    double dThisPack = 0;
    if (bPackFirst) {
      dThisPack = RunSeconds(fixture.PackCommand());
      dTar += RunSeconds(fixture.TarCommand());
    } else {
      dTar += RunSeconds(fixture.TarCommand());
      dThisPack = RunSeconds(fixture.PackCommand());
    }
    bPackFirst = !bPackFirst;
    dPack += dThisPack;
    state.SetIterationTime(dThisPack);
  }
  const double n = (double)state.iterations();
  state.counters["QimbaPack_ms"] = dPack / n * 1e3;
  state.counters["tar_ms"] = dTar / n * 1e3;
  state.counters["ratio"] = dPack / dTar;
}

}  // namespace

BENCHMARK(BM_ExtractOverExistingTree)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK_MAIN();
