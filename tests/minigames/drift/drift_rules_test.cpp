// The drift race's rules that need no scene: the ranking of the cars, the overshoot a drift adds
// to a corner's heading, the headings and sides the roads give their corners, and the reading of
// the roads file with its errors.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "minigames/common/level_file.h"
#include "minigames/drift/car_controller.h"
#include "minigames/drift/drift_input_manager.h"
#include "minigames/drift/drift_roads.h"
#include "minigames/drift/race_ranking.h"

namespace {

using gameDirft::DriftRoads;
using gameDirft::RaceRanking;
using gameDirft::RankKey;
using gameDirft::RoadGeometry;

// Order returns indexes into the list it is given, and each case checks the whole result, so a tie
// broken the wrong way fails as surely as a wrong leader.
TEST(DriftRanking, FinishedCarsLeadByRankThenScoreThenNearnessToTheNextCheckpoint) {
  struct Case {
    const char* what;
    // In each key the first number is 0 for a car still racing and its finishing rank otherwise;
    // then come the score and the distance to the next checkpoint.
    std::vector<RankKey> cars;
    // Indexes into cars, leader first: {1, 2, 0} puts cars[1] ahead with 4 checkpoints, then
    // cars[2] with 3, then cars[0] with 2.
    std::vector<int> order;
  };
  const Case cases[] = {
      {"more checkpoints first", {{0, 2, 5.f}, {0, 4, 30.f}, {0, 3, 1.f}}, {1, 2, 0}},
      {"equal scores: nearer the next checkpoint first", {{0, 3, 12.f}, {0, 3, 4.f}}, {1, 0}},
      {"a finished rival keeps rank 1 over the player finishing later", {{2, 5, 0.f}, {1, 5, 0.f}}, {1, 0}},
      {"finished before unfinished, whatever the score", {{0, 9, 0.f}, {3, 5, 9.f}}, {1, 0}},
      {"equal cars keep their order", {{0, 2, 7.f}, {0, 2, 7.f}, {0, 2, 7.f}}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RaceRanking::Order(c.cars), c.order);
  }
}

TEST(DriftRules, TheOvershootLiesBeyondTheTurnByTheHeadingsSign) {
  struct Case {
    float heading, target;
  };
  // A heading of 90 after a right turn aims at 120; -90 at -120; -180 at -190; -360 at -370.
  const Case cases[] = {{90.f, 120.f}, {0.f, 30.f}, {-90.f, -120.f}, {-130.f, -160.f}, {-180.f, -190.f},
                        {-360.f, -370.f}};
  for (const Case& c : cases) {
    // The offset carries the heading's sign, with 0 counted as positive: 0 gives +30, -130 gives
    // -30 and -180 gives only -10. Whole degrees are exact in a float, so plain equality holds.
    EXPECT_EQ(c.heading + CarController::OvershootFor(c.heading), c.target) << c.heading;
  }
}

// Right mirrors Left, and Reset steers against Rotate. A change of sign in one entry has to be
// matched in the other three.
TEST(DriftRules, TheSteeringTableByCornerSideAndPhase) {
  EXPECT_EQ(InputManager::SteeringFor(CarMoveDir::Left, CarState::Null), 0.f);
  EXPECT_EQ(InputManager::SteeringFor(CarMoveDir::Left, CarState::Rotate), -1.f);
  EXPECT_EQ(InputManager::SteeringFor(CarMoveDir::Left, CarState::Reset), 1.f);
  EXPECT_EQ(InputManager::SteeringFor(CarMoveDir::Right, CarState::Null), 0.f);
  EXPECT_EQ(InputManager::SteeringFor(CarMoveDir::Right, CarState::Rotate), 1.f);
  EXPECT_EQ(InputManager::SteeringFor(CarMoveDir::Right, CarState::Reset), -1.f);
}

TEST(DriftRoadGeometry, CornersGetTheirSideAndAHeadingSignedForTheOvershoot) {
  struct Case {
    float yawIn, yawOut;
    CarMoveDir side;
    float heading;
  };
  // A right turn keeps the outgoing yaw as its heading, while a left turn takes it less 360: 270
  // becomes -90, and 0 becomes -360. The sign therefore tells OvershootFor which way to overshoot,
  // even for a left turn that ends at yaw 0.
  const Case cases[] = {
      {0.f, 90.f, CarMoveDir::Right, 90.f},    {90.f, 0.f, CarMoveDir::Left, -360.f},
      {0.f, 270.f, CarMoveDir::Left, -90.f},   {270.f, 0.f, CarMoveDir::Right, 0.f},
      {270.f, 180.f, CarMoveDir::Left, -180.f}, {90.f, 180.f, CarMoveDir::Right, 180.f},
  };
  for (const Case& c : cases) {
    // No case expects Null, so a call that leaves the side unwritten fails the check below.
    CarMoveDir side = CarMoveDir::Null;
    EXPECT_EQ(RoadGeometry::DriftHeading(c.yawIn, c.yawOut, &side), c.heading) << c.yawIn << " -> " << c.yawOut;
    EXPECT_EQ(side, c.side);
  }
}

gameDirft::RoadPlan ZigZagPlan() {
  gameDirft::RoadPlan plan;
  plan.width = 10.f;
  plan.radius = 9.f;
  plan.lead = 6.f;
  plan.finish = 20.f;
  // Pairs of x and z. The straights are 80, 40 and 80 long, with a right turn at (0, 80) and a
  // left turn at (40, 80).
  plan.points = {{0.f, 0.f}, {0.f, 80.f}, {40.f, 80.f}, {40.f, 160.f}};
  return plan;
}

TEST(DriftRoadGeometry, CheckpointsFollowTheCornersAndTheLastIsTheFinishLine) {
  const gameDirft::RoadPlan plan = ZigZagPlan();
  const RoadGeometry road(plan);
  ASSERT_EQ(road.corners().size(), 2u);
  EXPECT_EQ(road.corners()[0].side, CarMoveDir::Right);
  EXPECT_EQ(road.corners()[1].side, CarMoveDir::Left);
  // Each trigger stands the lead before the corner's rounding (a radius before a right angle) or
  // before the turn-in point of the player's car, whichever is farther.
  const float arm = std::max(9.f, RoadGeometry::TurnInDistance(10.f, 90.f)) + 6.f;
  EXPECT_NEAR(road.corners()[0].trigger.z, 80.f - arm, 1e-3f);
  // The second corner is approached along x, so its trigger is set back in x rather than z.
  EXPECT_NEAR(road.corners()[1].trigger.x, 40.f - arm, 1e-3f);
  ASSERT_EQ(road.checkpoints().size(), 2u);
  EXPECT_NEAR(road.checkpoints()[0].x, 20.f, 1e-3f);
  // The finish lies 20 before the last point: 160 - 20 = 140.
  EXPECT_NEAR(road.checkpoints()[1].z, 140.f, 1e-3f);
  // The rounding of the first corner keeps the radius from its centre, a radius right of the
  // corner point's row.
  const engine::Vector3 bend(9.f, 0.f, 80.f - 9.f);
  // Counts the points tested, since the loop would also pass if none fell inside the window.
  int onArc = 0;
  for (const engine::Vector3& p : road.centre()) {
    // The arc runs from (0, 71) to (9, 80). The half unit trimmed at each end keeps out points of
    // the adjoining straights.
    if (p.z > 71.5f && p.x < 8.5f && p.x > 0.5f) {
      EXPECT_NEAR(engine::Distance(p, bend), 9.f, 1e-3f);
      ++onArc;
    }
  }
  EXPECT_GT(onArc, 5);
  // The rivals' line is evenly spaced.
  for (size_t i = 1; i < road.waypoints().size(); ++i) {
    // This is the straight distance between neighbours, which is shorter than the way round a
    // bend, hence a looser tolerance than above.
    EXPECT_NEAR(engine::Distance(road.waypoints()[i - 1], road.waypoints()[i]), RoadGeometry::kWaypointSpacing, 0.05f);
  }
}

// Builds a new document on each call, so damage to one road leaves the others good. One rival
// needs two slots, the other being the player's.
nlohmann::json ValidRoad() {
  return nlohmann::json::parse(R"({
    "name": "Test", "theme": 0, "width": 10, "radius": 9, "lead": 6, "finish": 20,
    "points": [[0, 0], [0, 80], [40, 80], [40, 160]],
    "things": [{"kind": "SpeedBoost", "segment": 0, "at": 0.5, "side": 0}],
    "rivals": 1,
    "slots": [{"place": [0, 4], "curPoint": 0, "checkpoint": 0, "maxSpeed": 9},
              {"place": [0, 12], "curPoint": 0, "checkpoint": 0, "maxSpeed": 11}]})");
}

