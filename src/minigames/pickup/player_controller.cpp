/*
 * Drives the player's car by pace alone: Update eases runSpeed towards the fast or slow pace and
 * hands it to the path follower, while OnTriggerEnter turns contacts into a crash, a win or a
 * slowdown. A crash runs PlayerPreDie, BreakLoose and PlayerDie in that order, so the speed is
 * read before the follower is paused and loses its path. playerState gates the work: the pace is
 * computed only in Run, and the car is set loose only in Over. PlayerPreDie and RivalFinished both
 * turn back once the manager's state is OverGame, so a race that has ended is not ended again by
 * them.
 */
#include "minigames/pickup/player_controller.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/input_gate.h"
#include "minigames/common/panel_fields.h"
#include "minigames/common/wheel_skidmarks.h"
#include "minigames/pickup/car_templates.h"
#include "minigames/pickup/enemy_car.h"
#include "minigames/pickup/enemy_train.h"
#include "minigames/pickup/festival_manager.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/level_config.h"
#include "minigames/pickup/pickup_effects.h"
#include "services/audio_clip_catalog.h"

using PickMeUp::E_GameState;
using PickMeUp::GameManager;

namespace {

// A car that was driven along its path becomes a physics body: dynamic, solid, moving on with
// the velocity it had.
void MakeDynamic(engine::GameObject* car, bool gravity, float speed) {
  if (!car) return;
  // The box and the body are handled apart, so a car that lacks one still gets the other switched.
  if (auto* box = car->GetComponent<engine::BoxCollider>()) box->SetIsTrigger(false);
  if (auto* body = car->GetComponent<engine::Rigidbody>()) {
    // A body on a path is kinematic; it has to leave that mode before the velocity below can carry
    // it.
    body->SetIsKinematic(false);
    body->SetUseGravity(gravity);
    body->SetVelocity(car->transform()->forward() * speed);
    body->WakeUp();
  }
}

}  // namespace

bool PlayerController::PressHeld() { return minigames::InputGate::Held(); }

void PlayerController::Awake() {
  if (engine::Transform* crown = transform()->Find(kCrownChild)) m_Crown = crown->gameObject();
  // A follower assigned beforehand is kept; the car's own component is only the fallback.
  if (!mSplineController) mSplineController = GetComponent<engine::PathFollower>();
}

void PlayerController::Start() {
  isReviving = false;
  const FestivalManager* festival = FestivalManager::Instance;
  // Without a festival manager the level counts as day, and the headlights stay off.
  const bool night = festival && festival->festivalType == FestivalType::Night;
  minigames::SetActive(lightFrontAnchor, night);
  PickMeUp::CarTemplates::LightUp(*gameObject(), night);
}

// Releases the rival and the player in the same call, so neither gets a head start. The pace
// begins at 0 and PlayerRunLogic builds it up.
void PlayerController::StartGameRun() {
  if (GameManager* manager = GameManager::m_Instance) {
    if (EnemyCar* rival = manager->mEnemyCar) rival->IsStartRun = true;
  }
  playerState = PlayerState::Run;
  runSpeed = 0.f;
  if (mSplineController) mSplineController->Play();
}

void PlayerController::Update() {
  PlayerRunLogic();
  if (rolledOut_ && mSplineController && mSplineController->isPlaying()) {
    // PlayerRunLogic does nothing in Over, so it can't overwrite this speed. At a frame of 0.02 s
    // the factor is 0.06 and 20 becomes 18.8. Easing alone would only creep towards 0, so anything
    // under 0.3 snaps to a stop, which also ends the engine sound.
    const float speed = engine::Lerp(mSplineController->speed(), 0.f, std::min(1.f, engine::Time::deltaTime() * 3.f));
    mSplineController->SetSpeed(speed < 0.3f ? 0.f : speed);
  }
  UpdateEngineSound();
}

