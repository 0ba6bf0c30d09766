// The garage manager on the real hub scene: placing the owned cars, a purchase, upgrades that
// reach only their car, the gold effect, and ids the tables do not know.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/gold_string_util.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "hub/gold_burst.h"
#include "engine/time/time.h"
#include "hub/hub_world.h"

using Rovanta::CarCtrl;
using Rovanta::EventMgr;
using ::testing::ElementsAre;

// The owned list is deliberately out of numeric order, so placing the cars sorted by id would
// fail. Paths alternate by position in the list, not by id: positions 0, 1 and 2 get paths 0, 1
// and 0.
TEST(Garage, PlacesOwnedCarsHalfASecondApartInPurchaseOrderOnAlternatingPaths) {
  hubtest::HubWorld hub;
  hub.Own({4, 2, 7});
  hub.LoadHub();
  std::vector<std::pair<int, double>> placed;  // car id, game time
  // The condition notes the game time at which each car is first seen and ends the run once all
  // three are there. The last is due about one second in, so three seconds leave ample room.
  ASSERT_TRUE(hub.RunUntil([&] {
    for (int id : {4, 2, 7}) {
      bool known = false;
      for (auto& [seen, at] : placed) known |= seen == id;
      if (!known && hub.car(id)) placed.emplace_back(id, engine::Time::time());
    }
    return placed.size() == 3;
  }, 3.f));
  EXPECT_EQ(placed[0].first, 4);
  EXPECT_EQ(placed[1].first, 2);
  EXPECT_EQ(placed[2].first, 7);
  // Times are seen only at frame steps, hence a tolerance of one and a half frames.
  EXPECT_NEAR(placed[0].second, 0.0, 1.5 * engine::TestWorld::kFrame) << "the first at once";
  EXPECT_NEAR(placed[1].second - placed[0].second, 0.5, 1.5 * engine::TestWorld::kFrame);
  EXPECT_NEAR(placed[2].second - placed[1].second, 0.5, 1.5 * engine::TestWorld::kFrame);
  EXPECT_EQ(hub.car(4)->bezierPathClass.id, 0);
  EXPECT_EQ(hub.car(2)->bezierPathClass.id, 1);
  EXPECT_EQ(hub.car(7)->bezierPathClass.id, 0);
}

TEST(Garage, BoughtCarTakesTheRoadAtOnceOnTheNextPathOfThePair) {
  hubtest::HubWorld hub;
  hub.Own({0, 1});
  hub.LoadHub();
  hub.world.RunFor(1.f);
  Rovanta::DataMgr::instance->AddOwnCarList(5);
  EventMgr::instance->AddNewCarEvent.Invoke(5);
  // No frame runs after the event, so the car has to be created inside the event's handler.
  ASSERT_NE(hub.car(5), nullptr);
  // The index counts placements: two cars at load plus the bought one make 3. The bought car
  // itself was placed at index 2, which is even and so falls on path 0.
  EXPECT_EQ(hub.garage().bezierIndex, 3);
  EXPECT_EQ(hub.car(5)->bezierPathClass.id, 0) << "the third car starts on path 0";
  EventMgr::instance->AddNewCarEvent.Invoke(5);
  EXPECT_EQ(hub.garage().carCtrlDic.size(), 3u) << "a car already on the road is not added again";
}

