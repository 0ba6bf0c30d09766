// The racing mini-games' follow camera: it keeps the offset it had from the player's car at the
// start, and pulls back smoothly to 1.6 times that offset once asked.

#include "minigames/common/follow_camera_crl.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Vector3;

TEST(FollowCameraCrl, KeepsItsStartingOffsetFromThePlayerAndPullsBackWhenAsked) {
  engine::TestWorld world;
  engine::GameObject* car = world.Create("Car");
  car->SetTag("Player");
  car->transform()->SetPosition(Vector3(10.f, 0.f, 5.f));
  engine::GameObject* camera = world.Create("Main Camera");
  camera->transform()->SetPosition(Vector3(0.f, 8.f, 5.f));
  auto* follow = camera->AddComponent<FollowCameraCrl>();
  world.Frame();
  ASSERT_EQ(follow->targetTrm.get(), car->transform());
  EXPECT_EQ(follow->offset, Vector3(-10.f, 8.f, 0.f));

  // The car drives on: the camera is where the offset puts it, in the same frame.
  car->transform()->SetPosition(Vector3(60.f, 3.f, 5.f));
  world.Frame();
  EXPECT_EQ(camera->transform()->position(), Vector3(50.f, 11.f, 5.f));

  follow->FarTargetMove();
  EXPECT_EQ(follow->endOffset, Vector3(-16.f, 12.8f, 0.f));
  world.Frame();
  const Vector3 after = follow->offset;
  EXPECT_LT(after.x, -10.f);
  EXPECT_GT(after.x, -16.f) << "smoothly, not at once";
  world.RunFor(8.f);
  EXPECT_NEAR(follow->offset.x, -16.f, 0.01f);
  EXPECT_NEAR(camera->transform()->position().y, 3.f + 12.8f, 0.02f);

  // A car gone leaves the camera where it was.
  engine::Destroy(car);
  world.Frame();
  const Vector3 still = camera->transform()->position();
  world.Frame();
  EXPECT_EQ(camera->transform()->position(), still);
}

}  // namespace
