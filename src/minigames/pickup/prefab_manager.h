#pragma once
// The pick-up run's store of templates: the player cars by model, the traffic cars (the rival
// is drawn from them too), the train, the deceleration trigger, the ten level slots and the
// finish effect. Each Get makes a new instance.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace engine {
class GameObject;
}

namespace PickMeUp {

// One player car template.
struct PlayerData {
  std::string id = "001";  // character id; must be distinct among the templates
  std::string price;
  bool unlocked = false;
  engine::Prefab prefab;  // carries a PlayerController
};

class PrefabManager : public engine::Component {
 public:
  static constexpr const char* kAITriggerChild = "AITrigger";

  static inline engine::Ref<PrefabManager> instance;

  std::vector<PlayerData> playerPrefabs;       // in model order, model 1 first
  std::vector<engine::Prefab> enemyCarPrefab;  // traffic cars and the rival
  engine::Prefab enemyTrainPrefab;
  engine::Prefab decelerationTriggerPrefab;
  std::vector<engine::Prefab> levelPrefabs;    // one per level slot
  engine::Prefab finishLineParticlePrefab;

  // The player template of a hub car model: model m drives template m (1-based); a model past
  // the last template drives the last one, and anything below 1 the first.
  static int PlayerTemplateIndex(int modelNumber, int templateCount);
  // The index the run drives now: from the best hub car while the hub's player data exists,
  // else the first.
  int CurrentPlayerIndex() const;

  // `id` is the stored character's; the car is chosen by the hub's best car (CurrentPlayerIndex).
  engine::GameObject* GetPlayerObj(const std::string& id) const;
  // A traffic car, its forward sensor off.
  engine::GameObject* GetEnemyCarObj() const;
  // The rival: its forward sensor on and isAI set.
  engine::GameObject* GetEnemyCarObjSpecial() const;
  engine::GameObject* GetEnemyTrainObj() const;
  engine::GameObject* getDecelerationObj() const;
  // The level of `level`'s slot; nullptr when the slot has no template.
  engine::GameObject* GetLevelObj(int level) const;
  engine::GameObject* GetFinishLineParticleObj() const;

  void Awake() override;

 private:
  engine::GameObject* RandomEnemyCar(bool rival) const;
};

}  // namespace PickMeUp
