// The floor file as it is read: the shipped one holds ten pieces each asking for a wheel size,
// and a broken one fails naming the field and what it should hold.

#include "minigames/wheelscale/floor_pieces.h"
#include "minigames/wheelscale/wheel_scale_rules.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cmath>
#include <vector>
#include <set>

#include "minigames/common/level_file.h"

namespace {

using WheelScale::FloorPart;
using WheelScale::FloorPartKind;
using WheelScale::FloorPiece;
using WheelScale::WheelScaleRules;
using WheelScale::FloorPieces;

TEST(FloorPieces, TheShippedFloorsAreTenDifferentChallengesAndAnEndWithItsWall) {
  std::string error;
  const std::optional<FloorPieces> set = FloorPieces::Load(&error);
  ASSERT_TRUE(set) << error;
  ASSERT_GE(set->pieces.size(), 10u);
  std::set<std::string> names;
  std::set<std::string> favours;
  for (const auto& piece : set->pieces) {
    names.insert(piece.name);
    favours.insert(piece.favours);
    ASSERT_FALSE(piece.plan.empty()) << piece.name;
  }
  EXPECT_EQ(names.size(), set->pieces.size()) << "every piece is its own";
  // Floors that want big wheels and floors that switch within them (roofs, then a step).
  EXPECT_TRUE(favours.count("big") && favours.count("switch"));
  // Every sign of a drawn piece shows the size that piece's line holds a little past it, where
  // the floor it announces begins: big wheels for 0.6 and up, small below.
  for (int i = 0; i < WheelScaleRules::kDrawnPieces; ++i) {
    const FloorPiece& piece = set->pieces[static_cast<size_t>(i)];
    for (const FloorPart& part : piece.parts) {
      if (part.kind != FloorPartKind::Sign) continue;
      SCOPED_TRACE(piece.name + " sign at " + std::to_string(part.position.z));
      float wanted = piece.plan.front().y;
      for (const engine::Vector2& step : piece.plan) {
        if (step.x <= part.position.z + 20.f) wanted = step.y;
      }
      EXPECT_EQ(part.bigWheels, wanted >= 0.6f) << "the line wants " << wanted;
    }
  }
}

// The drawn pieces start and end on open floor (so that any two meet without a trap), and each
// sign stands 15 to 25 units (150 to 250 in the lane) before the next floor of the size it shows: a hurdle for big wheels, a
// roof or a windmill for small ones.
TEST(FloorPieces, DrawnPiecesHaveARunInARunOutAndSignsInGoodTime) {
  std::string error;
  const std::optional<FloorPieces> set = FloorPieces::Load(&error);
  ASSERT_TRUE(set) << error;
  for (int i = 0; i < WheelScaleRules::kDrawnPieces; ++i) {
    const FloorPiece& piece = set->pieces[static_cast<size_t>(i)];
    SCOPED_TRACE(piece.name);
    // Where the floors that want big wheels (hurdles) and small ones (roofs, windmills) begin.
    std::vector<float> fronts[2];
    for (const FloorPart& part : piece.parts) {
      if (part.kind == FloorPartKind::Windmill)
        fronts[0].push_back(part.position.z - 0.5f * part.size.y);
      if (part.kind != FloorPartKind::Hurdle && part.kind != FloorPartKind::Roof) continue;
      // Extent along the lane, allowing for a tilt about the cross axis.
      const float half = 0.5f * part.size.z * std::cos(glm::radians(part.rotation.x)) +
                         0.5f * part.size.y * std::abs(std::sin(glm::radians(part.rotation.x)));
      EXPECT_GE(part.position.z - half, 15.f) << "run-in";
      EXPECT_LE(part.position.z + half, piece.length - 9.f) << "run-out";
      fronts[part.kind == FloorPartKind::Hurdle ? 1 : 0].push_back(part.position.z - half);
    }
    for (const FloorPart& part : piece.parts) {
      if (part.kind != FloorPartKind::Sign) continue;
      float next = 1e9f;
      for (float f : fronts[part.bigWheels ? 1 : 0])
        if (f >= part.position.z) next = std::min(next, f);
      SCOPED_TRACE("sign at " + std::to_string(part.position.z));
      if (next == 1e9f) continue;
      EXPECT_GE(next - part.position.z, 15.f);
      EXPECT_LE(next - part.position.z, 25.f);
    }
  }
  std::set<FloorPartKind> endKinds;
  for (const auto& part : set->end.parts) endKinds.insert(part.kind);
  EXPECT_TRUE(endKinds.count(FloorPartKind::EndWall));
  EXPECT_TRUE(endKinds.count(FloorPartKind::Wall));
  EXPECT_TRUE(endKinds.count(FloorPartKind::EndRoad));
}

TEST(FloorPieces, ABrokenFileNamesTheFieldAndWhatItShouldHold) {
  const auto piece = [](const nlohmann::json& part) {
    nlohmann::json p = {
        {"name", "P"}, {"favours", "big"}, {"best", 1.0}, {"length", 100}, {"floor", "#112233"}};
    p["parts"] = nlohmann::json::array({part});
    return p;
  };
  const nlohmann::json box = {{"kind", "box"}, {"p", {0, 0, 0}}, {"s", {1, 1, 1}}};
  nlohmann::json end = {{"name", "E"}, {"length", 80}, {"floor", "#FFFFFF"}};
  end["parts"] = nlohmann::json::array(
      {nlohmann::json{{"kind", "endwall"}, {"p", {0, 1, 20}}, {"s", {3, 2, 3}}}});
  const auto file = [&](const nlohmann::json& first, const nlohmann::json& theEnd) {
    nlohmann::json pieces = nlohmann::json::array({first});
    for (int i = 0; i < 9; ++i) pieces.push_back(piece(box));
    return nlohmann::json{{"pieces", pieces}, {"end", theEnd}};
  };
  struct Case {
    const char* what;
    nlohmann::json root;
    const char* message;
  };
  nlohmann::json badKind = box;
  badKind["kind"] = "lava";
  nlohmann::json flat = box;
  flat["s"] = {1, 0, 1};
  nlohmann::json far = box;
  far["p"] = {0, 0, 5000};
  nlohmann::json badPlan = piece(box);
  badPlan["plan"] = {{0, 3}};
  nlohmann::json badColor = piece(box);
  badColor["floor"] = "red";
  nlohmann::json blankSign = {{"kind", "sign"}, {"p", {2.6, 2, 5}}, {"s", {1, 1, 1}}};
  nlohmann::json oddSign = blankSign;
  oddSign["wheels"] = "huge";
  nlohmann::json noWall = end;
  noWall["parts"] = nlohmann::json::array({box});
  const Case cases[] = {
      {"a part of no known kind", file(piece(badKind), end),
       "pieces[0].parts[0]: expected \"kind\" as one of box"},
      {"a flat part", file(piece(flat), end), "pieces[0].parts[0]: expected \"s\" above 0"},
      {"a part far off", file(piece(far), end), "pieces[0].parts[0].p"},
      {"a plan beyond the limit", file(badPlan, end),
       "pieces[0].plan[0]: expected [z, wheel size from 0 to 1.5]"},
      {"a colour that is not one", file(badColor, end),
       "pieces[0]: expected \"floor\" as a colour"},
      {"a sign that shows no wheel size", file(piece(blankSign), end),
       "pieces[0].parts[0].wheels: expected a value"},
      {"a sign of a size there is none of", file(piece(oddSign), end),
       "pieces[0].parts[0]: expected \"wheels\" as \"big\" or \"small\""},
      {"an end without its wall", file(piece(box), noWall),
       "end: expected an \"endwall\" among its parts"},
      {"too few pieces",
       nlohmann::json{{"pieces", nlohmann::json::array({piece(box)})}, {"end", end}},
       "pieces: expected"},
  };
  // The good file reads.
  std::string error;
  ASSERT_TRUE(
      FloorPieces::Read(minigames::LevelFile("levels/test.json", file(piece(box), end)), &error))
      << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    error.clear();
    EXPECT_FALSE(FloorPieces::Read(minigames::LevelFile("levels/test.json", c.root), &error));
    EXPECT_NE(error.find(std::string("levels/test.json: ") + c.message), std::string::npos)
        << error;
  }
}

}  // namespace
