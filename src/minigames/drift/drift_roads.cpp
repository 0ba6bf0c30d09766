/*
 * Reads the road plans from the level file and turns a plan into the geometry of a race. Read
 * checks each field and then each straight against the space its corners take, and one fault
 * rejects the whole set. RoadGeometry works everything out in its constructor: centre line and
 * corners first, then checkpoints, then the rivals' waypoints, which are walked along the finished
 * centre line. Reader and constructor share Tangent and ArmDistance, so a plan is checked with the
 * same formulas that later place its arcs and triggers.
 */
#include "minigames/drift/drift_roads.h"

#include <algorithm>
#include <cmath>

#include "minigames/common/level_file.h"

namespace gameDirft {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;

Vector3 Ground(Vector2 p) { return Vector3(p.x, 0.f, p.y); }

// Degrees the road turns at a corner, 0 ... 180.
float TurnAngle(Vector3 in, Vector3 out) {
  // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos gives NaN;
  // the clamp keeps a straight run at 0 degrees.
  const float c = std::clamp(glm::dot(engine::Normalized(in), engine::Normalized(out)), -1.f, 1.f);
  return glm::degrees(std::acos(c));
}

// Length the rounding of a corner takes from each of its straights.
float Tangent(float radius, float turnDegrees) {
  // Grows fast with the turn: a radius of 8 takes 8 from each straight at 90 degrees and about
  // 13.9 at 120.
  return radius * std::tan(glm::radians(turnDegrees) * 0.5f);
}

// The match is exact and case-sensitive; on false, *kind keeps the value it had.
bool ReadKind(const std::string& name, RoadThing::Kind* kind) {
  static const std::pair<const char*, RoadThing::Kind> kKinds[] = {
      {"SpeedBoost", RoadThing::Kind::SpeedBoost},
      {"SpeedReduce", RoadThing::Kind::SpeedReduce},
      {"btnReduce", RoadThing::Kind::btnReduce},
      {"Obstacle", RoadThing::Kind::Obstacle},
  };
  for (const auto& [text, value] : kKinds) {
    if (name == text) {
      *kind = value;
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::vector<RoadPlan>> DriftRoads::Load(std::string* error) {
  std::optional<minigames::LevelFile> file = minigames::LevelFile::Open(kFile, error);
  if (!file) return std::nullopt;
  return Read(*file, error);
}

std::optional<std::vector<RoadPlan>> DriftRoads::Read(const minigames::LevelFile& file,
                                                      std::string* error) {
  std::vector<RoadPlan> roads;
  for (const minigames::LevelNode& node : file.root().Array("roads", kRoadCount, kRoadCount)) {
    RoadPlan road;
    road.name = node.String("name");
    road.theme = node.Int("theme", 0, 7);
    road.width = node.Float("width", 6.f, 16.f);
    road.radius = node.Float("radius", 4.f, 40.f);
    road.lead = node.Float("lead", 1.f, 40.f);
    road.finish = node.Float("finish", 5.f, 200.f);
    for (const minigames::LevelNode& p : node.Array("points", 3, kMaxPoints)) {
      const Vector2 at = p.AsVec2(kMaxCoordinate);
      // Directions are later normalized from the difference of neighbouring points, which a
      // repeated point would make zero.
      if (!road.points.empty() && glm::length(at - road.points.back()) < 1.f) {
        p.Fail("a point at least 1 from the one before");
      }
      road.points.push_back(at);
    }
    const int segments = static_cast<int>(road.points.size()) - 1;
    // The inner edge of the road runs at the radius less half the width from the arc's centre, so
    // this leaves at least 1 there. A width of 9 needs a radius of 5.5.
    if (node.ok() && road.radius < road.width * 0.5f + 1.f) {
      node.Fail("a radius of at least half the width + 1");
    }
    for (const minigames::LevelNode& t : node.Array("things", 0, 64)) {
      RoadThing thing;
      const std::string kind = t.String("kind");
      if (t.ok() && !ReadKind(kind, &thing.kind)) {
        t.Fail("a kind of SpeedBoost, SpeedReduce, btnReduce or Obstacle");
      }
      // With n points the straights are 0 to n - 2. The max keeps the range valid when too few
      // points were read.
      thing.segment = t.Int("segment", 0, std::max(segments - 1, 0));
      thing.at = t.Float("at", 0.f, 1.f);
      thing.side = t.Float("side", -1.f, 1.f);
      road.things.push_back(thing);
    }
    // At most 7 rivals, so that one of the 8 slots is left for the player.
    road.rivals = node.Int("rivals", 0, kMaxSlots - 1);
    for (const minigames::LevelNode& s : node.Array("slots", 1, kMaxSlots)) {
      RoadSlot slot;
      slot.place = s.Vec2("place", 100.f);
      slot.curPoint = s.Int("curPoint", 0, 10000);
      slot.checkpoint = s.Int("checkpoint", 0, std::max(segments - 1, 0));
      slot.maxSpeed = s.Int("maxSpeed", 4, 40);
      road.slots.push_back(slot);
    }
    // Each straight must hold the roundings of its corners (and the corner trigger,
    // the last the finish line).
    if (node.ok()) {
      // Both are indexed by point. The first and last points have no corner and keep 0.
      std::vector<float> cut(road.points.size(), 0.f), arm(road.points.size(), 0.f);
      for (int k = 1; k < segments; ++k) {
        const Vector3 in = Ground(road.points[k] - road.points[k - 1]);
        const Vector3 out = Ground(road.points[k + 1] - road.points[k]);
        const float turn = TurnAngle(in, out);
        // Tangent runs towards infinity as a turn nears 180 degrees. TurnAngle has no sign, so the
        // limits hold for left and right alike.
        if (turn < 20.f || turn > 120.f) {
          node.Fail("points with corners that turn by 20 to 120 degrees (point " +
                                    std::to_string(k) + ")");
          break;
        }
        cut[static_cast<size_t>(k)] = Tangent(road.radius, turn);
        arm[static_cast<size_t>(k)] = RoadGeometry::ArmDistance(road, turn);
      }
      for (int s = 0; s < segments && node.ok(); ++s) {
        const float length = glm::length(road.points[s + 1] - road.points[s]);
        float needs = cut[static_cast<size_t>(s)] + cut[static_cast<size_t>(s + 1)];
        // Example with radius 8, lead 8, a player's top speed of 10 and two corners of 90 degrees:
        // each cut is 8 and the arm is max(8, 9.5) + 8 = 17.5, so the straight needs max(16, 25.5)
        // = 25.5. A trigger thus can't fall inside the rounding of the corner before.
        if (s + 1 < segments) needs = std::max(needs, cut[static_cast<size_t>(s)] + arm[static_cast<size_t>(s + 1)]);
        // The last straight ends without a corner; it must fit the finish line after the rounding
        // before it instead, for example 8 + 20 = 28.
        if (s + 1 == segments) needs = cut[static_cast<size_t>(s)] + road.finish;
        if (length < needs) {
          node.Fail("points whose straight " + std::to_string(s) + " is at least " +
                                    std::to_string(static_cast<int>(std::ceil(needs))) +
                                    " long for its corners");
        }
      }
    }
    roads.push_back(std::move(road));
  }
  // Faults found in the loop are acted on only here, so until this test roads may hold plans that
  // failed a check.
  if (!file.ok()) {
    if (error) *error = file.error();
    return std::nullopt;
  }
  return roads;
}

// ---------------------------------------------------------------------------------------------
// Geometry

float RoadGeometry::TurnInDistance(float speed, float turnDegrees) {
  // At speed 10 the sweep is 4 + 5.5 = 9.5, which at 90 degrees is also the distance. The cap of
  // 150 degrees holds the tangent at about 3.7.
  const float sweep = kSweepBase + kSweepPerSpeed * std::abs(speed);
  return sweep * std::tan(glm::radians(std::clamp(turnDegrees, 0.f, 150.f)) * 0.5f);
}

float RoadGeometry::ArmDistance(const RoadPlan& plan, float turnDegrees) {
  // The player's slot is the one after the rivals'.
  float speed = 10.f;
  if (!plan.slots.empty()) {
    // RaceManager lines up the bots first when BotsFirstInStartingLine is set, which puts the
    // player at index plan.rivals. The min falls back on the last slot if there are fewer.
    speed = static_cast<float>(plan.slots[static_cast<size_t>(std::min<int>(plan.rivals, static_cast<int>(plan.slots.size()) - 1))].maxSpeed);
  }
  return std::max(Tangent(plan.radius, turnDegrees), TurnInDistance(speed, turnDegrees)) + plan.lead;
}

float RoadGeometry::YawOf(Vector3 direction) {
  float yaw = glm::degrees(std::atan2(direction.x, direction.z));
  if (yaw < 0.f) yaw += 360.f;
  // A tiny negative angle plus 360 can round to 360 itself; folding it to 0 keeps the result in
  // [0, 360) and gives a heading along +z a single value.
  if (yaw >= 359.999f) yaw = 0.f;
  return yaw;
}

float RoadGeometry::DriftHeading(float yawIn, float yawOut, CarMoveDir* side) {
  // Brought into -180 ... 180, the difference gives the side by the shorter way round. From 350 to
  // 80 the raw -270 becomes 90: right, heading 80. From 90 to 0 it is -90: left, heading -360. A
  // difference of 0 counts as left.
  float turn = yawOut - yawIn;
  while (turn > 180.f) turn -= 360.f;
  while (turn < -180.f) turn += 360.f;
  const bool right = turn > 0.f;
  if (side) *side = right ? CarMoveDir::Right : CarMoveDir::Left;
  // A right turn keeps the heading in [0, 360); a left one takes it below zero, 0 as -360.
  return right ? yawOut : yawOut - 360.f;
}

// Keeps a reference to the plan, which PlaceOf reads later, so the plan must outlive the geometry.
RoadGeometry::RoadGeometry(const RoadPlan& plan) : plan_(plan) {
  for (const Vector2& p : plan.points) points_.push_back(Ground(p));
  const int n = static_cast<int>(points_.size());
  // Without a straight every list stays empty, and PlaceOf must not be called.
  if (n < 2) return;
  start_ = points_[0];
  const Vector3 first = engine::Normalized(points_[1] - points_[0]);
  startYaw_ = YawOf(first);

  // The centre line: the grid's stretch behind the start, the straights, and an arc round every
  // corner.
  std::vector<Vector3> line;
  line.push_back(points_[0] - first * kBackStretch);
  for (int k = 1; k < n - 1; ++k) {
    const Vector3 in = engine::Normalized(points_[k] - points_[k - 1]);
    const Vector3 out = engine::Normalized(points_[k + 1] - points_[k]);
    const float turn = TurnAngle(in, out);
    const float t = Tangent(plan.radius, turn);
    const Vector3 a = points_[k] - in * t;
    const Vector3 b = points_[k] + out * t;
    // The arc's centre lies a radius to the side the road turns to.
    const Vector3 across = engine::Normalized(glm::cross(Vector3(0, 1, 0), in));  // right of in
    const float yawIn = YawOf(in), yawOut = YawOf(out);
    CarMoveDir side = CarMoveDir::Null;
    const float heading = DriftHeading(yawIn, yawOut, &side);
    const float sign = side == CarMoveDir::Right ? 1.f : -1.f;
    const Vector3 centre = a + across * (sign * plan.radius);
    // A radius of 8 and 90 degrees make 12.57 units of arc, cut to 12 steps of 7.5 degrees. At
    // least 2 steps give even the smallest arc a point between its ends. Straights get no samples
    // of their own.
    const int steps = std::max(2, static_cast<int>(glm::radians(turn) * plan.radius / kSampleSpacing));
    line.push_back(a);
    for (int i = 1; i < steps; ++i) {
      const float angle = glm::radians(turn) * static_cast<float>(i) / steps * sign;
      const Vector3 r = a - centre;
      // Turning right (clockwise seen from above) is a positive yaw.
      const engine::Quaternion q = engine::AngleAxis(glm::degrees(angle), Vector3(0, 1, 0));
      line.push_back(centre + q * r);
    }
    line.push_back(b);

    RoadCorner corner;
    corner.point = points_[k];
    corner.turn = turn;
    corner.arm = ArmDistance(plan, turn);
    // The arm is at least the tangent plus the lead, so the trigger stands on the straight, before
    // the rounding begins at a.
    corner.trigger = points_[k] - in * corner.arm;
    corner.yawIn = yawIn;
    corner.side = side;
    corner.heading = heading;
    corners_.push_back(corner);
  }
  line.push_back(points_[n - 1]);
  centre_ = line;

  // A checkpoint halfway along each straight after a corner, and the finish line.
  for (int s = 1; s < n - 1; ++s) {
    // Five points make midpoints for straights 1, 2 and 3; the last is then swapped for the finish
    // line, leaving three checkpoints. With two points the loop adds nothing and only the finish
    // remains.
    checkpoints_.push_back((points_[s] + points_[s + 1]) * 0.5f);
    checkpointYaws_.push_back(YawOf(points_[s + 1] - points_[s]));
  }
  const Vector3 last = engine::Normalized(points_[n - 1] - points_[n - 2]);
  if (!checkpoints_.empty()) {
    // The last straight's checkpoint is the finish line itself.
    checkpoints_.pop_back();
    checkpointYaws_.pop_back();
  }
  checkpoints_.push_back(points_[n - 1] - last * plan.finish);
  checkpointYaws_.push_back(YawOf(last));

  // The rivals' line from the start line on, evenly spaced.
  std::vector<Vector3> ahead;
  bool started = false;
  for (const Vector3& p : centre_) {
    // Only the stretch before the start is skipped: once started, points are kept even where the
    // road bends back behind the start line.
    if (!started && glm::dot(p - start_, first) < 0.f) continue;
    if (!started) ahead.push_back(start_);
    started = true;
    ahead.push_back(p);
  }
  // carry is the distance walked since the last waypoint. With pieces of 3 and 6, the first leaves
  // a carry of 3; the second gets waypoints 1 and 5 into it and leaves 1. A rest shorter than the
  // spacing at the road's end gets no waypoint.
  float carry = 0.f;
  waypoints_.push_back(ahead.front());
  for (size_t i = 1; i < ahead.size(); ++i) {
    Vector3 from = ahead[i - 1];
    float length = engine::Distance(from, ahead[i]);
    while (carry + length >= kWaypointSpacing) {
      const float take = kWaypointSpacing - carry;
      from = from + engine::Normalized(ahead[i] - from) * take;
      waypoints_.push_back(from);
      length -= take;
      carry = 0.f;
    }
    carry += length;
  }
}

Vector3 RoadGeometry::SlotPosition(const RoadSlot& slot) const {
  const Vector3 forward = engine::Euler(0.f, startYaw_, 0.f) * Vector3(0, 0, 1);
  const Vector3 right = engine::Euler(0.f, startYaw_, 0.f) * Vector3(1, 0, 0);
  return start_ + right * slot.place.x - forward * slot.place.y;
}

Vector3 RoadGeometry::PlaceOf(const RoadThing& thing, float* yaw) const {
  const int s = std::clamp(thing.segment, 0, static_cast<int>(points_.size()) - 2);
  const Vector3 a = points_[static_cast<size_t>(s)], b = points_[static_cast<size_t>(s) + 1];
  const Vector3 along = engine::Normalized(b - a);
  const Vector3 right = engine::Normalized(glm::cross(Vector3(0, 1, 0), along));
  if (yaw) *yaw = YawOf(along);
  // Keeps the thing's centre 1.5 inside the road's edge: with a width of 9, side 1 is 3 to the
  // right and side -0.5 is 1.5 to the left.
  const float half = plan_.width * 0.5f - 1.5f;
  return glm::mix(a, b, thing.at) + right * (thing.side * std::max(half, 0.f));
}

}  // namespace gameDirft
