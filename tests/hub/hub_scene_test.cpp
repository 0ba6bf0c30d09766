// The hub scene's content: four paths that start on the start line, refuel paths whose oil
// station segment starts at the oil station, lengths that are the distance a car drives, and a
// model template for every car of the table.

#include <gtest/gtest.h>

#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "hub/hub_world.h"

using Rovanta::BezierPathClass;

TEST(HubScene, TrackHasTwoLapPathsAndTwoRefuelPathsFromTheStartLine) {
  hubtest::HubWorld hub;
  hub.LoadHub();
  const auto& paths = hub.garage().bezierPaths;
  ASSERT_EQ(paths.size(), 4u);
  const engine::Vector3 startLine = engine::GameObject::Find("StartLine")->transform()->position();
  const engine::Vector3 station = engine::GameObject::Find("OilStation")->transform()->position();
  ASSERT_EQ(hub.garage().endTrm->position(), startLine);

  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE("path " + std::to_string(i));
    const BezierPathClass& path = paths[i];
    ASSERT_TRUE(path.splineCom);
    const engine::BezierSpline& spline = path.splineCom->spline();
    EXPECT_TRUE(spline.looping());
    EXPECT_EQ(path.type == BezierPathClass::kRefuelType, i >= 2);
    EXPECT_FLOAT_EQ(path.length, spline.length());
    // Every path starts on the start line, lane beside lane.
    const engine::Vector3 start = path.splineCom->Begin().WorldPosition();
    EXPECT_NEAR(start.x, startLine.x, 1e-3f);
    EXPECT_NEAR(start.z, startLine.z, 2.f);
    if (path.type == BezierPathClass::kRefuelType) {
      auto atStation = spline.IteratorAt(path.oilIndex);
      atStation.BindLocalToWorld(spline.localToWorld());
      EXPECT_LT(engine::Distance(atStation.WorldPosition(), station), 1e-3f);
      EXPECT_GT(path.length, paths[i - 2].length) << "the detour past the station is longer";
    }
  }
  // The tables price a lap at about 300 distance units (the income estimate's 300 / speed).
  EXPECT_NEAR((paths[0].length + paths[1].length) / 2, 300.f, 5.f);
}

TEST(HubScene, PathLengthIsTheDistanceACarDrivesInALap) {
  hubtest::HubWorld hub;
  hub.Own({0, 1});
  hub.LoadHub();
  // The first lap of each car (lap paths 0 and 1), from the frame of its pass at creation to
  // its first paid pass, summed from its positions frame by frame.
  struct Lap {
    int id;
    engine::Vector3 last{0.f};
    double driven = -1;  // not started
    bool done = false;
  };
  std::vector<Lap> laps{{0}, {1}};
  ASSERT_TRUE(hub.RunUntil([&] {
    bool all = true;
    for (Lap& lap : laps) {
      Rovanta::CarCtrl* car = hub.car(lap.id);
      if (lap.done || !car || car->moveRound == 0) {
        all &= lap.done;
        continue;
      }
      const engine::Vector3 now = car->transform()->position();
      if (lap.driven < 0) {
        lap.driven = 0;
      } else if (car->moveRound > 1) {
        lap.done = true;
        continue;
      } else {
        lap.driven += engine::Distance(now, lap.last);
      }
      lap.last = now;
      all = false;
    }
    return all;
  }, 60.f));
  for (const Lap& lap : laps) {
    Rovanta::CarCtrl* car = hub.car(lap.id);
    SCOPED_TRACE(car->curCarClass.name);
    const Rovanta::BezierPathClass& path = hub.garage().bezierPaths[static_cast<size_t>(lap.id)];
    // The first move is from the line, and the pass is seen on the frame after the car entered
    // segment 0: the lap counted here is short of the path by less than a frame's move.
    const float frameMove = hubtest::HubWorld::follower(car).m_speed / 60.f;
    EXPECT_LE(lap.driven, path.length + 0.01f);
    EXPECT_GE(lap.driven, path.length - frameMove - 0.01f);
  }
}

TEST(HubScene, EveryCarOfTheTableHasAModelTemplate) {
  hubtest::HubWorld hub;
  hub.LoadHub();
  ASSERT_FALSE(hub.tables().carList().empty());
  for (const Rovanta::car& row : hub.tables().carList()) {
    EXPECT_TRUE(engine::PrefabRegistry::Contains(row.model)) << row.model;
  }
  EXPECT_TRUE(engine::PrefabRegistry::Contains(Rovanta::CarCtrl::kSuperRoadsterModel));
  for (const char* path : {Rovanta::HubScene::kTrackCarPrefab, Rovanta::HubScene::kGoldFbxPrefab,
                           Rovanta::HubScene::kGuideArrowPrefab}) {
    EXPECT_TRUE(engine::PrefabRegistry::Contains(path)) << path;
  }
}

TEST(HubScene, CarModelSitsUnderTheTrackCarAsItsOnlyModel) {
  hubtest::HubWorld hub;
  hub.Own({6});
  hub.LoadHub();
  hub.world.Frame();
  Rovanta::CarCtrl* car = hub.car(6);
  ASSERT_TRUE(car && car->carModelObj);
  EXPECT_EQ(car->carModelObj->name(), "Car07");
  EXPECT_EQ(car->carModelObj->transform()->parent(), car->transform());
  EXPECT_EQ(car->carModelObj->transform()->localPosition(), engine::Vector3(0.f, -0.81f, 0.f));
  car->StartSuperRoadster();
  car->EndSuperRoadster();
  hub.world.Frame();
  EXPECT_EQ(car->transform()->childCount(), 1) << "a replaced model is gone at the end of the frame";
}
