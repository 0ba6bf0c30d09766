// The drift race through the real renderer on an offscreen GL context: the start grid, the
// player's car in a drift with heavy smoke and skid marks behind it, and the first-corner tip.
// The pictures are checked where the scene puts things; ROVANTA_SCREENSHOT_DIR=folder keeps them
// as PNG files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/gl_test_context.h"
#include "support/look_camera.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "minigames/drift/car_behaviour.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/mesh_renderer.h"
#include "minigames/drift/drift_bot.h"
#include "minigames/drift/drift_look.h"
#include "services/audio_clip_catalog.h"

namespace drifttest {
namespace {

using engine::Vector4;

constexpr int kW = 540, kH = 960;

class DriftLook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok()) << gl_.error();
    DriftWorld::input().SetScreenSize(kW, kH);
    std::string error;
    ASSERT_TRUE(camera_.Attach(w_.world, kW, kH, &error)) << error;
  }

  rendertest::Image Shoot(const std::string& name) { return camera_.Shoot(w_.world, name); }

  static Vector2 ScreenOf(const Vector3& world) {
    return Vector2(engine::Camera::main()->WorldToScreenPoint(world));
  }

  template <typename Test>
  static float Share(const rendertest::Image& img, Vector2 centre, int half, Test test) {
    return testsupport::LookCamera::Share(img, centre, half, test);
  }

  rendertest::GlTestContext gl_{kW, kH};
  DriftWorld w_;
  testsupport::LookCamera camera_;
};

bool IsRed(Vector3 c) { return c.x > 0.7f && c.y < 0.45f && c.z < 0.45f; }
bool IsSmoke(Vector3 c) { return c.x > 0.8f && c.y > 0.8f && c.z > 0.8f; }
// Tyre rubber: well below the asphalt's grey (about 0.5).
bool IsMark(Vector3 c) { return c.x < 0.33f && c.y < 0.35f && c.z < 0.4f; }

TEST_F(DriftLook, TheGridThenADriftWithSmokeAndMarks) {
  DataManager::SetGameDirftTips(1);
  w_.LoadStandalone(1);
  const rendertest::Image grid = Shoot("drift_start");
  // The player's red car stands on the grid, the start button under it.
  const Vector2 car = ScreenOf(DriftWorld::Player()->transform()->position() + Vector3(0, 0.8f, 0));
  EXPECT_GT(Share(grid, car, 8, IsRed), 0.3f) << "the player's car shows";
  const Vector2 start = DriftWorld::CentreOf(w_.panel().m_goGameStart->gameObject());
  EXPECT_GT(Share(grid, start, 20, [](Vector3 c) { return c.x > 0.8f && c.y > 0.35f && c.z < 0.3f; }), 0.3f)
      << "the orange start button";

  // Tipped already: the first corner is driven at once.
  ASSERT_TRUE(w_.StartRace());
  CarController* player = DriftWorld::Player();
  const std::vector<ChangeCarDir*> corners = DriftWorld::Corners();
  ASSERT_FALSE(corners.empty());
  ASSERT_TRUE(w_.RunUntil(
      [&] { return player->transform()->position().z > corners[0]->transform()->position().z + 4.f; }, 10.f));
  w_.TapRoad();
  ASSERT_TRUE(w_.RunUntil([&] { return player->transform()->eulerAngles().y > 60.f; }, 2.f));
  const rendertest::Image drift = Shoot("drift_smoke");
  const Vector3 rear = player->transform()->TransformPoint(Vector3(0.f, 0.3f, -3.5f));
  EXPECT_GT(Share(drift, ScreenOf(rear), 12, IsSmoke), 0.15f) << "heavy smoke behind the car";
  // Out of the drift, its marks stay on the road where the rear wheels ran, dark on the
  // asphalt, while the smoke thins out.
  ASSERT_TRUE(w_.RunUntil([] { return InputManager::Current()->m_carState == CarState::Null; }, 3.f));
  w_.world.RunFor(0.4f);
  const auto* looks = player->GetComponent<CarBehaviour>();
  ASSERT_NE(looks, nullptr);
  const auto* marks = looks->_skidmarksLeft->GetComponent<engine::TrailRenderer>();
  ASSERT_GT(marks->positionCount(), 4);
  const rendertest::Image after = Shoot("drift_marks");
  int shown = 0, dark = 0;
  for (int i = 0; i < marks->positionCount(); ++i) {
    const Vector3 mark = marks->point(i).position;
    EXPECT_NEAR(mark.y, 0.05f, 0.05f) << "on the road";
    const Vector2 at = ScreenOf(mark);
    if (at.x < 2.f || at.y < 2.f || at.x > kW - 3.f || at.y > kH - 3.f) continue;
    ++shown;
    if (Share(after, at, 1, IsMark) > 0.3f) ++dark;
  }
  ASSERT_GT(shown, 4);
  EXPECT_GT(dark, shown / 2) << "the marks show";
}

