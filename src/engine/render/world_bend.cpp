/*
 * Keeps one bend amount and offset in the engine's WorldBend system and shifts points sideways by
 * them.
 */
#include "engine/render/world_bend.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

WorldBend& WorldBend::Current() { return Engine::Get().System<WorldBend>(); }

float WorldBend::horizontalAmount() { return Current().amount_; }
void WorldBend::SetHorizontalAmount(float amount) { Current().amount_ = amount; }
float WorldBend::offset() { return Current().offset_; }
void WorldBend::SetOffset(float z) { Current().offset_ = z; }

Vector3 WorldBend::Apply(const Vector3& world) {
  const WorldBend& b = Current();
  // Points behind the offset clamp to 0 and stay put; at amount 1, 20 units ahead moves x by
  // 0.0025 * 400 = 1.
  float ahead = std::max(world.z - b.offset_, 0.f);
  return {world.x + b.amount_ * kCurvature * ahead * ahead, world.y, world.z};
}

}  // namespace engine
