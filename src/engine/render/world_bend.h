#pragma once
// The world-bending controller: a global sideways bend of everything ahead of an offset along
// +Z, applied in the 3D vertex shaders. The amount is the game's to clamp (it keeps [-1, 1]);
// the offset is where along the road the bend starts (the player's z, or 0).

#include "engine/core/engine_system.h"
#include "engine/math/math.h"

namespace engine {

class WorldBend : public EngineSystem {
 public:
  // Sideways shift per squared world unit ahead of the offset at amount 1.
  static constexpr float kCurvature = 0.0025f;

  static float horizontalAmount();
  static void SetHorizontalAmount(float amount);
  static float offset();
  static void SetOffset(float z);

  // Where a world point is drawn: what the vertex shaders do, for tests and CPU-side effects.
  static Vector3 Apply(const Vector3& world);

 private:
  static WorldBend& Current();
  float amount_ = 0.f;
  float offset_ = 0.f;
};

}  // namespace engine
