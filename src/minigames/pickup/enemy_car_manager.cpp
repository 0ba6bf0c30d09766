/*
 * A timer in Update calls SpawnCar, which takes a car from PrefabManager, places it at the start
 * point and hands its follower the path and speed. EnemyCar then drives it.
 */
#include "minigames/pickup/enemy_car_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/follow_path.h"
#include "engine/physics/path_follower.h"
#include "engine/time/time.h"
#include "minigames/pickup/enemy_car.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/prefab_manager.h"

namespace PickMeUp {

void EnemyCarManager::Start() { minTimeToAllowNewAd = spawnCarRate; }

void EnemyCarManager::Update() {
  const GameManager* manager = GameManager::m_Instance;
  if ((manager && manager->mGameState == E_GameState::OverGame) || stopSpawn) return;
  const float now = static_cast<float>(engine::Time::time());
  if (now > timeLastAdFinished + minTimeToAllowNewAd) {
    // The time moves on before the spawn, so a spawn that finds no template also waits a full gap
    // before the next try.
    timeLastAdFinished = now;
    SpawnCar();
  }
}

engine::GameObject* EnemyCarManager::SpawnCar() {
  const PrefabManager* templates = PrefabManager::instance;
  engine::GameObject* car = templates ? templates->GetEnemyCarObj() : nullptr;
  if (!car) return nullptr;
  engine::Transform* t = car->transform();
  t->SetParent(transform(), false);
  // Placed after the parenting, which would otherwise shift the car along with the spawner.
  if (startPoint) t->SetPosition(startPoint->position());
  if (endPoint) t->LookAt(endPoint->position());
  if (auto* enemy = car->GetComponent<EnemyCar>()) {
    enemy->runSpeed = spawnCarSpeed;
    // EnemyCar::Start also looks the follower up, but it may not have run yet and the path is
    // needed now.
    if (!enemy->mSplineController) enemy->mSplineController = car->GetComponent<engine::PathFollower>();
    if (enemy->mSplineController) {
      enemy->mSplineController->SetPosition(0.f);
      enemy->mSplineController->SetPath(splinePath);
      enemy->mSplineController->SetSpeed(spawnCarSpeed);
    }
  }
  car->SetLayer(engine::LayerMask::NameToLayer("EnemyCar"));
  return car;
}

}  // namespace PickMeUp
