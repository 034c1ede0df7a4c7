#pragma once
// What a benchmark measures must really be there. A missing data folder, an empty world
// or work that never ran fails the benchmark (no figures, the reason printed in their
// place) and the program's exit code, instead of timing nothing.
//
//   if (!bench::Require(state, !crowd.empty(), "no customers")) return;
//   ...
//   HM_BENCHMARK_MAIN();   // in place of BENCHMARK_MAIN(); or bench::Run() in an own main
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

namespace bench {

inline std::atomic<int>& Failures() {
  static std::atomic<int> failures{0};
  return failures;
}

// True when `ok`; else fails the benchmark with `why` and returns false. Call it before
// or after the timed loop, never inside it.
inline bool Require(benchmark::State& state, bool ok, const std::string& why) {
  if (ok) return true;
  Failures().fetch_add(1);
  state.SkipWithError(why.c_str());
  return false;
}

// The folder the benchmark reads its content from must be there with `sub` in it.
inline bool RequireFolder(benchmark::State& state, const std::filesystem::path& folder, const char* sub) {
  std::error_code ec;
  return Require(state, std::filesystem::is_directory(folder / sub, ec),
                 "no '" + (folder / sub).string() + "': build the packaged data folder first");
}

// Runs the benchmarks the command line selects, shown by `reporter` (the console when
// null); the exit code is 1 when one failed.
inline int Run(benchmark::BenchmarkReporter* reporter = nullptr) {
  benchmark::RunSpecifiedBenchmarks(reporter);
  if (const int failed = Failures().load()) {
    std::fprintf(stderr, "%d benchmark(s) failed: what they measure is missing\n", failed);
    return 1;
  }
  return 0;
}

}  // namespace bench

#define HM_BENCHMARK_MAIN()                                                   \
  int main(int argc, char** argv) {                                           \
    benchmark::Initialize(&argc, argv);                                       \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;         \
    const int code = bench::Run();                                            \
    benchmark::Shutdown();                                                    \
    return code;                                                              \
  }                                                                           \
  int main(int, char**)
