#pragma once
// A box-shaped collider, sized in its object's local space.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& size);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;

 private:
  Vector3 size_{1.f};
};

}  // namespace engine
