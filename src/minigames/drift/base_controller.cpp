/*
 * Shared core of the race cars: it tracks progress over the checkpoints, switches the controls,
 * and answers triggers and collisions with changes of speed. Start copies the checkpoint
 * transforms, on which Score, the lap count and the waypoint distance all rest. IsDriftCar decides
 * which car gets the crash and boost sounds and the camera shake. AddSpeed and ReduceSpeed each
 * hold a flag of their own for kPadSeconds, which blocks repeats of the same effect.
 */
#include "minigames/drift/base_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/racing/input_manager.h"
#include "engine/physics/racing/vehicle_ai.h"
#include "engine/physics/rigidbody.h"
#include "minigames/drift/btn_reduce_trigger.h"
#include "minigames/drift/car_behaviour.h"
#include "minigames/drift/drift_sound.h"
#include "minigames/common/follow_camera_crl.h"
#include "minigames/drift/race_manager.h"

namespace {
// The knock an obstacle gets from a car that hits it: force and radius of the push.
constexpr float kObstacleForce = 2.f;
constexpr float kObstacleRadius = 3.f;
}  // namespace

void BaseController::Awake() {
  _collider = GetComponent<engine::Collider>();
  _raceManager = RaceManager::m_Instance;
  _rigidbody = GetComponent<engine::Rigidbody>();
  SetIsOnSpeedBoost(false);
}

void BaseController::Start() {
  // Asked again because the manager's instance may not have been set yet when this object's Awake
  // ran.
  if (!_raceManager) _raceManager = RaceManager::m_Instance;
  if (const RaceManager* race = _raceManager) {
    _checkpoints.clear();
    for (const auto& checkpoint : race->Checkpoints) {
      // An empty entry keeps its slot, so indices and the count still match the race's list.
      _checkpoints.push_back(checkpoint ? checkpoint->transform() : nullptr);
    }
  }
}

engine::VehicleAI* BaseController::follower() const { return GetComponent<engine::VehicleAI>(); }

bool BaseController::IsDriftCar() const {
  const engine::VehicleAI* ai = follower();
  // True for a car whose follower exists but is not Active; a car without a follower is not a
  // drift car.
  return ai && !ai->Active;
}

float BaseController::CurrentGasPedalAmount() const {
  const engine::VehicleAI* ai = follower();
  // With AutoForward and no active follower the pedal is either full or released, whatever amount
  // is stored. Unlike in IsDriftCar, a missing follower counts here too.
  if (AutoForward && (!ai || !ai->Active)) return IsPlaying() ? 1.f : 0.f;
  return _currentGasPedalAmount;
}

float BaseController::Speed() const {
  const engine::Rigidbody* body = _rigidbody;
  return body ? glm::length(body->velocity()) : 0.f;
}

int BaseController::Score() const {
  if (_checkpoints.empty()) return 0;
  // Ranks cars by laps first and waypoints second: with 8 checkpoints, lap 1 and waypoint 3 give 3
  // + 1 * 8 = 11.
  return _currentWaypoint + CurrentLap() * static_cast<int>(_checkpoints.size());
}

float BaseController::DistanceToNextWaypoint() const {
  // 0 is also the answer when there are no checkpoints or the slot is empty, so it does not prove
  // that the car has arrived.
  if (_checkpoints.empty()) return 0.f;
  const int count = static_cast<int>(_checkpoints.size());
  const engine::Transform* next = _checkpoints[static_cast<size_t>(
      std::clamp(_currentWaypoint, 0, count - 1))];
  if (!next) return 0.f;
  return engine::Distance(transform()->position(), next->position());
}

bool BaseController::HasJustFinished(int finalRankPosition) {
  // A nonzero _finisherPosition marks a car that has already finished, so finalRankPosition must
  // not be 0. With 8 checkpoints the car finishes once its score reaches 8.
  if (_finisherPosition != 0 || Score() < static_cast<int>(_checkpoints.size())) return false;
  _finisherPosition = finalRankPosition;
  return true;
}

void BaseController::EnableControls(int controllerId) {
  SetIsPlaying(true);
  currentSteeringAmount_ = 0.f;
  _currentGasPedalAmount = 0.f;
  // Kept so that DisableControls releases the same input slot.
  _controllerId = controllerId;
  // The follower drives only while the car's controls are on: no rival leaves before "GO!".
  if (engine::VehicleAI* ai = follower()) ai->SetEnabled(true);
  // An id of -1 means the car takes no input from a player and is not registered with the input
  // manager.
  if (controllerId != -1) {
    if (engine::InputManager* input = engine::InputManager::instance()) {
      input->SetPlayer(controllerId, this);
    }
  }
}

