/*
 * Moves the player's car and turns finger input, crashes and boosts into its state. Update eases x
 * towards the touch target, carries z on by the speed GameManager holds and lifts y during a hop.
 * Touches pass through PointUnder into TargetPosition, with Offset fixed when the finger lands.
 * The collision handler ends the race through GameManager, while the trigger handler raises isFly
 * and IsAddSpeed and leaves delayed callbacks to lower them. Awake needs PrefabManager's instance
 * to be set already, or the car gets no trails and no boost effect.
 */
#include "minigames/ballrace/player_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/time/time.h"
#include "minigames/ballrace/camera_manager.h"
#include "minigames/ballrace/game_manager.h"
#include "minigames/ballrace/obstacle_item.h"
#include "minigames/ballrace/prefab_manager.h"
#include "minigames/ballrace/race_rules.h"
#include "minigames/ballrace/race_sound.h"
#include "services/audio_clip_catalog.h"
#include "services/haptics.h"
#include "minigames/common/input_gate.h"

namespace GameBallRace {

namespace {

using engine::Vector3;

constexpr const char* kCrownPath = "Crown";
// Gravity is one setting for the whole physics world, not for this car, which is why OnDisable
// looks at the scene before writing it.
const Vector3 kWorldGravity(0.f, -9.8f, 0.f);
// The knock-back of an obstacle: backwards and up, with a strength drawn from this range.
constexpr float kCrashMin = 100.f;
constexpr float kCrashMax = 150.f;
constexpr float kFlyPitch = 10.f;
constexpr float kFlyTurnRate = 10.f;
constexpr float kLevelTurnRate = 30.f;
constexpr float kEngineVolume = 0.3f;
constexpr float kEngineBoostVolume = 0.5f;

engine::GameObject* ObjectOf(engine::Collider* collider) {
  return collider ? collider->gameObject() : nullptr;
}

}  // namespace

// The height carries two meanings: it places the anchors and, when above zero, switches their
// trails on. kSkidShownY (0.2) therefore draws and kSkidHiddenY (-3) does not; a height of exactly
// 0 counts as hidden.
void SetSkidmarks(engine::Transform* left, engine::Transform* right, float y) {
  for (engine::Transform* anchor : {left, right}) {
    if (!anchor) continue;
    Vector3 p = anchor->localPosition();
    p.y = y;
    anchor->SetLocalPosition(p);
    // Lowered anchors stop drawing, so the trail never joins across a hop.
    for (auto* trail : anchor->gameObject()->GetComponentsInChildren<engine::TrailRenderer>()) {
      trail->emitting = y > 0.f;
    }
  }
}

void AttachSkidmarks(engine::Transform* left, engine::Transform* right) {
  PrefabManager* prefabs = PrefabManager::m_Instance;
  if (!prefabs) return;
  for (engine::Transform* anchor : {left, right}) {
    if (!anchor) continue;
    engine::GameObject* skid = prefabs->GetSkidmarks();
    if (!skid) continue;
    // The trail hangs on the anchor at zero offset, so moving the anchor moves the trail, and
    // SetSkidmarks can find it among the anchor's children.
    skid->transform()->SetParent(anchor, false);
    skid->transform()->SetLocalPosition(Vector3(0.f));
    skid->transform()->SetLocalRotation(engine::QuaternionIdentity());
  }
}

void PlayerController::Awake() {
  m_Instance = this;
  m_rigidbody = GetComponent<engine::Rigidbody>();
  engineSound = GetComponent<engine::AudioSource>();
  if (engineSound) {
    engineSound->loop = true;
    engineSound->SetClip(Rovanta::AudioClipCatalog::Find(Rovanta::AudioClipCatalog::kEngineLoop));
  }
  // A dynamic body under gravity: pads and crashes push it with impulses, and gravity brings the
  // car down after a hop, since Update leaves y alone once isFly is false.
  if (m_rigidbody) {
    m_rigidbody->SetIsKinematic(false);
    m_rigidbody->SetUseGravity(true);
  }
  if (engine::Transform* crown = transform()->Find(kCrownPath)) m_goCrown = crown->gameObject();
  // Anchors that are already set are kept; the paths serve as the fallback.
  if (!wheelSkidmarkLeft) wheelSkidmarkLeft = transform()->Find(kWheelLeftPath);
  if (!wheelSkidmarkRight) wheelSkidmarkRight = transform()->Find(kWheelRightPath);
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
  // Hiding has to follow AttachSkidmarks, because it switches off the trails found under the
  // anchors at that moment. They come on after half a second, when Start has put the car at the
  // origin.
  HideSkidmark();
  DelayActoin(kSkidSettleTime, [this] { ShowSkidmark(); });
}

void PlayerController::Start() {
  transform()->SetPosition(Vector3(0.f));
  engine::Physics::SetGravity(kWorldGravity);
  IsAddSpeed = false;
  isFly = false;
}

void PlayerController::OnDisable() {
  // Only while the race's scene is up: a car going with its scene leaves the next scene's
  // physics alone.
  if (GameManager::m_Instance && !GameManager::m_Instance->gameObject()->destroyRequested()) {
    engine::Physics::SetGravity(kWorldGravity);
  }
}

void PlayerController::ShowSkidmark() {
  SetSkidmarks(wheelSkidmarkLeft, wheelSkidmarkRight, kSkidShownY);
}

void PlayerController::HideSkidmark() {
  SetSkidmarks(wheelSkidmarkLeft, wheelSkidmarkRight, kSkidHiddenY);
}

// Takes the car's own depth from the camera and unprojects the finger at that depth, so finger
// travel matches car travel on screen. Without a camera it returns the car's position, which makes
// Offset 0 at the start of a touch.
Vector3 PlayerController::PointUnder(engine::Vector2 screen) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return transform()->position();
  const float depth = camera->WorldToScreenPoint(transform()->position()).z;
  Vector3 point = camera->ScreenToWorldPoint(Vector3(screen, depth));
  // The camera's lean after the car is framing only: the finger steers by the road as the
  // upright camera shows it, or each lean would carry the car further.
  if (const CameraManager* rig = CameraManager::instance) point.x -= rig->Lean();
  return point;
}

