#pragma once
// Drives the car it sits on round a WaypointList, through the ActorInput operations of a
// component on the same object: steering towards the next waypoint, gas down, easing off in
// sharp turns. It loops back to the first waypoint after the last, and does nothing while
// Active is false.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class ActorInput;
class WaypointList;

class VehicleAI : public Component {
 public:
  bool Active = true;
  // The waypoint to head for first; read when the car first drives (SetWaypoint to change it
  // later).
  int startingWaypoint = 0;
  Ref<WaypointList> waypoints;
  float reachDistance = 4.f;    // a waypoint counts as reached this close (on the ground plane)
  float fullSteerAngle = 30.f;  // degrees off course that give full steering
  float cornerAngle = 60.f;     // beyond this many degrees off course ...
  float cornerGas = 0.5f;       // ... the gas drops to this

  // The waypoint being headed for, or -1 before the car first drives.
  int currentWaypoint() const { return current_; }
  void SetWaypoint(int index);

  void Update() override;

 private:
  ActorInput* Input() const;
  int current_ = -1;
};

}  // namespace engine
