// The track cars on the real hub scene: pay at the start line, oil and refuel stops, speed and
// the boosts that change them, the super roadster and the tutorial's first lap.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "economy/gold_string_util.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "hub/hub_world.h"

using Rovanta::CarCtrl;
using Rovanta::EventMgr;
using Rovanta::GoldStringUtil;
using ::testing::ElementsAre;

namespace {

constexpr float kLap = 60.f;  // seconds that surely cover one lap of any car

// Start-line passes of every car, seen frame by frame through moveRound.
struct PassLog {
  // Last moveRound already logged for a car. A car not seen before starts at 0, so its pass at
  // creation is logged on the first Watch.
  std::map<CarCtrl*, int> rounds;
  std::vector<CarCtrl*> passes;  // in the order they were seen
  // Call this after every frame: the order between cars comes from the frame in which a pass is
  // seen. Passes seen in the same call are logged in the order of `cars`, and a car whose
  // moveRound rose by two is logged twice.
  void Watch(const std::vector<CarCtrl*>& cars) {
    for (CarCtrl* c : cars) {
      int& seen = rounds[c];
      for (; seen < c->moveRound; ++seen) passes.push_back(c);
    }
  }
};

// Table profit in the digit form that Gold and carRoundProfit are compared with. The lookup is
// dereferenced unchecked, so rank and level must exist in the table.
std::string Profit(int rank, int level) {
  return GoldStringUtil::FormatScientificString(
      *hubtest::HubWorld::tables().GetProfitAtt(rank, level));
}

}  // namespace

TEST(TrackCar, IsPaidFromItsSecondPassAndTwiceUnderDoubleIncome) {
  hubtest::HubWorld hub;
  hub.Own({3});
  hub.ReturningPlayer();
  hub.LoadHub();
  std::vector<std::string> shown;
  // Subscribed after LoadHub but before the first frame, when the cars are placed, so a payment
  // for the pass at creation would show up here too.
  EventMgr::instance->UpdateProfitShowEvent.Subscribe([&](const std::string& s) { shown.push_back(s); });
  std::vector<bool> goldEvents;
  EventMgr::instance->UpdateGoldEvent.Subscribe([&](bool up) { goldEvents.push_back(up); });

  hub.world.Frame();
  CarCtrl* car = hub.car(3);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->moveRound, 1) << "the pass at creation counts";
  EXPECT_EQ(hub.Gold(), "0") << "but is not paid";
  EXPECT_TRUE(shown.empty());

  const std::string profit = Profit(car->curCarClass.rank, 0);
  // RunUntil checks after each frame and stops on the frame of the pass, so Gold holds the pay up
  // to this pass and nothing later.
  ASSERT_TRUE(hub.RunUntil([&] { return car->moveRound == 2; }, kLap));
  EXPECT_EQ(hub.Gold(), profit);
  ASSERT_TRUE(hub.RunUntil([&] { return car->moveRound == 3; }, kLap));
  EXPECT_EQ(hub.Gold(), GoldStringUtil::NumberStringMulti(profit, "2"));

  hub.driver().OpenCoinBuff();
  // Two single payments so far. The fourth pass adds a doubled one, which brings the total to four
  // times the profit.
  const std::string before = hub.Gold();
  ASSERT_TRUE(hub.RunUntil([&] { return car->moveRound == 4; }, kLap));
  const std::string doubled = GoldStringUtil::NumberStringMulti(profit, "2");
  EXPECT_EQ(hub.Gold(), GoldStringUtil::NumberStringPlus(before, doubled));
  EXPECT_EQ(car->carRoundProfit, profit) << "the boost doubles the pay, not the car's income";

  // Three texts for four passes, since the one at creation shows none. The last carries the
  // doubled amount, not the car's own income.
  EXPECT_THAT(shown, ElementsAre(GoldStringUtil::NormalizeGold(profit),
                                 GoldStringUtil::NormalizeGold(profit),
                                 GoldStringUtil::NormalizeGold(doubled)));
  // Holds only while this car's profit is large enough for its short form to differ from its
  // digits.
  EXPECT_NE(shown[0], profit) << "the floating text carries the short form";
  EXPECT_THAT(goldEvents, ElementsAre(true, true, true));
}