TEST_F(DriftLook, TheTipShowsOverTheFrozenRace) {
  w_.LoadStandalone(1);
  ASSERT_TRUE(w_.StartRace());
  ASSERT_TRUE(w_.RunUntil([] { return DriftWorld::game().isPause; }, 10.f));
  w_.world.Frames(3);
  const rendertest::Image tip = Shoot("drift_tip");
  const Vector2 bubble = DriftWorld::CentreOf(w_.panel().m_TipAnchor->transform()->Find("Bubble")->gameObject());
  EXPECT_GT(Share(tip, bubble + Vector2(-150.f, 0.f), 10, rendertest::IsWhite), 0.5f) << "the tip's bubble";
  // The rank badge and the progress bar above the road.
  const Vector2 rank = DriftWorld::CentreOf(w_.panel().m_txtPlayerRank->gameObject());
  EXPECT_GT(Share(tip, rank, 20, rendertest::IsWhite), 0.05f);
}

TEST_F(DriftLook, AWonRaceFromTheHubEndsOnTheResultPopup) {
  ASSERT_TRUE(w_.LoadFromHub(1));
  DataManager::SetGameDirftTips(1);
  ASSERT_TRUE(w_.StartRace());
  DriftBot good(w_, DriftBot::Style::Good);
  ASSERT_TRUE(good.Race().won);
  w_.world.RunFor(1.6f);
  const rendertest::Image result = Shoot("drift_result");
  // The popup's dark mask over the race and its green continue button in the middle.
  const Vector2 middle(kW * 0.5f, kH * 0.5f);
  EXPECT_GT(Share(result, middle + Vector2(0.f, -kH * 0.02f), 30,
                  [](Vector3 c) { return c.y > c.x + 0.15f && c.y > c.z; }) +
                Share(result, middle, 60, [](Vector3 c) { return c.y > c.x + 0.15f && c.y > c.z; }),
            0.05f);
  EXPECT_EQ(DriftWorld::ActiveScene(), 1);
}


bool IsLime(Vector3 c) { return c.y > 0.75f && c.x < 0.6f && c.z < 0.45f; }

TEST_F(DriftLook, ThePlayersCarWearsItsMarkerAndAPaintNoRivalHas) {
  const std::vector<Vector4>& rivals = gameDirft::DriftLook::RivalPaints();
  for (int model = 1; model <= gameDirft::DriftLook::kPlayerModels; ++model) {
    SCOPED_TRACE(testing::Message() << "model " << model);
    const Vector4 mine = gameDirft::DriftLook::PlayerPaint(model);
    const float hi = std::max({mine.x, mine.y, mine.z}), lo = std::min({mine.x, mine.y, mine.z});
    EXPECT_GE((hi - lo) / hi, 0.55f) << "vivid";
    for (const Vector4& rival : rivals) EXPECT_GT(glm::length(Vector3(mine - rival)), 0.3f);
  }
  for (int type = 1; type <= 4; ++type) {
    EXPECT_GT(gameDirft::DriftLook::kMarkerHeight,
              engine::CarModelBuilder::Of(static_cast<engine::CarBodyType>(type)).height + 1.5f)
        << "the marker floats over every roof, a rival's too";
  }
  // In the pack on the grid, the marker shows over the player's car.
  DataManager::SetGameDirftTips(1);
  w_.LoadStandalone(6);
  w_.world.Frames(3);
  const rendertest::Image grid = Shoot("drift_marker");
  // Cars pass through each other: the player's roof stands over every rival's.
  const auto roof = [](const engine::GameObject* car) {
    const engine::Transform* body = car->transform()->Find("Body");
    float top = 0.f;
    for (const engine::MeshVertex& v : body->gameObject()->GetComponent<engine::MeshRenderer>()->mesh->vertices()) {
      top = std::max(top, v.position.y);
    }
    return top * body->localScale().y;
  };
  for (const auto& [position, car] : DriftWorld::race().Players) {
    if (position != 0) EXPECT_LT(roof(car->gameObject()) + 0.1f, roof(DriftWorld::Player()->gameObject()));
  }
  const Vector3 top = DriftWorld::Player()->transform()->position() + Vector3(0, gameDirft::DriftLook::kMarkerHeight, 0);
  EXPECT_GT(Share(grid, ScreenOf(top), 3, IsLime), 0.3f);
}

