// The pick-up run through the real renderer on an offscreen GL context: the start view, a race
// with traffic and a train on screen, a crash and the finish effect. Each picture is checked
// where the scene puts things; ROVANTA_SCREENSHOT_DIR=folder keeps them as PNG files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/gl_test_context.h"
#include "engine/render/renderer.h"
#include "minigames/pickup/enemy_train.h"
#include "minigames/pickup/enemy_train_manager.h"
#include "minigames/pickup/prefab_manager.h"
#include "minigames/pickup/pickup_bot.h"

namespace pickuptest {
namespace {

constexpr int kW = 540, kH = 960;
// Where slot 6's second railway crosses its road, as a share of the road, and its spawner.
constexpr float kRailway = 0.74f;
constexpr const char* kRailwaySpawner = "EnemyTrainManager1";

class PickupLook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok()) << gl_.error();
    PickupWorld::input().SetScreenSize(kW, kH);
    renderer_ = &w_.world.engine().System<engine::Renderer>();
    std::string error;
    ASSERT_TRUE(renderer_->Initialize(&error)) << error;
    renderer_->SetDrawableSize(kW, kH);
    renderer_->SetSuspended(true);
  }
  void TearDown() override {
    if (renderer_) renderer_->Shutdown();
  }

  // An empty name keeps no file.
  rendertest::Image Shoot(const std::string& name) {
    return ShootKeepingIf(name, [](const rendertest::Image&) { return true; });
  }
  // The file is written only when `keep` says so of the picture.
  rendertest::Image ShootKeepingIf(const std::string& name, const std::function<bool(const rendertest::Image&)>& keep) {
    renderer_->SetSuspended(false);
    w_.world.Frame();
    rendertest::Image img;
    EXPECT_TRUE(renderer_->ReadPixels(img.rgba, img.width, img.height));
    const bool wanted = keep(img);
    if (const char* dir = std::getenv("ROVANTA_SCREENSHOT_DIR"); dir && !name.empty() && wanted) {
      std::string error;
      EXPECT_TRUE(renderer_->SaveScreenshot(std::filesystem::path(dir) / (name + ".png"), &error)) << error;
    }
    renderer_->SetSuspended(true);
    return img;
  }

  template <typename Test>
  static float Share(const rendertest::Image& img, Vector2 centre, int half, Test test) {
    int hits = 0, all = 0;
    for (int y = -half; y <= half; y += 2) {
      for (int x = -half; x <= half; x += 2) {
        ++all;
        hits += test(img.At(static_cast<int>(centre.x) + x, static_cast<int>(centre.y) + y)) ? 1 : 0;
      }
    }
    return static_cast<float>(hits) / static_cast<float>(all);
  }
  // The whole frame: no black margins anywhere.
  static float DarkShare(const rendertest::Image& img) {
    return Share(img, {kW * 0.5f, kH * 0.5f}, kW / 2 - 1, [](Vector3 c) { return c.x + c.y + c.z < 0.06f; });
  }
  static Vector2 ScreenOf(const Vector3& world) {
    return Vector2(engine::Camera::main()->WorldToScreenPoint(world));
  }
  static bool OnScreen(const Vector3& world) {
    const Vector3 v = engine::Camera::main()->WorldToViewportPoint(world);
    return v.z > 0.f && v.x > 0.04f && v.x < 0.96f && v.y > 0.04f && v.y < 0.93f;
  }
  // The player's paint around the car's middle.
  static float PaintShare(const rendertest::Image& img) {
    const Vector3 paint(engine::CarModelBuilder::PaintColor(1));
    const Vector2 at = ScreenOf(PickupWorld::player().transform()->position() + Vector3(0.f, 0.6f, 0.f));
    return Share(img, at, 12, [&](Vector3 c) { return glm::length(c - paint) < 0.3f; });
  }

  rendertest::GlTestContext gl_{kW, kH};
  PickupWorld w_;
  engine::Renderer* renderer_ = nullptr;
};

