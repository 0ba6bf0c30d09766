// The player's car through real input: steering relative to where the finger came down and held
// within the road, the drag's short dead time, two fingers, a ramp's hop and boost, a pad's boost,
// an obstacle ending the race, and a crash after the finish keeping the win.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "minigames/ballrace/ballrace_world.h"

namespace ballracetest {
namespace {

// A running race on a road with nothing on it.
struct ClearRace {
  explicit ClearRace(bool finger = false) {
    w.useFinger = finger;
    w.LoadStandalone(2);
    BallRaceWorld::ClearRoad();
    EXPECT_TRUE(w.StartRace());
  }
  BallRaceWorld w;
};

// Where a finger must move to, from `from`, to carry the car `dx` units sideways.
Vector2 Across(Vector2 from, float dx) {
  return BallRaceWorld::ScreenOf(BallRaceWorld::WorldUnder(from) + Vector3(dx, 0.f, 0.f));
}

TEST(BallRacePlayer, TheCarFollowsTheFingerFromWhereItCameDownAndStaysOnTheRoad) {
  for (bool finger : {false, true}) {
    SCOPED_TRACE(finger ? "finger" : "mouse");
    ClearRace race(finger);
    BallRaceWorld& w = race.w;
    const Vector2 rest = BallRaceWorld::ThumbRest() + Vector2(200.f, 0.f);
    // Down far right of the car: the car does not jump to the finger.
    w.Press(rest);
    w.world.Frames(20);
    EXPECT_NEAR(BallRaceWorld::CarAt().x, 0.f, 0.05f);
    // Drag 3 units left: the car follows by the same amount.
    const Vector2 left = Across(rest, -3.f);
    for (int i = 1; i <= 20; ++i) w.MoveTo(rest + (left - rest) * (i / 20.f));
    w.world.Frames(30);
    EXPECT_NEAR(BallRaceWorld::CarAt().x, -3.f, 0.25f);
    // Far beyond the road's edge: held at its edge.
    const Vector2 far = Across(rest, 30.f);
    for (int i = 1; i <= 10; ++i) w.MoveTo(left + (far - left) * (i / 10.f));
    w.world.Frames(30);
    EXPECT_NEAR(BallRaceWorld::CarAt().x, 5.5f, 0.02f);
    w.Release(far);
    // A new touch aims at where the car is: it stays put.
    w.Tap(BallRaceWorld::ThumbRest());
    w.world.Frames(20);
    EXPECT_NEAR(BallRaceWorld::CarAt().x, 5.5f, 0.02f);
  }
}

TEST(BallRacePlayer, TheFirstTenthOfASecondOfDraggingDoesNotSteer) {
  ClearRace race;
  BallRaceWorld& w = race.w;
  const Vector2 rest = BallRaceWorld::ThumbRest();
  w.Press(rest);
  // Five frames of movement (under 0.1 s): the lateral target stays on the car.
  const Vector2 right = Across(rest, 4.f);
  for (int i = 1; i <= 5; ++i) w.MoveTo(rest + (right - rest) * (i / 5.f));
  EXPECT_NEAR(BallRaceWorld::CarAt().x, 0.f, 0.05f);
  // Moving on, it steers; and later drags in the race steer at once.
  w.MoveTo(right + Vector2(1.f, 0.f));
  w.MoveTo(right);
  w.world.Frames(30);
  EXPECT_NEAR(BallRaceWorld::CarAt().x, 4.f, 0.3f);
  w.Release(right);
  const Vector2 back = Across(right, -2.f);
  w.Press(right);
  w.MoveTo(back);
  w.world.Frames(30);
  EXPECT_NEAR(BallRaceWorld::CarAt().x, 2.f, 0.3f);
}

TEST(BallRacePlayer, TwoFingersOnTheScreenDoNotSteer) {
  ClearRace race(true);
  BallRaceWorld& w = race.w;
  const Vector2 rest = BallRaceWorld::ThumbRest();
  BallRaceWorld::input().PushFingerDown(3, rest);
  BallRaceWorld::input().PushFingerDown(4, rest + Vector2(300.f, 0.f));
  w.world.Frame();
  const Vector2 right = Across(rest, 4.f);
  for (int i = 1; i <= 20; ++i) {
    BallRaceWorld::input().PushFingerMove(3, rest + (right - rest) * (i / 20.f));
    w.world.Frame();
  }
  w.world.Frames(20);
  EXPECT_NEAR(BallRaceWorld::CarAt().x, 0.f, 0.05f);
}

TEST(BallRacePlayer, ARampHopsAndBoostsTheCarAndAPadBoostsItWithoutAHop) {
  struct Case {
    const char* what;
    bool ramp;
    float boostSeconds;
    bool hops;
  };
  for (const Case& c : {Case{"ramp", true, 0.6f, true}, Case{"pad", false, 1.f, false}}) {
    SCOPED_TRACE(c.what);
    ClearRace race;
    BallRaceWorld& w = race.w;
    engine::GameObject* item = BallRaceWorld::PlaceAhead(120.f, [&](engine::GameObject* o) {
      return c.ramp ? BallRaceWorld::IsRamp(o) : BallRaceWorld::IsPad(o);
    });
    ASSERT_NE(item, nullptr);
    // Steer onto it.
    const Vector2 rest = BallRaceWorld::ThumbRest();
    const float dx = item->transform()->position().x;
    w.Press(rest);
    w.world.Frames(8);
    const Vector2 to = Across(rest, dx);
    for (int i = 1; i <= 10; ++i) w.MoveTo(rest + (to - rest) * (i / 10.f));
    ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::car().IsAddSpeed; }, 6.f))
        << "never reached the " << c.what;
    const double boostStart = engine::Time::time();
    float top = BallRaceWorld::CarAt().y;
    float fastest = 0.f;
    float highestHum = 0.f;
    while (BallRaceWorld::car().IsAddSpeed && engine::Time::time() - boostStart < 3.0) {
      w.world.Frame();
      top = std::max(top, BallRaceWorld::CarAt().y);
      fastest = std::max(fastest, w.game().speed);
      highestHum = std::max(highestHum, BallRaceWorld::car().engineSound->pitch());
    }
    EXPECT_NEAR(engine::Time::time() - boostStart, c.boostSeconds, 0.05);
    EXPECT_GT(fastest, 80.f) << "the race speeds up towards 100";
    if (c.hops) {
      EXPECT_GT(top, 0.7f);
    } else {
      EXPECT_LT(top, 0.2f);
    }
    EXPECT_FALSE(BallRaceWorld::car().isFly);
    // Back to cruising.
    w.world.RunFor(1.f);
    EXPECT_NEAR(w.game().speed, 50.f, 1.f);
    EXPECT_EQ(BallRaceWorld::State(), GameState::RunGame);
    // The engine's hum climbs with the boost and comes back down with the speed.
    EXPECT_GT(highestHum, 1.25f);
    EXPECT_NEAR(BallRaceWorld::car().engineSound->pitch(), 1.f, 0.02f);
  }
}

