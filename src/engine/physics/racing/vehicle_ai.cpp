/*
 * Each frame finds the live ActorInput on the same object, moves past waypoints already within
 * reach, and turns the bearing of the next one into steering and gas.
 */
#include "engine/physics/racing/vehicle_ai.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/racing/actor_input.h"
#include "engine/physics/racing/waypoint_list.h"

namespace engine {
namespace {
// The second modulo brings negative indices into range: with 5 waypoints, -1 becomes 4 and 7
// becomes 2.
int Wrap(int index, int count) { return ((index % count) + count) % count; }
}  // namespace

void VehicleAI::SetWaypoint(int index) {
  const int count = waypoints ? waypoints->count() : 0;
  current_ = count > 0 ? Wrap(index, count) : -1;
}

ActorInput* VehicleAI::Input() const {
  for (const auto& c : gameObject()->components()) {
    if (!c->alive()) continue;
    if (auto* input = dynamic_cast<ActorInput*>(c.get())) return input;
  }
  return nullptr;
}

void VehicleAI::Update() {
  if (!Active || !waypoints || waypoints->count() == 0) return;
  ActorInput* input = Input();
  if (!input) return;
  const auto& points = waypoints->positions();
  const int count = waypoints->count();
  if (current_ < 0 || current_ >= count) current_ = Wrap(startingWaypoint, count);

  const Vector3 position = transform()->position();
  // Several close waypoints can be passed in one frame. Capping the loop at count ends it after
  // one lap when every point is within reach.
  for (int i = 0; i < count; ++i) {
    Vector3 toward = points[current_] - position;
    toward.y = 0.f;
    if (glm::length(toward) > reachDistance) break;
    current_ = (current_ + 1) % count;
  }
  // Degrees off course, positive when the waypoint lies to the right.
  const Vector3 local = transform()->InverseTransformDirection(points[current_] - position);
  const float angle = glm::degrees(std::atan2(local.x, local.z));
  // With the default fullSteerAngle, 15 degrees to the right gives 0.5, and 30 or more gives 1.
  input->HorizontalPosition(Clamp(angle / fullSteerAngle, -1.f, 1.f));
  input->VerticalPosition(std::abs(angle) > cornerAngle ? cornerGas : 1.f);
}

}  // namespace engine