TEST_F(PickupLook, TheStartViewARaceWithTrafficAndATrainACrashAndTheFinish) {
  // The start view: both cars at the start, the start button, no black anywhere.
  w_.LoadStandalone(6);
  w_.world.RunFor(0.5f);
  const rendertest::Image start = Shoot("pickup_start");
  EXPECT_LT(DarkShare(start), 0.001f);
  EXPECT_GT(PaintShare(start), 0.2f) << "the player's car shows in its paint";
  const Vector2 road = ScreenOf(PickupWorld::player().transform()->position() + Vector3(-2.2f, 0.f, 6.f));
  EXPECT_GT(Share(start, road, 8, rendertest::IsRoad), 0.6f);

  // The race, at a moment with a traffic car and a train both on screen.
  ASSERT_TRUE(w_.StartRace());
  PickupBot bot(w_);
  auto busy = [] {
    bool car = false, train = false;
    for (EnemyCar* c : engine::FindObjectsOfType<EnemyCar>()) car = car || (!c->isAI && OnScreen(c->transform()->position()));
    for (EnemyTrain* t : engine::FindObjectsOfType<EnemyTrain>()) {
      for (float back : {4.f, 12.f, 20.f}) train = train || OnScreen(t->transform()->position() - t->transform()->forward() * back);
    }
    return car && train;
  };
  // Up the road to just before the second railway crossing, where the
  // careful player waits for the next train with the traffic of the next crossing beyond it.
  // A train has just left for it: the car gets there about when the train does.
  engine::GameObject* spawner = engine::GameObject::Find(kRailwaySpawner);
  ASSERT_NE(spawner, nullptr);
  auto* trains = spawner->GetComponent<PickMeUp::EnemyTrainManager>();
  ASSERT_TRUE(w_.RunUntil(
      [&] {
        for (EnemyTrain* t : spawner->GetComponentsInChildren<EnemyTrain>()) {
          if (glm::length(t->transform()->position() - trains->startPoint->position()) < 3.f) return true;
        }
        return false;
      },
      8.f));
  w_.world.RunFor(1.f);
  PickupWorld::playerPath().SetPosition(kRailway - 32.f / PickupWorld::playerPath().pathLength());
  // The camera catches up with the car first.
  for (int i = 0; i < 20; ++i) bot.Step();
  int frames = 0;
  while (!busy() && frames++ < 60 * 40 && PickupWorld::game().mGameState == E_GameState::RunGame) {
    bot.Step();
  }
  ASSERT_TRUE(busy()) << "no moment with a car and a train on screen; frames " << frames << " state " << static_cast<int>(PickupWorld::game().mGameState);
  const rendertest::Image race = Shoot("pickup_race");
  EXPECT_LT(DarkShare(race), 0.001f);
  EXPECT_GT(PaintShare(race), 0.2f);
  // The rank and the road bar at the top.
  const Vector2 rank = PickupWorld::CentreOf(PickupWorld::panel().m_txtPlayerRank->gameObject());
  EXPECT_GT(Share(race, rank, 20, rendertest::IsWhite), 0.08f);

  // A crash: a traffic car right in front of the car.
  engine::GameObject* car = PickMeUp::PrefabManager::instance->GetEnemyCarObj();
  car->GetComponent<engine::PathFollower>()->Pause();
  const engine::Transform* me = PickupWorld::player().transform();
  car->transform()->SetPosition(me->position() + me->forward() * 3.f);
  car->transform()->LookAt(me->position() + me->forward() * 3.f + Vector3(1.f, 0.f, 0.f));
  ASSERT_TRUE(w_.RunUntil([] { return PickupWorld::game().mGameState == E_GameState::OverGame; }, 0.2f));
  w_.world.RunFor(0.2f);
  const Vector2 crashAt = ScreenOf(me->position());
  const rendertest::Image crash = Shoot("pickup_crash");
  auto smoke = [](Vector3 c) {
    const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
    return hi - lo < 0.12f && hi > 0.3f;
  };
  EXPECT_GT(Share(crash, crashAt, 40, smoke), 0.15f) << "smoke over the crash";
  engine::DestroyImmediate(car);
  w_.world.RunFor(0.5f);

  // The finish: the car driven over the line, the confetti bursting over it.
  ASSERT_TRUE(w_.StartRace());
  PickupWorld::playerPath().SetPosition(PickupWorld::game().LevelPercent - 40.f / PickupWorld::playerPath().pathLength());
  w_.Down(PickupWorld::FieldPoint());
  // Slot 6 makes the car crawl over its last stretch.
  ASSERT_TRUE(w_.RunUntil([] { return PickupWorld::game().mGameState == E_GameState::OverGame; }, 10.f));
  w_.world.RunFor(0.22f);
  const engine::GameObject* effect = engine::GameObject::Find("FinishEffect");
  ASSERT_NE(effect, nullptr);
  const Vector2 finish = ScreenOf(effect->transform()->position() + Vector3(0.f, 3.f, 0.f));
  // Alone the level is rebuilt 0.3 s after a win; the kept picture is the hub's (below).
  const rendertest::Image win = Shoot("");
  w_.Up(PickupWorld::FieldPoint());
  auto confetti = [](Vector3 c) {
    return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) > 0.45f && std::max({c.x, c.y, c.z}) > 0.8f;
  };
  EXPECT_GT(Share(win, finish, 80, confetti), 0.03f) << "confetti over the finish";
}

