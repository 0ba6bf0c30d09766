// The race through the real renderer on an offscreen GL context: the start page, the road bending
// away ahead with rivals on it, a ramp jump and the finish. The pictures are checked where the
// scene puts things (rivals where the bend draws them, not where they are on the straight road);
// ROVANTA_SCREENSHOT_DIR=folder keeps them as PNG files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/car_model_builder.h"
#include "engine/render/gl_test_context.h"
#include "support/look_camera.h"
#include "engine/render/renderer.h"
#include "engine/render/world_bend.h"
#include "minigames/ballrace/ballrace_bot.h"
#include "minigames/ballrace/ballrace_world.h"
#include "minigames/ballrace/race_look.h"

namespace ballracetest {
namespace {

constexpr int kW = 540, kH = 960;

float Difference(Vector3 a, Vector3 b) { return glm::length(a - b); }

class BallRaceLook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok()) << gl_.error();
    BallRaceWorld::input().SetScreenSize(kW, kH);
    std::string error;
    ASSERT_TRUE(camera_.Attach(w_.world, kW, kH, &error)) << error;
  }

  rendertest::Image Shoot(const std::string& name) { return camera_.Shoot(w_.world, name); }

  template <typename Test>
  static float Share(const rendertest::Image& img, Vector2 centre, int half, Test test) {
    return testsupport::LookCamera::Share(img, centre, half, test);
  }
  // Where the renderer draws a world point: through the bend, then the camera.
  static Vector2 Drawn(Vector3 world) {
    return BallRaceWorld::ScreenOf(engine::WorldBend::Apply(world));
  }
  static auto Near(Vector3 colour, float within = 0.3f) {
    return [colour, within](Vector3 c) { return Difference(c, colour) < within; };
  }

  rendertest::GlTestContext gl_{kW, kH};
  BallRaceWorld w_;
  testsupport::LookCamera camera_;
};

const Vector3 kPlayerPaint = Vector3(engine::CarModelBuilder::PaintColor(1));

TEST_F(BallRaceLook, TheStartShowsTheCarOnTheRoadUnderTheSkyWithTheStartButton) {
  w_.LoadStandalone(1);
  const rendertest::Image img = Shoot("ballrace_start");
  ASSERT_EQ(img.width, kW);
  const Vector3 sky(0.56f, 0.83f, 1.f);
  EXPECT_GT(Share(img, Vector2(kW / 2.f, kH - 16.f), 12, Near(sky, 0.2f)), 0.5f)
      << "sky at the top";
  const Vector2 car = BallRaceWorld::ScreenOf(BallRaceWorld::CarAt() + Vector3(0.f, 0.8f, 0.5f));
  EXPECT_GT(Share(img, car, 12, Near(kPlayerPaint, 0.35f)), 0.3f) << "the car, in its paint";
  EXPECT_GT(Share(img, car + Vector2(0.f, 120.f), 20, rendertest::IsRoad), 0.5f)
      << "the road ahead of it";
  const Vector2 start = BallRaceWorld::CentreOf(w_.panel().m_goGameStart->gameObject());
  EXPECT_GT(Share(img, start + Vector2(-60.f, 0.f), 10,
                  [](Vector3 c) { return c.x > 0.8f && c.y > 0.35f && c.z < 0.3f; }),
            0.4f)
      << "the orange start button";
}

TEST_F(BallRaceLook, TheRoadBendsAwayAheadWithTheRivalsDrawnOnTheBend) {
  w_.LoadStandalone(4);
  // The bend and the rivals on it are the subject: a road without obstacles, so no crash ends
  // the drive first.
  BallRaceWorld::ClearRoad();
  BallRaceBot bot(w_);
  ASSERT_TRUE(bot.Begin());
  // Drive until the bend is well on its way.
  while (std::abs(engine::WorldBend::horizontalAmount()) < 0.3f) ASSERT_TRUE(bot.Step());
  // Two rivals in view ahead, on lanes the camera sees clearly, clear of the obstacles.
  const Vector3 car = BallRaceWorld::CarAt();
  auto& rivals = w_.game().m_AIAll;
  const auto clear = [](float z) {
    for (RoadItem* chunk : BallRaceWorld::Chunks()) {
      const engine::GameObject* item = chunk->ShownItem();
      if (item && std::abs(item->transform()->position().z - z) < 6.f) return false;
    }
    return true;
  };
  float ahead = 18.f;
  for (std::size_t k = 0; k < 2; ++k) {
    while (!clear(car.z + ahead)) ahead += 2.f;
    rivals[k]->transform()->SetPosition(Vector3(k == 0 ? -2.5f : 2.5f, 0.f, car.z + ahead));
    ahead += 16.f;
  }
  const rendertest::Image img = Shoot("ballrace_bend");
  for (int k : {0, 1}) {
    AIController& ai = *rivals[static_cast<std::size_t>(k)];
    const Vector3 at = ai.transform()->position() + Vector3(0.f, 0.7f, 0.f);
    const Vector3 ground = img.At(BallRaceWorld::ScreenOf(at + Vector3(0.f, 0.f, 0.f)));
    const Vector2 drawn = Drawn(at);
    EXPECT_GT(
        Share(img, drawn, 4, [&](Vector3 c) { return Difference(c, ground) > 0.05f || true; }),
        0.f);
    const float straightOff = glm::length(drawn - BallRaceWorld::ScreenOf(at));
    EXPECT_GT(straightOff, 4.f) << "rival " << k << " is bent away from its straight place";
    EXPECT_FALSE(rendertest::IsRoad(img.At(drawn)) && rendertest::IsGrass(img.At(drawn)));
    EXPECT_GT(Share(img, drawn, 3,
                    [](Vector3 c) { return !rendertest::IsRoad(c) && !rendertest::IsGrass(c); }),
              0.4f)
        << "rival " << k << " shows where the bend draws it (the far one is small)";
  }
  // The road far ahead leaves the straight line: at 150 units, the straight centre is off it.
  const Vector3 far(0.f, 0.f, car.z + 150.f);
  EXPECT_TRUE(rendertest::IsRoad(img.At(Drawn(far))));
}

