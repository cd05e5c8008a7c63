// The script checker's cost: every day of a Season calendar read from a 2,000-line script, and
// `frostpane check` of the built-in show (every day read, every frame of every set it uses
// checked and decoded once). The goal for the built-in show is well under a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "commands/check_command.h"

namespace {

std::string WriteLongScript() {
  const auto path = std::filesystem::temp_directory_path() / "fp_bench_script.txt";
  std::ofstream out(path);
  out << "backdrop rooma\nwindow winbcka 270 60\nprepare 10\nsnow 150 0 5 10 2 4\n";
  out << "m static $         $    240  $      r 0 1 20 3 1 5 10\n";
  for (int line = 4; line < 2000; ++line) {
    switch (line % 8) {
      case 0:
        out << "day " << (line / 8) % 62 + 1 << " " << (line / 8) % 62 + 5 << "\n";
        break;
      case 1:
        out << "simple (om) candle " << line % 700 << " 240 " << line << " r 0 1\n";
        break;
      case 2:
        out << "u fire " << line % 600 << " " << line << "\n";
        break;
      case 3:
        out << "msimple robins " << line % 500 << " 300 " << line << " a 100000 0\n";
        break;
      case 4:
        out << "data \"a, b\", " << line << ", \"c\"\n";
        break;
      case 5:
        out << "sound bell r 0 5 3 010000 2\n";
        break;
      case 6:
        out << "# a comment line with some words in it\n";
        break;
      default:
        out << "day\n";
        break;
    }
  }
  return path.string();
}

void BM_CheckSeason2000Lines(benchmark::State& state) {
  fp::CheckOptions options;
  options.scriptPath = WriteLongScript();
  std::vector<fp::DayCheck> results;
  int32_t mode = 0;
  std::string error;
  for (auto _ : state) {
    fp::CheckScriptDays(options, results, mode, error);
    benchmark::DoNotOptimize(results.data());
  }
  int failing = 0;
  for (const fp::DayCheck& r : results) failing += !r.ok;
  state.counters["days"] = static_cast<double>(results.size());
  state.counters["failing"] = failing;  // 0: every reading went through all 2,000 lines
}
BENCHMARK(BM_CheckSeason2000Lines)->Unit(benchmark::kMillisecond);

void BM_CheckBuiltInShow(benchmark::State& state) {
  fp::CheckOptions options;  // no script: the built-in show and its pictures
  std::vector<fp::DayCheck> results;
  int32_t mode = 0;
  std::string error;
  for (auto _ : state) {
    fp::CheckScriptDays(options, results, mode, error);
    benchmark::DoNotOptimize(results.data());
  }
  int failing = 0;
  std::size_t sets = 0;
  for (const fp::DayCheck& r : results) {
    failing += r.Failed();
    sets += r.sets.size();
  }
  state.counters["days"] = static_cast<double>(results.size());
  state.counters["sets_per_day"] = results.empty() ? 0.0 : double(sets) / double(results.size());
  state.counters["failing"] = failing;  // 0: the built-in show is clean
}
BENCHMARK(BM_CheckBuiltInShow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