TEST(TrackCar, OilAccountingFollowsTheWorkedExample) {
  hubtest::HubWorld hub;
  hub.LoadHub();
  ASSERT_EQ(hub.tables().GetCarInfoByID(8)->rank, 9);
  // Stops the test here if the table changes, because each number in the steps below is derived
  // from this 1000.
  ASSERT_EQ(*hub.tables().GetOilAtt(9, 0), 1000) << "the example's 1000 oil per refuel";
  // Laps of 300, refuel laps of 320: the numbers of the worked example.
  const float lengths[] = {300, 300, 320, 320};
  // The lengths are replaced while no car is owned, so the car bought below does all its oil sums
  // with them.
  for (size_t i = 0; i < 4; ++i) hub.garage().bezierPaths[i].length = lengths[i];

  // The player buys the car.
  Rovanta::DataMgr::instance->AddOwnCarList(8);
  EventMgr::instance->AddNewCarEvent.Invoke(8);
  hub.world.Frame();
  CarCtrl* car = hub.car(8);
  ASSERT_NE(car, nullptr);
  struct Step {
    int oil;
    int path;
    bool operator==(const Step&) const = default;
  };
  std::vector<Step> steps{{car->carOilMass, car->bezierPathClass.id}};
  // 0 means no stop seen yet. Only the first frame of the wait is recorded, as the value is no
  // longer 0 afterwards.
  int oilAtStation = 0;
  for (int round = 2; round <= 4; ++round) {
    ASSERT_TRUE(hub.RunUntil([&] {
      if (car->isIdleCountTime && oilAtStation == 0) oilAtStation = car->carOilMass;
      return car->moveRound == round;
    }, kLap));
    // Taken on the frame of the pass, when the finished lap's oil is already gone and the path for
    // the next lap is already chosen.
    steps.push_back({car->carOilMass, car->bezierPathClass.id});
  }
  // 1000 >= 600: lap; 700: lap; 400 < 600: refuel, 1400 at the station, 1080 after the lap.
  EXPECT_THAT(steps, ElementsAre(Step{1000, 0}, Step{700, 1}, Step{400, 2}, Step{1080, 1}));
  // The refuel adds to what is left instead of filling up to 1000: 400 + 1000 = 1400. Nothing is
  // missing for the drive to the station, because a lap's oil is taken in one piece at the start
  // line: 1400 - 320 = 1080.
  EXPECT_EQ(oilAtStation, 1400);
}

