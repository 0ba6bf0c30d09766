#pragma once
// World-wide physics for game code: gravity, ray casts and sphere overlaps against layer masks,
// and the switch that lets two layers pass through each other. Queries see the world as of the
// last physics step, plus colliders added or changed since.

#include <concepts>
#include <limits>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

// Whether a query sees trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Anything with an origin and a direction, such as a camera's picking ray.
template <typename R>
concept RayLike = requires(const R& ray) {
  { ray.origin } -> std::convertible_to<Vector3>;
  { ray.direction } -> std::convertible_to<Vector3>;
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Reset to (0, -9.81, 0) whenever a scene is activated.
  static Vector3 gravity();
  static void SetGravity(const Vector3& gravity);

  // The nearest collider on a layer in the mask along the ray, within maxDistance. A collider
  // that holds the ray's origin is not hit. direction need not be unit length.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  template <RayLike R>
  static bool Raycast(const R& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(Vector3(ray.origin), Vector3(ray.direction), hit, maxDistance, layerMask,
                   triggers);
  }

  // Colliders on a layer in the mask that touch or lie inside the sphere, each once.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& centre, float radius, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders on the two layers (or on one layer, twice) stop touching each other; triggers
  // between them stay silent too. Queries are not affected. Reset when a scene is activated.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // Whether queries see triggers by default; true, as most games expect of sensor volumes.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
};

}  // namespace engine
