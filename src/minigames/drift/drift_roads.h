#pragma once
// The drift race's roads as data (assets/levels/drift_roads.json): for each of levels 1 to 11 a
// road of straights between corner points with its width and corner radius, where the corner
// triggers sit, its pads and obstacles, the rivals' number and the start slots with their
// per-slot data. RoadGeometry turns one into the centre line, the corners with their turning
// sides and headings, the checkpoints, the rivals' line and the slot poses the scene builds.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "minigames/drift/car_state.h"

namespace minigames {
class LevelFile;
}

namespace gameDirft {

struct RoadThing {
  enum class Kind { SpeedBoost, SpeedReduce, btnReduce, Obstacle };
  Kind kind = Kind::SpeedBoost;
  int segment = 0;   // straight from point segment to point segment + 1
  float at = 0.5f;   // share of the straight's length
  float side = 0.f;  // -1 (left edge) ... 1 (right edge)
};

struct RoadSlot {
  engine::Vector2 place{0.f};  // (to the right, behind the start line), road units
  int curPoint = 0;            // the rival's first waypoint
  int checkpoint = 0;          // the car's first checkpoint
  int maxSpeed = 10;           // the car's top speed
};

struct RoadPlan {
  std::string name;
  int theme = 0;
  float width = 9.f;
  float radius = 8.f;  // of the centre line round each corner
  float lead = 8.f;    // the corner trigger's distance before the corner point
  float finish = 20.f; // the finish line's distance before the last point
  std::vector<engine::Vector2> points;  // (x, z); the first is the start line
  std::vector<RoadThing> things;
  int rivals = 0;
  std::vector<RoadSlot> slots;
};

class DriftRoads {
 public:
  static constexpr const char* kFile = "levels/drift_roads.json";
  static constexpr int kRoadCount = 11;
  static constexpr int kMaxPoints = 64;
  static constexpr int kMaxSlots = 8;
  static constexpr float kMaxCoordinate = 5000.f;

  // Every road of the file, or nothing with `error` naming the file and the field at fault.
  static std::optional<std::vector<RoadPlan>> Load(std::string* error);
  static std::optional<std::vector<RoadPlan>> Read(const minigames::LevelFile& file,
                                                   std::string* error);
};

struct RoadCorner {
  engine::Vector3 point{0.f};    // the corner point
  engine::Vector3 trigger{0.f};  // where its trigger stands
  float yawIn = 0.f;             // compass heading before, degrees in [0, 360)
  CarMoveDir side = CarMoveDir::Null;
  float turn = 90.f;              // degrees the road turns, 0 ... 180
  // Distance before the point at which the corner's trigger stands: the drift can be tapped
  // (armed) from there on.
  float arm = 0.f;
  // The heading after it as the drift reads it: positive after a right turn, negative (0 as
  // -360) after a left one, so that the overshoot lies beyond the turn.
  float heading = 0.f;
};

class RoadGeometry {
 public:
  // Spacing of the centre line's samples and of the rivals' waypoints.
  static constexpr float kSampleSpacing = 1.f;
  static constexpr float kWaypointSpacing = 4.f;
  // Road behind the start line for the grid.
  static constexpr float kBackStretch = 26.f;

  explicit RoadGeometry(const RoadPlan& plan);

  // How far before a corner's point a drift must begin for its swing to carry a car at `speed`
  // round a turn of `turnDegrees`. The swing turns the car at its steering rate while the
  // velocity lags behind the body, so the car sweeps round like an arc whose radius grows with
  // the speed; the drift starts where such an arc, tangent to the road before and after, begins.
  static constexpr float kSweepBase = 4.f;
  static constexpr float kSweepPerSpeed = 0.55f;
  static float TurnInDistance(float speed, float turnDegrees);
  // Where a corner's trigger stands before its point: past the rounding and the turn-in point of
  // the player's car at its top speed, by the road's lead.
  static float ArmDistance(const RoadPlan& plan, float turnDegrees);

  // Compass heading of a direction on the ground: 0 along +z, 90 along +x.
  static float YawOf(engine::Vector3 direction);
  static float DriftHeading(float yawIn, float yawOut, CarMoveDir* side);

  const std::vector<engine::Vector3>& centre() const { return centre_; }
  const std::vector<RoadCorner>& corners() const { return corners_; }
  // Checkpoint centres and the yaw across which each stands, in race order; the last is the
  // finish line.
  const std::vector<engine::Vector3>& checkpoints() const { return checkpoints_; }
  const std::vector<float>& checkpointYaws() const { return checkpointYaws_; }
  const std::vector<engine::Vector3>& waypoints() const { return waypoints_; }
  engine::Vector3 start() const { return start_; }
  float startYaw() const { return startYaw_; }
  // A slot's pose on the grid.
  engine::Vector3 SlotPosition(const RoadSlot& slot) const;
  // A pad's or obstacle's place, and the yaw of its straight.
  engine::Vector3 PlaceOf(const RoadThing& thing, float* yaw) const;

 private:
  const RoadPlan& plan_;
  std::vector<engine::Vector3> points_;
  std::vector<engine::Vector3> centre_;
  std::vector<RoadCorner> corners_;
  std::vector<engine::Vector3> checkpoints_;
  std::vector<float> checkpointYaws_;
  std::vector<engine::Vector3> waypoints_;
  engine::Vector3 start_{0.f};
  float startYaw_ = 0.f;
};

}  // namespace gameDirft