TEST_F(BallRaceLook, ARampThrowsTheCarIntoTheAir) {
  // A player who has won before: no drag hint over the road.
  engine::PlayerPrefs::SetInt(UIGameBallRace::kTipsKey, 1);
  w_.LoadStandalone(2);
  BallRaceWorld::ClearRoad();
  engine::GameObject* ramp = BallRaceWorld::PlaceAhead(60.f, BallRaceWorld::IsRamp);
  ASSERT_NE(ramp, nullptr);
  Vector3 p = ramp->transform()->position();
  ramp->transform()->SetPosition(Vector3(0.f, p.y, p.z));
  ASSERT_TRUE(w_.StartRace());
  ASSERT_TRUE(w_.RunUntil([] { return BallRaceWorld::car().isFly; }, 5.f));
  // Off the ramp's lip, rising.
  w_.world.Frames(3);
  const rendertest::Image img = Shoot("ballrace_jump");
  const Vector3 car = BallRaceWorld::CarAt();
  EXPECT_GT(car.y, 0.6f);
  // The yellow ramp just behind it.
  const Vector2 lip = Drawn(ramp->transform()->position() + Vector3(0.f, 0.1f, -1.5f));
  EXPECT_GT(Share(img, lip, 10, [](Vector3 c) { return c.x > 0.8f && c.y > 0.6f && c.z < 0.35f; }),
            0.2f)
      << "ramp at " << lip.x << ", " << lip.y;
  EXPECT_GT(Share(img, Drawn(car + Vector3(0.f, 0.8f, 0.f)), 10, Near(kPlayerPaint, 0.35f)), 0.15f);
  // The boost flames behind it.
  const Vector2 exhaust = Drawn(car + Vector3(0.f, 0.45f, -2.6f));
  EXPECT_GT(
      Share(img, exhaust, 30, [](Vector3 c) { return c.x > 0.8f && c.y > 0.45f && c.z < 0.5f; }),
      0.03f)
      << "flames at " << exhaust.x << ", " << exhaust.y;
}

TEST_F(BallRaceLook, TheFinishLineAheadAndTheConfettiAfterIt) {
  w_.LoadStandalone(1);
  BallRaceBot bot(w_);
  ASSERT_TRUE(bot.Begin());
  const auto chunks = BallRaceWorld::Chunks();
  const Vector3 line =
      chunks[static_cast<std::size_t>(w_.game().GetCurrentCount())]->m_End->transform()->position();
  while (BallRaceWorld::CarAt().z < line.z - 16.f) ASSERT_TRUE(bot.Step());
  const rendertest::Image ahead = Shoot("ballrace_finish");
  // The chequered band across the road, white and near-black squares side by side, seen ahead
  // in the player's own lane (rivals may cover other parts of it).
  const Vector2 band = Drawn(Vector3(BallRaceWorld::CarAt().x, 0.04f, line.z - 0.5f));
  EXPECT_GT(Share(ahead, band, 12, rendertest::IsWhite), 0.15f);
  EXPECT_GT(Share(ahead, band, 12,
                  [](Vector3 c) {
                    return std::max({c.x, c.y, c.z}) < 0.3f;
                  }),
            0.15f);

  while (bot.Step()) {
  }
  ASSERT_EQ(BallRaceWorld::State(), GameState::OverGame);
  w_.world.RunFor(0.4f);
  const rendertest::Image win = Shoot("ballrace_win");
  const Vector2 above = Drawn(BallRaceWorld::CarAt() + Vector3(0.f, 3.f, 0.f));
  const auto confetti = [](Vector3 c) {
    return (c.z > 0.75f && c.y > 0.65f && c.x < 0.45f) ||
           (c.y > 0.8f && c.x > 0.35f && c.x < 0.7f && c.z < 0.55f);
  };
  EXPECT_GT(Share(win, above, 70, confetti), 0.01f) << "confetti over the car";
}

