#pragma once
// A sun: parallel light along the object's forward axis, with the scene's ambient term. The 3D
// pass shades lambert + ambient from the first enabled one (a default sun when there is none).

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class DirectionalLight : public Component {
 public:
  Vector4 color{1.f, 0.98f, 0.94f, 1.f};
  float intensity = 1.f;
  Vector4 ambientColor{0.52f, 0.55f, 0.62f, 1.f};

  // Unit direction the light travels (the object's forward).
  Vector3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
