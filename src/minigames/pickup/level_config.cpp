/*
 * Hands the level's two paths to the game manager and attaches the finish effect to the end
 * trigger, doing nothing when a needed object is absent.
 */
#include "minigames/pickup/level_config.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/prefab_manager.h"

namespace PickMeUp {

void LevelConfig::UpdatePlayer() {
  GameManager* manager = GameManager::m_Instance;
  if (!manager) return;
  manager->InitPlayer(splineMainPath);
  manager->InitAI(splineAIPath);
}

void LevelConfig::LevelWin() {
  engine::GameObject* end = engine::GameObject::FindWithTag(kEndRoadTag);
  PrefabManager* templates = PrefabManager::instance;
  if (!end || !templates) return;
  engine::GameObject* effect = templates->GetFinishLineParticleObj();
  if (!effect) return;
  engine::Transform* t = effect->transform();
  // Parenting without keeping the world pose, then resetting scale, position and angles, gives the
  // effect the same place on the trigger each time.
  t->SetParent(end->transform(), false);
  t->SetLocalScale(engine::Vector3(1.f));
  t->SetLocalPosition(engine::Vector3(0.f));
  t->SetLocalEulerAngles(engine::Vector3(0.f, 90.f, 0.f));
}

}  // namespace PickMeUp
