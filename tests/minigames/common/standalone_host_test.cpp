// A mini-game with no hub: the standalone host keeps the game to itself, and a level that cannot
// load still shows its message and goes to the hub's scene.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/common/mini_game.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/scene_list.h"

namespace {

using minigames::MiniGameHost;
using minigames::SceneIndex;
using Rovanta::MiniGame;

TEST(StandaloneHost, KeepsTheGameToItselfAndLeavesTheTimeScaleAlone) {
  engine::TestWorld world;
  MiniGameHost& host = MiniGameHost::Get();
  EXPECT_FALSE(host.HasHub());
  EXPECT_EQ(host.Level(), 0);
  EXPECT_EQ(host.RunPosition(), 0);

  // A scale other than 1 makes the next checks telling: a page that opened and paused, or a reset
  // to normal speed, would both show.
  engine::Time::SetTimeScale(2.f);
  EXPECT_FALSE(host.OpenReturnPage()) << "no return page without the hub";
  EXPECT_EQ(engine::Time::timeScale(), 2.f);
  EXPECT_FALSE(host.TakeStay());

  host.BeginGame();
  // False tells the game that no hub takes over, so the restart is its own business. The same call
  // brings the scale from 2 back to 1.
  EXPECT_FALSE(host.ReportEnd(true)) << "the game restarts itself";
  EXPECT_EQ(engine::Time::timeScale(), 1.f) << "an end always runs on at normal speed";
}

TEST(StandaloneHost, ALevelThatCannotLoadShowsItsMessageAndGoesToTheHubScene) {
  engine::TestWorld world;
  bool hubBuilt = false;
  // The hub's builder only records that it ran. The race's builder gives up in the middle of its
  // own build, as a game does when its level file is refused.
  minigames::RegisterScenes({
      {SceneIndex(MiniGame::Main), [&](engine::SceneBuild&) { hubBuilt = true; }},
      {SceneIndex(MiniGame::BallRace),
       [](engine::SceneBuild&) { minigames::LevelLoadFailure::Leave("levels/x.json: laps: expected 1 to 5"); }},
  });
  // The load itself counts as a success although the builder called Leave; the frames after it
  // give the change to the hub's scene time to happen.
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(SceneIndex(MiniGame::BallRace)));
  world.Frames(3);
  EXPECT_TRUE(hubBuilt);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), SceneIndex(MiniGame::Main));
  EXPECT_EQ(minigames::LevelLoadFailure::CurrentMessage(), "levels/x.json: laps: expected 1 to 5")
      << "the notice outlives the change of scene";
  // Half a second more than the notice lasts, so it must have run out by then.
  world.RunFor(minigames::LevelLoadFailure::kNoticeSeconds + 0.5f);
  EXPECT_EQ(minigames::LevelLoadFailure::CurrentMessage(), "") << "and then goes";
}

}  // namespace