TEST_F(DriftLook, BoostPadsPointTheWayTheCarDrives) {
  DataManager::SetGameDirftTips(1);
  w_.LoadStandalone(1);
  engine::Transform* pad = WorldManager::m_Instance->m_roadItem->transform()->Find("SpeedBoost0");
  ASSERT_NE(pad, nullptr);
  const auto* look = pad->Find("Look")->gameObject()->GetComponent<engine::MeshRenderer>();
  // The chevrons' yellow: their tips (the front-most yellow) sit on the pad's middle line, their
  // arm ends (the rear-most) out at the sides.
  float front = -1e9f, rear = 1e9f, frontX = 0.f, rearX = 0.f;
  for (const engine::MeshVertex& v : look->mesh->vertices()) {
    if (v.color.r < 200 || v.color.b > 150) continue;
    if (v.position.z > front) front = v.position.z, frontX = std::abs(v.position.x);
    if (v.position.z < rear) rear = v.position.z, rearX = std::abs(v.position.x);
  }
  EXPECT_LT(frontX, rearX) << "a chevron pointing forward, not back";
  // A look from over the pad as the car reaches it.
  CarController* player = DriftWorld::Player();
  ASSERT_TRUE(w_.StartRace());
  ASSERT_TRUE(w_.RunUntil([&] { return player->transform()->position().z > pad->position().z - 14.f; }, 10.f));
  Shoot("drift_boost_pad");
}

TEST_F(DriftLook, TheFinishBurstsIntoConfettiAroundTheCar) {
  DataManager::SetGameDirftTips(1);
  w_.LoadStandalone(1);
  ASSERT_TRUE(w_.StartRace());
  DriftBot good(w_, PlayerKind::Good);
  ASSERT_TRUE(good.Race().won);
  w_.world.RunFor(0.35f);
  const rendertest::Image burst = Shoot("drift_finish_confetti");
  const Vector2 car = ScreenOf(DriftWorld::Player()->transform()->position());
  const auto confetti = [](Vector3 c) {
    const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
    return hi > 0.8f && hi - lo > 0.45f;
  };
  EXPECT_GT(Share(burst, car, 90, confetti), 0.08f) << "bright bits all round the car";
}

TEST_F(DriftLook, TheSquealStaysUnderTheEngine) {
  // Loudness as heard: the clip's level at the source's volume; the squeal's 2 kHz weighs about
  // twice as much to the ear as the engine's low hum.
  const auto level = [](const char* clip, float volume) {
    const engine::AudioClip* c = Rovanta::AudioClipCatalog::Find(clip);
    double sum = 0.0;
    for (int16_t s : c->samples()) sum += static_cast<double>(s) * s;
    return volume * std::sqrt(sum / static_cast<double>(c->samples().size()));
  };
  const double squeal = 2.0 * level(Rovanta::AudioClipCatalog::kTyreSqueal, CarBehaviour::kSquealVolume);
  const double engineHum = level(Rovanta::AudioClipCatalog::kEngineLoop, CarBehaviour::kEngineVolume);
  EXPECT_LT(squeal, engineHum);
  EXPECT_GT(squeal, engineHum * 0.3) << "still heard over it";
}

}  // namespace
}  // namespace drifttest
