#pragma once
// A crossing's warning: while a train (or a car) of its spawner is near the crossing, the two
// lamps on the posts blink in turn (and at a railway crossing the bell rings); otherwise they are
// dark and silent. At a road crossing the amber lamps tell of a car still out of sight.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace PickMeUp {

class CrossingSignal : public engine::Component {
 public:
  // Each lamp is lit for this long, scaled seconds, then the other.
  static constexpr float kBlinkSeconds = 0.4f;
  static constexpr float kBellVolume = 0.35f;

  engine::Ref<engine::Transform> spawner;  // the trains are its children
  engine::Vector3 crossing{0.f};
  // Something this close to the crossing and still coming warns, until it is warnNear from it
  // (a road crossing's car is then in sight) or, by default, just past it.
  float warnDistance = 60.f;
  float warnNear = -12.f;
  engine::Vector3 travel{1.f, 0.f, 0.f};  // the way its cars or trains cross, on the ground
  engine::Ref<engine::GameObject> lamps[2];
  bool bell = true;

  bool warning() const { return warning_; }

  void Update() override;

 private:
  engine::Ref<engine::AudioSource> bell_;
  bool warning_ = false;
  float clock_ = 0.f;
};

}  // namespace PickMeUp
