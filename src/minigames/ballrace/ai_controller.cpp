/*
 * Drives one rival car of the ball race: forward pace relative to the player, sideways steering,
 * speed boosts, crashes and removal. Awake draws a random pace offset and flip period; Update then
 * moves the car each frame while the game runs, using the race speed in GameManager and the
 * player's position. The collision and trigger handlers mostly set flags and offsets that Update
 * reads on later frames, such as IsDead, IsAddSpeed, isFly and dodgingUntil_. Delayed actions
 * clear the boost, the hop and the crash again. OnTriggerStay moves the car sideways itself and
 * holds off Update's own sideways step for a moment.
 */
#include "minigames/ballrace/ai_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "minigames/ballrace/game_manager.h"
#include "minigames/ballrace/obstacle_item.h"
#include "minigames/ballrace/player_controller.h"
#include "minigames/ballrace/prefab_manager.h"
#include "minigames/ballrace/race_sound.h"

namespace GameBallRace {

namespace {

using engine::Vector3;

// Multiple of the rival's own offset size, not an absolute speed: an offset of 5 gives a boost
// ceiling of 6.
constexpr float kBoostCeiling = 1.2f;
constexpr float kBoostRise = 10.f;
constexpr float kOffsetRise = 10.f;
constexpr float kOffsetFall = 15.f;
// While the player is boosted the rivals' offsets count for less.
constexpr float kPlayerBoostShare = 0.8f;
constexpr float kAiFlyPitch = 20.f;
constexpr float kTurnRate = 10.f;
constexpr float kMaxHeight = 3.f;
constexpr float kFallenHeight = -15.f;
// Lies well outside kDodgeLimit, so steering alone never takes a rival far enough out to be
// removed.
constexpr float kOffRoadX = 10.f;
constexpr float kAiCrashMin = 50.f;
constexpr float kAiCrashMax = 75.f;
// Sideways steering inside an obstacle's warning volume: how fast, how far out on the road, and
// the room kept from the obstacle's side.
constexpr float kDodgeSpeed = 16.f;
constexpr float kDodgeLimit = 5.2f;
constexpr float kRivalHalfWidth = 1.1f;
constexpr float kDodgeClearance = 0.5f;
// Behind the player and in its line a rival would fill the camera's view: it keeps aside there.
constexpr float kCameraBehind = 22.f;
constexpr float kAsideGap = 3.3f;
constexpr float kAsideSpeed = 14.f;

}  // namespace

void AIController::Awake() {
  rigidBody = GetComponent<engine::Rigidbody>();
  speed = engine::Random::Range(kMinOffset, kMaxOffset);
  DelayTime = engine::Random::Range(kMinFlipTime, kMaxFlipTime);
  WaitTime = 0.f;
  IsDead = IsAddSpeed = isFly = false;
  // Uses the absolute value because speed changes sign with every flip, while the boost ceiling
  // must stay positive.
  maxSpeed = std::abs(speed) * kBoostCeiling;
  if (!playerController && GameManager::m_Instance)
    playerController = GameManager::m_Instance->m_Player;
  if (!wheelSkidmarkLeft) wheelSkidmarkLeft = transform()->Find(PlayerController::kWheelLeftPath);
  if (!wheelSkidmarkRight) wheelSkidmarkRight = transform()->Find(PlayerController::kWheelRightPath);
  AttachSkidmarks(wheelSkidmarkLeft, wheelSkidmarkRight);
  if (!m_GoEffectAddSpeed) {
    if (PrefabManager* prefabs = PrefabManager::m_Instance) {
      m_GoEffectAddSpeed = prefabs->GetEffectAddSpeed();
      if (m_GoEffectAddSpeed) {
        m_GoEffectAddSpeed->transform()->SetParent(transform(), false);
        m_GoEffectAddSpeed->SetActive(false);
      }
    }
  }
  HideSkidmark();
  DelayActoin(PlayerController::kSkidSettleTime, [this] { ShowSkidmark(); });
}

void AIController::ShowSkidmark() {
  SetSkidmarks(wheelSkidmarkLeft, wheelSkidmarkRight, PlayerController::kSkidShownY);
}

void AIController::HideSkidmark() {
  SetSkidmarks(wheelSkidmarkLeft, wheelSkidmarkRight, PlayerController::kSkidHiddenY);
}

// Works in a fixed order: flip timer, pace offset, forward move, tilt, sideways step, bounds. The
// later steps read the position the forward move has just written.
void AIController::Update() {
  GameManager* manager = GameManager::m_Instance;
  if (!manager || manager->m_gameState != GameState::RunGame) return;
  if (!playerController) playerController = manager->m_Player;
  if (!playerController) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = transform();
  const float playerZ = playerController->transform()->position().z;

  // Too far ahead, the offset is forced negative and the timer restarted every frame, so no flip
  // can make the rival pull away further.
  if (t->position().z - playerZ > kMaxLead) {
    WaitTime = 0.f;
    speed = -std::abs(speed);
  }
  if (WaitTime < DelayTime) {
    WaitTime += dt;
  } else {
    speed = -speed;
    WaitTime = 0.f;
  }
  // A crashed rival is left to its rigidbody from here on; the delayed action in OnCollisionEnter
  // removes it, not the bounds check below.
  if (IsDead) return;

  if (IsAddSpeed) {
    // Climbs by kBoostRise per second, so a ceiling of 6 is reached from 0 in about 0.6 seconds. A
    // step that overshoots is set back to the ceiling on the next frame.
    TargetSpeed = TargetSpeed < maxSpeed ? TargetSpeed + kBoostRise * dt : maxSpeed;
  } else {
    TargetSpeed = TargetSpeed > speed ? speed + kOffsetRise * dt : speed - kOffsetFall * dt;
  }

  // Positive when the rival is ahead of the player. From kSlowLead on it runs below the race speed
  // whatever its phase or boost, which lets the player catch up.
  const float gap = t->position().z - playerZ;
  float v = 0.f;
  if (gap < kSlowLead) {
    v = manager->speed + TargetSpeed * (playerController->IsAddSpeed ? kPlayerBoostShare : 1.f);
  } else {
    v = manager->speed - std::abs(speed);
  }
  t->SetPosition(t->position() - GameManager::moveVector * v * dt);

  const engine::Quaternion level =
      isFly ? engine::Euler(kAiFlyPitch, 0.f, 0.f) : engine::QuaternionIdentity();
  t->SetRotation(engine::Lerp(t->rotation(), level, kTurnRate * dt));

  Vector3 p = t->position();
  const float px = playerController->transform()->position().x;
  // Skipped shortly after an obstacle dodge, so the two sideways moves don't pull against each
  // other.
  if (engine::Time::time() > dodgingUntil_ && gap < -1.5f && gap > -kCameraBehind &&
      std::abs(p.x - px) < kAsideGap) {
    const float away = p.x >= px ? 1.f : -1.f;
    // Moves away from the player unless that side lacks road. With the player at 3 and the rival
    // at 3.5, 3 + 3.3 = 6.3 exceeds 5.2, so the rival crosses to the left instead.
    const float side = std::abs(px + away * kAsideGap) <= kDodgeLimit ? away : -away;
    p.x = engine::Clamp(p.x + side * kAsideSpeed * dt, -kDodgeLimit, kDodgeLimit);
    t->SetPosition(p);
  }
  if (p.y > kMaxHeight) {
    p.y = kMaxHeight;
    t->SetPosition(p);
  }
  if (p.y < kFallenHeight || std::abs(p.x) > kOffRoadX || playerZ - p.z > kMaxTrail) {
    // IsDead is written after DestroyCar returns, so this component must still exist at that
    // point.
    manager->DestroyCar(this);
    IsDead = false;
  }
}

void AIController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.CompareTag(GameManager::kObstacleTag)) {
    if (IsDead) return;
    if (rigidBody) {
      // Clearing the velocity first makes the throw depend on the impulse alone, not on how fast
      // the car hit.
      rigidBody->SetVelocity(Vector3(0.f));
      const Vector3 away = engine::Normalized(-transform()->forward() + transform()->up());
      rigidBody->AddForce(away * engine::Random::Range(kAiCrashMin, kAiCrashMax),
                          engine::ForceMode::Impulse);
    }
    IsDead = true;
    PlayRaceSound(RaceSound::RivalCrash);
    // The wait leaves the thrown car in view before it goes; IsDead stays set meanwhile, so
    // further obstacle hits are ignored.
    DelayActoin(kCrashDelay, [this] {
      if (GameManager* manager = GameManager::m_Instance) manager->DestroyCar(this);
      IsDead = false;
    });
    return;
  }
  if (collision.CompareTag(GameManager::kPlayerTag)) {
    // Rammed by the player: it honks and drops back for a full flip period.
    PlayRaceSound(RaceSound::Horn);
    TargetSpeed = 0.f;
    speed = -std::abs(speed);
    WaitTime = 0.f;
  }
}