TEST_F(PickupLook, TheFinishBurstFromTheHubBeforeTheResultPopup) {
  // From the hub the level stays after a win and the result popup follows; the kept picture is
  // the frame where the confetti fills most of the sky over the finish, before the popup.
  ASSERT_TRUE(w_.LoadFromHub(PickupWorld::PositionOfLevel(1)));
  ASSERT_TRUE(w_.StartRace());
  PickupWorld::playerPath().SetPosition(PickupWorld::game().LevelPercent - 40.f / PickupWorld::playerPath().pathLength());
  w_.Down(PickupWorld::FieldPoint());
  ASSERT_TRUE(w_.RunUntil([] { return PickupWorld::game().mGameState == E_GameState::OverGame; }, 10.f));
  w_.Up(PickupWorld::FieldPoint());
  auto confetti = [](Vector3 c) {
    return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) > 0.45f && std::max({c.x, c.y, c.z}) > 0.8f;
  };
  const engine::GameObject* effect = engine::GameObject::Find("FinishEffect");
  ASSERT_NE(effect, nullptr);
  float best = 0.f, bestAt = 0.f;
  const double won = engine::Time::time();
  while (PickupWorld::PopupCount() == 0 && engine::Time::time() - won < 2.0) {
    const Vector2 finish = ScreenOf(effect->transform()->position() + Vector3(0.f, 3.f, 0.f));
    float share = 0.f;
    ShootKeepingIf("pickup_finish", [&](const rendertest::Image& frame) {
      share = Share(frame, finish, 120, confetti);
      return share > best;
    });
    if (share > best) {
      best = share;
      bestAt = static_cast<float>(engine::Time::time() - won);
    }
  }
  std::printf("[pickup look] the confetti is fullest %.2f s after the win (%.0f%% of the view over the finish)\n", bestAt,
              best * 100.f);
  EXPECT_GT(best, 0.2f) << "confetti over the finish";
  EXPECT_EQ(PickupWorld::PopupCount(), 1) << "the result popup follows the burst";
}


