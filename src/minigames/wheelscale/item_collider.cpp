/*
 * Sorts each trigger a car enters by its tag and passes the effect on to the car, the race
 * manager, the UI, the camera or the sounds. The car must be set with SetBaseCar first, as the
 * effects on it are skipped without one.
 */
#include "minigames/wheelscale/item_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "minigames/common/follow_camera_crl.h"
#include "minigames/wheelscale/base_car.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"
#include "minigames/wheelscale/wheel_scale_sounds.h"
#include "minigames/wheelscale/wheel_scale_ui_mgr.h"

namespace WheelScale {

BaseCar* ItemCollider::baseCar() const { return baseCar_; }

void ItemCollider::SetBaseCar(BaseCar* car) { baseCar_ = car; }

void ItemCollider::OnTriggerEnter(engine::Collider* other) {
  engine::GameObject* item = other->gameObject();
  BaseCar* car = baseCar_;
  if (item->CompareTag(kSpeedupTag)) {
    // Leaves before the pad is destroyed, so a sensor without a car doesn't use it up.
    if (!car) return;
    engine::Destroy(item);
    car->SpeedUp();
    WheelScaleSounds::Play(WheelScaleSounds::Event::Boost);
  } else if (item->CompareTag(kStopZoneTag)) {
    if (car) car->StopSpeed();
  } else if (item->CompareTag(kEndWallTag)) {
    if (!car) return;
    // Raised for whichever car arrives; the manager lets only the first one decide the race.
    if (WheelScaleGameMgr* manager = WheelScaleGameMgr::instance) {
      manager->DoFinishEvent.Invoke(car->gameObject());
    }
    if (car->gameObject()->CompareTag(WheelScaleGameMgr::kPlayerTag)) {
      if (engine::Camera* camera = engine::Camera::main()) {
        if (auto* follow = camera->GetComponent<FollowCameraCrl>()) follow->FarTargetMove();
      }
    }
    // Lifts the limits on the body's movement and rotation, so it can tumble freely after the
    // wall.
    if (engine::Rigidbody* body = car->carRigid)
      body->SetConstraints(engine::RigidbodyConstraints::None);
  } else if (item->CompareTag(kEndRoadTag)) {
    if (isGameOver) return;
    isGameOver = true;
    if (!car) return;
    car->CarFlameout();
    if (engine::Transform* parent = item->transform()->parent()) {
      if (engine::Transform* mark = parent->Find(kGreenMarkPath))
        mark->gameObject()->SetActive(true);
    }
    const WheelScaleGameMgr* manager = WheelScaleGameMgr::instance;
    // The win is announced here, at the end of the road, and only if the other car wasn't first at
    // the wall.
    if (manager && !manager->IsFail()) {
      if (WheelScaleUIMgr* ui = WheelScaleUIMgr::instance) ui->WinFailEvent.Invoke(true);
    }
  } else if (item->CompareTag(kWindmillTag)) {
    if (!car) return;
    engine::Rigidbody* body = car->carRigid;
    if (!body) return;
    const engine::Vector3 velocity = body->velocity();
    const float speed = glm::length(velocity);
    // The turn grows with speed: at 40 the target is -3.75 * 40 = -150 degrees about the axle.
    engine::DOLocalRotate(item->transform(),
                          engine::Vector3(kWindmillDegreesPerSpeed * speed, 0.f, 0.f),
                          kWindmillTurnSeconds)
        .SetEase(engine::Ease::OutSine);
    // A car at 40 leaves with 35.2 in the same direction; at 20 or less it keeps its speed.
    if (speed > kWindmillSlowSpeed) body->SetVelocity(velocity * kWindmillSlowFactor);
    WheelScaleSounds::Play(WheelScaleSounds::Event::Windmill);
  }
}

}  // namespace WheelScale
