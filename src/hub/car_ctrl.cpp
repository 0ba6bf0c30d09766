/*
 * Runs one car from set-up through its laps, mostly in answer to calls from its path follower.
 * Set-up copies the car's table row, fits the model, fills the tank and puts the follower on a
 * path. Each start-line pass after the first pays the lap, burns its oil and picks the next path,
 * and an oil station arrival starts a timed stop that the per-frame update ends. The tank ties
 * these together: it must be up to date before a path is chosen, because its level decides between
 * lapping and refuelling.
 */
#include "hub/car_ctrl.h"

#include <cmath>

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/store/player_prefs.h"
#include "engine/time/time.h"
#include "hub/bezier_spline_ctrl.h"
#include "hub/game_mgr.h"
#include "hub/project_mgr.h"
#include "hub_ui/ui_mgr.h"

namespace Rovanta {

namespace {

// Tutorial stage "first car bought": the first paid lap shows the next hint.
constexpr int kGuideFirstCar = 1;
const engine::Vector3 kModelOffset{0.f, -0.81f, 0.f};
const engine::Vector3 kSuperRoadsterOffset{0.f, 0.65f, 0.f};

ProjectMgr* Driver() { return ProjectMgr::instance.get(); }

}  // namespace

void CarCtrl::Awake() {
  if (!bezierSplineCtrl) bezierSplineCtrl = GetComponent<BezierSplineCtrl>();
}

// Looks the follower up again while the reference is empty, so callers need not wait for Awake.
// The result can still be null, and each caller tests it.
BezierSplineCtrl* CarCtrl::Follower() {
  if (!bezierSplineCtrl) bezierSplineCtrl = GetComponent<BezierSplineCtrl>();
  return bezierSplineCtrl.get();
}

bool CarCtrl::Init(int carID, int initIndex) {
  const car* row = ConfigMgr::instance ? ConfigMgr::instance->GetCarInfoByID(carID) : nullptr;
  if (!row) {
    engine::LogWarning("CarCtrl: car {} is not in the car table; it stays off the road", carID);
    return false;
  }
  // Zero marks the next start-line pass as unpaid: the car has not driven a lap yet.
  moveRound = 0;
  rndIndex = initIndex;
  curCarClass = *row;
  ChangeCarModel();
  // Must come before ChangePath, which compares the tank with the oil needed for laps.
  GetCarOil();
  GetCarSpeed();
  ChangePath();
  GetCarRoundProfit();
  return true;
}

int CarCtrl::ProfitLevel() const {
  return DataMgr::instance ? DataMgr::instance->GetProfitAddLv(curCarClass.id) : 0;
}
int CarCtrl::OilLevel() const {
  return DataMgr::instance ? DataMgr::instance->GetOilAddLv(curCarClass.id) : 0;
}
int CarCtrl::SpeedLevel() const {
  return DataMgr::instance ? DataMgr::instance->GetSpeedAddLv(curCarClass.id) : 0;
}

void CarCtrl::GetCarRoundProfit() {
  if (!ConfigMgr::instance) return;
  const int level = ProfitLevel();
  auto profit = ConfigMgr::instance->GetProfitAtt(curCarClass.rank, level);
  if (!profit) {
    engine::LogWarning("CarCtrl: no profit for rank {} at level {}", curCarClass.rank, level);
    return;
  }
  carRoundProfit = GoldStringUtil::FormatScientificString(*profit);
  // A profit upgrade while the car drives as the super roadster keeps the boost's factor.
  if (isSuperRoadster_) {
    carRoundProfit = GoldStringUtil::NumberStringMulti(carRoundProfit, kSuperRoadsterProfitFactor);
  }
}

// Adds to what is left instead of setting the tank, so each call is a full refill: a tank at -30
// with a table value of 500 ends at 470.
void CarCtrl::GetCarOil() {
  if (!ConfigMgr::instance) return;
  const int level = OilLevel();
  auto oil = ConfigMgr::instance->GetOilAtt(curCarClass.rank, level);
  if (!oil) {
    engine::LogWarning("CarCtrl: no oil for rank {} at level {}", curCarClass.rank, level);
    return;
  }
  carOilMass += *oil;
}

void CarCtrl::GetCarSpeed() {
  if (!ConfigMgr::instance) return;
  const int level = SpeedLevel();
  auto speed = ConfigMgr::instance->GetSpeedAtt(curCarClass.rank, level);
  if (!speed) {
    engine::LogWarning("CarCtrl: no speed for rank {} at level {}", curCarClass.rank, level);
    return;
  }
  CarSpeed(*speed);
}

void CarCtrl::CarSpeed(float v) {
  // Keeps the undoubled speed, so setting it again when the boost ends restores the plain value
  // and doubling never builds up.
  carSpeed = v;
  // The doubling is taken only here: the garage manager has every car set its speed again
  // when the double-speed boost starts or ends.
  const bool doubled = Driver() && Driver()->IsOpenSpeedBuff;
  if (BezierSplineCtrl* follower = Follower()) follower->m_speed = doubled ? 2 * v : v;
}

void CarCtrl::ChangePath() {
  BezierSplineCtrl* follower = Follower();
  if (!follower) return;
  // Stopped first, so a car that finds no paths below stays put; InitCarAndSpline sets it moving
  // again.
  follower->isMoving = false;
  GameMgr* garage = GameMgr::instance.get();
  if (!garage || garage->bezierPaths.size() < GameMgr::kPathCount) {
    engine::LogWarning("CarCtrl: the track has no paths; car {} stays where it is",
                       curCarClass.id);
    return;
  }
  const auto& paths = garage->bezierPaths;
  // Oil for one lap of both lap paths together. With lengths 100 and 110 at one unit each the
  // threshold is 210: a tank of 210 laps, 209 goes to refuel.
  const int threshold =
      static_cast<int>(std::floor((paths[0].length + paths[1].length) * unitConsumeOil));
  const bool enoughOil = carOilMass >= threshold || (Driver() && Driver()->IsOpenOilBuff);
  // The tank picks the pair and the lowest bit of rndIndex the path in it: with rndIndex 3, enough
  // oil gives path 1 and too little gives path 3. The increment below makes the car alternate.
  const int index = (enoughOil ? 0 : 2) + (rndIndex & 1);
  bezierPathClass = paths[static_cast<size_t>(index)];
  costOil = bezierPathClass.length * unitConsumeOil;
  follower->InitCarAndSpline(this, bezierPathClass);
  rndIndex += 1;
}

void CarCtrl::ReplaceModel(const std::string& path, const engine::Vector3& localPosition) {
  if (carModelObj) {
    // Off the car at once, gone at the end of the frame.
    carModelObj->transform()->SetParent(nullptr, false);
    engine::Destroy(carModelObj.get());
  }
  // Cleared before loading, so a missing template leaves an empty reference, which both callers
  // check before hanging an arrow on the model.
  carModelObj = nullptr;
  engine::GameObject* model = engine::InstantiatePath(path, transform());
  if (!model) {
    engine::LogWarning("CarCtrl: car {} has no model template at '{}'", curCarClass.id, path);
    return;
  }
  engine::Transform* t = model->transform();
  t->SetLocalPosition(localPosition);
  t->SetLocalRotation(engine::QuaternionIdentity());
  t->SetLocalScale(engine::Vector3(1.f));
  carModelObj = model;
}

void CarCtrl::ChangeCarModel() {
  ReplaceModel(curCarClass.model, kModelOffset);
  if (!carModelObj) return;
  if (engine::PlayerPrefs::GetInt(kGuideFinish, 0) == kGuideFirstCar) {
    GameMgr* garage = GameMgr::instance.get();
    if (garage && garage->m_goArrow) {
      // A child of the model, so it rides along with it; the reference is kept for hiding it after
      // the first paid lap.
      engine::GameObject* arrow = engine::Instantiate(garage->m_goArrow, carModelObj->transform());
      arrow->SetActive(true);
      m_goArrow = arrow;
    }
  }
}

void CarCtrl::ArrivedIdlePosition() {
  // The follower still finishes this frame's move and halts from the next. It also records the
  // station's segment as its last, so driving on does not report the same arrival again.
  if (BezierSplineCtrl* follower = Follower()) follower->isMoving = false;
  idleTimeCount = 0;
  isIdleCountTime = true;
  if (EventMgr::instance) EventMgr::instance->AddOilCarQueueEvent.Invoke(this);
  GetCarOil();
}

void CarCtrl::ArrivedStartPosition() {
  ProjectMgr* driver = Driver();
  if (moveRound > 0) {
    // A copy, so the coin boost doubles this payment only. Both boosts combine: an income of 50 is
    // 500 as the super roadster and pays 1000.
    std::string gold = carRoundProfit;
    if (driver && driver->IsOpenCoinBuff) gold = GoldStringUtil::NumberStringMulti(gold, "2");
    if (DataMgr::instance) DataMgr::instance->SetGold(gold, false);
    if (EventMgr::instance) {
      EventMgr::instance->UpdateProfitShowEvent.Invoke(GoldStringUtil::NormalizeGold(gold));
      EventMgr::instance->UpdateGoldEvent.Invoke(true);
    }
    // Has to precede ChangePath, which overwrites costOil with the next path's cost and reads the
    // reduced tank. Fractions are dropped: 120.7 burns 120.
    if (!(driver && driver->IsOpenOilBuff)) carOilMass -= static_cast<int>(std::floor(costOil));
    if (GameMgr::instance) GameMgr::instance->PlayGoldFbx();
    ChangePath();
    // The count rises only further down, so 1 here means the first paid lap.
    if (engine::PlayerPrefs::GetInt(kGuideFinish, 0) == kGuideFirstCar && moveRound == 1) {
      engine::Time::SetTimeScale(1);
      if (UIMgr::instance) UIMgr::instance->GuideTips();
      if (m_goArrow) m_goArrow->SetActive(false);
    }
  }
  moveRound += 1;

  // Every car's passes count towards the super roadster's six. The first car to pass after
  // the boost began drives as the super roadster until the sixth; that car is then restored.
  if (driver && driver->IsOpenSuperRoadster) {
    // Counted after payment, so the pass that starts the boost pays the ordinary income. A new
    // car's unpaid first pass counts too.
    driver->SuperRoadsterRound += 1;
    GameMgr* garage = GameMgr::instance.get();
    if (driver->SuperRoadsterRound >= ProjectMgr::kSuperRoadsterPasses) {
      driver->IsOpenSuperRoadster = false;
      driver->SuperRoadsterRound = 0;
      // With no boosted car recorded, this one takes the end call, which also brings the boost
      // button back.
      CarCtrl* roadster = garage ? garage->superRoadsterCar.get() : nullptr;
      (roadster ? roadster : this)->EndSuperRoadster();
      if (garage) garage->superRoadsterCar = nullptr;
    } else if (garage && !garage->superRoadsterCar) {
      StartSuperRoadster();
      garage->superRoadsterCar = this;
    }
  }
}

void CarCtrl::RestartMove() {
  isIdleCountTime = false;
  idleTimeCount = -1;
  if (BezierSplineCtrl* follower = Follower()) follower->isMoving = true;
}

// Multiplies the current income in place, so it must run once per boost: a second call would turn
// 50 into 5000.
void CarCtrl::StartSuperRoadster() {
  isSuperRoadster_ = true;
  ChangeSuperRoadsterModel();
  carRoundProfit = GoldStringUtil::NumberStringMulti(carRoundProfit, kSuperRoadsterProfitFactor);
}

void CarCtrl::ChangeSuperRoadsterModel() {
  ReplaceModel(kSuperRoadsterModel, kSuperRoadsterOffset);
  // The boosted car is marked by the bobbing arrow over it while its laps pay ten times: the
  // model change alone is easily missed among the cars. The arrow goes with the model.
  GameMgr* garage = GameMgr::instance.get();
  if (carModelObj && garage && garage->m_goArrow) {
    engine::Instantiate(garage->m_goArrow, carModelObj->transform())->SetActive(true);
  }
}

void CarCtrl::EndSuperRoadster() {
  // Cleared before the income is recomputed, since GetCarRoundProfit applies the factor while this
  // is set.
  isSuperRoadster_ = false;
  ChangeCarModel();
  GetCarRoundProfit();
  if (UIMgr::instance && UIMgr::instance->superRoadsterBtnObj) {
    UIMgr::instance->superRoadsterBtnObj->SetActive(true);
  }
}

void CarCtrl::Update() {
  if (!isIdleCountTime) return;
  if (idleTimeCount < carIdleTime) {
    idleTimeCount += engine::Time::deltaTime();
  } else {
    RestartMove();
  }
}

}  // namespace Rovanta
