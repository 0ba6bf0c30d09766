// The race's rules without a scene: floor counts and pieces by level, where floors stand, what a
// wheel size does to a car, progress along the lane and the texts the race writes.

#include "minigames/wheelscale/wheel_scale_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using WheelScale::WheelScaleRules;

TEST(WheelScaleRules, FloorCountGrowsWithTheLevelAndDrawsEvenlyWithinItsRange) {
  struct Case {
    int level;
    int low, high;  // the two draws at the ends of the roll
  };
  const Case cases[] = {{0, 2, 2}, {1, 2, 2}, {2, 2, 3},  {3, 2, 3},
                        {4, 4, 5}, {9, 4, 5}, {10, 6, 6}, {57, 6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(WheelScaleRules::FloorCount(c.level, 0.f), c.low);
    EXPECT_EQ(WheelScaleRules::FloorCount(c.level, 0.49f), c.low);
    EXPECT_EQ(WheelScaleRules::FloorCount(c.level, 0.51f), c.high);
    // A roll of exactly 1 (the engine's value() includes it) stays in range.
    EXPECT_EQ(WheelScaleRules::FloorCount(c.level, 1.f), c.high);
  }
}

TEST(WheelScaleRules, TheFirstPassHasPiecesThreeThenNineAndLaterPassesDrawFromARisingSet) {
  EXPECT_EQ(WheelScaleRules::FloorPiece(1, 0, 0.99f), 3);
  EXPECT_EQ(WheelScaleRules::FloorPiece(1, 1, 0.f), 9);
  // Level: the highest piece a roll just under 1 reaches, and the piece of a roll of 0.35.
  const struct {
    int level, highest, atThird;
  } kCases[] = {{0, 9, 3}, {2, 4, 1}, {3, 5, 2}, {6, 8, 3}, {7, 9, 3}, {10, 9, 3}, {40, 9, 3}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(WheelScaleRules::FloorPiece(c.level, 0, 0.f), 0);
    EXPECT_EQ(WheelScaleRules::FloorPiece(c.level, 3, 0.35f), c.atThird);
    EXPECT_EQ(WheelScaleRules::FloorPiece(c.level, 5, 0.9999f), c.highest);
    EXPECT_EQ(WheelScaleRules::FloorPiece(c.level, 5, 1.f), c.highest);
  }
  EXPECT_FLOAT_EQ(WheelScaleRules::FloorZ(0), 440.f);
  EXPECT_FLOAT_EQ(WheelScaleRules::FloorZ(6), 6440.f);
}

TEST(WheelScaleRules, AWheelSizeIsClampedAndSetsRadiusSpeedTorqueAndRideHeight) {
  EXPECT_FLOAT_EQ(WheelScaleRules::Clamp(-0.2f), 0.f);
  EXPECT_FLOAT_EQ(WheelScaleRules::Clamp(0.7f), 0.7f);
  EXPECT_FLOAT_EQ(WheelScaleRules::Clamp(9.f), 1.5f);
  EXPECT_FLOAT_EQ(WheelScaleRules::Clamp(std::numeric_limits<float>::quiet_NaN()), 0.f);
  // At the limit: wheels 2.5 times their size, 0.55 of the top speed, 1.45 times the torque.
  EXPECT_FLOAT_EQ(WheelScaleRules::WheelRadius(2.f, 1.5f), 5.f);
  EXPECT_FLOAT_EQ(WheelScaleRules::WheelMeshScale(6.f, 1.5f), 15.f);
  EXPECT_FLOAT_EQ(WheelScaleRules::TopSpeed(400.f, 1.5f), 220.f);
  EXPECT_FLOAT_EQ(WheelScaleRules::Torque(1000.f, 1.5f), 1450.f);
  EXPECT_FLOAT_EQ(WheelScaleRules::BodyY(7.f, 1.5f), 10.6f);
  EXPECT_FLOAT_EQ(WheelScaleRules::TopSpeed(400.f, 0.f), 400.f);
}

TEST(WheelScaleRules, ProgressRunsFromTheStartToOneAtTheEndWallAndStopsThere) {
  EXPECT_FLOAT_EQ(WheelScaleRules::Progress(1000.f, 200.f, 800.f), 0.f);
  EXPECT_FLOAT_EQ(WheelScaleRules::Progress(1000.f, 600.f, 800.f), 0.5f);
  EXPECT_FLOAT_EQ(WheelScaleRules::Progress(1000.f, 1000.f, 800.f), 1.f);
  EXPECT_FLOAT_EQ(WheelScaleRules::Progress(1000.f, 1300.f, 800.f), 1.f);
  // Before the lanes are measured nothing divides by zero.
  EXPECT_FLOAT_EQ(WheelScaleRules::Progress(0.f, 140.f, 0.f), 1.f);
}

TEST(WheelScaleRules, TextsOfTheScaleThePositionAndTheModel) {
  EXPECT_EQ(WheelScaleRules::ScaleText(0.f), "0");
  EXPECT_EQ(WheelScaleRules::ScaleText(0.75f), "0.75");
  EXPECT_EQ(WheelScaleRules::ScaleText(1.5f), "1.5");
  EXPECT_EQ(WheelScaleRules::ScaleText(0.7499998f), "0.75") << "a slide's sum of small steps";
  struct Case {
    float x;
    const char* text;
  };
  const Case cases[] = {{140.f, "140"},    {140.5f, "140.5"}, {140.256f, "140.26"},
                        {140.004f, "140"}, {-0.001f, "0"},    {-12.3f, "-12.3"}};
  for (const Case& c : cases) EXPECT_EQ(WheelScaleRules::PositionText(c.x), c.text) << c.x;
  // Two samples a hair apart read the same: the AI counts that as standing still.
  EXPECT_EQ(WheelScaleRules::PositionText(683.001f), WheelScaleRules::PositionText(682.999f));
  EXPECT_EQ(WheelScaleRules::ModelText(7), "07");
  EXPECT_EQ(WheelScaleRules::ModelText(14), "14");
  EXPECT_TRUE(WheelScaleRules::PlayerRanksFirst(100.f, 100.f));
  EXPECT_FALSE(WheelScaleRules::PlayerRanksFirst(99.f, 100.f));
}

}  // namespace
