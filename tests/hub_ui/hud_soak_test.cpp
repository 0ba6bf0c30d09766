// A long session's worth of paid laps: every lap floats its income over the start line and
// plays the gold effect, and all of them must be gone again afterwards.

#include <gtest/gtest.h>

#include "hub/car_ctrl.h"
#include "hub_ui/hud_world.h"

using hudtest::HudWorld;

TEST(HudSoak, TenThousandPaidLapsLeaveTheObjectCountWhereItStarted) {
  HudWorld hub;
  hub.Own({3});
  engine::SaveStore::Save("InitGold", true);
  hub.Start();
  hub.world.RunFor(5.f);  // the car is on the road, the HUD settled
  Rovanta::CarCtrl* car = hub.car(3);
  ASSERT_NE(car, nullptr);
  const size_t before = hub.world.engine().objectCount();
  const std::string goldBefore = HudWorld::Gold();

  // Five passes a frame: far more floating texts and effects alive at once than play ever has.
  constexpr int kLaps = 10000;
  constexpr int kPerFrame = 5;
  for (int lap = 0; lap < kLaps; lap += kPerFrame) {
    for (int i = 0; i < kPerFrame; ++i) car->ArrivedStartPosition();
    hub.world.Frame();
  }
  EXPECT_GT(hub.world.engine().objectCount(), before) << "the texts and effects were made";
  hub.world.RunFor(5.f);  // longer than any floating text or the 3 s gold effect lives

  EXPECT_EQ(hub.world.engine().objectCount(), before);
  EXPECT_NE(HudWorld::Gold(), goldBefore) << "the laps were paid";
}
