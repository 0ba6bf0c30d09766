/*
 * Passes a road's checkpoints and driving line to the race manager, replacing what an earlier road
 * left there.
 */
#include "minigames/drift/road_item.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/racing/waypoint_list.h"
#include "minigames/drift/level_item.h"
#include "minigames/drift/race_manager.h"

namespace gameDirft {

void RoadItem::Init() {
  if (!m_waypoints) m_waypoints = GetComponent<RoadWaypoints>();
  if (!_raceManager) _raceManager = RaceManager::m_Instance;
  // Looked up before the early return below, so the level data is set even without a race manager.
  if (!m_levelItem) {
    if (engine::Transform* level = transform()->Find("Level")) {
      m_levelItem = level->gameObject()->GetComponent<LevelItem>();
    }
  }
  RaceManager* race = _raceManager;
  if (!race) return;
  race->Checkpoints.clear();
  engine::WaypointList* line = race->AIWaypoints ? race->AIWaypoints->GetComponent<engine::WaypointList>() : nullptr;
  if (line) line->Clear();
  // Empty checkpoint entries are copied too, which keeps indices equal to the road's own.
  for (const auto& checkpoint : Checkpoints) race->Checkpoints.push_back(checkpoint);
  if (const RoadWaypoints* waypoints = m_waypoints; waypoints && line) {
    for (const auto& point : waypoints->m_transItems) {
      if (point) line->Add(point->position());
    }
  }
}

}  // namespace gameDirft
