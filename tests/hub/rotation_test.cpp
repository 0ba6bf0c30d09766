// The mini-game rotation and the loading scene: positions to scenes and levels, the stored best
// position, and the loading bar's creep, follow and run to 100 on real background loads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/time/time.h"
#include "hub/hub_world.h"
#include "hub/loading_panel.h"
#include "services/analytics_sink.h"

using Rovanta::ProjectMgr;
using ::testing::ElementsAre;

TEST(Rotation, PositionsGiveTheSceneAndTheLevel) {
  hubtest::HubWorld hub;
  hub.LoadHub();
  struct Case {
    int position, scene, level;
  };
  const Case cases[] = {{0, 0, 0},  {1, 1, 1},  {2, 2, 1},  {3, 3, 1}, {4, 4, 1},
                        {5, 5, 1},  {6, 1, 2},  {7, 2, 2},  {10, 5, 2}, {11, 1, 3},
                        {25, 5, 5}, {26, 1, 6}};
  for (const Case& c : cases) {
    hub.driver().MiniGameIndex = c.position;
    EXPECT_EQ(hub.driver().GetCurSceneID(), c.scene) << "position " << c.position;
    EXPECT_EQ(hub.driver().GetMiniGameLevel(), c.level) << "position " << c.position;
  }
}

TEST(Rotation, ARunIsPaidForTheGamesWonSinceItBegan) {
  hubtest::HubWorld hub;
  hub.LoadHub();
  struct Case {
    int start, position, paid, lossOrLeave;
  };
  // From the challenge button a run begins at 1; from a fold-out button at that game. A win pays
  // the paid position; a loss or a leave the one before it, the last game won.
  const Case cases[] = {{1, 1, 1, 0}, {1, 2, 2, 1}, {1, 4, 4, 3}, {1, 12, 12, 11},
                        {5, 5, 1, 0}, {5, 7, 3, 2}, {3, 3, 1, 0}, {5, 0, 0, 0}, {0, 2, 2, 1}};
  for (const Case& c : cases) {
    hub.driver().RunStartIndex = c.start;
    hub.driver().MiniGameIndex = c.position;
    EXPECT_EQ(hub.driver().PaidPosition(), c.paid) << "from " << c.start << " at " << c.position;
    EXPECT_EQ(hub.driver().CashOutPosition(true), c.paid);
    EXPECT_EQ(hub.driver().CashOutPosition(false), c.lossOrLeave);
  }
}

TEST(Rotation, GoNextMiniGameRaisesTheStoredBestOnlyUpward) {
  hubtest::HubWorld hub;
  for (int scene = 1; scene <= 5; ++scene) {
    engine::SceneManager::Register(scene, "Game" + std::to_string(scene), [](engine::SceneBuild&) {});
  }
  hub.LoadHub();
  hub.world.Frame();
  ProjectMgr& driver = hub.driver();
  EXPECT_EQ(driver.MiniGameIndex, 1);

  // Won positions 1 and 2, then collected at the third: the best stored is 2.
  driver.GoNextMiniGame();
  EXPECT_EQ(driver.MiniGameIndex, 2);
  driver.GoNextMiniGame();
  EXPECT_EQ(driver.MiniGameIndex, 3);
  EXPECT_EQ(Rovanta::DataMgr::instance->GetMiniGameIndex(), 2);
  driver.MiniGameIndex = 0;
  EXPECT_EQ(Rovanta::DataMgr::instance->GetMiniGameIndex(), 2);

  engine::SaveStore::Save("MiniGameIndex", 7);
  driver.MiniGameIndex = 3;
  driver.GoNextMiniGame();
  EXPECT_EQ(engine::SaveStore::Load("MiniGameIndex", 0), 7) << "a lower position is not stored";
  EXPECT_EQ(driver.MiniGameIndex, 4);

  // Each step on is told to the analytics bridge with the position left.
  std::vector<std::string> events;
  std::ifstream lines(Rovanta::AnalyticsSink::FilePath());
  for (std::string line; std::getline(lines, line);) {
    const auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object() && event.value("name", "").starts_with("LevelSuccess_")) {
      events.push_back(event.value("name", ""));
    }
  }
  EXPECT_THAT(events, ElementsAre("LevelSuccess_1", "LevelSuccess_2", "LevelSuccess_3"));

  // Every step goes through the loading scene, which then loads the position's scene.
  hub.world.Frame();
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 6);
  ASSERT_TRUE(hub.RunUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() == 4; }, 10));
  EXPECT_EQ(ProjectMgr::instance.get(), &driver);
}

namespace {

// One frame of the loading scene as the player sees it.
struct Sample {
  double time;
  float bar;
  float load;  // the background load's progress
  int scene;
};

std::vector<Sample> WatchLoading(hubtest::HubWorld& hub, int targetScene, float maxSeconds) {
  std::vector<Sample> samples;
  hub.driver().LoadLoadingScene();
  hub.world.Frame();
  auto* panel = engine::FindObjectOfType<Rovanta::LoadingPanel>();
  if (!panel) return samples;
  engine::Ref<Rovanta::LoadingPanel> live = panel;
  const engine::Ref<engine::Slider> bar = panel->progressBar;
  const double start = engine::Time::time();
  hub.RunUntil([&] {
    const int scene = engine::SceneManager::GetActiveScene()->buildIndex();
    if (live && bar) {
      samples.push_back({engine::Time::time() - start, bar->value(),
                         live->async ? live->async->progress() : 0.f, scene});
    }
    return scene == targetScene;
  }, maxSeconds);
  return samples;
}

}  // namespace

