/*
 * Moves the rig along the road with the player's car and offsets the camera under it. Each
 * LateUpdate first refreshes sky, field of view and shake, then acts on the race's state: reset at
 * the origin, follow the car, or hold still in a pause. Lean and jolt are kept apart and added to
 * the rest position on placement, so neither builds up in the camera's transform.
 */
#include "minigames/ballrace/camera_manager.h"

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "minigames/ballrace/data_manager.h"
#include "minigames/ballrace/game_manager.h"
#include "minigames/ballrace/player_controller.h"

namespace GameBallRace {

void CameraManager::Awake() { instance = this; }

void CameraManager::Start() {
  // Taken before lean or jolt is applied; PlaceView measures from this position.
  if (view) viewRest_ = view->transform()->localPosition();
}

void CameraManager::Shake(float seconds, float amplitude) {
  // Refusing zero or negative times also keeps shakeLength_ above zero for the division in
  // UpdateShake.
  if (!view || seconds <= 0.f) return;
  shakeLength_ = shakeLeft_ = seconds;
  shakeAmplitude_ = amplitude;
}

void CameraManager::UpdateShake() {
  jolt_ = engine::Vector3(0.f);
  if (!view || shakeLeft_ <= 0.f) return;
  shakeLeft_ -= engine::Time::deltaTime();
  if (shakeLeft_ <= 0.f) return;
  // Falls from 1 to 0 over the shake. With 0.1 of 0.4 seconds left it is 0.25, so an amplitude of
  // 0.45 moves the view by at most about 0.11 per axis.
  const float fade = shakeLeft_ / shakeLength_;
  const engine::Vector3 jolt(engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f),
                             0.f);
  jolt_ = jolt * (shakeAmplitude_ * fade);
}

void CameraManager::PlaceView() {
  if (view) view->transform()->SetLocalPosition(viewRest_ + engine::Vector3(lean_, 0.f, 0.f) + jolt_);
}

void CameraManager::UpdateView() {
  const GameManager* manager = GameManager::m_Instance;
  if (!view || !manager) return;
  view->backgroundColor = road.ThemeOf(DataManager::playerLevel).sky;
  // Faster than cruising widens the view: the boost reads as a rush.
  const float rush = engine::Clamp((manager->speed - static_cast<float>(manager->SpeedNormal)) /
                                       static_cast<float>(manager->SpeedAdd - manager->SpeedNormal),
                                   0.f, 1.f);
  // At speed 75, between 50 and 100, rush is 0.5 and the target is 67 degrees.
  const float target = kFieldOfView + kBoostWidening * rush;
  view->SetFieldOfView(engine::Lerp(view->fieldOfView(), target, 8.f * engine::Time::deltaTime()));
}

void CameraManager::LateUpdate() {
  const GameManager* manager = GameManager::m_Instance;
  if (!manager) return;
  UpdateView();
  UpdateShake();
  switch (manager->m_gameState) {
    case GameState::ReadyGame:
      transform()->SetPosition(engine::Vector3(0.f));
      // A new race has a new car to follow.
      target = nullptr;
      lean_ = 0.f;
      PlaceView();
      return;
    case GameState::RunGame:
    case GameState::OverGame: {
      if (!manager->m_Player) return;
      if (!target) target = manager->m_Player->transform();
      // A smoothing time of 0: the rig keeps exactly with the car.
      const float z = engine::SmoothDamp(transform()->position().z, target->position().z, vector3,
                                         0.f, engine::Time::deltaTime());
      transform()->SetPosition(engine::Vector3(0.f, 0.f, z));
      // A car at x = 4 draws the camera towards 1.8. The clamp keeps a long frame from
      // overshooting that.
      lean_ = engine::Lerp(lean_, kLean * target->position().x,
                           engine::Clamp(kLeanRate * engine::Time::deltaTime(), 0.f, 1.f));
      PlaceView();
      return;
    }
    case GameState::PauseGame:
      return;
  }
}

}  // namespace GameBallRace
