// The player's car kept in sight and out of trouble: no roof is drawn between the camera and the
// car (through a tunnel, and at the finish bar when the race is won), and a car jammed for a
// second is shown which way to size its wheels to get free.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "minigames/wheelscale/jam_hint.h"
#include "minigames/wheelscale/roof_cutaway.h"
#include "minigames/wheelscale/wheelscale_bot.h"

namespace wheelscaletest {
namespace {

using WheelScale::JamHint;
using WheelScale::RoofCutaway;

// A race alone (two pieces) that has piece `name` (as its first, if `first`), started.
std::unique_ptr<WheelScaleWorld> RaceWithPiece(const std::string& name, bool first = false) {
  for (uint32_t seed = 1; seed < 300; ++seed) {
    auto w = std::make_unique<WheelScaleWorld>(seed);
    w->LoadStandalone();
    w->world.Frames(3);
    const float at = WheelScaleWorld::PieceStart(name);
    if (at < 0.f || (first && at != WheelScale::WheelScaleRules::FloorZ(0))) continue;
    EXPECT_TRUE(w->StartRace());
    return w;
  }
  ADD_FAILURE() << "no race with " << name;
  return nullptr;
}

// A drawn roof that the camera's line to the player's car (nose, middle, tail) meets first.
const RoofCutaway* DrawnRoofInTheWay() {
  const engine::Vector3 eye = engine::Camera::main()->transform()->position();
  const engine::Vector3 car = WheelScaleWorld::game().playerCar()->transform()->position();
  for (float along : {-10.f, 0.f, 10.f}) {
    const engine::Vector3 to = car + engine::Vector3(along, 6.f, 0.f) - eye;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(eye, glm::normalize(to), hit, glm::length(to),
                                  engine::Physics::kAllLayers,
                                  engine::QueryTriggerInteraction::Ignore)) {
      continue;
    }
    const RoofCutaway* roof = hit.transform ? hit.transform->GetComponent<RoofCutaway>() : nullptr;
    if (roof && !roof->CutAway()) return roof;
  }
  return nullptr;
}

int DrawnRoofs(bool drawn) {
  int n = 0;
  for (RoofCutaway* roof : engine::FindObjectsOfType<RoofCutaway>()) {
    n += roof->CutAway() != drawn;
  }
  return n;
}

TEST(WheelScaleSight, NoRoofIsDrawnBetweenTheCameraAndTheCarInATunnelOrAtTheWin) {
  std::string error;
  const std::optional<WheelScale::FloorPieces> loaded = WheelScale::FloorPieces::Load(&error);
  ASSERT_TRUE(loaded) << error;
  const WheelScale::FloorPieces& pieces = *loaded;
  std::unique_ptr<WheelScaleWorld> w = RaceWithPiece("Low tunnel");
  ASSERT_TRUE(w);
  const float tunnel = WheelScaleWorld::PieceStart("Low tunnel");
  WheelScaleBot bot(*w, pieces);
  int framesUnderRoofs = 0, hidden = 0;
  bool sawBoth = false;
  for (int i = 0; i < 60 * 60 && !WheelScaleWorld::game().IsGameOver(); ++i) {
    bot.Step();
    const float x = WheelScaleWorld::PlayerX();
    if (x < tunnel + 240.f || x > tunnel + 760.f) continue;
    ++framesUnderRoofs;
    if (DrawnRoofInTheWay()) ++hidden;
    // Only what is in the way goes: the slats ahead and the other lane's stay drawn.
    sawBoth |= DrawnRoofs(true) > 0 && DrawnRoofs(false) > 0;
  }
  EXPECT_GT(framesUnderRoofs, 30);
  EXPECT_EQ(hidden, 0) << "frames in the tunnel with the car under a drawn roof";
  EXPECT_TRUE(sawBoth);

  ASSERT_TRUE(WheelScaleWorld::game().IsGameOver());
  ASSERT_FALSE(WheelScaleWorld::game().IsFail());
  // The moment of winning, under the finish bar, and the second after it.
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(DrawnRoofInTheWay(), nullptr);
    w->world.Frame();
  }
  bot.Release();
}

// Held at one size into a floor that wants the other, the car jams; a second later the arrow
// that frees it pulses, and it stops once the car moves on.
TEST(WheelScaleSight, AJammedCarIsShownWhichWayToSizeItsWheels) {
  const struct {
    const char* piece;
    float held, freeing;
    JamHint::Hint hint;
    const char* arrow;
  } kCases[] = {{"Low tunnel", 1.5f, 0.f, JamHint::Hint::Smaller, "GameAnchor/ScaleBg/Down"},
                {"Hurdles", 0.f, 0.9f, JamHint::Hint::Bigger, "GameAnchor/ScaleBg/Up"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.piece);
    std::unique_ptr<WheelScaleWorld> w = RaceWithPiece(c.piece, true);
    ASSERT_TRUE(w);
    const JamHint* jam = WheelScaleGameMgr::instance->GetComponent<JamHint>();
    ASSERT_NE(jam, nullptr);
    const engine::Transform* arrow = WheelScaleWorld::panel().transform()->Find(c.arrow);
    ASSERT_NE(arrow, nullptr);
    SlidingFinger finger(*w);
    bool jammed = false;
    for (int i = 0; i < 60 * 40 && !jammed; ++i) {
      finger.SlideToward(c.held);
      jammed = jam->hint() != JamHint::Hint::None;
    }
    ASSERT_TRUE(jammed);
    EXPECT_EQ(jam->hint(), c.hint);
    const float jamX = WheelScaleWorld::PlayerX();
    EXPECT_GT(jamX, WheelScaleWorld::PieceStart(c.piece)) << "jammed on the piece";
    float biggest = 1.f;
    for (int i = 0; i < 30; ++i) {
      finger.SlideToward(c.held);
      biggest = std::max(biggest, arrow->localScale().x);
    }
    EXPECT_GT(biggest, 1.2f) << "the arrow pulses";
    // The way out works: sized as the arrow says, the car moves on and the hint goes.
    bool free = false;
    for (int i = 0; i < 60 * 10 && !free; ++i) {
      finger.SlideToward(c.freeing);
      free = WheelScaleWorld::PlayerX() > jamX + 60.f;
    }
    EXPECT_TRUE(free);
    EXPECT_EQ(jam->hint(), JamHint::Hint::None);
    EXPECT_FLOAT_EQ(arrow->localScale().x, 1.f);
    finger.Release();
  }
}

}  // namespace
}  // namespace wheelscaletest
