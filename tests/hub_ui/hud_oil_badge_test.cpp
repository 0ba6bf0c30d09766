// The oil-station badge: hidden with no car at the station; with cars queued it counts them and
// its gauge follows only the car at the head of the queue, which leaves when its stop is over.

#include <gtest/gtest.h>

#include "economy/event_mgr.h"
#include "hub_ui/hud_world.h"

using hudtest::HudWorld;

namespace {

constexpr const char* kBadge = "OilLayer/OilStationBadge";

// A track car standing at the station with `idle` seconds of its stop gone.
Rovanta::CarCtrl* QueuedCar(float idle) {
  auto* car = engine::GameObject::Create("QueuedCar")->AddComponent<Rovanta::CarCtrl>();
  car->idleTimeCount = idle;
  Rovanta::EventMgr::instance->AddOilCarQueueEvent.Invoke(car);
  return car;
}

}  // namespace

TEST(HudOilBadge, CountsTheQueueAndFollowsOnlyItsHead) {
  HudWorld hub;
  hub.Start();
  Rovanta::UIMgr& hud = hub.hud();
  EXPECT_FALSE(hub.ActiveAt(kBadge));
  EXPECT_EQ(hud.txtOilNum->text(), "0");

  Rovanta::CarCtrl* head = QueuedCar(3.f);
  Rovanta::CarCtrl* second = QueuedCar(1.f);
  Rovanta::CarCtrl* third = QueuedCar(0.f);
  hub.world.Frame();
  EXPECT_TRUE(hub.ActiveAt(kBadge));
  EXPECT_EQ(hud.txtOilNum->text(), "3");
  EXPECT_FLOAT_EQ(hud.imgOilRate->fillAmount(), 0.5f);  // 1 - 3 / 6

  second->idleTimeCount = 5.f;
  head->idleTimeCount = 4.5f;
  hub.world.Frame();
  EXPECT_FLOAT_EQ(hud.imgOilRate->fillAmount(), 0.25f) << "only the head car's stop counts";

  // The head and the next car both leave: one car at most leaves the queue per frame.
  head->idleTimeCount = -1.f;
  second->idleTimeCount = -1.f;
  hub.world.Frame();
  EXPECT_FLOAT_EQ(hud.imgOilRate->fillAmount(), 0.f);
  EXPECT_EQ(hud.txtOilNum->text(), "3") << "counted before the head left";
  EXPECT_EQ(hud.oilCarQueue.size(), 2u);
  hub.world.Frame();
  EXPECT_EQ(hud.oilCarQueue.size(), 1u);
  EXPECT_EQ(hud.oilCarQueue.front().get(), third);

  // A queued car that goes away (its scene unloading) leaves the queue quietly.
  engine::DestroyImmediate(third->gameObject());
  hub.world.Frame();
  EXPECT_FALSE(hub.ActiveAt(kBadge));
  EXPECT_EQ(hud.txtOilNum->text(), "0");
  EXPECT_TRUE(hud.oilCarQueue.empty());
}

TEST(HudOilBadge, ARealCarRefuelsUnderTheBadge) {
  // The rank-4 car burns its tank in one lap and takes the refuel path on the second.
  HudWorld hub;
  hub.Own({3});
  hub.Start();
  Rovanta::UIMgr& hud = hub.hud();
  ASSERT_TRUE(hub.RunUntil([&] { return hub.ActiveAt(kBadge); }, 90.f));
  EXPECT_EQ(hud.txtOilNum->text(), "1");
  EXPECT_EQ(hud.oilCarQueue.front().get(), hub.car(3));
  hub.world.RunFor(3.f);
  EXPECT_NEAR(hud.imgOilRate->fillAmount(), 0.5f, 0.05f) << "half of the six-second stop";
  ASSERT_TRUE(hub.RunUntil([&] { return !hub.ActiveAt(kBadge); }, 5.f));
  EXPECT_TRUE(hud.oilCarQueue.empty());
}
