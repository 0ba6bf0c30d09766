/*
 * Hands out fresh copies of the race's templates: the getters pick a prefab, and Copy instantiates
 * it or returns nullptr when it is empty. UseRoadOf fills m_roadItems from chunkTemplates, so it
 * has to run before GetRoadItem for the road to suit the level.
 */
#include "minigames/ballrace/prefab_manager.h"

#include "engine/core/game_object.h"
#include "minigames/ballrace/ai_controller.h"
#include "minigames/ballrace/player_controller.h"
#include "minigames/ballrace/race_rules.h"
#include "minigames/common/mini_game_host.h"

namespace GameBallRace {

namespace {

engine::GameObject* Copy(const engine::Prefab& prefab) {
  return prefab ? engine::Instantiate(prefab) : nullptr;
}

}  // namespace

void PrefabManager::UseRoadOf(int level, int built) {
  // RoadOrder's numbers index road.chunks but are used on chunkTemplates, so both lists must have
  // the same length and order.
  if (chunkTemplates.empty() || chunkTemplates.size() != road.chunks.size()) return;
  m_roadItems.clear();
  for (int index : road.RoadOrder(level, built))
    m_roadItems.push_back(chunkTemplates[static_cast<std::size_t>(index)]);
}

engine::GameObject* PrefabManager::GetRoadItem(int index) const {
  if (m_roadItems.empty()) return nullptr;
  const int n = static_cast<int>(m_roadItems.size());
  return Copy(m_roadItems[static_cast<std::size_t>(RaceRules::TemplateIndex(index, n))]);
}

AIController* PrefabManager::GetAIItem(int index) const {
  if (m_aIControllers.empty()) return nullptr;
  const int n = static_cast<int>(m_aIControllers.size());
  engine::GameObject* car =
      Copy(m_aIControllers[static_cast<std::size_t>(RaceRules::TemplateIndex(index, n))]);
  AIController* ai = car ? car->GetComponent<AIController>() : nullptr;
  // The ID keeps the full index although the template wraps: with four templates, index 5 uses
  // template 1 and the car's ID is 5.
  if (ai) ai->CurrentCarID = index;
  return ai;
}

int PrefabManager::PlayerTemplateIndex() const {
  const int n = static_cast<int>(m_playerControllers.size());
  const int model = minigames::MiniGameHost::Get().BestCarModel();
  // Without a positive model number the first template serves. The list must not be empty, which
  // GetPlayerController checks before asking.
  if (model <= 0) return 0;
  return RaceRules::PlayerTemplate(model, n);
}

PlayerController* PrefabManager::GetPlayerController() const {
  if (m_playerControllers.empty()) return nullptr;
  engine::GameObject* car =
      Copy(m_playerControllers[static_cast<std::size_t>(PlayerTemplateIndex())]);
  return car ? car->GetComponent<PlayerController>() : nullptr;
}

engine::GameObject* PrefabManager::GetSkidmarks() const { return Copy(m_goSkidmarks); }
engine::GameObject* PrefabManager::GetEffectAddSpeed() const { return Copy(m_goEffectAddSpeed); }
engine::GameObject* PrefabManager::GetFinishLineParticleObj() const {
  return Copy(finishLineParticlePrefab);
}

}  // namespace GameBallRace
