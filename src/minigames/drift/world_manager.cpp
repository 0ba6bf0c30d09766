/*
 * Puts the current level's road into the scene and creates effect objects for the race.
 * UpdateRoadInCurLevel removes the old road, picks a template through RoadIndexFor, instantiates
 * it under RoldParent and has its RoadItem pass its data on. CurrentLevel reads from that same
 * RoadItem, so it gives null while no road is in place.
 */
#include "minigames/drift/world_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "minigames/drift/custom_method.h"
#include "minigames/drift/data_manager.h"
#include "minigames/drift/drift_look.h"
#include "minigames/drift/road_item.h"

WorldManager::WorldManager(WorldManagerDef def)
    : RoldParent(def.roadParent),
      m_roadItemsCur(std::move(def.roads)),
      finishLineParticlePrefab(std::move(def.finishLineParticle)),
      m_goEffectAddSpeed(std::move(def.effectAddSpeed)),
      splashPrefab(std::move(def.splash)) {}

void WorldManager::Awake() { m_Instance = this; }

int WorldManager::RoadIndexFor(int level) {
  // A level below 1 (a damaged store) plays the first road.
  if (level <= kOwnRoads) return std::max(level, 1) - 1;
  // Higher levels draw at random, so two calls with the same level can return different indices.
  return engine::Random::Range(kFirstDrawnRoad, kOwnRoads);
}

void WorldManager::UpdateRoadInCurLevel() {
  gameDirft::CustomMethod::DestroyChildren(RoldParent);
  // Cleared before the index check, so after a failed lookup CurrentLevel returns null instead of
  // reaching into the removed road.
  m_roadItem = nullptr;
  const int index = RoadIndexFor(gameDirft::DataManager::LevelDirftGame());
  if (index < 0 || index >= static_cast<int>(m_roadItemsCur.size())) {
    engine::LogError("WorldManager: no road for level {} ({} roads)",
                     gameDirft::DataManager::levelDirftGame, m_roadItemsCur.size());
    return;
  }
  // Kept because a drawn index can't be worked out again from the level.
  currentRoadIndex_ = index;
  engine::GameObject* road = engine::Instantiate(m_roadItemsCur[static_cast<size_t>(index)], RoldParent);
  m_roadItem = road->GetComponent<gameDirft::RoadItem>();
  if (gameDirft::RoadItem* item = m_roadItem) item->Init();
}

// Each call makes a new object; the caller must expect null when no prefab was supplied.
engine::GameObject* WorldManager::GetFinishLineParticleObj() const {
  return finishLineParticlePrefab ? engine::Instantiate(finishLineParticlePrefab) : nullptr;
}

engine::GameObject* WorldManager::GetEffectAddSpeed() const {
  return m_goEffectAddSpeed ? engine::Instantiate(m_goEffectAddSpeed) : nullptr;
}

void WorldManager::Splash(const engine::Vector3& at) const {
  if (!splashPrefab) return;
  engine::GameObject* splash = engine::Instantiate(splashPrefab, RoldParent);
  // Under the road's last piece the car was over; it belongs to the road and goes with it.
  splash->transform()->SetPosition(engine::Vector3(at.x, gameDirft::DriftLook::kWaterLevel, at.z));
}

const gameDirft::LevelItem* WorldManager::CurrentLevel() const {
  const gameDirft::RoadItem* road = m_roadItem;
  return road ? road->m_levelItem.get() : nullptr;
}
