// rovanta_balance: plays the real hub headless for days of sessions with a buying policy, or a
// fixed plan of taps, and writes what happened as CSV. scripts/balance runs it and draws the
// plots; docs/balance.md explains the output.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "balance_run.h"
#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "engine/store/stores.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"

namespace {

// The PlayerPrefs key and the value that main stores under it before the hub scene loads, so the
// hub already finds the tutorial finished when it is built.
constexpr const char* kGuideFinish = "GuideFinish";
constexpr int kGuideOver = 3;

}  // namespace

// Checks the options and the plan, opens the stores, loads the tables and the hub, then plays.
// Returns 2 when the set-up fails, 1 when the play itself fails and 0 otherwise; a command line
// that does not parse ends with CLI11's own code.
int main(int argc, char** argv) {
  CLI::App cli{"Plays the real hub headless with a scripted player and writes CSV."};
  std::string policyName = "ratio";
  balance::SessionPattern pattern;
  std::string prefix = "balance";
  std::string planFile;
  std::string dataDirOption;
  bool quiet = true;
  bool rewards = false;
  cli.add_option("--policy", policyName, "ratio | wait | saver | track")
      ->check(CLI::IsMember({"ratio", "wait", "saver", "track"}));
  cli.add_flag("--rewards", rewards, "also take every paced free offer (packs, spins, boosts) when free");
  cli.add_option("--days", pattern.days, "days to play")->check(CLI::PositiveNumber);
  cli.add_option("--sessions-per-day", pattern.sessionsPerDay)->check(CLI::PositiveNumber);
  cli.add_option("--session-minutes", pattern.sessionMinutes)->check(CLI::PositiveNumber);
  cli.add_option("--hours-between", pattern.hoursBetween,
                 "hours from one session's start to the next one's that day")
      ->check(CLI::PositiveNumber);
  cli.add_option("--out", prefix, "CSV files are PREFIX_timeline.csv, _purchases.csv, _sessions.csv");
  cli.add_option("--plan", planFile, "play a fixed plan of taps instead of a policy");
  cli.add_option("--data-dir", dataDirOption, "the stores (default: a fresh temporary folder)");
  // The leading ! makes this a negated flag: giving --log sets quiet to false.
  cli.add_flag("!--log", quiet, "keep the game's log lines on stderr");
  CLI11_PARSE(cli, argc, argv);

  // From the start of the day's first session to the end of its last, so n sessions have n - 1
  // gaps. The defaults give 3 * 5 + 10 / 60, about 15.2 hours.
  const double dayHours = pattern.hoursBetween * (pattern.sessionsPerDay - 1) +
                          pattern.sessionMinutes / 60.0;
  // A plan does not use the session pattern, so the limit applies only without one.
  if (planFile.empty() && dayHours > 24) {
    fmt::print(stderr, "the sessions of a day do not fit in 24 hours\n");
    return 2;
  }
  std::vector<balance::PlanStep> plan;
  std::string error;
  // Read before any folder or engine exists, so a bad plan leaves nothing to clean up.
  if (!planFile.empty() && !balance::ReadPlan(planFile, &plan, &error)) {
    fmt::print(stderr, "{}\n", error);
    return 2;
  }

  std::filesystem::path dataDir = dataDirOption;
  bool ownDataDir = false;
  if (dataDir.empty()) {
    std::string folder = (std::filesystem::temp_directory_path() / "rovanta-balance-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, which is why it gets the
    // string's own buffer.
    if (!mkdtemp(folder.data())) {
      fmt::print(stderr, "no temporary folder for the stores\n");
      return 2;
    }
    dataDir = folder;
    // Only a folder made here is deleted at the end; one given with --data-dir stays with its
    // stores.
    ownDataDir = true;
  }
  if (quiet) engine::SetLogSink([](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) fmt::print(stderr, "{}\n", line);
  });

  int status = 0;
  {
    // The engine lives in this inner block so that it is destroyed before the log sink is reset
    // and the temporary folder removed.
    engine::Engine engine;
    engine::SceneManager::Register(0, "Main", Rovanta::HubScene::Build);
    engine::SceneManager::Register(6, "Loading", Rovanta::LoadingScene::Build);
    if (!engine::Stores::Open(dataDir)) {
      fmt::print(stderr, "the stores in {} could not be opened\n", dataDir.string());
      return 2;
    }
    // The stores are already open here, so this way out has to close them itself.
    if (!Rovanta::ConfigMgr::Init(&error)) {
      fmt::print(stderr, "config tables: {}\n", error);
      engine::Stores::Close();
      return 2;
    }
    // A player past the tutorial: it only guides the first purchases, and offline income is
    // paid from its end on.
    engine::PlayerPrefs::SetInt(kGuideFinish, kGuideOver);
    // Comes after the stores, the tables and the guide value, and before BalanceRun, whose frame
    // count starts with the hub in place.
    engine::SceneManager::LoadSceneImmediate(0);

    balance::BalanceRun run(engine);
    if (planFile.empty()) {
      // The option check has already refused other names, so the last branch stands for "ratio". A
      // new policy needs its name both there and here.
      const balance::Policy policy = policyName == "wait"    ? balance::Policy::Wait
                                     : policyName == "saver" ? balance::Policy::Saver
                                     : policyName == "track" ? balance::Policy::Track
                                                             : balance::Policy::Ratio;
      run.SetTakeRewards(rewards);
      // A failed play only sets the status; the quit, the summary and the closing of the stores
      // still follow.
      if (!run.Play(policy, pattern, prefix)) {
        fmt::print(stderr, "the CSV files {}_*.csv could not be written\n", prefix);
        status = 1;
      }
    } else if (!run.Play(plan, &error)) {
      fmt::print(stderr, "{}\n", error);
      status = 1;
    }
    // Runs while the stores are still open, so that whatever the game saves on quitting can reach
    // them. The gold is read after it, for the same reason before Close.
    engine.DispatchQuit();
    fmt::print("gold {}\n", Rovanta::DataMgr::instance ? Rovanta::DataMgr::instance->GetGold() : "0");
    fmt::print("frames {}\n", run.frames());
    engine::Stores::Close();
  }
  engine::SetLogSink(nullptr);
  if (ownDataDir) {
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be removed leaves the run's
    // status as it is.
    std::filesystem::remove_all(dataDir, ec);
  }
  return status;
}
