#pragma once
// The ball race's templates: road chunks, rival cars, the player's cars (one per hub car model,
// model 1 first), the skid-mark trail, the boost effect and the finish celebration.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "minigames/ballrace/road_chunks.h"

namespace engine {
class GameObject;
}

namespace GameBallRace {

class AIController;
class PlayerController;

class PrefabManager : public engine::Component {
 public:
  static inline engine::Ref<PrefabManager> m_Instance;

  // The chunk templates of this race, one per built chunk, chosen from `chunkTemplates` (one per
  // chunk of `road`) for the level by UseRoadOf.
  std::vector<engine::Prefab> m_roadItems;
  std::vector<engine::Prefab> chunkTemplates;
  RoadChunks road;
  std::vector<engine::Prefab> m_aIControllers;
  std::vector<engine::Prefab> m_playerControllers;
  engine::Prefab m_goSkidmarks;
  engine::Prefab m_goEffectAddSpeed;
  engine::Prefab finishLineParticlePrefab;

  void Awake() override { m_Instance = this; }

  // Picks the race's chunk order for `level` (`built` chunks); keeps m_roadItems as it is when
  // there are no chunk templates to choose from.
  void UseRoadOf(int level, int built);
  // A new chunk from template (index modulo the template count); nullptr without templates.
  engine::GameObject* GetRoadItem(int index) const;
  // A new rival from template (index modulo the template count), its CurrentCarID = index.
  AIController* GetAIItem(int index) const;
  // A new player car from the template of the player's best hub car model.
  PlayerController* GetPlayerController() const;
  // The template index GetPlayerController uses.
  int PlayerTemplateIndex() const;
  engine::GameObject* GetSkidmarks() const;
  engine::GameObject* GetEffectAddSpeed() const;
  engine::GameObject* GetFinishLineParticleObj() const;
};

}  // namespace GameBallRace