TEST(TrackCar, RefuelStopsSixSecondsAtTheOilStationAndCarsQueueInArrivalOrder) {
  hubtest::HubWorld hub;
  hub.Own({0, 1});  // the smallest tanks: both refuel after their first lap
  hub.LoadHub();
  std::vector<CarCtrl*> queue;
  EventMgr::instance->AddOilCarQueueEvent.Subscribe([&](CarCtrl* c) { queue.push_back(c); });
  // Time for both cars to be placed; the assert below stops the test before a null car is used.
  hub.world.Frames(40);
  CarCtrl* cars[] = {hub.car(0), hub.car(1)};
  ASSERT_TRUE(cars[0] && cars[1]);
  const engine::Vector3 station =
      engine::GameObject::Find("OilStation")->transform()->position();

  struct Stop {
    CarCtrl* car;
    // -1 marks a moment that has not come yet. The search for a stop still open relies on `left`
    // being negative.
    double arrived = -1, left = -1;
    float distanceToStation = 0;
  };
  std::vector<Stop> stops;
  // Each car's isIdleCountTime on the frame before. Comparing it with the current value finds the
  // frame of arrival and the frame of departure; a car without an entry reads as not waiting.
  std::map<CarCtrl*, bool> waiting;
  ASSERT_TRUE(hub.RunUntil([&] {
    for (CarCtrl* c : cars) {
      if (c->isIdleCountTime && !waiting[c]) {
        stops.push_back({c, engine::Time::time(), -1,
                         engine::Distance(c->transform()->position(), station)});
      }
      if (!c->isIdleCountTime && waiting[c]) {
        for (Stop& s : stops) {
          if (s.car == c && s.left < 0) s.left = engine::Time::time();
        }
      }
      waiting[c] = c->isIdleCountTime;
    }
    // The size is tested first so that the two elements exist before they are read. A third stop
    // before both cars have left would keep this false until the time runs out.
    return stops.size() == 2 && stops[0].left > 0 && stops[1].left > 0;
  }, 3 * kLap));

  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0], stops[0].car) << "the first to arrive heads the queue";
  EXPECT_EQ(queue[1], stops[1].car);
  // Each wait lasts six seconds, so a smaller gap means that the second car came in before the
  // first one left.
  EXPECT_LT(stops[1].arrived - stops[0].arrived, 6.0) << "both wait at the station together";
  for (const Stop& s : stops) {
    // Arrival and departure are only seen at frame ends, hence a tolerance of a few frames.
    EXPECT_NEAR(s.left - s.arrived, 6.0, 2.5 * engine::TestWorld::kFrame) << "each its own wait";
    EXPECT_LT(s.distanceToStation, 1.f) << "the stop is at the station";
    EXPECT_EQ(s.car->IdleTimeCount(), -1.f) << "the HUD reads -1 once the car has left";
    EXPECT_EQ(s.car->bezierPathClass.type, Rovanta::BezierPathClass::kRefuelType);
  }
}

TEST(TrackCar, SpeedFollowsUpgradesAndTheDoubleSpeedBoostAtOnce) {
  hubtest::HubWorld hub;
  hub.Own({0, 1});
  hub.LoadHub();
  hub.world.Frames(40);
  CarCtrl* car = hub.car(0);
  CarCtrl* other = hub.car(1);
  ASSERT_TRUE(car && other);
  auto tableSpeed = [&](CarCtrl* c, int level) {
    return *hub.tables().GetSpeedAtt(c->curCarClass.rank, level);
  };
  EXPECT_EQ(hubtest::HubWorld::follower(car).m_speed, tableSpeed(car, 0));

  // The level comes first, then the car id: level 1 for car 0. It is stored before the event,
  // which carries only the id, so the new level has to be read from the store.
  Rovanta::DataMgr::instance->SetSpeedAddLv(1, 0);
  EventMgr::instance->UpgradeSpeedLvEvent.Invoke(0);
  EXPECT_EQ(hubtest::HubWorld::follower(car).m_speed, tableSpeed(car, 1)) << "at once";
  EXPECT_EQ(hubtest::HubWorld::follower(other).m_speed, tableSpeed(other, 0));

  // Two roulette wins in a row: 600 seconds of double speed for every car.
  for (int win = 0; win < 2; ++win) {
    hub.driver().CarSpeedAddDouble();
    hub.garage().UpgradeSpeedALL();
  }
  // Twice the table speed, not four times: a second win lengthens the boost but does not double
  // the speed again.
  EXPECT_EQ(hubtest::HubWorld::follower(car).m_speed, 2 * tableSpeed(car, 1));
  EXPECT_EQ(hubtest::HubWorld::follower(other).m_speed, 2 * tableSpeed(other, 0));
  // m_speed is the speed asked for and changes at once; m_curspeed is checked after a few frames
  // of driving.
  hub.world.Frames(3);
  EXPECT_NEAR(hubtest::HubWorld::follower(other).m_curspeed, 2 * tableSpeed(other, 0), 0.05f)
      << "the car really drives that fast";

  Rovanta::DataMgr::instance->SetSpeedAddLv(2, 0);
  EventMgr::instance->UpgradeSpeedLvEvent.Invoke(0);
  EXPECT_EQ(hubtest::HubWorld::follower(car).m_speed, 2 * tableSpeed(car, 2))
      << "an upgrade during the boost gives twice the new speed";

  // The boost timer counts frame times down in single precision: it ends within a frame or
  // two of 600 s, and every car drops back on the frame after.
  const double boostStart = engine::Time::time() - 4 * engine::TestWorld::kFrame;
  ASSERT_TRUE(hub.RunUntil([&] { return !hub.driver().IsOpenSpeedBuff; }, 601));
  EXPECT_NEAR(engine::Time::time() - boostStart, 600.0, 0.5);
  EXPECT_EQ(hubtest::HubWorld::follower(car).m_speed, tableSpeed(car, 2));
  EXPECT_EQ(hubtest::HubWorld::follower(other).m_speed, tableSpeed(other, 0));
}

