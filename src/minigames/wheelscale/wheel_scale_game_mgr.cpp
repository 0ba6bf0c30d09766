/*
 * Runs the race from one component: Awake starts the lane building, spread over frames, and
 * creates both cars, while Update applies the finger slide and, once the start flag is set,
 * measures progress. A new wheel scale goes from TouchScaleCtrl through SetScaleParam to
 * OnScaleWheel, which derives the car's settings from the values CreatePlayerAndAI recorded.
 * Progress relies on endWallPosX and roadLength, which CreatFloor sets once the end pieces stand.
 * The first car reported through DoFinishEvent decides the race, and isGameOver_ then stops the
 * scaling and the leader checks.
 */
#include "minigames/wheelscale/wheel_scale_game_mgr.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_vehicle.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/input_gate.h"
#include "minigames/wheelscale/ai_ctrl.h"
#include "minigames/wheelscale/car_ctrl.h"
#include "minigames/wheelscale/car_templates.h"
#include "minigames/wheelscale/engine_hum.h"
#include "minigames/wheelscale/wheel_scale_sounds.h"
#include "minigames/wheelscale/wheel_scale_ui_mgr.h"

namespace WheelScale {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Deactivates the direct children of a floor piece that are tagged as balls.
void HideBalls(GameObject* piece) {
  for (Transform* child : piece->transform()->children()) {
    if (child->gameObject()->CompareTag(WheelScaleGameMgr::kBallTag))
      child->gameObject()->SetActive(false);
  }
}

// The pieces are built for the second lane, signs on its outer side; in the first lane they
// go to the other side, away from the second lane.
void SignsOutward(GameObject* piece) {
  for (Transform* child : piece->transform()->children()) {
    if (child->gameObject()->name() != WheelScaleGameMgr::kSignName) continue;
    Vector3 p = child->localPosition();
    // Mirroring undoes itself when repeated (3 becomes -3, then 3 again), so this must run once
    // for a piece.
    p.x = -p.x;
    child->SetLocalPosition(p);
  }
}

GameObject* PlacePiece(const engine::Prefab& prefab, Transform* parent,
                       const Vector3& localPosition) {
  GameObject* piece = engine::Instantiate(prefab, parent);
  // The position is in the parent's units; the piece's own scale of 10 enlarges its contents but
  // not this offset.
  piece->transform()->SetLocalPosition(localPosition);
  piece->transform()->SetLocalRotation(engine::QuaternionIdentity());
  piece->transform()->SetLocalScale(Vector3(WheelScaleGameMgr::kFloorScale));
  return piece;
}


}  // namespace

WheelScaleGameMgr::WheelScaleGameMgr(WheelScaleGameMgrDef def)
    : txtScaleParam(def.txtScaleParam),
      crownTrm(def.crownTrm),
      floorPrefabs(std::move(def.floorPrefabs)),
      endFloorPrefab(std::move(def.endFloorPrefab)),
      floorParnetTrm(std::move(def.floorParnetTrm)),
      playerBornTrm(def.playerBornTrm),
      aiBornTrm(def.aiBornTrm),
      winFbxPrefab(def.winFbxPrefab),
      gravity_(def.gravity) {}

std::string WheelScaleGameMgr::CarPath(int model) {
  return kCarPathPrefix + WheelScaleRules::ModelText(model) + kCarPathSuffix;
}

int WheelScaleGameMgr::DrawAIModel(int playerModel) {
  int model = -1;
  const std::vector<int> rows = minigames::MiniGameHost::Get().TableCarModels();
  if (!rows.empty()) {
    // A row of the table, not an id: ids are data and need not run from 0 without gaps.
    model = rows[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rows.size())))];
    // Zero joins -1 as "no model", so the check below turns it down before any path is looked up.
    if (model == 0) model = -1;  // a row whose model path ends in no number
  } else {
    model = kFallbackModels[engine::Random::Range(0, 13)];
  }
  if (model < 0 || !engine::PrefabRegistry::Contains(CarPath(model))) {
    engine::LogWarning("WheelScale: no car template for the AI's model {}; it drives the player's",
                       model);
    return playerModel;
  }
  return model;
}

