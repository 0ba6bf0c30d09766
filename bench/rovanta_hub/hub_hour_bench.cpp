// The whole game for an hour of play: `rovanta --headless --seconds 3600` on a data folder that
// owns all twenty cars, measured in wall time. Budget: under two seconds. The game's CPU time
// (user and system, from the children's resource use) is counted beside it: wall time above it
// is time the game waited, for the disk above all.
//
// The game is found beside this program's build tree (src/app/rovanta), or through
// ROVANTA_BINARY.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/stores.h"

namespace {

std::filesystem::path GameBinary() {
  if (const char* given = std::getenv("ROVANTA_BINARY")) return given;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "src" / "app" / "rovanta";
}

// Twenty owned cars, the tutorial over, nothing else: what a player has after a few weeks.
bool PrepareDataDir(const std::filesystem::path& dir) {
  engine::Engine engine;
  if (!engine::Stores::Open(dir)) return false;
  std::vector<int> cars(20);
  std::iota(cars.begin(), cars.end(), 0);
  engine::SaveStore::Save("OwnCarList", cars);
  engine::PlayerPrefs::SetInt("GuideFinish", 3);
  engine::Stores::Close();
  return true;
}

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string StoredGold(const std::filesystem::path& dir) {
  engine::Engine engine;
  engine::Stores::Open(dir);
  std::string gold = engine::SaveStore::Load("Gold", "0");
  engine::Stores::Close();
  return gold;
}

void HubHourHeadless(benchmark::State& state) {
  const std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) {
    state.SkipWithError(("no game at " + game.string()).c_str());
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "rovanta-hour-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(pattern.data()) ? pattern : "";
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    if (!PrepareDataDir(dir)) {
      state.SkipWithError("the data folder could not be prepared");
      break;
    }
    const std::string command = "'" + game.string() + "' --headless --seconds 3600 --data-dir '" +
                                dir.string() + "' > /dev/null 2>&1";
    state.ResumeTiming();
    const double cpuBefore = ChildrenCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += ChildrenCpuSeconds() - cpuBefore;
    state.SetIterationTime(seconds);
    if (status != 0) {
      state.SkipWithError("the game did not exit cleanly");
      break;
    }
  }
  // An hour of twenty cars lapping leaves a long row of digits in the store.
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["gold_digits"] = static_cast<double>(StoredGold(dir).size());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(HubHourHeadless)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