TEST(DriftRoadsFile, ReadsElevenRoadsAndNamesTheFieldOfAnyFault) {
  struct Case {
    const char* what;
    // Edits the complete file in place before it is read.
    std::function<void(nlohmann::json&)> damage;
    const char* message;  // "" for a file that reads
  };
  // Indexes in the messages count from 0. In the short straight case, point 2 moves from (40, 80)
  // to (6, 80), leaving straight 1 only 6 long, less than the 9 that its first corner's rounding
  // takes alone.
  const Case cases[] = {
      {"eleven good roads", [](nlohmann::json&) {}, ""},
      {"ten roads", [](nlohmann::json& f) { f["roads"].erase(0); }, "roads: expected a list of 11 to 11 entries"},
      {"a width of the wrong kind", [](nlohmann::json& f) { f["roads"][3]["width"] = "wide"; },
       "roads[3].width: expected a number from 6 to 16"},
      {"an unknown pad", [](nlohmann::json& f) { f["roads"][0]["things"][0]["kind"] = "Rocket"; },
       "roads[0].things[0]: expected a kind of SpeedBoost"},
      {"a straight too short for its corners",
       [](nlohmann::json& f) { f["roads"][5]["points"][2] = {6, 80}; }, "roads[5]: expected points whose straight 1"},
      {"a top speed out of range", [](nlohmann::json& f) { f["roads"][2]["slots"][1]["maxSpeed"] = 400; },
       "roads[2].slots[1].maxSpeed: expected a whole number from 4 to 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json file = {{"roads", nlohmann::json::array()}};
    for (int i = 0; i < DriftRoads::kRoadCount; ++i) file["roads"].push_back(ValidRoad());
    c.damage(file);
    std::string error;
    const auto roads = DriftRoads::Read(minigames::LevelFile("levels/drift_roads.json", file), &error);
    // Compares the first character, because message is a plain C string.
    if (*c.message == '\0') {
      ASSERT_TRUE(roads) << error;
      EXPECT_EQ(roads->size(), 11u);
      // The last slot of ValidRoad has a top speed of 11, so this shows that values arrive and not
      // just the right number of roads.
      EXPECT_EQ((*roads)[0].slots.back().maxSpeed, 11);
    } else {
      EXPECT_FALSE(roads);
      // A part of the text is enough, which lets the cases give only the start of long messages.
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
      // Searching backwards from position 0 can match only at the very start, so this tests that
      // the message begins with the file's path.
      EXPECT_EQ(error.rfind("levels/drift_roads.json: ", 0), 0u) << error;
    }
  }
}

TEST(DriftRoadsFile, TheShippedRoadsAllRead) {
  std::string error;
  const auto roads = DriftRoads::Load(&error);
  // Stops the test here on failure, as the lines below dereference the result.
  ASSERT_TRUE(roads) << error;
  ASSERT_EQ(roads->size(), 11u);
  for (const gameDirft::RoadPlan& road : *roads) {
    EXPECT_GE(road.slots.size(), static_cast<size_t>(road.rivals + 1)) << road.name;
  }
}

}  // namespace
