/*
 * A timer in Update calls SpawnCar, which places a train from PrefabManager under this spawner and
 * gives it its speed; EnemyTrain then moves itself.
 */
#include "minigames/pickup/enemy_train_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "minigames/pickup/enemy_train.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/prefab_manager.h"

namespace PickMeUp {

void EnemyTrainManager::Start() { minTimeToAllowNewAd = spawnCarRate; }

void EnemyTrainManager::Update() {
  const GameManager* manager = GameManager::m_Instance;
  if (manager && manager->mGameState == E_GameState::OverGame) return;
  const float now = static_cast<float>(engine::Time::time());
  // Counted from the last spawn, not from a fixed beat, so a late frame also delays the trains
  // after it.
  if (now >= timeLastAdFinished + minTimeToAllowNewAd) {
    timeLastAdFinished = now;
    SpawnCar();
  }
}

engine::GameObject* EnemyTrainManager::SpawnCar() {
  const PrefabManager* templates = PrefabManager::instance;
  engine::GameObject* train = templates ? templates->GetEnemyTrainObj() : nullptr;
  if (!train) return nullptr;
  engine::Transform* t = train->transform();
  t->SetParent(transform(), false);
  if (startPoint) t->SetPosition(startPoint->position());
  // This only turns the train. Its movement is in the parent's space, so the spawner's own
  // rotation decides where it runs.
  if (endPoint) t->LookAt(endPoint->position());
  if (auto* enemy = train->GetComponent<EnemyTrain>()) enemy->runSpeed = spawnCarSpeed;
  return train;
}

}  // namespace PickMeUp