TEST(TrackCar, FullOilBoostSparesOilAndTheRefuelPath) {
  hubtest::HubWorld hub;
  hub.Own({0});  // its tank lasts one lap
  hub.LoadHub();
  hub.world.Frame();
  CarCtrl* car = hub.car(0);
  ASSERT_NE(car, nullptr);
  hub.driver().CarOilMoreState();
  const int oil = car->carOilMass;
  int stops = 0;
  EventMgr::instance->AddOilCarQueueEvent.Subscribe([&](CarCtrl*) { ++stops; });
  bool refuelPath = false;
  // The predicate never holds, so this runs the full 280 seconds and the result is ignored. The
  // path is looked at after every frame so that a short spell on a refuel path is not missed.
  hub.RunUntil([&] {
    refuelPath |= car->bezierPathClass.type == Rovanta::BezierPathClass::kRefuelType;
    return false;
  }, 280);
  // The pass at creation is number 1, so 8 means at least seven full laps on a tank that lasts
  // one.
  EXPECT_GE(car->moveRound, 8);
  EXPECT_EQ(car->carOilMass, oil);
  EXPECT_FALSE(refuelPath);
  EXPECT_EQ(stops, 0);

  // Once the boost is over the next lap burns oil again and the tank sends the car to refuel.
  ASSERT_TRUE(hub.RunUntil([&] { return car->bezierPathClass.type == 1; }, 3 * kLap));
  // The wait ends on the frame the refuel path is chosen at the start line. The burnt lap is
  // already taken off and the station has not yet added anything.
  EXPECT_LT(car->carOilMass, oil);
}

TEST(TrackCar, SuperRoadsterTakesTheNextCarAndEndsOnTheSixthPassOverAllCars) {
  hubtest::HubWorld hub;
  hub.Own({0, 1, 2});
  hub.LoadHub();
  hub.world.RunFor(2.f);
  std::vector<CarCtrl*> cars{hub.car(0), hub.car(1), hub.car(2)};
  PassLog log;
  // Logs the passes at creation first, so that later entries are real laps. The assert below also
  // confirms that all three cars are placed and none has finished a lap yet.
  log.Watch(cars);
  const size_t passesBefore = log.passes.size();
  ASSERT_EQ(passesBefore, 3u);

  // The reward of the "SuperRoadsterAD" video, as the HUD grants it.
  hub.driver().IsOpenSuperRoadster = true;
  hub.driver().SuperRoadsterRound = 0;

  ASSERT_TRUE(hub.RunUntil([&] {
    log.Watch(cars);
    return log.passes.size() > passesBefore;
  }, kLap));
  // The first car to cross the line after the reward, whichever it is. Its own crossing already
  // counts as round 1.
  CarCtrl* roadster = log.passes[passesBefore];
  const std::string ownProfit = Profit(roadster->curCarClass.rank, 0);
  EXPECT_TRUE(roadster->isSuperRoadster());
  EXPECT_EQ(roadster->carModelObj->name(), "Car07");
  engine::Transform* mark = roadster->carModelObj->transform()->Find("GuideArrow");
  ASSERT_NE(mark, nullptr) << "the boosted car is marked";
  EXPECT_TRUE(mark->gameObject()->activeInHierarchy());
  EXPECT_EQ(roadster->carRoundProfit, GoldStringUtil::NumberStringMulti(ownProfit, "10"));
  EXPECT_EQ(hub.driver().SuperRoadsterRound, 1);

  ASSERT_TRUE(hub.RunUntil([&] {
    log.Watch(cars);
    return log.passes.size() == passesBefore + 5;
  }, 2 * kLap));
  EXPECT_TRUE(hub.driver().IsOpenSuperRoadster) << "five counted passes: still running";
  EXPECT_EQ(hub.driver().SuperRoadsterRound, 5);

  ASSERT_TRUE(hub.RunUntil([&] {
    log.Watch(cars);
    return log.passes.size() == passesBefore + 6;
  }, kLap));
  EXPECT_FALSE(hub.driver().IsOpenSuperRoadster);
  EXPECT_EQ(hub.driver().SuperRoadsterRound, 0);
  EXPECT_FALSE(roadster->isSuperRoadster());
  EXPECT_EQ(roadster->carRoundProfit, ownProfit);
  // The model's name is the part after the last slash: "Cars/Car01" gives "Car01". Without a
  // slash, npos + 1 wraps to 0 and the whole string is used.
  const std::string& model = roadster->curCarClass.model;
  EXPECT_EQ(roadster->carModelObj->name(), model.substr(model.find_last_of('/') + 1));
  EXPECT_EQ(roadster->carModelObj->transform()->Find("GuideArrow"), nullptr) << "its mark went";
  for (CarCtrl* c : cars) EXPECT_FALSE(c->isSuperRoadster());
}

