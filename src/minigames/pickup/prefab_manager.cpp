/*
 * Makes new instances of the run's templates, picking the player's car from the hub's best model,
 * a traffic car at random and a level by its slot. A Get whose template is absent returns nullptr,
 * and the player, traffic and level ones log an error too, so callers must test the result.
 */
#include "minigames/pickup/prefab_manager.h"

#include "minigames/pickup/car_templates.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "minigames/pickup/enemy_car.h"
#include "minigames/pickup/level_slot.h"
#include "minigames/common/mini_game_host.h"

namespace PickMeUp {

void PrefabManager::Awake() { instance = this; }

int PrefabManager::PlayerTemplateIndex(int modelNumber, int templateCount) {
  // With no templates the upper bound would be -1, which std::clamp can't take. Of five templates,
  // model 3 gives index 2, model 9 gives 4 and model 0 gives 0.
  if (templateCount <= 0) return 0;
  return std::clamp(modelNumber - 1, 0, templateCount - 1);
}

int PrefabManager::CurrentPlayerIndex() const {
  const int model = minigames::MiniGameHost::Get().BestCarModel();
  if (model <= 0) return 0;
  return PlayerTemplateIndex(model, static_cast<int>(playerPrefabs.size()));
}

engine::GameObject* PrefabManager::GetPlayerObj(const std::string& /*id*/) const {
  if (playerPrefabs.empty()) {
    engine::LogError("PickMeUp::PrefabManager: no player car templates");
    return nullptr;
  }
  return engine::Instantiate(playerPrefabs[static_cast<size_t>(CurrentPlayerIndex())].prefab);
}

engine::GameObject* PrefabManager::RandomEnemyCar(bool rival) const {
  if (enemyCarPrefab.empty()) {
    engine::LogError("PickMeUp::PrefabManager: no traffic car templates");
    return nullptr;
  }
  // The upper bound is exclusive: three templates give 0, 1 or 2.
  const int pick = engine::Random::Range(0, static_cast<int>(enemyCarPrefab.size()));
  engine::GameObject* car = engine::Instantiate(enemyCarPrefab[static_cast<size_t>(pick)]);
  if (engine::Transform* sensor = car->transform()->Find(kAITriggerChild)) {
    // Set both ways, because rivals and plain traffic come from the same templates.
    sensor->gameObject()->SetActive(rival);
  }
  if (rival) {
    if (auto* enemy = car->GetComponent<EnemyCar>()) enemy->isAI = true;
    CarTemplates::MarkRival(*car);
  }
  return car;
}

engine::GameObject* PrefabManager::GetEnemyCarObj() const { return RandomEnemyCar(false); }

engine::GameObject* PrefabManager::GetEnemyCarObjSpecial() const { return RandomEnemyCar(true); }

engine::GameObject* PrefabManager::GetEnemyTrainObj() const {
  return enemyTrainPrefab ? engine::Instantiate(enemyTrainPrefab) : nullptr;
}

engine::GameObject* PrefabManager::getDecelerationObj() const {
  return decelerationTriggerPrefab ? engine::Instantiate(decelerationTriggerPrefab) : nullptr;
}

engine::GameObject* PrefabManager::GetLevelObj(int level) const {
  // Slots count from 1. A slot of 0 would become a huge unsigned index, which the bounds test
  // below turns away.
  const size_t index = static_cast<size_t>(LevelSlot(level) - 1);
  if (index >= levelPrefabs.size() || !levelPrefabs[index]) {
    engine::LogError("PickMeUp::PrefabManager: no level template for slot {}", index + 1);
    return nullptr;
  }
  return engine::Instantiate(levelPrefabs[index]);
}

engine::GameObject* PrefabManager::GetFinishLineParticleObj() const {
  return finishLineParticlePrefab ? engine::Instantiate(finishLineParticlePrefab) : nullptr;
}

}  // namespace PickMeUp
