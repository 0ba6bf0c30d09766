// Store budgets: a read (PlayerPrefs or SaveStore) under 5 us, a durable write (a transaction,
// synced to disk) under 300 us. A plain write is in the file when it returns, unsynced.
// The stores live in a temporary folder under $ROVANTA_BENCH_DIR, else the system's temp folder,
// so the figures are those of that disk.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/stores.h"

namespace {

namespace fs = std::filesystem;

// Opens the stores in a fresh folder, filled like a player's after some hours of play.
class StoreFixture : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    const char* base = std::getenv("ROVANTA_BENCH_DIR");
    std::string pattern =
        ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "rovanta-bench-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) dir_ = made;
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    engine::Stores::Open(dir_);
    for (int car = 1; car <= 20; ++car) {
      engine::SaveStore::Save("ProfitAddLv_" + std::to_string(car), car);
      engine::SaveStore::Save("OilAddLv_" + std::to_string(car), car);
      engine::SaveStore::Save("SpeedAddLv_" + std::to_string(car), car);
    }
    engine::SaveStore::Save("Gold", "123456789012345678901234567890");
    engine::SaveStore::Save("OwnCarList", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8});
    engine::SaveStore::Save("LastOffLineTime", engine::Clock::Now());
    engine::SaveStore::Save("IsAudio", true);
    engine::PlayerPrefs::SetInt("GuideFinish", 3);
    engine::PlayerPrefs::SetString("Characters", "001,True;002,False;003,False;004,True");
  }
  void TearDown(const benchmark::State&) override {
    engine::Stores::Close();
    engine::SetLogSink(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

 private:
  fs::path dir_;
};

BENCHMARK_F(StoreFixture, PrefsGetInt)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("GuideFinish"));
}

BENCHMARK_F(StoreFixture, PrefsGetString)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetString("Characters"));
}

BENCHMARK_F(StoreFixture, PrefsGetAbsentKey)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("Never", 1));
}

BENCHMARK_F(StoreFixture, SaveLoadInt)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::SaveStore::Load("SpeedAddLv_7", 0));
}

BENCHMARK_F(StoreFixture, SaveLoadString)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::SaveStore::Load("Gold", "0"));
}

BENCHMARK_F(StoreFixture, SaveLoadIntList)(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::SaveStore::Load("OwnCarList", std::vector<int>{}));
  }
}

BENCHMARK_F(StoreFixture, SaveLoadDateTime)(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::SaveStore::Load("LastOffLineTime", engine::DateTime{}));
  }
}

BENCHMARK_F(StoreFixture, SaveKeyExists)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::SaveStore::KeyExists("IsAudio"));
}

// Each iteration is one durable transaction, a purchase's shape: it returns after the log is
// synced to disk.
BENCHMARK_F(StoreFixture, SaveDurableTransaction)(benchmark::State& state) {
  long gold = 1000;
  std::vector<int> owned{1, 2, 3};
  for (auto _ : state) {
    engine::SaveStore::Transaction buy;
    engine::SaveStore::Save("Gold", std::to_string(++gold));
    engine::SaveStore::Save("OwnCarList", owned);
    buy.Commit();
  }
}

// A plain write, as a lap's gold: in the file (safe from a kill of the game) when it returns.
BENCHMARK_F(StoreFixture, SaveWriteString)(benchmark::State& state) {
  long gold = 1000;
  for (auto _ : state) engine::SaveStore::Save("Gold", std::to_string(++gold));
}

BENCHMARK_F(StoreFixture, SaveWriteInt)(benchmark::State& state) {
  int level = 0;
  for (auto _ : state) engine::SaveStore::Save("ProfitAddLv_3", ++level);
}

BENCHMARK_F(StoreFixture, PrefsSetInt)(benchmark::State& state) {
  int level = 0;
  for (auto _ : state) engine::PlayerPrefs::SetInt("LevelDirftGame", ++level);
}

}  // namespace

BENCHMARK_MAIN();