void AIController::SetBoostEffect(bool on) {
  if (!m_GoEffectAddSpeed) return;
  m_GoEffectAddSpeed->SetActive(on);
  if (auto* particles = m_GoEffectAddSpeed->GetComponent<engine::ParticleSystem>();
      particles && on) {
    particles->Play();
  }
}

void AIController::OnTriggerEnter(engine::Collider* other) {
  engine::GameObject* trigger = other ? other->gameObject() : nullptr;
  if (!trigger || !trigger->CompareTag(GameManager::kAddSpeedTag)) return;
  // Only a MoveUp item adds the hop, with nose tilt and hidden skidmarks; every speed trigger
  // gives the boost below.
  if (const ObstacleItem* item = trigger->GetComponent<ObstacleItem>();
      item && item->m_obstacleFoward == ObstacleFoward::MoveUp) {
    isFly = true;
    HideSkidmark();
    DelayActoin(kHopTime, [this] {
      isFly = false;
      ShowSkidmark();
    });
  }
  IsAddSpeed = true;
  SetBoostEffect(true);
  DelayActoin(kBoostTime, [this] {
    SetBoostEffect(false);
    IsAddSpeed = false;
  });
}

void AIController::OnTriggerStay(engine::Collider* other) {
  engine::GameObject* trigger = other ? other->gameObject() : nullptr;
  if (!trigger || !trigger->CompareTag(GameManager::kObstacleTag)) return;
  // Inside an obstacle's warning volume: steer for the side of the obstacle with more road, far
  // enough to pass it. (Drifting by the speed phase alone moved a rival about a unit, into the
  // obstacle as often as not.)
  const engine::Transform* obstacle = trigger->transform()->parent();
  // The tagged trigger is the warning volume, a child of the obstacle; the width comes from the
  // parent's box. Without a parent or box there is nothing to steer around.
  const auto* box = obstacle ? obstacle->gameObject()->GetComponent<engine::BoxCollider>() : nullptr;
  if (!box) return;
  const float ox = obstacle->position().x;
  // Distance from the obstacle's centre to a passing line: a box 2 wide gives 1 + 1.1 + 0.5 = 2.6.
  const float reach = 0.5f * box->size().x + kRivalHalfWidth + kDodgeClearance;
  const float left = ox - reach, right = ox + reach;
  engine::Transform* t = transform();
  Vector3 p = t->position();
  // A rival already clear of the blocked span keeps its x.
  float target = p.x;
  if (p.x > left && p.x < right) {
    const bool leftFits = left >= -kDodgeLimit, rightFits = right <= kDodgeLimit;
    // The nearer side wins when both fit. With reach 2.6 and the obstacle at 3, right is 5.6 and
    // off limits, so the rival goes left to 0.4. If neither fits it goes left, up to the limit.
    const bool goRight = rightFits && (!leftFits || p.x - left > right - p.x);
    target = goRight ? right : left;
  }
  // Renewed on each call while inside the volume, so it runs out a tenth of a second after the
  // last one.
  dodgingUntil_ = engine::Time::time() + 0.1;
  const float step = kDodgeSpeed * engine::Time::deltaTime();
  // The inner clamp caps the step, 0.32 units at 0.02 seconds per frame, and stops it overshooting
  // the target; the outer one keeps the car on the road.
  p.x = engine::Clamp(p.x + engine::Clamp(target - p.x, -step, step), -kDodgeLimit, kDodgeLimit);
  t->SetPosition(p);
}

}  // namespace GameBallRace