void WheelScaleGameMgr::Awake() {
  // The first manager to wake is the published one; a later one leaves it in place, and OnDestroy
  // clears the pointer just when it refers to the manager being destroyed.
  if (!instance) instance = this;
  isGameOver_ = false;
  isFail_ = false;
  crownTimer = 0.f;
  // Cleared before the listener below is added, so a finish is handled once even if listeners were
  // there already.
  DoFinishEvent.RemoveAllListeners();
  engine::Ref<WheelScaleGameMgr> self(this);
  DoFinishEvent.AddListener([self](GameObject* car) {
    if (self) self->CarDoFinish(car);
  });
  doFinishList.clear();
  StartSequence(CreatFloor());
  CreatePlayerAndAI();
  if (Transform* crown = crownTrm) crown->SetLocalScale(Vector3(kCrownScale));
}

void WheelScaleGameMgr::Start() { engine::Physics::SetGravity(gravity_); }

void WheelScaleGameMgr::OnDestroy() {
  DoFinishEvent.RemoveAllListeners();
  if (instance.get() == this) instance.reset();
}

void WheelScaleGameMgr::CreatePlayerAndAI() {
  playerModel_ = kDefaultPlayerModel;
  // A best model of 0 or less counts as no player data and leaves the default in place.
  if (const int best = minigames::MiniGameHost::Get().BestCarModel(); best > 0) playerModel_ = best;
  if (!engine::PrefabRegistry::Contains(CarPath(playerModel_))) {
    engine::LogWarning("WheelScale: no car template for model {}; using {}", playerModel_,
                       kDefaultPlayerModel);
    playerModel_ = kDefaultPlayerModel;
  }
  GameObject* player = engine::InstantiatePath(CarPath(playerModel_));
  if (player) {
    if (Transform* born = playerBornTrm) {
      // The car is created without a parent, so the spawn point's world pose can be set as its
      // local one.
      player->transform()->SetLocalPosition(born->position());
      player->transform()->SetLocalRotation(born->rotation());
    }
    player->transform()->SetLocalScale(Vector3(1.f));
    player->SetName("Player_" + WheelScaleRules::ModelText(playerModel_));
    // CarDoFinish tells a win from a loss by this tag.
    player->SetTag(kPlayerTag);
    playerCar_ = player->AddComponent<CarCtrl>();
    player->AddComponent<EngineHum>();
    CarTemplates::AddPlayerMark(*player);
    m_Car = player->GetComponent<engine::WheelVehicle>();
    targetTrm = player->transform();
    if (engine::WheelVehicle* car = m_Car) {
      // The unscaled figures of the car, from which OnScaleWheel computes afresh on each call, so
      // changes of size do not add up. They have to be read before the first change. The first
      // wheel's radius and mesh scale stand for all the wheels.
      maxSpeed = car->maxSpeed;
      fullTorqueOverAllWheels = car->fullTorqueOverAllWheels;
      if (!car->wheelColliders.empty() && car->wheelColliders.front()) {
        wheelRadius = car->wheelColliders.front()->radius;
      }
      if (!car->wheelMeshes.empty() && car->wheelMeshes.front()) {
        wheelMeshesScale = car->wheelMeshes.front()->localScale().x;
      }
    }
    bodyTrm = player->transform()->Find(kBodyPath);
    if (Transform* body = bodyTrm) bodyPosY = body->localPosition().y;
  }

  aiModel_ = DrawAIModel(playerModel_);
  GameObject* ai = engine::InstantiatePath(CarPath(aiModel_));
  if (ai) {
    if (Transform* born = aiBornTrm) {
      ai->transform()->SetLocalPosition(born->position());
      ai->transform()->SetLocalRotation(born->rotation());
    }
    ai->transform()->SetLocalScale(Vector3(1.f));
    ai->SetName("AI_" + WheelScaleRules::ModelText(aiModel_));
    aiTrm = ai->transform();
    aiCar_ = ai->AddComponent<AICtrl>();
  }
}

