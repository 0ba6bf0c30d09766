#pragma once
// Makes the level's road under RoldParent for each race: the template of levels 1 to 11 by
// number, one of the 9th to 11th drawn afresh for level 12 and above. It also holds the finish
// and boost effect templates.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace gameDirft {
class LevelItem;
class RoadItem;
}  // namespace gameDirft

// The parts of the scene the world manager works on, handed over at its creation.
struct WorldManagerDef {
  engine::Ref<engine::Transform> roadParent;
  std::vector<engine::Prefab> roads;  // one per level 1 to 11
  engine::Prefab finishLineParticle;
  engine::Prefab effectAddSpeed;
  engine::Prefab splash;  // a car hitting the water
};

class WorldManager : public engine::Component {
 public:
  // Levels with a road of their own; above them the last kDrawnRoads roads are drawn from.
  static constexpr int kOwnRoads = 11;
  static constexpr int kFirstDrawnRoad = 8;  // index of the 9th road

  static inline engine::Ref<WorldManager> m_Instance;

  explicit WorldManager(WorldManagerDef def);

  engine::Ref<engine::Transform> RoldParent;
  std::vector<engine::Prefab> m_roadItemsCur;
  engine::Ref<gameDirft::RoadItem> m_roadItem;
  engine::Prefab finishLineParticlePrefab;
  engine::Prefab m_goEffectAddSpeed;
  engine::Prefab splashPrefab;

  // The road index (0-based) a level plays on; a draw for level 12 and above.
  static int RoadIndexFor(int level);

  void UpdateRoadInCurLevel();
  engine::GameObject* GetFinishLineParticleObj() const;
  engine::GameObject* GetEffectAddSpeed() const;
  // A splash on the water under `at`, where a car left the road; it goes by itself.
  void Splash(const engine::Vector3& at) const;
  // The current road's level data, or nullptr before the first road.
  const gameDirft::LevelItem* CurrentLevel() const;
  // The index of the road made last, -1 before the first.
  int currentRoadIndex() const { return currentRoadIndex_; }

  void Awake() override;

 private:
  int currentRoadIndex_ = -1;
};
