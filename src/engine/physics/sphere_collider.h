#pragma once
// A sphere-shaped collider. A non-uniform scale takes its largest axis.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;

 private:
  float WorldRadius(const Vector3& scale) const;
  float radius_ = 0.5f;
};

}  // namespace engine