void BaseController::DisableControls() {
  SetIsPlaying(false);
  currentSteeringAmount_ = 0.f;
  _currentGasPedalAmount = 0.f;
  if (engine::VehicleAI* ai = follower()) ai->SetEnabled(false);
  if (_controllerId != -1) {
    if (engine::InputManager* input = engine::InputManager::instance()) {
      input->DisablePlayer(_controllerId);
    }
  }
}

void BaseController::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  if (other->CompareTag(kCheckpointTag)) CrossCheckpoint(other->transform());
  if (other->CompareTag("SpeedBoost")) {
    AddSpeed();
  } else if (other->CompareTag("SpeedReduce")) {
    ReduceSpeed();
  } else if (other->CompareTag("btnReduce")) {
    // The pad gets its own callback if it has the component; the car is slowed either way.
    if (auto* pad = other->gameObject()->GetComponent<BtnReduceTrigger>()) pad->OnTriggerBtnReduce();
    ReduceSpeed();
  }
}

// A checkpoint counts only when it is the one expected next, so skipping one or crossing the same
// one twice does not advance the car.
void BaseController::CrossCheckpoint(const engine::Transform* checkpoint) {
  int w = _currentWaypoint;
  int lap = CurrentLap();
  const int count = static_cast<int>(_checkpoints.size());
  if (w >= 0 && w < count && _checkpoints[static_cast<size_t>(w)].get() == checkpoint &&
      w == _lastWaypointCrossed + 1) {
    _lastWaypointCrossed = w;
    w += 1;
  }
  // With 4 checkpoints, crossing index 3 makes w 4: the lap goes up, w returns to 0 and the last
  // crossed to -1, so checkpoint 0 again passes the w == last + 1 test.
  if (w == count) {
    _lastWaypointCrossed = -1;
    w = 0;
    lap += 1;
  }
  _currentWaypoint = w;
  SetCurrentLap(lap);
}

void BaseController::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.CompareTag("Obstacle")) return;
  if (collision.rigidbody) {
    // The push is centred on the car, so the obstacle is thrown away from it.
    collision.rigidbody->AddExplosionForce(kObstacleForce, transform()->position(), kObstacleRadius);
  }
  if (IsDriftCar()) {
    DriftSound::Play(DriftSound::Event::Crash);
    if (FollowCameraCrl* camera = FollowCameraCrl::Main()) camera->Shake(0.3f, 0.6f);
  }
  ReduceSpeed();
}

void BaseController::AddSpeed() {
  // A second pad during a boost neither doubles the velocity again nor extends the time.
  if (isAddSpeed) return;
  auto* looks = GetComponent<CarBehaviour>();
  if (looks && looks->m_GoEffectAddSpeed) looks->m_GoEffectAddSpeed->SetActive(true);
  if (engine::Rigidbody* body = _rigidbody) {
    // The impulse lands at the next step, on top of the doubled velocity.
    body->AddForce(transform()->forward() * kBoostImpulse, engine::ForceMode::Impulse);
    // The velocity changes at once, for example from 10 to 20. The timer below ends the flags and
    // the effect but does not take the speed back.
    body->SetVelocity(body->velocity() * 2.f);
  }
  isAddSpeed = true;
  SetIsOnSpeedBoost(true);
  if (IsDriftCar()) DriftSound::Play(DriftSound::Event::Boost);
  DelayCall(kPadSeconds, [this] {
    // Looked up again when the delay ends, since the component found at the start may be gone by
    // then.
    auto* effects = GetComponent<CarBehaviour>();
    if (effects && effects->m_GoEffectAddSpeed) effects->m_GoEffectAddSpeed->SetActive(false);
    isAddSpeed = false;
    SetIsOnSpeedBoost(false);
  });
}

void BaseController::ReduceSpeed() {
  // This flag is separate from isAddSpeed, so a car can be boosted and slowed within the same few
  // moments.
  if (isReduceSpeed) return;
  if (engine::Rigidbody* body = _rigidbody) {
    // The cut is immediate: 20 becomes 10, and another hit within kPadSeconds does not halve it to
    // 5. When the delay ends, only the flag is cleared; the lost speed is not given back.
    body->SetVelocity(body->velocity() * 0.5f);
  }
  isReduceSpeed = true;
  DelayCall(kPadSeconds, [this] { isReduceSpeed = false; });
}
