#pragma once
// The pick-up run's camera rig: before the race it eases into the start view; during the race
// it follows the player's car from a fixed offset, turning back to the start view's orientation;
// after the end it stays where it is.

#include <functional>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/common/delayed_action.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class CameraManager : public minigames::DelayedAction<> {
 public:
  // The car must have passed this z before the camera follows it.
  static constexpr float kFollowFromZ = 5.f;
  static constexpr float kSmoothTime = 0.1f;

  static inline engine::Ref<CameraManager> instance;

  engine::Ref<engine::Camera> mCamera;
  engine::Ref<engine::Transform> carportCameraTrans;
  float carportCameraFieldView = 40.f;
  engine::Ref<engine::Transform> gameCameraTrans;
  float gameCameraFieldView = 50.f;
  engine::Ref<engine::Transform> target;
  engine::Vector3 offset{-1.5f, 32.f, -15.f};
  engine::Quaternion targetRotation = engine::QuaternionIdentity();
  engine::Vector3 cameraPosition{0.f};
  engine::Vector3 targetPosition{0.f};
  float targetFieldView = 68.f;
  float cameraFieldViewSpeed = 6.f;
  float cameraInGameSpeed = 8.f;
  float cameraInMenuSpeed = 10.f;
  float cameraInGameRunSpeed = 8.f;
  float cameraInGameRotateSpeed = 1.8f;
  float cameraInGameTargetFieldView = 68.f;
  engine::Vector3 v3{0.f};

  void SwitchToGame(bool direct);
  void SwitchToCarport(bool direct);
  void Reset() { SwitchToGame(true); }
  void OnUpdateCamera();
  void UpdateCameraInMenu();

  void Awake() override;
  void LateUpdate() override;

 private:
  void SwitchTo(const engine::Transform* view, float fieldView, bool direct);
};