void PlayerController::UpdateEngineSound() {
  // The engine is heard while racing and while rolling out after a lost race; after a crash
  // rolledOut_ is false, so it falls silent.
  const bool running = GameManager::m_Instance && mSplineController &&
                       (playerState == PlayerState::Run || (rolledOut_ && mSplineController->speed() > 0.f));
  // The three sources are made together in the loop below, so the first one stands for them all.
  // Before the first run there is nothing to stop and nothing is created.
  if (!running && !engine_[0]) return;
  static const char* const kLayers[3] = {Rovanta::AudioClipCatalog::kEngineLoop, Rovanta::AudioClipCatalog::kEngineLoopMid,
                                         Rovanta::AudioClipCatalog::kEngineLoopHigh};
  // The share of the top pace picks the layer: idle at a crawl, revving higher towards the top,
  // each crossfading into the next, and the whole growing louder and higher with the speed.
  const float share = running ? std::clamp(mSplineController->speed() / std::max(runSpeedFast, 1.f), 0.f, 1.f) : 0.f;
  // The weights add up to 1 at every share: 0.25 gives 0.5, 0.5 and 0; 0.5 gives the middle layer
  // alone; 0.75 gives 0, 0.5 and 0.5.
  const float weights[3] = {std::max(0.f, 1.f - 2.f * share), 1.f - std::abs(2.f * share - 1.f),
                            std::max(0.f, 2.f * share - 1.f)};
  for (int k = 0; k < 3; ++k) {
    if (!engine_[k]) {
      engine::GameObject* o = engine::GameObject::Create(std::string("Engine") + std::to_string(k), transform());
      auto* source = o->AddComponent<engine::AudioSource>();
      source->loop = true;
      source->SetClip(kLayers[k]);
      engine_[k] = source;
    }
    engine::AudioSource* source = engine_[k];
    // At half the top pace the level is 0.2 + 0.25 * 0.5 = 0.325 before weighting, and the pitch
    // 0.85 + 0.35 * 0.5 = 1.025.
    source->volume = weights[k] * (kEngineIdleVolume + (kEngineTopVolume - kEngineIdleVolume) * share);
    source->SetPitch(kEngineIdlePitch + (kEngineTopPitch - kEngineIdlePitch) * share);
    // A layer with no weight is stopped rather than played at zero volume, so at most two play at
    // once.
    const bool on = running && weights[k] > 0.f;
    if (on && !source->isPlaying()) source->Play();
    if (!on && source->isPlaying()) source->Stop();
  }
}

void PlayerController::PlayerRunLogic() {
  const float dt = engine::Time::deltaTime();
  if (playerState == PlayerState::Run) {
    const bool held = PressHeld();
    // The deceleration zone wins over a held press, and it brakes harder than letting go does.
    if (!held || decelerate) {
      // Letting go at speed squeals the tyres once.
      if (!braking_ && runSpeed > kSquealSpeed) PickupEffects::PlayClip(Rovanta::AudioClipCatalog::kTyreSqueal, 0.45f);
      // Set after the squeal test, so the tyres sound once per release; pressing again rearms it.
      braking_ = true;
      // With a frame of 0.02 s, a pace of 30 falls to 27.5 after letting go and to 26 in the zone.
      runSpeed = engine::Lerp(runSpeed, runSpeedSlow, dt * (decelerate ? 8.f : 5.f));
      if (wheelSkidmarks) {
        // With the default paces a speed of 20 gives strength 1 and 12.5 gives 0.5, fading to 0 at
        // the slow pace.
        wheelSkidmarks->SetSkidmarks(true, (runSpeed - runSpeedSlow) / (runSpeedFast * 0.5f));
      }
      minigames::SetActive(lightAnchor, true);
    } else {
      braking_ = false;
      runSpeed = engine::Lerp(runSpeed, runSpeedFast, dt * 2.f);
      if (wheelSkidmarks) wheelSkidmarks->SetSkidmarks(false, 0.f);
      minigames::SetActive(lightAnchor, false);
    }
    if (mSplineController) {
      // The lower bound keeps the car crawling even while runSpeed is near 0. limit must stay at
      // 0.5 or more, since std::clamp needs its bounds in order. The acceleration term is added to
      // the output only and never builds up in runSpeed.
      mSplineController->SetSpeed(std::clamp(runSpeed + acceleration * dt, 0.5f, limit));
    }
  } else if (playerState == PlayerState::Ready) {
    minigames::SetActive(lightAnchor, false);
  }
}

void PlayerController::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* hit = other->gameObject();
  GameManager* manager = GameManager::m_Instance;
  // While the car blinks after a revive, traffic and trains don't count as hits; the finish and
  // the zone still do.
  if (hit->CompareTag(EnemyCar::kTag) && !isReviving) {
    engine::Log("PlayerController: hit {} at ({:.1f}, {:.1f})", hit->name(), hit->transform()->position().x,
                hit->transform()->position().z);
    EnemyCar* car = hit->GetComponentInParent<EnemyCar>();
    engine::PathFollower* follower = car ? car->mSplineController.get() : nullptr;
    // Read before the pause, so the struck car flies on with the pace it had.
    const float speed = follower ? follower->speed() : 0.f;
    if (follower) follower->Pause();
    // A tagged object without an EnemyCar above it is set loose itself, with no speed.
    MakeDynamic(car ? car->gameObject() : hit, true, speed);
    if (manager) manager->HandheldVibrate(0);
    engine::Ref<engine::PathFollower> loose = follower;
    // The path is dropped a moment later, so the callback holds a Ref and tests it before use.
    DelayActoin(0.01f, [loose] {
      if (loose) loose->SetPath(nullptr);
    });
    PickupEffects::Crash(transform()->position());
    PlayerPreDie();
    return;
  }
  if (hit->CompareTag(EnemyTrain::kTag) && !isReviving) {
    // The body is looked for up the parents but the box only on the part that was hit. The train
    // gets no velocity here, unlike a car.
    if (auto* body = hit->GetComponentInParent<engine::Rigidbody>()) body->SetIsKinematic(false);
    if (auto* box = hit->GetComponent<engine::BoxCollider>()) box->SetIsTrigger(false);
    PickupEffects::Crash(transform()->position());
    PlayerPreDie();
    if (manager) manager->HandheldVibrate(0);
    return;
  }
  if (hit->CompareTag(PickMeUp::LevelConfig::kEndRoadTag)) {
    if (!manager) return;
    PlayerController* player = manager->mPlayer;
    // UIPickMeUp::UpdateGameMessage can also find the win. Whichever comes first sets Over, and
    // the other then leaves the result alone.
    if (player && player->playerState == PlayerState::Over) return;
    playerState = PlayerState::Over;
    manager->GameOver(true);
    manager->HandheldVibrate(0);
    if (manager->mLevel) manager->mLevel->LevelWin();
    return;
  }
  if (hit->CompareTag("Deceleration")) decelerate = true;
}

