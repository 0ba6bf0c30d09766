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
  // Turns within the step: what it would have gone past an end it comes back by, so where it
  // is depends on the time gone by, not on how that time was cut into frames.
  const float step = Speed * dt;
  switch (m_obstacleFoward) {
    case ObstacleFoward::MoveRight:
      m_MovePos += step;
      if (m_MovePos > m_Pos_X.y) {
        m_MovePos = m_Pos_X.y - (m_MovePos - m_Pos_X.y);
        m_obstacleFoward = ObstacleFoward::MoveLeft;
      }
      break;
    case ObstacleFoward::MoveLeft:
      m_MovePos -= step;
      if (m_MovePos < m_Pos_X.x) {
        m_MovePos = m_Pos_X.x + (m_Pos_X.x - m_MovePos);
        m_obstacleFoward = ObstacleFoward::MoveRight;
      }
      break;
    case ObstacleFoward::MoveUp:
      return;
  }
  engine::Vector3 p = transform()->position();
  p.x = engine::Clamp(m_MovePos, kSlideRange.x, kSlideRange.y);
  transform()->SetPosition(p);
}