TEST(LoadingScene, BarCreepsWhileTheLoadIsSlowFollowsItAndRunsToAHundred) {
  hubtest::HubWorld hub;
  // A slow scene: one step of work per frame, over a thousand frames.
  engine::SceneManager::Register(1, "Slow", [](engine::SceneBuild& build) {
    for (int i = 0; i < 1000; ++i) build.Step([] {});
  });
  hub.LoadHub();
  hub.world.Frame();
  hub.driver().MiniGameIndex = 1;
  const std::vector<Sample> samples = WatchLoading(hub, 1, 60);
  ASSERT_GT(samples.size(), 100u);
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1);

  for (size_t i = 1; i < samples.size(); ++i) {
    const float step = samples[i].bar - samples[i - 1].bar;
    ASSERT_GE(step, -1e-6f) << "the bar never goes back (frame " << i << ")";
    ASSERT_LE(step, 0.0101f) << "one percent a frame at most (frame " << i << ")";
  }
  // Creep: a percent per 0.08 s (five frames at 60 per second), up to 60, while the load
  // lags behind.
  for (const Sample& s : samples) {
    if (s.time < 0.1) {
      EXPECT_EQ(s.bar, 0.f);
    }
    if (s.time > 0.2 && s.time < 4.5) {
      ASSERT_LT(s.load, 0.6f);
      EXPECT_GE(s.bar, (s.time - 0.2) / (5 / 60.) / 100 - 0.01) << "at " << s.time << " s";
      EXPECT_LE(s.bar, (s.time - 0.1) / 0.08 / 100 + 0.01) << "at " << s.time << " s";
    }
  }
  // Then it holds at 60 until the load passes it, and follows the load to 90.
  bool followed = false;
  for (const Sample& s : samples) {
    if (s.time < 5.5 || s.load >= 0.9f) continue;
    EXPECT_GE(s.bar + 1e-6f, 0.6f);
    EXPECT_LE(s.bar, std::max(0.6f, s.load) + 1e-6f) << "never ahead of the load";
    if (s.load > 0.65f) {
      EXPECT_NEAR(s.bar, std::floor(s.load * 100) / 100, 0.011f) << "keeps up with the load";
      followed = true;
    }
  }
  EXPECT_TRUE(followed);
  // Held at 0.9 the load waits for the bar's run to 100, one percent a frame.
  std::vector<float> run;
  for (const Sample& s : samples) {
    if (s.load >= 0.9f) run.push_back(s.bar);
  }
  ASSERT_GE(run.size(), 10u);
  EXPECT_FLOAT_EQ(run.back(), 1.f);
  for (size_t i = run.size() - 10; i + 1 < run.size(); ++i) {
    EXPECT_NEAR(run[i + 1] - run[i], 0.01f, 1e-4f);
  }
}

TEST(LoadingScene, FastLoadSkipsTheCreepAndRunsFromZeroToAHundredOnePercentAFrame) {
  hubtest::HubWorld hub;
  engine::SceneManager::Register(2, "Fast", [](engine::SceneBuild&) {});
  hub.LoadHub();
  hub.world.Frame();
  hub.driver().MiniGameIndex = 2;
  const std::vector<Sample> samples = WatchLoading(hub, 2, 10);
  std::vector<float> shown;
  for (const Sample& s : samples) {
    if (s.bar > 0 && (shown.empty() || s.bar != shown.back())) shown.push_back(s.bar);
  }
  ASSERT_EQ(shown.size(), 100u);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], (i + 1) / 100.f, 1e-5f);
  // Each percent lasted one frame: no creep steps of 0.08 s.
  size_t framesShowingProgress = 0;
  for (const Sample& s : samples) framesShowingProgress += s.bar > 0 && s.bar < 1;
  EXPECT_EQ(framesShowingProgress, 99u);
}

TEST(LoadingScene, ReturnToTheHubRebuildsItUnderTheSameDriver) {
  hubtest::HubWorld hub;
  hub.Own({0});
  hub.LoadHub();
  hub.world.RunFor(1.f);
  ProjectMgr* driver = &hub.driver();
  driver->MiniGameIndex = 0;  // a cash-out ends the run
  const std::vector<Sample> samples = WatchLoading(hub, 0, 10);
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 0);
  EXPECT_EQ(ProjectMgr::instance.get(), driver);
  hub.world.Frame();
  EXPECT_NE(hub.car(0), nullptr) << "the cars are placed again";
}

TEST(LoadingScene, WithoutADriverShowsAnEmptyBarAndLoadsNothing) {
  hubtest::HubWorld hub;
  engine::SceneManager::LoadSceneImmediate(6);
  hub.world.RunFor(2.f);
  auto* panel = engine::FindObjectOfType<Rovanta::LoadingPanel>();
  ASSERT_TRUE(panel && panel->progressBar);
  EXPECT_EQ(panel->progressBar->value(), 0.f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 6);
}
