#pragma once
// A roof over a lane (a tunnel slat, a gate beam, the finish bar) that the camera looks down
// through: while it stands between the camera and the player's car its look is taken away, so
// the car is never hidden under it. The roof stays solid; only its drawing is cut away.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
}

namespace WheelScale {

class RoofCutaway : public engine::Component {
 public:
  // The roof's box in its own frame, and the object that draws it.
  RoofCutaway(engine::Vector3 size, engine::GameObject* look) : size_(size), look_(look) {}

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // True when the roof's box, grown by `margin` on every side, meets the segment a–b.
  bool Crosses(const engine::Vector3& a, const engine::Vector3& b, float margin) const;
  bool CutAway() const;
  // A roof (drawn or not) right above the world point `p`, within `height` of it.
  static bool RoofAbove(const engine::Vector3& p, float height);

 private:
  engine::Vector3 size_;
  engine::Ref<engine::GameObject> look_;
  static std::vector<RoofCutaway*>& All();
};

}  // namespace WheelScale
