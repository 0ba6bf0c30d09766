#pragma once
// The way out of a jam: when the player's car has made no headway for a second while the race
// runs, the arrow of the wheel-size panel that frees it pulses — down (smaller wheels) under a
// roof, up (bigger wheels) against anything else — until the car moves again.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Transform;
}

namespace WheelScale {

class JamHint : public engine::Component {
 public:
  enum class Hint { None, Smaller, Bigger };
  static constexpr float kJamSeconds = 1.f;
  static constexpr float kHeadway = 3.f;  // units the car must gain within kJamSeconds
  static constexpr float kPulse = 0.35f;  // extra scale of the arrow at the top of a pulse

  void Update() override;
  Hint hint() const { return hint_; }

 private:
  void Show(Hint hint);
  engine::Transform* Arrow(Hint hint) const;

  Hint hint_ = Hint::None;
  float sinceHeadway_ = 0.f;
  float lastX_ = -1e30f;
  float pulseTime_ = 0.f;
};

}  // namespace WheelScale
