/*
 * Puts cars on the road and routes hub events to them. Awake subscribes to purchases and upgrades
 * and starts a sequence that places the owned cars; both ways in go through AddNewCar, which
 * records each car in carCtrlDic. Upgrade handlers look the car up there by id and have it reread
 * its tables. Cars call back into PlayGoldFbx after a paid lap, which reuses a small pool of
 * effects.
 */
#include "hub/game_mgr.h"

#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "hub/auto_destroy_ctrl.h"
#include "hub/car_ctrl.h"
#include "services/sound_manager.h"

namespace Rovanta {

void GameMgr::Awake() {
  if (!instance) instance = this;
  if (EventMgr* events = EventMgr::instance.get()) {
    addNewCarToken_ = events->AddNewCarEvent.Subscribe([this](int id) { AddNewCar(id); });
    profitToken_ = events->UpgradeProfitLvEvent.Subscribe([this](int id) { UpgradeProfitByID(id); });
    oilToken_ = events->UpgradeOilLvEvent.Subscribe([this](int id) { UpgradeOilByID(id); });
    speedToken_ = events->UpgradeSpeedLvEvent.Subscribe([this](int id) { UpgradeSpeedByID(id); });
  } else {
    engine::LogWarning("GameMgr: no hub events; purchases and upgrades will not reach the cars");
  }
  // Emptied before the sequence starts, because AddNewCar refuses an id that is still in the map.
  carCtrlDic.clear();
  StartSequence(InitCarOnRoad());
}

void GameMgr::Start() { FillGoldFbxPool(); }

void GameMgr::FillGoldFbxPool() {
  // A filled pool is left alone, so both Start and PlayGoldFbx may call this.
  if (!goldFbxPrefab || !endTrm || !goldFbxPool_.empty()) return;
  for (int i = 0; i < kGoldFbxPoolSize; ++i) {
    engine::GameObject* effect = engine::Instantiate(goldFbxPrefab, endTrm.get());
    effect->SetActive(false);
    // Without this the timer would destroy the copy after its first burst and leave an empty slot
    // in the pool.
    if (auto* timer = effect->GetComponent<AutoDestroyCtrl>()) timer->recycle = true;
    goldFbxPool_.push_back(effect);
  }
}

// The handlers capture this object, so they must be gone before it is.
void GameMgr::OnDestroy() {
  if (EventMgr* events = EventMgr::instance.get()) {
    events->AddNewCarEvent.Unsubscribe(addNewCarToken_);
    events->UpgradeProfitLvEvent.Unsubscribe(profitToken_);
    events->UpgradeOilLvEvent.Unsubscribe(oilToken_);
    events->UpgradeSpeedLvEvent.Unsubscribe(speedToken_);
  }
}

engine::Sequence GameMgr::InitCarOnRoad() {
  // The list is read once: a car bought while the cars are still being placed is added by the
  // purchase itself.
  const std::vector<int> owned = DataMgr::instance ? DataMgr::instance->GetOwnCarList()
                                                   : std::vector<int>{};
  for (int id : owned) {
    AddNewCar(id);
    // Three owned cars appear at about 0, 0.5 and 1 s, which keeps them from driving on top of
    // each other.
    co_await engine::WaitSeconds(kPlaceInterval);
  }
}

void GameMgr::AddNewCar(int carID) {
  if (carCtrlDic.contains(carID)) {
    engine::LogWarning("GameMgr: car {} is already on the road", carID);
    return;
  }
  if (!baseCarPrefab) {
    engine::LogWarning("GameMgr: no car template; car {} stays in the garage", carID);
    return;
  }
  engine::GameObject* object = engine::Instantiate(baseCarPrefab);
  object->SetActive(true);
  object->transform()->SetEulerAngles(engine::Vector3(0.f, 180.f, 0.f));
  CarCtrl* car = object->GetComponent<CarCtrl>();
  // A failed set-up leaves the map and bezierIndex as they were, so the next car gets the path
  // choice this one would have had.
  if (!car || !car->Init(carID, bezierIndex)) {
    engine::Destroy(object);
    return;
  }
  carCtrlDic[carID] = car;
  bezierIndex += 1;
}

// Null for a car not on the road; its upgrade is then skipped here, and Init reads the current
// levels when the car is placed.
CarCtrl* GameMgr::CarOnRoad(int id) const {
  auto it = carCtrlDic.find(id);
  return it == carCtrlDic.end() ? nullptr : it->second.get();
}

void GameMgr::UpgradeProfitByID(int id) {
  if (CarCtrl* car = CarOnRoad(id)) car->GetCarRoundProfit();
}

void GameMgr::UpgradeOilByID(int id) {
  if (CarCtrl* car = CarOnRoad(id)) car->GetCarOil();
}

void GameMgr::UpgradeSpeedByID(int id) {
  if (CarCtrl* car = CarOnRoad(id)) car->GetCarSpeed();
}

// Each car rereads the double-speed flag here, so the flag has to change before this call.
void GameMgr::UpgradeSpeedALL() {
  for (auto& [id, car] : carCtrlDic) {
    if (car) car->GetCarSpeed();
  }
}

void GameMgr::PlayGoldFbx() {
  if (!goldFbxPrefab || !endTrm) return;
  FillGoldFbxPool();  // a lap paid before the scene's first frame
  engine::GameObject* effect = nullptr;
  for (const auto& copy : goldFbxPool_) {
    if (copy && !copy->activeSelf()) {
      effect = copy.get();
      break;
    }
  }
  if (!effect) {
    // All busy: the oldest starts over (off and on again restarts its burst and its timer).
    effect = goldFbxPool_[nextGoldFbx_ % goldFbxPool_.size()].get();
    // Counts on without wrapping, and the modulo finds the slot: 7 with six copies takes slot 1.
    nextGoldFbx_ += 1;
    if (!effect) return;
    effect->SetActive(false);
  }
  effect->transform()->SetLocalPosition(engine::Vector3(0.f, 0.f, kGoldFbxForward));
  effect->transform()->SetLocalScale(engine::Vector3(1.f));
  effect->SetActive(true);
  SoundManager::Play(GameSoundType::CatchCoin, kGoldSoundVolume);
}

}  // namespace Rovanta
