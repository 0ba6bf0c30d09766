#pragma once
// A soft dark ellipse on the ground under an object (cars), turned with the object's heading.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class BlobShadow : public Component {
 public:
  // Full width (x) and length (z) of the ellipse, before the object's scale.
  Vector2 size{2.2f, 4.6f};
  float opacity = 0.38f;
  // Height above the object's origin where the shadow lies.
  float lift = 0.03f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