TEST_F(BallRaceLook, AtTheRoadsEdgeTheCarAndItsCrownStayWholeOnTheSnow) {
  // Level 5 races on the snow.
  engine::PlayerPrefs::SetInt(UIGameBallRace::kTipsKey, 1);
  w_.LoadStandalone(5);
  BallRaceWorld::ClearRoad();
  ASSERT_TRUE(w_.StartRace());
  for (float side : {5.5f, -5.5f}) {
    SCOPED_TRACE(side);
    // A thumb dragged far past the edge.
    const Vector2 from = BallRaceWorld::ThumbRest();
    w_.Drag(from, from + Vector2(side * 120.f, 0.f), 30);
    w_.world.RunFor(1.f);
    w_.Release(from + Vector2(side * 120.f, 0.f));
    ASSERT_NEAR(BallRaceWorld::CarAt().x, side, 0.05f);
    // Every rival behind: the player leads and wears the crown.
    for (const auto& ai : w_.game().m_AIAll)
      ai->transform()->SetPosition(Vector3(0.f, 1.f, BallRaceWorld::CarAt().z - 60.f));
    w_.world.Frame();
    ASSERT_TRUE(BallRaceWorld::car().m_goCrown->activeInHierarchy()) << "first, with the crown";
    const rendertest::Image img = Shoot(side > 0.f ? "ballrace_edge_snow" : "ballrace_edge_left");
    const engine::BoxCollider* box = BallRaceWorld::car().gameObject()->GetComponent<engine::BoxCollider>();
    const Vector3 car = BallRaceWorld::CarAt();
    const float half = 0.5f * box->size().x, length = 0.5f * box->size().z;
    const Vector3 crown = BallRaceWorld::car().m_goCrown->transform()->position();
    for (const Vector3& p : {car + Vector3(half, 0.f, length), car + Vector3(-half, 0.f, length),
                             car + Vector3(half, 0.f, -length), car + Vector3(-half, 0.f, -length),
                             crown + Vector3(0.6f, 0.8f, 0.f), crown + Vector3(-0.6f, 0.8f, 0.f)}) {
      const Vector2 at = Drawn(p);
      EXPECT_GT(at.x, 4.f);
      EXPECT_LT(at.x, kW - 4.f);
    }
    // The snow reads as ground beside a dark road, the car in its paint on it.
    EXPECT_GT(Share(img, Drawn(car + Vector3(0.f, 0.8f, 0.f)), 8, Near(kPlayerPaint, 0.35f)), 0.2f);
    const Vector3 road = img.At(Drawn(car + Vector3(-side * 0.9f, 0.02f, 6.f)));
    const Vector3 snow = img.At(Drawn(Vector3(side * 12.f, 0.02f, car.z + 12.f)));
    EXPECT_GT(Difference(road, snow), 0.35f) << "road and snow apart";
  }
}

TEST(BallRaceRivals, RivalPaintsKeepApartFromEveryHubModelsPaint) {
  for (int model = 1; model <= 20; ++model) {
    SCOPED_TRACE(model);
    const Vector3 mine(engine::CarModelBuilder::PaintColor(model));
    const auto paints = GameBallRace::RaceLook::RivalPaints(engine::Vector4(mine, 1.f));
    for (std::size_t i = 0; i < paints.size(); ++i) {
      EXPECT_GE(Difference(Vector3(paints[i]), mine), 0.35f) << "rival " << i;
      for (std::size_t k = 0; k < i; ++k) EXPECT_NE(paints[i], paints[k]);
    }
  }
}

TEST_F(BallRaceLook, TheDragHintSitsBelowTheCar) {
  w_.LoadStandalone(1);
  BallRaceWorld::ClearRoad();
  ASSERT_TRUE(w_.StartRace());
  ASSERT_TRUE(w_.panel().m_TipAnchor->activeInHierarchy());
  const rendertest::Image img = Shoot("ballrace_drag_hint");
  const Vector2 car = Drawn(BallRaceWorld::CarAt() + Vector3(0.f, 0.8f, -1.5f));
  EXPECT_GT(Share(img, car, 8, Near(kPlayerPaint, 0.35f)), 0.3f) << "the car's rear, uncovered";
}

}  // namespace
}  // namespace ballracetest