TEST(BallRacePlayer, AnObstacleEndsTheRaceLostAndThrowsTheCarBack) {
  ClearRace race;
  BallRaceWorld& w = race.w;
  engine::GameObject* block = BallRaceWorld::PlaceAhead(100.f, [](engine::GameObject* o) {
    return BallRaceWorld::IsStandingObstacle(o) && std::abs(o->transform()->position().x) < 1.f;
  });
  ASSERT_NE(block, nullptr);
  const engine::Transform* view = engine::Camera::main()->transform();
  const Vector3 rest = view->localPosition();
  ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::OverGame; }, 8.f));
  EXPECT_LT(BallRaceWorld::CarAt().z, block->transform()->position().z);
  EXPECT_EQ(w.game().speed, 0.f);
  w.world.Frames(3);
  EXPECT_LT(BallRaceWorld::car().m_rigidbody->velocity().z, -2.f) << "thrown back";
  EXPECT_GT(glm::length(view->localPosition() - rest), 0.01f) << "the camera jolts";
  w.world.RunFor(0.5f);
  EXPECT_LT(glm::length(view->localPosition() - rest), 1e-3f) << "and settles back";
  // Alone, the race is rebuilt 2 s after the crash's second, at the same level.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(DataManager::kPlayerLevelKey, 0), 2);
  ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::ReadyGame; }, 3.5f));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(DataManager::kPlayerLevelKey, 0), 2);
  EXPECT_NEAR(BallRaceWorld::CarAt().z, 0.f, 0.01f);
}

TEST(BallRacePlayer, ACrashAfterTheFinishKeepsTheWin) {
  ClearRace race;
  BallRaceWorld& w = race.w;
  // A standing obstacle from further down the road, moved into the coast 12 units past the finish.
  const std::vector<RoadItem*> chunks = BallRaceWorld::Chunks();
  const auto finish = static_cast<std::size_t>(w.game().GetCurrentCount());
  engine::GameObject* block = nullptr;
  for (std::size_t k = finish + 2; k < chunks.size() && !block; ++k) {
    for (const auto& item : chunks[k]->m_Obstacles) {
      if (BallRaceWorld::IsStandingObstacle(item) &&
          std::abs(item->transform()->position().x) < 1.f)
        block = item;
    }
  }
  ASSERT_NE(block, nullptr);
  block->SetActive(true);
  Vector3 p = block->transform()->position();
  p.z = chunks[finish]->m_End->transform()->position().z + 12.f;
  block->transform()->SetPosition(p);
  ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::OverGame; }, 40.f));
  const int levelBefore = engine::PlayerPrefs::GetInt(DataManager::kPlayerLevelKey, 0);
  bool knocked = false;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        knocked = knocked || BallRaceWorld::car().m_rigidbody->velocity().z < -2.f;
        return BallRaceWorld::State() == GameState::ReadyGame;
      },
      4.f));
  EXPECT_TRUE(knocked) << "the obstacle past the finish was hit";
  // The win stood: alone, the next race is one level up.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(DataManager::kPlayerLevelKey, 0), levelBefore + 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UIGameBallRace::kTipsKey, 0), 1);
}

}  // namespace
}  // namespace ballracetest