// Builds one floor in both lanes per frame, then the end pieces, and shows the play button last.
// Both lanes use the same drawn index for a slot, so the two cars face the same obstacles.
engine::Sequence WheelScaleGameMgr::CreatFloor() {
  const minigames::MiniGameHost& host = minigames::MiniGameHost::Get();
  const int level = host.HasHub() ? host.Level() : 0;
  floorCount_ = WheelScaleRules::FloorCount(level, engine::Random::value());
  const int drawable =
      std::min(static_cast<int>(floorPrefabs.size()), WheelScaleRules::kDrawnPieces);
  for (int i = 0; i < floorCount_; ++i) {
    const int index = WheelScaleRules::FloorPiece(level, i, engine::Random::value());
    // An index without a prefab leaves its slot empty: with 10 prefabs, index 10 is skipped. The
    // slot still counts and keeps its length, because the z of the later floors comes from i
    // alone.
    if (index < drawable) {
      for (size_t lane = 0; lane < floorParnetTrm.size(); ++lane) {
        Transform* root = floorParnetTrm[lane];
        if (!root) continue;
        GameObject* point = GameObject::Create("floorPoint" + std::to_string(i + 1), root);
        point->transform()->SetLocalPosition(Vector3(0.f, 0.f, WheelScaleRules::FloorZ(i)));
        GameObject* piece =
            PlacePiece(floorPrefabs[static_cast<size_t>(index)], point->transform(), Vector3(0.f));
        if (lane == 0) {
          HideBalls(piece);
          SignsOutward(piece);
        }
      }
    }
    floorsBuilt_ = i + 1;
    co_await engine::NextFrame();
  }

  std::vector<engine::Ref<GameObject>> ends;
  for (size_t lane = 0; lane < floorParnetTrm.size(); ++lane) {
    Transform* root = floorParnetTrm[lane];
    if (!root || !endFloorPrefab) continue;
    // The end piece takes the slot after the last floor: with 5 floors in slots 0 to 4 it stands
    // at the z of slot 5.
    GameObject* end =
        PlacePiece(endFloorPrefab, root, Vector3(0.f, 0.f, WheelScaleRules::FloorZ(floorCount_)));
    if (lane == 0) HideBalls(end);
    ends.emplace_back(end);
  }
  // The wall's world position is known once the end pieces are placed. The x of the one wall found
  // serves both cars, and the road is measured from where the player's car stands now: from x -100
  // to a wall at 900 it is 1000 long.
  if (GameObject* wall = GameObject::FindWithTag(kEndWallTag))
    endWallPosX = wall->transform()->position().x;
  if (CarCtrl* player = playerCar_) roadLength = endWallPosX - player->transform()->position().x;
  lanesBuilt_ = true;
  co_await engine::NextFrame();

  // The end walls stood still while the lanes were built; now a car can knock them over.
  for (const auto& end : ends) {
    // The pieces are kept as Refs over the wait for the next frame and tested again before use.
    if (!end) continue;
    for (engine::Rigidbody* body : end->GetComponentsInChildren<engine::Rigidbody>(true)) {
      body->SetIsKinematic(false);
    }
  }
  while (!WheelScaleUIMgr::instance) co_await engine::WaitSeconds(kUiPollSeconds);
  // By now the wall position and the road length are set and the bricks are loose, so a race begun
  // with this button finds all of it ready.
  WheelScaleUIMgr::instance->ShowPlayBtn();
}

void WheelScaleGameMgr::SetScaleParam(float value) {
  // The value is stored before OnScaleWheel checks whether it may act, so during a pause the
  // number still moves while the car stays as it is.
  wheelScaleParam = WheelScaleRules::Clamp(value, wheelScaleLimit);
  OnScaleWheel();
}

void WheelScaleGameMgr::OnPointerDown() { isPointerDown = true; }

void WheelScaleGameMgr::OnPointerUp() { isPointerDown = false; }

void WheelScaleGameMgr::OnScaleWheel() {
  if (isGameOver_ || isCarMovePause) return;
  // A stop zone takes the car's controller and wheels away: the car stays stopped as it is.
  const CarCtrl* player = playerCar_;
  engine::WheelVehicle* car = m_Car;
  if (!player || !player->CanDrive() || !car) return;
  const float s = wheelScaleParam;
  const float mesh = WheelScaleRules::WheelMeshScale(wheelMeshesScale, s);
  for (Transform* wheel : car->wheelMeshes) {
    // x keeps its starting value while y and z follow the scale, so a wheel grows in diameter but
    // not in width.
    if (wheel) wheel->SetLocalScale(Vector3(wheelMeshesScale, mesh, mesh));
  }
  for (engine::WheelCollider* wheel : car->wheelColliders) {
    // The colliders take their radius from the same s as the meshes, so the car rides on wheels of
    // the size that is drawn.
    if (wheel) wheel->radius = WheelScaleRules::WheelRadius(wheelRadius, s);
  }
  car->maxSpeed = WheelScaleRules::TopSpeed(maxSpeed, s);
  car->fullTorqueOverAllWheels = WheelScaleRules::Torque(fullTorqueOverAllWheels, s);
  // The body's height follows the wheel size too; x and z are read back and kept.
  if (Transform* body = bodyTrm) {
    Vector3 p = body->localPosition();
    p.y = WheelScaleRules::BodyY(bodyPosY, s);
    body->SetLocalPosition(p);
  }
}

