// The real game killed at random instants while a scenario buys cars, upgrades them, takes the
// offline income and gets the first-run grant: after every kill the save opens as it is and its
// books balance. Gold moves only with what it buys or grants (the rounds are too short for a
// paid lap), so for every round
//   gold after - gold before + price of what was bought = offline gold paid + first-run grant,
// the offline gold paid is all of the settlement waiting (the one left by a killed round plus
// the one this round's absence adds) or none of it, whatever is not paid still waits, and the
// grant comes once per save.
//
// ROVANTA_KILLS sets the number of kills (default 20; the figures in the notes come from
// ROVANTA_KILLS=1000); the test prints its tally.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "economy/config_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"
#include "engine/time/clock.h"
#include "hub/project_mgr.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::SaveStore;
using Rovanta::ConfigMgr;
using Rovanta::GoldStringUtil;

// Enough gold for every car and every level of the tables.
const std::string kRich = "1" + std::string(200, '0');
constexpr const char* kKinds[] = {"ProfitAddLv_", "OilAddLv_", "SpeedAddLv_"};

// What the save holds, as the test reads it.
struct Books {
  std::string gold = "0";
  std::vector<int> owned;
  std::map<std::string, int> levels;  // "ProfitAddLv_3" -> 2
  bool granted = false;               // "InitGold" stored
  std::string pending = "0";          // offline gold waiting to be paid
  std::optional<DateTime> latest;     // where offline time starts
};

Books Read(const fs::path& data, bool* opened) {
  Books b;
  engine::Stores::Open(data);
  *opened = engine::Stores::LastOpenResult(engine::StoreKind::Save) !=
            engine::StoreDatabase::OpenResult::MovedAside;
  b.gold = SaveStore::Load<std::string>("Gold", "0");
  b.owned = SaveStore::Load("OwnCarList", std::vector<int>{});
  for (int id : b.owned) {
    for (const char* kind : kKinds) {
      const std::string key = kind + std::to_string(id);
      b.levels[key] = SaveStore::Load(key, 0);
    }
  }
  b.granted = SaveStore::KeyExists("InitGold");
  b.pending = SaveStore::Load<std::string>("OfflinePendingGold", "0");
  auto last = SaveStore::TryLoad<DateTime>("LastOffLineTime");
  auto seen = SaveStore::TryLoad<DateTime>("LatestSeenTime");
  if (last || seen) b.latest = std::max(last.value_or(DateTime{}), seen.value_or(DateTime{}));
  engine::Stores::Close();
  return b;
}

const Rovanta::car* Car(int id) { return ConfigMgr::instance->GetCarInfoByID(id); }

// The income per second the driver computes for these books.
std::string IncomePerSecond(const Books& b) {
  const ConfigMgr& config = *ConfigMgr::instance;
  std::string sum = "0";
  for (int id : b.owned) {
    const int rank = Car(id)->rank;
    auto level = [&](const char* kind) { return b.levels.at(kind + std::to_string(id)); };
    sum = GoldStringUtil::NumberStringPlus(
        sum, Rovanta::ProjectMgr::CarSecondProfit(*config.GetProfitAtt(rank, level("ProfitAddLv_")),
                                                  *config.GetOilAtt(rank, level("OilAddLv_")),
                                                  *config.GetSpeedAtt(rank, level("SpeedAddLv_"))));
  }
  return sum;
}

// The price of everything `after` holds beyond `before`: cars and upgrade levels.
std::string Spent(const Books& before, const Books& after, std::string* why) {
  const ConfigMgr& config = *ConfigMgr::instance;
  std::string spent = "0";
  for (int id : after.owned) {
    const Rovanta::car* row = Car(id);
    if (std::find(before.owned.begin(), before.owned.end(), id) == before.owned.end()) {
      spent = GoldStringUtil::NumberStringPlus(
          spent, GoldStringUtil::FormatScientificString(config.GetPriceByRank(row->rank)->buy));
    }
    for (const char* kind : kKinds) {
      const std::string key = kind + std::to_string(id);
      const int from = before.levels.count(key) ? before.levels.at(key) : 0;
      const int to = after.levels.at(key);
      if (to < from) *why += fmt::format(" {} fell from {} to {};", key, from, to);
      for (int lv = from + 1; lv <= to; ++lv) {
        const Rovanta::UpgradeCostClass* cost = config.GetUpgradeCostByRankAndLevel(row->rank, lv);
        const std::string& price = kind[0] == 'P' ? cost->profitCost
                                   : kind[0] == 'O' ? cost->oilCost
                                                    : cost->speedCost;
        spent = GoldStringUtil::NumberStringPlus(spent, GoldStringUtil::FormatScientificString(price));
      }
    }
  }
  for (int id : before.owned) {
    if (std::find(after.owned.begin(), after.owned.end(), id) == after.owned.end()) {
      *why += fmt::format(" car {} was lost;", id);
    }
  }
  return spent;
}

