// A week of play in the balance simulator: `rovanta_balance --days 7` (six 10-minute sessions
// a day on the real hub, the "best income per gold" player), measured in wall time. Budget:
// under a minute.
//
// The simulator is found beside this program's build tree (tools/rovanta_balance), or through
// ROVANTA_BALANCE.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path Simulator() {
  if (const char* given = std::getenv("ROVANTA_BALANCE")) return given;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "tools" / "rovanta_balance";
}

void BalanceWeek(benchmark::State& state) {
  const std::filesystem::path simulator = Simulator();
  if (!std::filesystem::exists(simulator)) {
    state.SkipWithError(("no simulator at " + simulator.string()).c_str());
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "rovanta-week-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path dir = pattern;
  const std::string command = "SDL_AUDIODRIVER=dummy '" + simulator.string() +
                              "' --policy ratio --days 7 --out '" + (dir / "week").string() +
                              "' > /dev/null 2>&1";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (status != 0) {
      state.SkipWithError("the simulator did not finish the week");
      break;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BalanceWeek)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
