/*
 * Moves the camera towards targets that SwitchTo stores. LateUpdate picks the step by the game
 * state: ReadyGame eases to the stored view, RunGame replaces the stored position with the car's
 * but keeps the stored rotation, and other states leave the camera alone. Both steps share v3, the
 * velocity SmoothDamp carries from frame to frame.
 */
#include "minigames/pickup/camera_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/player_controller.h"

using PickMeUp::E_GameState;
using PickMeUp::GameManager;

void CameraManager::Awake() {
  instance = this;
  targetFieldView = cameraInGameTargetFieldView;
  cameraInGameSpeed = cameraInGameRunSpeed;
  SwitchToGame(true);
}

// A null view keeps the previous position and rotation but still takes the new field of view.
// Unless direct is set, only the targets change and LateUpdate does the moving.
void CameraManager::SwitchTo(const engine::Transform* view, float fieldView, bool direct) {
  if (view) {
    targetPosition = view->position();
    targetRotation = view->rotation();
  }
  targetFieldView = fieldView;
  if (!direct || !mCamera) return;
  mCamera->transform()->SetPosition(targetPosition);
  mCamera->transform()->SetRotation(targetRotation);
  mCamera->SetFieldOfView(targetFieldView);
  // After a jump, speed left from an earlier move would push the camera off its new place.
  v3 = engine::Vector3(0.f);
}

void CameraManager::SwitchToGame(bool direct) { SwitchTo(gameCameraTrans, gameCameraFieldView, direct); }

void CameraManager::SwitchToCarport(bool direct) {
  SwitchTo(carportCameraTrans, carportCameraFieldView, direct);
}

void CameraManager::LateUpdate() {
  const GameManager* manager = GameManager::m_Instance;
  if (!manager || !mCamera) return;
  if (manager->mGameState == E_GameState::ReadyGame) {
    UpdateCameraInMenu();
  } else if (manager->mGameState == E_GameState::RunGame) {
    OnUpdateCamera();
  }
}

void CameraManager::UpdateCameraInMenu() {
  const float dt = engine::Time::deltaTime();
  engine::Transform* cam = mCamera->transform();
  cameraPosition = engine::Lerp(cam->position(), targetPosition, dt * cameraInMenuSpeed);
  cameraPosition = engine::SmoothDamp(cameraPosition, targetPosition, v3, kSmoothTime, dt);
  cam->SetPosition(cameraPosition);
  cam->SetRotation(engine::Slerp(cam->rotation(), targetRotation, std::clamp(dt * cameraInMenuSpeed, 0.f, 1.f)));
  mCamera->SetFieldOfView(engine::Lerp(mCamera->fieldOfView(), targetFieldView, dt * cameraFieldViewSpeed));
}

void CameraManager::OnUpdateCamera() {
  const GameManager* manager = GameManager::m_Instance;
  if (!manager->mPlayer) return;
  if (!target) target = manager->mPlayer->transform();
  // While the car's z is below 5, position, rotation and field of view all stay as they are.
  if (target->position().z < kFollowFromZ) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* cam = mCamera->transform();
  targetPosition = target->position();
  // With the default offset, a car at z = 20 draws the camera to z = 5, 32 above the car.
  cameraPosition = engine::SmoothDamp(cam->position(), targetPosition + offset, v3, kSmoothTime, dt);
  cam->SetPosition(cameraPosition);
  cam->SetRotation(
      engine::Slerp(cam->rotation(), targetRotation, std::clamp(dt * cameraInGameRotateSpeed, 0.f, 1.f)));
  mCamera->SetFieldOfView(engine::Lerp(mCamera->fieldOfView(), targetFieldView, dt * cameraFieldViewSpeed));
}