TEST(Garage, ProfitUpgradeChangesTheNextPayOfThatCarOnly) {
  hubtest::HubWorld hub;
  hub.Own({3, 4});
  hub.LoadHub();
  // The second car arrives half a second after the first. One second puts both on the road, past
  // the unpaid pass at their creation; earlier, the lookup of car 4 would give null.
  hub.world.RunFor(1.f);
  CarCtrl* upgraded = hub.car(3);
  CarCtrl* other = hub.car(4);
  const std::string otherProfit = other->carRoundProfit;
  // The level comes first, then the car id: level 1 for car 3. The level is stored before the
  // event is raised, because the event carries only the id.
  Rovanta::DataMgr::instance->SetProfitAddLv(1, 3);
  EventMgr::instance->UpgradeProfitLvEvent.Invoke(3);
  const std::string newProfit = Rovanta::GoldStringUtil::FormatScientificString(
      *hub.tables().GetProfitAtt(upgraded->curCarClass.rank, 1));
  EXPECT_EQ(upgraded->carRoundProfit, newProfit);
  EXPECT_EQ(other->carRoundProfit, otherProfit);

  // The gold a car's next pass pays, read on a frame where no other car passed.
  auto nextPay = [&](CarCtrl* car) -> std::string {
    // At most 3600 frames, a minute of play at 60 frames per second.
    for (int frame = 0; frame < 60 * 60; ++frame) {
      const std::string before = hub.Gold();
      const int rounds = upgraded->moveRound + other->moveRound;
      const int own = car->moveRound;
      hub.world.Frame();
      // The gold difference belongs to this car only if it gained one round and the sum of both
      // cars' rounds also grew by one. From rounds 2 and 3, a step to 3 and 3 counts; a step to 3
      // and 4 mixes two payments and is skipped.
      if (car->moveRound == own + 1 && upgraded->moveRound + other->moveRound == rounds + 1) {
        return Rovanta::GoldStringUtil::NumberStringSub(hub.Gold(), before);
      }
    }
    // Text that matches no profit, so a car that never passes fails the comparison instead of
    // looping forever.
    return "no pass";
  };
  EXPECT_EQ(nextPay(upgraded), newProfit);
  EXPECT_EQ(nextPay(other), otherProfit);
}

TEST(Garage, OilUpgradeEventAddsOneRefuelAtTheNewLevel) {
  hubtest::HubWorld hub;
  hub.Own({0});
  hub.LoadHub();
  hub.world.Frame();
  CarCtrl* car = hub.car(0);
  const int oil = car->carOilMass;
  Rovanta::DataMgr::instance->SetOilAddLv(3, 0);
  EventMgr::instance->UpgradeOilLvEvent.Invoke(0);
  // Checked without running a frame, so driving cannot use up oil between the two readings and the
  // sum is exact.
  EXPECT_EQ(car->carOilMass, oil + *hub.tables().GetOilAtt(car->curCarClass.rank, 3));
}

TEST(Garage, UnknownIdsAreIgnored) {
  hubtest::HubWorld hub;
  hub.Own({0, 9999});
  hub.LoadHub();
  hub.world.RunFor(1.5f);
  EXPECT_NE(hub.car(0), nullptr);
  EXPECT_EQ(hub.car(9999), nullptr) << "a car the table does not know stays off the road";
  // Car 42 is not on the road; its upgrade events must neither crash nor add an entry.
  EventMgr::instance->UpgradeSpeedLvEvent.Invoke(42);
  EventMgr::instance->UpgradeProfitLvEvent.Invoke(42);
  hub.world.Frame();
  EXPECT_EQ(hub.garage().carCtrlDic.size(), 1u);
}