TEST(TrackCar, SuperRoadsterLapPaysTenTimesTheCarsIncome) {
  hubtest::HubWorld hub;
  hub.Own({3});
  hub.ReturningPlayer();
  hub.LoadHub();
  hub.world.Frame();
  CarCtrl* car = hub.car(3);
  // Opened after the pass at creation, so it is the second pass that turns this car into the
  // roadster.
  hub.driver().OpenSuperRoadster();
  ASSERT_TRUE(hub.RunUntil([&] { return car->moveRound == 2; }, kLap));
  EXPECT_TRUE(car->isSuperRoadster()) << "the lap that made it the roadster paid as before";
  const std::string profit = Profit(car->curCarClass.rank, 0);
  EXPECT_EQ(hub.Gold(), profit);
  ASSERT_TRUE(hub.RunUntil([&] { return car->moveRound == 3; }, kLap));
  // One plain lap and one at ten times the income: eleven times the profit in all.
  EXPECT_EQ(hub.Gold(),
            GoldStringUtil::NumberStringPlus(profit, GoldStringUtil::NumberStringMulti(profit, "10")));

  // A profit upgrade while it drives as the roadster keeps the factor.
  Rovanta::DataMgr::instance->SetProfitAddLv(1, 3);
  EventMgr::instance->UpgradeProfitLvEvent.Invoke(3);
  EXPECT_EQ(car->carRoundProfit,
            GoldStringUtil::NumberStringMulti(Profit(car->curCarClass.rank, 1), "10"));
}

TEST(TrackCar, TutorialArrowRidesTheFirstCarUntilItsFirstPaidLap) {
  hubtest::HubWorld hub;
  hub.Own({0});
  // Saved before LoadHub, like the owned car, so the hub starts with this stage already in place.
  hub.Guide(1);  // first car bought
  hub.LoadHub();
  engine::Time::SetTimeScale(2);  // the tutorial's waiting step speeds the game up
  hub.world.Frame();
  CarCtrl* car = hub.car(0);
  ASSERT_TRUE(car && car->m_goArrow);
  EXPECT_TRUE(car->m_goArrow->activeInHierarchy());
  // As a child of the model, the arrow moves with the car without any code of its own.
  EXPECT_EQ(car->m_goArrow->transform()->parent(), car->carModelObj->transform());
  ASSERT_TRUE(hub.RunUntil([&] { return car->moveRound == 2; }, kLap));
  // The first paid lap also puts the game speed back to normal, from the 2 set above.
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  // activeSelf reads the arrow's own flag, so this shows that the arrow itself was switched off
  // and not merely hidden by an inactive parent.
  EXPECT_FALSE(car->m_goArrow->activeSelf());
}