void PlayerController::BreakLoose() {
  const float speed = mSplineController ? mSplineController->speed() : 0.f;
  // The caller must have set Over first; in any other state the car stays on its path.
  if (playerState != PlayerState::Over || !GetComponent<engine::Rigidbody>()) return;
  MakeDynamic(gameObject(), true, speed);
}

void PlayerController::PlayerPreDie() {
  GameManager* manager = GameManager::m_Instance;
  if (!manager || manager->mGameState == E_GameState::OverGame) return;
  // Set before anything else happens, so a second contact during the crash returns at the test
  // above.
  manager->mGameState = E_GameState::OverGame;
  playerState = PlayerState::Over;
  BreakLoose();
  if (mSplineController) mSplineController->Pause();
  PlayerDie();
}

void PlayerController::RivalFinished() {
  GameManager* manager = GameManager::m_Instance;
  if (!manager || manager->mGameState == E_GameState::OverGame) return;
  // Beaten, not crashed: the car is still on its path and slows to a stop there.
  rolledOut_ = true;
  // PlayerRunLogic stops updating the marks once the state is Over, so they have to be ended here.
  if (wheelSkidmarks) wheelSkidmarks->SetSkidmarks(false, 0.f);
  manager->GameOver(false);
  playerState = PlayerState::Over;
}

// Repeats the state, body and pause steps of PlayerPreDie, so it also completes a crash when
// called on its own. Dropping the path leaves the car to physics.
void PlayerController::PlayerDie() {
  playerState = PlayerState::Over;
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetIsTrigger(false);
  if (mSplineController) {
    mSplineController->Pause();
    mSplineController->SetPath(nullptr);
  }
  if (wheelSkidmarks) wheelSkidmarks->SetSkidmarks(false, 0.f);
  PickupEffects::PlaySound(Rovanta::GameSoundType::CarCrash, 1.f);
  if (GameManager* manager = GameManager::m_Instance) manager->GameOver(false);
}

void PlayerController::PlayerRevive() {
  playerState = PlayerState::Run;
  // Undoes what the crash did to the body and the box: the follower moves the car again, and the
  // box goes back to reporting contacts as a trigger.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetIsTrigger(true);
  // Must be set before the blinking starts, as PlayerIsReviving loops only while it is true.
  isReviving = true;
  StartRun();
  StartSequence(PlayerIsReviving());
  DelayActoin(kReviveSeconds, [this] { isReviving = false; });
}

void PlayerController::StartRun() {
  // Left set, it would make Update keep braking the new run towards a stop.
  rolledOut_ = false;
  playerState = PlayerState::Run;
  runSpeed = 0.f;
  if (mSplineController) {
    mSplineController->SetSpeed(0.f);
    mSplineController->Play();
  }
}

// One blink lasts 0.2 s, so the 1.5 s of a revive hold about seven. The flag is tested only
// between blinks, and the last call leaves the car visible.
engine::Sequence PlayerController::PlayerIsReviving() {
  while (isReviving) {
    SetChildMeshRenderVisible(engine::GameObject::Find(kMeshesName), false);
    co_await engine::WaitSeconds(kBlinkSeconds);
    SetChildMeshRenderVisible(engine::GameObject::Find(kMeshesName), true);
    co_await engine::WaitSeconds(kBlinkSeconds);
  }
  SetChildMeshRenderVisible(engine::GameObject::Find(kMeshesName), true);
}

void PlayerController::SetChildMeshRenderVisible(engine::GameObject* child, bool visible) {
  // The lookup by name may find nothing, in which case that blink step is skipped.
  if (!child) return;
  for (engine::MeshRenderer* renderer : child->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    renderer->SetEnabled(visible);
  }
}
