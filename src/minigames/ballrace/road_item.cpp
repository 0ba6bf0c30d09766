/*
 * Keeps one random candidate of a road chunk switched on and the rest off. Awake hides the end
 * object, then draws; ShownItem later reads the result back from the active flags, so no index is
 * stored.
 */
#include "minigames/ballrace/road_item.h"

#include "engine/core/game_object.h"
#include "engine/math/random.h"

namespace GameBallRace {

void RoadItem::Awake() {
  if (m_End) m_End->SetActive(false);
  if (!m_Obstacles.empty()) UpdateItem();
}

void RoadItem::UpdateItem() {
  const int shown = engine::Random::Range(0, static_cast<int>(m_Obstacles.size()));
  for (int i = 0; i < static_cast<int>(m_Obstacles.size()); ++i) {
    // If the drawn slot is empty, no candidate is shown.
    if (engine::GameObject* item = m_Obstacles[static_cast<std::size_t>(i)])
      item->SetActive(i == shown);
  }
}

void RoadItem::HideAllItem() {
  for (const auto& item : m_Obstacles) {
    if (item) item->SetActive(false);
  }
}

engine::GameObject* RoadItem::ShownItem() const {
  for (const auto& item : m_Obstacles) {
    if (item && item->activeSelf()) return item;
  }
  return nullptr;
}

}  // namespace GameBallRace