// One round's scenario: away for 30.5 minutes beyond the latest time seen, take the offline
// gold, buy a car, upgrade every kind.
std::string Scenario(double clockMinutes) {
  const std::string row = "ImageBg/ScrollView/Viewport/Content/ItemRow/Item/BtnBuy";
  std::string s = "set pref GuideFinish 3\nwait 1\npause\n";
  s += fmt::format("clock {:+.4f}\n", clockMinutes);
  s += "resume\nwait 1.5\ntap PanOffline/BtnReceive\n";
  s += "tap PanShow/PanBottom/BtnCarShop\ntap PanShop/" + row + "\nwait 0.3\n";
  s += "tap PanShop/ImageBg/BtnClose\n";
  for (const char* pair : {"BtnTips PanProfit", "BtnOil PanOil", "BtnSpeed PanSpeed"}) {
    const std::string p(pair);
    const std::string button = p.substr(0, p.find(' ')), panel = p.substr(p.find(' ') + 1);
    s += "tap PanShow/PanBottom/" + button + "\ntap " + panel + "/" + row + "\n";
    s += "tap " + panel + "/ImageBg/BtnUpgradeAll\nwait 0.5\ntap " + panel + "/ImageBg/BtnClose\n";
  }
  return s;
}

pid_t Launch(const fs::path& data, const fs::path& script) {
  const std::string binary = ROVANTA_BINARY;
  std::vector<std::string> args = {binary,       "--headless", "--data-dir", data.string(),
                                   "--script",   script.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

void Prepare(const fs::path& data) {
  fs::remove_all(data);
  engine::Stores::Open(data);
  SaveStore::Save("Gold", kRich);
  SaveStore::Save("OwnCarList", std::vector<int>{0});
  engine::PlayerPrefs::SetInt("GuideFinish", 3);
  engine::Stores::Close();
}

}  // namespace

TEST(KillTest, EveryKillLeavesTheBooksBalanced) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::SetLogSink([](engine::LogLevel, std::string_view) {});
  std::string error;
  ASSERT_TRUE(ConfigMgr::Init(&error)) << error;
  const char* wanted = std::getenv("ROVANTA_KILLS");
  const int kills = wanted ? std::atoi(wanted) : 20;

  engine::TestWorld world;
  const fs::path data = world.dataDir() / "data";
  const fs::path script = world.dataDir() / "round.scn";
  std::mt19937 rng(20261225);

  // How long a whole round runs, to spread the kills over it.
  Prepare(data);
  std::ofstream(script) << Scenario(30.5);
  auto begin = std::chrono::steady_clock::now();
  pid_t pid = Launch(data, script);
  ASSERT_GT(pid, 0);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the round itself fails";
  const auto roundUs = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - begin).count();

  int killed = 0, rounds = 0, grants = 0, offlinePaid = 0, offlineLeft = 0, bought = 0;
  int violations = 0;
  Prepare(data);
  while (killed < kills) {
    if (rounds % 40 == 39) Prepare(data);  // a new player: the grant, the first purchases again
    ++rounds;
    bool opened = true;
    const Books before = Read(data, &opened);
    // 30.5 minutes beyond the latest time seen: 30 whole minutes of offline income.
    const int64_t now = engine::Clock::Now().unixSeconds;
    const double minutes =
        (before.latest ? static_cast<double>(before.latest->unixSeconds - now) / 60.0 : 0) + 30.5;
    const std::string settlement =
        GoldStringUtil::NumberStringMulti(IncomePerSecond(before), "1800");
    std::ofstream(script, std::ios::trunc) << Scenario(minutes);

    pid = Launch(data, script);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % roundUs));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    killed += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

    const Books after = Read(data, &opened);
    std::string why;
    if (!opened) why += " the save was set aside;";
    const std::string spent = Spent(before, after, &why);
    const bool grant = !before.granted && after.granted;
    grants += grant;
    // Settled: this round's absence was counted (its stamp lies well past where it began).
    const int64_t start = before.latest ? before.latest->unixSeconds : now;
    const bool settled = after.latest && after.latest->unixSeconds > start + 15 * 60;
    const std::string waiting =
        GoldStringUtil::NumberStringPlus(before.pending, settled ? settlement : "0");
    // gold after + spent - gold before - grant = offline gold paid
    const std::string in = GoldStringUtil::NumberStringPlus(after.gold, spent);
    const std::string out = GoldStringUtil::NumberStringPlus(before.gold, grant ? "3000" : "0");
    const std::string sub = GoldStringUtil::NumberStringSub(in, out);
    const std::string paid = sub == "-1" ? "0" : sub;
    if (sub == "0" && !GoldStringUtil::CompareGoldString(in, out)) {
      why += fmt::format(" gold short by {};", GoldStringUtil::NumberStringSub(out, in));
    } else if (paid == "0") {
      if (after.pending != waiting) {
        why += fmt::format(" offline gold {} waiting, {} expected;", after.pending, waiting);
      }
      offlineLeft += waiting != "0";
    } else if (paid != waiting || after.pending != "0") {
      why += fmt::format(" paid {} with {} still waiting, the settlement was {};", paid,
                         after.pending, waiting);
    } else {
      ++offlinePaid;
    }
    bought += after.owned.size() > before.owned.size();
    if (!why.empty()) {
      ++violations;
      ADD_FAILURE() << "round " << rounds << ":" << why;
      if (violations > 5) break;
    }
  }
  fmt::print("kill test: {} rounds, {} kills at random instants over {} ms rounds, {} violations; "
             "{} grants, {} rounds bought a car, offline gold paid in {} rounds and left waiting "
             "in {}\n",
             rounds, killed, roundUs / 1000, violations, grants, bought, offlinePaid, offlineLeft);
  EXPECT_GE(killed, kills);
  EXPECT_GT(offlinePaid, 0);
  // With enough kills some land between the settlement and its payment.
  if (kills >= 200) {
    EXPECT_GT(offlineLeft, 0);
  }
  ConfigMgr::instance.reset();
}
