#pragma once
// An obstacle or ramp on the road. Sliding obstacles sweep from side to side across the road;
// standing ones and ramps (direction MoveUp) stay where they are.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/ballrace/obstacle_type.h"

class ObstacleItem : public engine::Component {
 public:
  static constexpr float kSlideSpeed = 4.8f;
  static inline const engine::Vector2 kSlideRange{-5.f, 5.f};

  ObstacleType m_obstacleType = ObstacleType::StaticCollider;
  ObstacleFoward m_obstacleFoward = ObstacleFoward::MoveRight;
  float Speed = 0.f;
  engine::Vector2 m_Pos_X{0.f};
  float m_MovePos = 0.f;

  void Start() override;
  void Update() override;

 private:
  bool sliding() const { return m_obstacleType == ObstacleType::DynamicCollider; }
};
