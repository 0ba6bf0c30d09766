#pragma once
// A capsule: a cylinder with half-sphere ends, lying along one local axis. height is the whole
// length, ends included, and never shorter than the diameter.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  Axis direction() const { return direction_; }
  void SetDirection(Axis axis);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;

 private:
  // World radius and length of the straight part.
  void WorldSize(const Vector3& scale, float& radius, float& straight) const;

  float radius_ = 0.5f;
  float height_ = 2.f;
  Axis direction_ = Axis::Y;
};

}  // namespace engine