void PlayerController::FigerMove() {
  const GameManager* manager = GameManager::m_Instance;
  if (!manager || manager->m_gameState != GameState::RunGame) return;
  engine::Touch touch;
  if (!minigames::InputGate::FirstTouch(touch)) return;
  TargetPosition = PointUnder(touch.position);
}

// Called on each Update; the isPlaying checks keep the loop from being restarted while it already
// sounds.
void PlayerController::UpdateEngineSound(bool running) {
  if (!engineSound) return;
  if (!running) {
    if (engineSound->isPlaying()) engineSound->Stop();
    return;
  }
  engineSound->volume = IsAddSpeed ? kEngineBoostVolume : kEngineVolume;
  // The hum follows the car's speed: it climbs through a boost and sinks back after.
  if (const GameManager* manager = GameManager::m_Instance) {
    engineSound->SetPitch(RaceRules::EnginePitch(manager->speed, static_cast<float>(manager->SpeedNormal)));
  }
  if (!engineSound->isPlaying()) engineSound->Play();
}

void PlayerController::Update() {
  const GameManager* manager = GameManager::m_Instance;
  // Runs before the early return so that the hum also stops when there is no manager or the race
  // is back at ReadyGame.
  UpdateEngineSound(manager && manager->m_gameState == GameState::RunGame);
  if (!manager || manager->m_gameState == GameState::ReadyGame) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = transform();

  engine::Touch touch;
  // A second finger suspends steering: the car keeps easing towards the last target.
  if (minigames::InputGate::TouchCount() == 1 && minigames::InputGate::FirstTouch(touch)) {
    if (touch.phase == engine::TouchPhase::Began) {
      TargetPosition = PointUnder(touch.position);
      // Keeps the car from jumping to the finger. With the car at x = -1 and a touch at x = 2,
      // Offset is 3 and the target stays -1; dragging to x = 3 then asks for 0.
      Offset = TargetPosition.x - t->position().x;
    } else if (touch.phase == engine::TouchPhase::Moved) {
      PressTime += dt;
      if (PressTime > kDragDeadTime) FigerMove();
    }
  }

  const Vector3 p = t->position();
  // The clamp comes after Offset is taken off, so it bounds the car and not the finger: a target
  // of 9 with Offset 1 gives 8, held to 5.5.
  const float x =
      engine::Lerp(p.x, engine::Clamp(TargetPosition.x - Offset, -kRoadHalfWidth, kRoadHalfWidth),
                   RaceRules::Pull(kSteerRate, dt));
  const float z = p.z + manager->speed * dt;
  const float y = isFly ? engine::Lerp(p.y, kHopHeight, RaceRules::Pull(kHopRate, dt)) : p.y;
  t->SetPosition(Vector3(x, y, z));
  const engine::Quaternion level =
      isFly ? engine::Euler(kFlyPitch, 0.f, 0.f) : engine::QuaternionIdentity();
  t->SetRotation(engine::Lerp(t->rotation(), level, dt * (isFly ? kFlyTurnRate : kLevelTurnRate)));

  // Cuts the climb above 3 units but leaves downward velocity alone, so the car can still fall.
  if (t->position().y > kMaxHeight && m_rigidbody) {
    Vector3 v = m_rigidbody->velocity();
    if (v.y > 0.f) {
      v.y = 0.f;
      m_rigidbody->SetVelocity(v);
    }
  }
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.CompareTag(GameManager::kObstacleTag)) return;
  GameManager* manager = GameManager::m_Instance;
  if (!manager) return;
  manager->GameOver(false);
  // Update moves the car by this speed even in OverGame, so it must be 0 for the knock-back to
  // show.
  manager->speed = 0.f;
  if (!m_rigidbody) return;
  // Clearing the velocity first makes the throw independent of how the car came in.
  m_rigidbody->SetVelocity(Vector3(0.f));
  // For a level car this is (0, 0.5, -1) normalised, about (0, 0.45, -0.89). On the mass of 10
  // from BuildCarBody, an impulse of 100 to 150 adds 10 to 15 units per second.
  const Vector3 away = engine::Normalized(-transform()->forward() + 0.5f * transform()->up());
  m_rigidbody->AddForce(away * engine::Random::Range(kCrashMin, kCrashMax),
                        engine::ForceMode::Impulse);
}

