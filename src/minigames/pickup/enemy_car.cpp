/*
 * Drives both the plain traffic and the rival along a path, with isAI telling them apart. Update()
 * sets the follower's speed from flags that the trigger handler, the front sensor and timers
 * change. Only the rival reacts to contacts: it waits at stops, reports its finish, and after a
 * crash is knocked out, blinks and is put back on the road.
 */
#include "minigames/pickup/enemy_car.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "minigames/pickup/enemy_train.h"
#include "minigames/pickup/festival_manager.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/level_config.h"
#include "minigames/pickup/pickup_effects.h"
#include "minigames/pickup/player_controller.h"

using PickMeUp::GameManager;

namespace {

// Reaches child boxes as well, so the front sensor's box is switched along with the car's own.
void SetBoxesEnabled(engine::GameObject* car, bool enabled) {
  for (engine::BoxCollider* box : car->GetComponentsInChildren<engine::BoxCollider>(true)) {
    box->SetEnabled(enabled);
  }
}

}  // namespace

void EnemyCar::Start() {
  isOver = false;
  if (!mSplineController) mSplineController = GetComponent<engine::PathFollower>();
  if (mSplineController) {
    mSplineController->onEndReached.AddListener([this] {
      // Set before the object is destroyed, so RunLogic() and the crossing signals stop counting
      // this car at once.
      isOver = true;
      if (mSplineController && mSplineController->isPlaying()) mSplineController->Pause();
      engine::Destroy(gameObject());
    });
  }
  const FestivalManager* festival = FestivalManager::Instance;
  if (lightFront) lightFront->SetActive(festival && festival->festivalType == FestivalType::Night);
  if (engine::Transform* mesh = transform()->Find(kMeshChild)) m_Meshs = mesh->gameObject();
}

void EnemyCar::Update() {
  // Traffic drives as soon as it exists, while the rival waits for the start of the race.
  if (!isAI || IsStartRun) RunLogic();
  if (boarding_) Board();
}

void EnemyCar::Board() {
  boardClock_ += engine::Time::deltaTime();
  const float t = std::clamp(boardClock_ / kBoardSeconds, 0.f, 1.f);
  // From the kerb to the car's side, a little hop on the way, shrinking into the door.
  engine::Transform* walker = boarding_->transform();
  // Worked out anew each frame, so the walker still meets the door if the car moves.
  const engine::Vector3 door = transform()->position() - transform()->right() * 0.9f;
  engine::Vector3 at = engine::Lerp(boardFrom_, door, t);
  at.y += 0.6f * std::sin(t * 3.14159265f);
  walker->SetPosition(at);
  // Shrinks slowly at first: full size at the start, 0.85 halfway, 0.4 at the door.
  walker->SetLocalScale(engine::Vector3(1.f - 0.6f * t * t));
  if (t < 1.f) return;
  boarding_->SetActive(false);
  boarding_ = nullptr;
  PickupEffects::PlaySound(Rovanta::GameSoundType::GetOnPassenger, 0.5f);
}

void EnemyCar::RunLogic() {
  if (isOver || !mSplineController) return;
  const float dt = engine::Time::deltaTime();
  engine::PathFollower& follower = *mSplineController;
  if (!isAI) {
    follower.SetSpeed(std::abs(std::clamp(runSpeed + acceleration * dt, 0.5f, limit)));
  } else if (IsWaitPerson) {
    follower.SetSpeed(0.f);
  } else if (IsReduceSpeed) {
    // Closes a share of the gap per frame: at 0.02 seconds, 30 percent of it.
    follower.SetSpeed(std::abs(engine::Lerp(follower.speed(), runSpeed, dt * 15.f)));
  } else {
    follower.SetSpeed(kCruiseShare * limit);
  }
}

void EnemyCar::OnTriggerEnter(engine::Collider* other) {
  if (!isAI || !other) return;
  engine::GameObject* hit = other->gameObject();
  if (hit->CompareTag(kTag)) {
    KnockOut(false);
  } else if (hit->CompareTag(kStopTag)) {
    IsWaitPerson = true;
    engine::Transform* passenger = hit->transform()->Find(kPassengerChild);
    if (passenger && passenger->gameObject()->activeSelf()) {
      boarding_ = passenger->gameObject();
      boardFrom_ = passenger->position();
      boardClock_ = 0.f;
    }
    // The stop lasts its full time whether or not a passenger was there to board.
    DelayActoin(kStopSeconds, [this] { IsWaitPerson = false; });
  } else if (hit->CompareTag(EnemyTrain::kTag)) {
    KnockOut(true);
  } else if (hit->CompareTag(PickMeUp::LevelConfig::kEndRoadTag)) {
    GameManager* manager = GameManager::m_Instance;
    if (manager && manager->mPlayer) manager->mPlayer->RivalFinished();
  }
}

void EnemyCar::KnockOut(bool stop) {
  // Further hits during a knock-out are ignored, so the sound and the recovery timer are not
  // started twice.
  if (knockedOut_) return;
  knockedOut_ = true;
  PickupEffects::PlaySound(Rovanta::GameSoundType::CarCrash, 0.6f);
  if (mSplineController && mSplineController->isPlaying()) {
    if (stop) {
      mSplineController->Stop();
    } else {
      mSplineController->Pause();
    }
  }
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
  SetBoxesEnabled(gameObject(), false);
  InvokeRepeating(kShowOrHide, [this] { ShowOrHide(); }, 0.f, kBlinkPeriod);
  DelayActoin(kKnockOutSeconds, [this] { Recover(); });
}

void EnemyCar::Recover() {
  knockedOut_ = false;
  if (mSplineController) mSplineController->Play();
  // The blinking ends before the meshes are shown, or a later blink could hide them again.
  CancelInvoke(kShowOrHide);
  if (m_Meshs) m_Meshs->SetActive(true);
  IsShow = false;
  // Back to a kinematic driver: the follower carries the rival, and a free body would fight it.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
  SetBoxesEnabled(gameObject(), true);
  GameManager* manager = GameManager::m_Instance;
  if (!manager || !mSplineController) return;
  float rear = mSplineController->position();
  if (manager->mPlayer && manager->mPlayer->mSplineController) {
    // The rival returns behind whichever car is further back, so a crash never gains it ground.
    // With the rival at 120, the player at 100 and a distance of 10, it resumes at 90. Near the
    // start the position is held at 0.01 or more.
    rear = std::min(rear, manager->mPlayer->mSplineController->position());
  }
  mSplineController->SetPosition(std::max(rear - manager->CarAIDistance, 0.01f));
}

void EnemyCar::ShowOrHide() {
  if (m_Meshs) m_Meshs->SetActive(!IsShow);
  IsShow = !IsShow;
}