void WheelScaleGameMgr::TouchScaleCtrl() {
  engine::Touch touch;
  // isPointerDown is set by a press on the touch area, so slides that began on a button are left
  // out. A second finger suspends the scaling. FirstTouch comes last because it fills in the touch
  // used below.
  if (isPointerDown && minigames::InputGate::TouchCount() == 1 &&
      minigames::InputGate::FirstTouch(touch)) {
    if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary) {
      const float dy = touch.deltaPosition.y;
      // With the default factor of 0.01, a slide of 30 units adds 0.3 to the scale before
      // clamping.
      if (dy != 0.f) SetScaleParam(wheelScaleParam + dy * pcTouchParam);
    }
  }
  if (engine::Text* text = txtScaleParam) {
    // Texts are laid out again when they change: only then.
    std::string shown = WheelScaleRules::ScaleText(wheelScaleParam);
    if (shown != text->text()) text->SetText(std::move(shown));
  }
}

void WheelScaleGameMgr::UpdateMoveRate(float dt) {
  if (Transform* crown = crownTrm) {
    Transform* target = targetTrm;
    if (crown->gameObject()->activeSelf() && target) {
      crown->SetPosition(target->position() + Vector3(0.f, kCrownHeight, 0.f));
    }
  }
  const CarCtrl* player = playerCar_;
  if (!player) return;
  const float playerX = player->transform()->position().x;
  const Transform* ai = aiTrm;
  const float aiX = ai ? ai->position().x : 0.f;
  playerRate_ = WheelScaleRules::Progress(endWallPosX, playerX, roadLength);
  // Without an AI car its rate stays 0, so the early return below, which needs both cars at the
  // end, is not taken.
  aiRate_ = ai ? WheelScaleRules::Progress(endWallPosX, aiX, roadLength) : 0.f;
  if (playerRate_ >= 1.f && aiRate_ >= 1.f) return;
  if (WheelScaleUIMgr* ui = WheelScaleUIMgr::instance) {
    // The flag tells the panel whose rate it is: true for the player, false for the AI.
    ui->UpdateRateEvent.Invoke(playerRate_, true);
    ui->UpdateRateEvent.Invoke(aiRate_, false);
  }
  if (!isGameOver_) {
    // The timer is not reset after the delay: the leader is first compared after 2 seconds of
    // racing, when the cars have had time to draw apart, and from then on in each frame.
    crownTimer += dt;
    if (crownTimer > kCrownDelay) CheckCrownPos();
  }
}

void WheelScaleGameMgr::CheckCrownPos() {
  const CarCtrl* player = playerCar_;
  Transform* ai = aiTrm;
  Transform* crown = crownTrm;
  if (!player || !ai || !crown) return;
  const float playerX = player->transform()->position().x;
  const float aiX = ai->position().x;
  // isPlayerFirst lets a branch run when the lead changes hands, not in each frame. A tie goes to
  // the player: 120 against 120 takes this branch.
  if (playerX >= aiX && !isPlayerFirst) {
    targetTrm = player->transform();
    crown->gameObject()->SetActive(true);
    isPlayerFirst = true;
  } else if (playerX < aiX && isPlayerFirst) {
    targetTrm = ai;
    crown->gameObject()->SetActive(true);
    isPlayerFirst = false;
  }
}

void WheelScaleGameMgr::CarDoFinish(GameObject* car) {
  // One entry in the list closes the race, so the second car to arrive changes nothing. A null car
  // is turned away without using up that entry.
  if (!car || !doFinishList.empty()) return;
  WheelScaleUIMgr* ui = WheelScaleUIMgr::instance;
  WheelScaleSounds::Play(WheelScaleSounds::Event::WallCrash);
  if (!car->CompareTag(kPlayerTag)) {
    // The events go out before isGameOver_ and isFail_ are set, so a listener has to take the
    // outcome from the argument, not from IsFail().
    if (ui) {
      ui->WinFailEvent.Invoke(false);
      ui->ResultShowEvent.Invoke(false);
    }
    isGameOver_ = true;
    doFinishList.emplace_back(car);
    isFail_ = true;
  } else {
    if (GameObject* fx = winFbxPrefab) fx->SetActive(true);
    if (ui) ui->ResultShowEvent.Invoke(true);
    isGameOver_ = true;
    doFinishList.emplace_back(car);
    isFail_ = false;
  }
}

void WheelScaleGameMgr::Update() {
  // Slides are read before the start as well, so the wheels can be set while the car waits;
  // progress and the crown wait for the start flag.
  TouchScaleCtrl();
  if (isStartMove_) UpdateMoveRate(engine::Time::deltaTime());
}

}  // namespace WheelScale