TEST(Garage, GoldEffectAppearsOnTheStartLineAfterAPaidLapAndGoesAway) {
  hubtest::HubWorld hub;
  hub.Own({0});
  hub.LoadHub();
  hub.world.Frame();
  engine::Transform* startLine = engine::GameObject::Find("StartLine")->transform();
  auto shown = [startLine] {
    std::vector<engine::Transform*> out;
    for (engine::Transform* child : startLine->children()) {
      if (child->gameObject()->activeSelf()) out.push_back(child);
    }
    return out;
  };
  EXPECT_TRUE(shown().empty()) << "the unpaid pass plays no effect";
  CarCtrl* car = hub.car(0);
  // Round 1 is the unpaid pass at creation, so round 2 is the first paid one.
  ASSERT_TRUE(hub.RunUntil([&] { return car->moveRound == 2; }, 60.f));
  ASSERT_EQ(shown().size(), 1u);
  engine::Transform* effect = shown()[0];
  EXPECT_EQ(effect->gameObject()->name(), "GoldFbx");
  EXPECT_EQ(effect->localPosition(), engine::Vector3(0.f, 0.f, 2.5f));
  // The coins fly up from the line and are gone well before the effect is put away.
  auto coins = effect->gameObject()->GetComponentsInChildren<engine::MeshRenderer>();
  ASSERT_EQ(coins.size(), static_cast<size_t>(Rovanta::GoldBurst::kCoins));
  hub.world.RunFor(0.3f);
  for (engine::MeshRenderer* coin : coins) {
    EXPECT_GT(coin->transform()->position().y, effect->position().y + 2.f) << "thrown up";
  }
  const float life = effect->gameObject()->GetComponent<Rovanta::GoldBurst>()->life;
  ASSERT_LT(life, 3.f) << "the coins are gone before the effect is put away";
  // Together the waits come to 0.3 + (life - 0.25) + (3.1 - life) = 3.15 seconds, whatever the
  // life is: first just past the coins' end, then past the effect's three seconds.
  hub.world.RunFor(life - 0.3f + 0.05f);
  for (engine::MeshRenderer* coin : coins) EXPECT_FALSE(coin->gameObject()->activeInHierarchy());
  hub.world.RunFor(3.1f - life);
  EXPECT_TRUE(shown().empty());
}

TEST(Garage, GoldEffectsAreReusedHoweverManyLapsArePaid) {
  hubtest::HubWorld hub;
  hub.Own({0});
  hub.LoadHub();
  hub.world.Frame();
  engine::Transform* startLine = engine::GameObject::Find("StartLine")->transform();
  const int pooled = startLine->childCount();
  EXPECT_EQ(pooled, Rovanta::GameMgr::kGoldFbxPoolSize) << "made once, when the scene starts";
  auto active = [startLine] {
    int n = 0;
    for (engine::Transform* child : startLine->children()) n += child->gameObject()->activeSelf();
    return n;
  };
  // Three times as many laps as copies, all within one effect's life.
  for (int i = 0; i < 3 * Rovanta::GameMgr::kGoldFbxPoolSize; ++i) {
    // Once every copy is playing, further calls must neither add a child nor leave fewer than the
    // full pool active.
    hub.garage().PlayGoldFbx();
    hub.world.Frame();
  }
  EXPECT_EQ(startLine->childCount(), pooled);
  EXPECT_EQ(active(), Rovanta::GameMgr::kGoldFbxPoolSize);
  hub.world.RunFor(3.1f);
  EXPECT_EQ(active(), 0);
  hub.garage().PlayGoldFbx();
  EXPECT_EQ(active(), 1) << "a copy put away plays again";
}

TEST(Garage, SubscriptionsEndWithTheScene) {
  hubtest::HubWorld hub;
  hub.LoadHub();
  hub.world.Frame();
  // Without this check, the later ones would also pass if the garage had never subscribed.
  EXPECT_TRUE(EventMgr::instance->AddNewCarEvent.HasSubscribers());
  // The empty builder creates nothing that could subscribe again and hide a leftover handler.
  engine::SceneManager::Register(1, "Empty", [](engine::SceneBuild&) {});
  engine::SceneManager::LoadScene(1);
  hub.world.Frame();
  EXPECT_FALSE(EventMgr::instance->AddNewCarEvent.HasSubscribers());
  EXPECT_FALSE(EventMgr::instance->UpgradeProfitLvEvent.HasSubscribers());
  EXPECT_FALSE(EventMgr::instance->UpgradeOilLvEvent.HasSubscribers());
  EXPECT_FALSE(EventMgr::instance->UpgradeSpeedLvEvent.HasSubscribers());
}
