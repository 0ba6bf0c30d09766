#include "minigames/ballrace/camera_manager.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "minigames/ballrace/data_manager.h"
#include "engine/time/time.h"
#include "minigames/ballrace/game_manager.h"
#include "minigames/ballrace/player_controller.h"

namespace GameBallRace {

void CameraManager::UpdateView() {
  const GameManager* manager = GameManager::m_Instance;
  if (!view || !manager) return;
  view->backgroundColor = road.ThemeOf(DataManager::playerLevel).sky;
  // Faster than cruising widens the view: the boost reads as a rush.
  const float rush = engine::Clamp((manager->speed - static_cast<float>(manager->SpeedNormal)) /
                                       static_cast<float>(manager->SpeedAdd - manager->SpeedNormal),
                                   0.f, 1.f);
  const float target = kFieldOfView + kBoostWidening * rush;
  view->SetFieldOfView(engine::Lerp(view->fieldOfView(), target, 8.f * engine::Time::deltaTime()));
}

void CameraManager::LateUpdate() {
  const GameManager* manager = GameManager::m_Instance;
  if (!manager) return;
  UpdateView();
  switch (manager->m_gameState) {
    case GameState::ReadyGame:
      transform()->SetPosition(engine::Vector3(0.f));
      // A new race has a new car to follow.
      target = nullptr;
      return;
    case GameState::RunGame:
    case GameState::OverGame: {
      if (!manager->m_Player) return;
      if (!target) target = manager->m_Player->transform();
      // A smoothing time of 0: the rig keeps exactly with the car.
      const float z = engine::SmoothDamp(transform()->position().z, target->position().z, vector3, 0.f,
                                         engine::Time::deltaTime());
      transform()->SetPosition(engine::Vector3(0.f, 0.f, z));
      return;
    }
    case GameState::PauseGame:
      return;
  }
}

}  // namespace GameBallRace
