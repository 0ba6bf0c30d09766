#pragma once
// One wheel of a WheelVehicle: where it sits, how big it is and how it is sprung. The vehicle on
// an object above casts the wheel's ray each step and reports back where the wheel is. Every
// value may change at run time; the vehicle reads them before each step.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class WheelCollider : public Component {
 public:
  float radius = 0.5f;
  // Where the wheel hangs, in its object's local space; the suspension reaches down from here.
  Vector3 center{0.f};
  float suspensionDistance = 0.3f;  // rest length of the spring, world units
  // Spring force per unit of compression, per unit of the car's mass (so 20 holds a car whose
  // four springs are each compressed by g / 80).
  float suspensionStiffness = 20.f;
  float dampingCompression = 4.4f;
  float dampingRelaxation = 2.3f;
  // Grip: the most friction a wheel gives per unit of the load on it.
  float frictionSlip = 10.5f;
  // 0 keeps the car flat through turns, 1 lets it roll fully.
  float rollInfluence = 0.1f;

  // After the last step: on the ground, where the wheel is (turning with steering and rolling),
  // and how fast it spins.
  bool isGrounded() const { return grounded_; }
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  float rpm() const { return rpm_; }

 private:
  friend class WheelVehicle;
  bool grounded_ = false;
  bool posed_ = false;
  Vector3 worldPosition_{0.f};
  Quaternion worldRotation_ = QuaternionIdentity();
  float rpm_ = 0.f;
};

}  // namespace engine