void PlayerController::SetBoostEffect(bool on) {
  if (!m_GoEffectAddSpeed) return;
  m_GoEffectAddSpeed->SetActive(on);
  if (auto* particles = m_GoEffectAddSpeed->GetComponent<engine::ParticleSystem>();
      particles && on) {
    particles->Play();
  }
}

void PlayerController::OnTriggerEnter(engine::Collider* other) {
  engine::GameObject* trigger = ObjectOf(other);
  if (!trigger || !trigger->CompareTag(GameManager::kAddSpeedTag)) return;
  // Ramps carry an ObstacleItem set to MoveUp and pads carry none; that is the sole difference
  // tested here, as both share the tag.
  if (const ObstacleItem* item = trigger->GetComponent<ObstacleItem>()) {
    if (item->m_obstacleFoward != ObstacleFoward::MoveUp) return;
    // A ramp: a short hop and a boost.
    isFly = true;
    HideSkidmark();
    SetBoostEffect(true);
    IsAddSpeed = true;
    PlayRaceSound(RaceSound::Jump);
    // The boost outlasts the hop: isFly drops after 0.15 s, while the trails stay hidden until 0.6
    // s, giving the car time to come down.
    DelayActoin(kRampBoostTime, [this] {
      ShowSkidmark();
      IsAddSpeed = false;
      SetBoostEffect(false);
    });
    DelayActoin(kRampHopTime, [this] { isFly = false; });
    return;
  }
  // A speed pad.
  if (m_rigidbody)
    m_rigidbody->AddForce(transform()->forward() * kPadImpulse, engine::ForceMode::Impulse);
  IsAddSpeed = true;
  SetBoostEffect(true);
  PlayRaceSound(RaceSound::Boost);
  Rovanta::Haptics::LightImpact();
  DelayActoin(kPadBoostTime, [this] {
    SetBoostEffect(false);
    IsAddSpeed = false;
  });
}

}  // namespace GameBallRace