// The rival is marked (a red ring and a red flag) so that it is told from the traffic, and at
// night the player's car stays brighter than the road.
TEST_F(PickupLook, TheRivalIsMarkedAndThePlayersCarOutshinesTheNightRoad) {
  w_.LoadStandalone(3);
  w_.world.RunFor(0.5f);
  const rendertest::Image start = Shoot("pickup_night_rival");
  const auto brightness = [](Vector3 c) { return (c.x + c.y + c.z) / 3.f; };
  const auto mean = [&](Vector2 at, int half) {
    float sum = 0.f;
    int n = 0;
    for (int y = -half; y <= half; y += 2)
      for (int x = -half; x <= half; x += 2, ++n) sum += brightness(start.At(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y));
    return sum / static_cast<float>(n);
  };
  const Vector3 car = PickupWorld::player().transform()->position();
  const float paint = mean(ScreenOf(car + Vector3(0.f, 1.f, 0.f)), 6);
  const float road = mean(ScreenOf(car + Vector3(0.f, 0.f, 9.f)), 6);
  EXPECT_GT(paint, road * 1.5f) << "car " << paint << " road " << road;
  const engine::Transform* flag = PickupWorld::rival().transform()->Find("RivalMarker/Flag");
  ASSERT_NE(flag, nullptr);
  const auto red = [](Vector3 c) { return c.x > 0.6f && c.y < 0.3f && c.z < 0.35f; };
  EXPECT_GT(Share(start, ScreenOf(flag->TransformPoint(Vector3(0.f, 3.6f, 0.f))), 4, red), 0.3f) << "the rival's flag";
}


// The chase view shows the road ahead clear of the top bar far enough that a crossing, its lamps
// and what comes over it are in sight two seconds before the car, at full speed, gets there.
TEST_F(PickupLook, TheRoadAheadShowsBelowTheTopBarTwoSecondsOut) {
  w_.LoadStandalone(2);
  ASSERT_TRUE(w_.StartRace());
  w_.Down(PickupWorld::FieldPoint());
  w_.world.RunFor(4.f);
  const engine::PathFollower& me = PickupWorld::playerPath();
  const std::vector<minigametest::ScreenRect> hud = minigametest::HudRects({PickupWorld::panel().m_goGameAnchor});
  // The car itself shows clear of the HUD (the tips bubble at the bottom too).
  EXPECT_TRUE(minigametest::OnScreen(*engine::Camera::main(), PickupWorld::player().transform()->position(), hud));
  // How far up the road the view reaches before the bar or the screen's top hides it.
  float seen = 0.f;
  for (float d = 0.f; d < 150.f; d += 1.f) {
    const Vector3 p = me.path()->PositionAt(me.position() * me.pathLength() + d);
    if (!minigametest::OnScreen(*engine::Camera::main(), p, hud)) break;
    seen = d;
  }
  const float twoSeconds = 2.f * PickupWorld::player().runSpeedFast;
  EXPECT_GE(seen, twoSeconds) << "the road is hidden " << seen << " units ahead";
  std::printf("[pickup look] the road shows %.0f units ahead, clear of the HUD\n", seen);
  Shoot("pickup_road_ahead");
  w_.Up(PickupWorld::FieldPoint());
}


// The rival at its first stop, its passenger half way from the kerb to the door, in sight.
TEST_F(PickupLook, APassengerBoardingTheRivalIsSeen) {
  w_.LoadStandalone(1);
  ASSERT_TRUE(w_.StartRace());
  EnemyCar& rival = PickupWorld::rival();
  // The player keeps a few lengths behind the rival, as in a close race.
  ASSERT_TRUE(w_.RunUntil([&] {
    PickupWorld::playerPath().SetPosition(PickupWorld::rivalPath().position() - 18.f / PickupWorld::rivalPath().pathLength());
    return rival.boarding() != nullptr;
  }, 15.f));
  w_.world.RunFor(EnemyCar::kBoardSeconds * 0.5f);
  ASSERT_NE(rival.boarding(), nullptr);
  const std::vector<minigametest::ScreenRect> hud = minigametest::HudRects({PickupWorld::panel().m_goGameAnchor});
  EXPECT_TRUE(minigametest::OnScreen(*engine::Camera::main(), rival.boarding()->transform()->position() + Vector3(0.f, 1.2f, 0.f), hud));
  Shoot("pickup_boarding");
}

}  // namespace
}  // namespace pickuptest
