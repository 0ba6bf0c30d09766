/*
 * Sweeps a sliding obstacle's x between -5 and 5, with m_MovePos as the running value and
 * m_obstacleFoward as its direction; y and z are written back unchanged.
 */
#include "minigames/ballrace/obstacle_item.h"

#include "engine/core/transform.h"
#include "engine/time/time.h"

void ObstacleItem::Start() {
  if (!sliding()) return;
  m_Pos_X = kSlideRange;
  m_MovePos = transform()->position().x;
  Speed = kSlideSpeed;
}

void ObstacleItem::Update() {
  if (!sliding()) return;
  const float dt = engine::Time::deltaTime();
  switch (m_obstacleFoward) {
    case ObstacleFoward::MoveRight:
      if (m_MovePos < m_Pos_X.y) {
        m_MovePos += Speed * dt;
      } else {
        // Turns at the end without moving in this frame.
        m_obstacleFoward = ObstacleFoward::MoveLeft;
        return;
      }
      break;
    case ObstacleFoward::MoveLeft:
      if (m_MovePos > m_Pos_X.x) {
        m_MovePos -= Speed * dt;
      } else {
        m_obstacleFoward = ObstacleFoward::MoveRight;
        return;
      }
      break;
    case ObstacleFoward::MoveUp:
      return;
  }
  engine::Vector3 p = transform()->position();
  // m_MovePos may overshoot by one step, such as 4.98 + 4.8 * 0.02 = 5.076, so the written x is
  // clamped to 5; the next frame then turns.
  p.x = engine::Clamp(m_MovePos, kSlideRange.x, kSlideRange.y);
  transform()->SetPosition(p);
}
