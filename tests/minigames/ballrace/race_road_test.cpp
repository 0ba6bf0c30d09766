// The road as the race builds it from the road file: how many chunks each level gets and where
// the finish lies, one candidate shown per chunk, the clear stretch after the finish, sliding
// obstacles, template choice, and what a damaged road file says.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "minigames/ballrace/ballrace_bot.h"
#include "minigames/ballrace/ballrace_world.h"
#include "minigames/ballrace/prefab_manager.h"
#include "minigames/ballrace/race_rules.h"
#include "minigames/ballrace/road_chunks.h"
#include "minigames/common/level_file.h"

namespace ballracetest {
namespace {

using GameBallRace::RaceRules;
using GameBallRace::RoadChunks;

TEST(BallRaceRoad, EachLevelBuildsItsChunksWithTheFinishOnTheLastCountedOne) {
  struct Case {
    int level;
    int chunks;
    int finishChunk;
  };
  // A damaged store's level below 1 races as level 1.
  const Case cases[] = {{1, 28, 20},  {5, 36, 28},  {20, 66, 58},
                        {21, 68, 60}, {99, 68, 60}, {-40, 28, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    BallRaceWorld w;
    w.LoadStandalone(c.level);
    const std::vector<RoadItem*> chunks = BallRaceWorld::Chunks();
    ASSERT_EQ(static_cast<int>(chunks.size()), c.chunks);
    EXPECT_FLOAT_EQ(w.game().LevelLength, 60.f * c.finishChunk);
    for (int i = 0; i < c.chunks; ++i) {
      const RoadItem* chunk = chunks[static_cast<std::size_t>(i)];
      EXPECT_FLOAT_EQ(chunk->transform()->position().z, 60.f * i - 60.f) << "chunk " << i;
      EXPECT_EQ(chunk->m_End->activeSelf(), i == c.finishChunk) << "chunk " << i;
      // One candidate on show, except on the stretch right after the finish and on an open
      // chunk that has none.
      const int shown =
          static_cast<int>(std::count_if(chunk->m_Obstacles.begin(), chunk->m_Obstacles.end(),
                                         [](const auto& o) { return o->activeSelf(); }));
      EXPECT_EQ(shown, i == c.finishChunk + 1 || chunk->m_Obstacles.empty() ? 0 : 1) << "chunk " << i;
    }
    if (c.level == 1) {
      EXPECT_FLOAT_EQ(chunks[20]->transform()->position().z, 1140.f);
    }
  }
}

TEST(BallRaceRoad, ChunksAndCarsComeFromTheirTemplatesInTurn) {
  // The index wraps around the list: 7 with 3 templates leaves 1.
  EXPECT_EQ(RaceRules::TemplateIndex(7, 3), 1);
  EXPECT_EQ(RaceRules::TemplateIndex(0, 3), 0);
  // The best hub car's model picks the player's template; past the list, the last.
  struct Case {
    int model, templates, index;
  };
  // Models count from 1 and templates from 0, so model 7 takes index 6. Model 25 of 20 is held at
  // 19, and model 3 of 2 at 1, instead of wrapping as road chunks do.
  for (const Case& c :
       {Case{1, 20, 0}, Case{7, 20, 6}, Case{20, 20, 19}, Case{25, 20, 19}, Case{3, 2, 1}}) {
    EXPECT_EQ(RaceRules::PlayerTemplate(c.model, c.templates), c.index) << "model " << c.model;
  }
  BallRaceWorld w;
  w.LoadStandalone(1);
  const auto& prefabs = *GameBallRace::PrefabManager::m_Instance;
  const std::size_t n = prefabs.m_roadItems.size();
  const std::vector<RoadItem*> chunks = BallRaceWorld::Chunks();
  // Names are compared in road order, so this also fails if chunks are built out of sequence or
  // the cycle does not restart at the first template after n chunks.
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    EXPECT_EQ(chunks[i]->gameObject()->name(), prefabs.m_roadItems[i % n].name) << "chunk " << i;
  }
  // Four rivals from consecutive templates, numbered by their unreduced index.
  ASSERT_EQ(w.game().m_AIAll.size(), 4u);
  // The first rival's number may be any of 0 to 2, so the other three are checked relative to it.
  // Starting at 2, the four are 2, 3, 4 and 5.
  const int first = w.game().m_AIAll[0]->CurrentCarID;
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 3);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(w.game().m_AIAll[static_cast<std::size_t>(k)]->CurrentCarID, first + k);
}

TEST(BallRaceRoad, RivalsStartBehindThePlayerAcrossTheRoad) {
  BallRaceWorld w;
  w.LoadStandalone(3);
  for (const auto& ai : w.game().m_AIAll) {
    const Vector3 p = ai->transform()->position();
    EXPECT_LE(std::abs(p.x), 5.5f);
    EXPECT_GE(p.z, -20.5f);
    EXPECT_LE(p.z, -9.5f);
  }
  // Nothing moves before the countdown ends.
  std::vector<float> before;
  for (const auto& ai : w.game().m_AIAll) before.push_back(ai->transform()->position().z);
  // Start is never pressed here, so the race stays in its waiting state for the whole two seconds.
  w.world.RunFor(2.f);
  for (std::size_t k = 0; k < before.size(); ++k) {
    EXPECT_NEAR(w.game().m_AIAll[k]->transform()->position().z, before[k], 0.05f);
  }
  EXPECT_NEAR(BallRaceWorld::CarAt().z, 0.f, 1e-3f);
}

TEST(BallRaceRoad, ASlidingObstacleSweepsTheRoadBetweenItsEnds) {
  BallRaceWorld w;
  w.LoadStandalone(5);
  engine::GameObject* slider = BallRaceWorld::PlaceAhead(200.f, [](engine::GameObject* o) {
    const ObstacleItem* item = o->GetComponent<ObstacleItem>();
    return item && item->m_obstacleType == ObstacleType::DynamicCollider;
  });
  ASSERT_NE(slider, nullptr);
  float lo = 100.f, hi = -100.f;
  const float z = slider->transform()->position().z;
  for (int i = 0; i < 300; ++i) {
    w.world.Frame();
    const Vector3 p = slider->transform()->position();
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
    ASSERT_FLOAT_EQ(p.z, z);
  }
  // 5 s at 4.8 units a second: at least one full sweep from end to end, never past them. It
  // turns within a frame's step, so it comes within that step of each end.
  const float frameStep = 4.8f * engine::TestWorld::kFrame;
  EXPECT_GE(lo, -5.f);
  EXPECT_LE(lo, -5.f + frameStep);
  EXPECT_LE(hi, 5.f);
  EXPECT_GE(hi, 5.f - frameStep);
  EXPECT_FLOAT_EQ(slider->GetComponent<ObstacleItem>()->Speed, 4.8f);
}

TEST(BallRaceRoad, TheShippedRoadFileHoldsVariedChunks) {
  std::string error;
  const std::optional<RoadChunks> road = RoadChunks::Load(&error);
  // Fatal on failure, since the optional is dereferenced from here on; the loader's own message is
  // printed as the reason.
  ASSERT_TRUE(road) << error;
  EXPECT_GE(road->chunks.size(), 8u);
  EXPECT_GE(road->themes.size(), 4u);
  // The kind's enum value is the index, so the array needs one counter for each kind and must grow
  // if a kind is added.
  int kinds[4] = {};
  for (const auto& chunk : road->chunks) {
    for (const auto& item : chunk.items) ++kinds[static_cast<int>(item.kind)];
  }
  for (int k = 0; k < 4; ++k) EXPECT_GE(kinds[k], 3) << "kind " << k;
  // The start chunk the player sits on never blocks the way.
  for (const auto& item : road->chunks[1].items) {
    EXPECT_TRUE(item.kind == RoadChunks::Kind::Pad || item.kind == RoadChunks::Kind::Ramp);
  }
}

TEST(BallRaceRoad, ADamagedRoadFileNamesTheFieldAndWhatItShouldHold) {
  // A minimal valid file. Each case below breaks one field of it, so the error can only come from
  // that field.
  const nlohmann::json good = nlohmann::json::parse(R"({
    "finish_z": 56,
    "chunks": [{"name": "A", "items": [{"kind": "block", "style": "crates", "x": 0, "z": 30, "width": 4}]}],
    "themes": [{"name": "M", "sky": "#8FD3FF", "ground": "#78C850", "ground_stripe": "#6BBA47",
                "road": "#545A66", "props": "trees"}]})");
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"no chunks", [](nlohmann::json& j) { j["chunks"] = nlohmann::json::array(); },
       "road.json: chunks: expected"},
      {"an unknown kind", [](nlohmann::json& j) { j["chunks"][0]["items"][0]["kind"] = "wall"; },
       "road.json: chunks[0].items[0]: expected kind to be one of"},
      {"an item off the road", [](nlohmann::json& j) { j["chunks"][0]["items"][0]["x"] = 40; },
       "road.json: chunks[0].items[0].x: expected a number from -5.5 to 5.5"},
      {"a width of the wrong kind",
       [](nlohmann::json& j) { j["chunks"][0]["items"][0]["width"] = "wide"; },
       "road.json: chunks[0].items[0].width: expected a number"},
      {"a broken colour", [](nlohmann::json& j) { j["themes"][0]["sky"] = "blue"; },
       "road.json: themes[0]: expected sky to be a colour"},
      {"the finish past the chunk", [](nlohmann::json& j) { j["finish_z"] = 75; },
       "road.json: finish_z: expected a number from 10 to 58"},
  };
  {
    // The undamaged file must be accepted first; otherwise every damaged case could be rejected
    // for an unrelated reason.
    minigames::LevelFile file("road.json", good);
    std::string error;
    EXPECT_TRUE(RoadChunks::Read(file, &error)) << error;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one case's damage out of the next.
    nlohmann::json damaged = good;
    c.damage(damaged);
    minigames::LevelFile file("road.json", damaged);
    std::string error;
    EXPECT_FALSE(RoadChunks::Read(file, &error));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test: file, field path and expectation are fixed, while the rest of the message may vary.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace ballracetest

namespace ballracetest {
namespace {

TEST(BallRaceRoad, TheChunkOrderVariesAndGrowsHarderWithTheLevelPastTwentyOne) {
  std::string error;
  const std::optional<RoadChunks> road = RoadChunks::Load(&error);
  ASSERT_TRUE(road) << error;
  ASSERT_EQ(road->opening.size(), 3u);
  engine::TestWorld world;
  float lastTier = 0.f;
  for (int level : {1, 5, 10, 16, 21, 28, 36}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const int built = RaceRules::BuiltChunks(level);
    float tiers = 0.f;
    int counted = 0;
    std::vector<std::vector<int>> orders;
    for (int race = 0; race < 12; ++race) {
      const std::vector<int> order = road->RoadOrder(level, built);
      ASSERT_EQ(static_cast<int>(order.size()), built);
      for (std::size_t i = 0; i < road->opening.size(); ++i) EXPECT_EQ(order[i], road->opening[i]);
      for (std::size_t i = road->opening.size(); i < order.size(); ++i) {
        EXPECT_NE(order[i], order[i - 1]) << "chunk " << i << " repeats the one before";
        tiers += static_cast<float>(road->chunks[static_cast<std::size_t>(order[i])].tier);
        ++counted;
      }
      orders.push_back(order);
    }
    EXPECT_NE(orders[0], orders[1]) << "two races, one order";
    const float mean = tiers / static_cast<float>(counted);
    EXPECT_GT(mean, lastTier + 0.1f) << "no harder than the level before";
    lastTier = mean;
  }
}

TEST(BallRaceRoad, TheFirstObstacleRowIsMetAtCruisingSpeed) {
  // Whatever the opening pads and ramp gave, the boost has worn off at the first row.
  for (int level : {1, 12, 36}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    BallRaceWorld w;
    engine::PlayerPrefs::SetInt(UIGameBallRace::kTipsKey, 1);
    w.LoadStandalone(level);
    BallRaceBot bot(w, minigametest::PlayerKind::Good, 3);
    ASSERT_TRUE(bot.Begin());
    while (bot.obstaclesPassed() == 0 && bot.Step()) {
    }
    ASSERT_EQ(bot.obstaclesPassed(), 1);
    EXPECT_LT(bot.fastestAtFirstRow(), 1.1f * static_cast<float>(w.game().SpeedNormal));
  }
}

TEST(BallRaceRoad, ThePullsTowardsSpeedAndLaneTakeTheSameCourseAtThirtyAndSixtyFrames) {
  for (float rate : {1.f, 10.f, 15.f, 30.f}) {
    SCOPED_TRACE(rate);
    // At 60 frames a second, the pull of the per-frame lerp by frame time x rate.
    EXPECT_NEAR(RaceRules::Pull(rate, 1.f / 60.f), rate / 60.f, 1e-5f);
    // Two frames of 1/60 s bring a value as far as one of 1/30 s.
    const float twice = 1.f - (1.f - RaceRules::Pull(rate, 1.f / 60.f)) * (1.f - RaceRules::Pull(rate, 1.f / 60.f));
    EXPECT_NEAR(RaceRules::Pull(rate, 1.f / 30.f), twice, 1e-5f);
  }
  EXPECT_EQ(RaceRules::Pull(15.f, 0.f), 0.f);
}

}  // namespace
}  // namespace ballracetest
