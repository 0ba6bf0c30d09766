/*
 * Keeps a camera rig behind a race car and turned towards it. LateUpdate goes part of the way and
 * MoveToFirstHuman all of it, both through Follow, which looks up the car anew.
 */
#include "engine/physics/racing/camera_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace engine {

void CameraController::Show() { gameObject()->SetActive(true); }

void CameraController::Hide() { gameObject()->SetActive(false); }

bool CameraController::isShown() const { return gameObject()->activeSelf(); }

void CameraController::SetTargets(std::vector<Ref<GameObject>> bots,
                                  std::vector<Ref<GameObject>> humans) {
  bots_ = std::move(bots);
  humans_ = std::move(humans);
}

GameObject* CameraController::target() const {
  for (const auto* list : {&humans_, &bots_}) {
    for (const auto& car : *list) {
      if (car) return car;
    }
  }
  return nullptr;
}

void CameraController::MoveToFirstHuman() { Follow(1.f); }

void CameraController::LateUpdate() {
  // At sharpness 5, a frame of 0.02 s closes 0.1 of the gap; one of 0.25 s gives 1.25, clamped to
  // 1 so the rig does not overshoot.
  const float blend = followSharpness > 0.f ? Time::deltaTime() * followSharpness : 1.f;
  Follow(Clamp01(blend));
}

void CameraController::Follow(float blend) {
  GameObject* car = target();
  if (!car) return;
  const Transform* t = car->transform();
  const Vector3 place = t->position() + t->rotation() * offset;
  transform()->SetPosition(Lerp(transform()->position(), place, blend));
  transform()->LookAt(t->position());
}

}  // namespace engine
