#pragma once
// A fresh engine with the real hub and loading scenes, stores in the world's own data folder,
// and helpers to prepare the saved state and run the game until something happens.

#include <functional>
#include <string>
#include <vector>

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"
#include "hub/bezier_spline_ctrl.h"
#include "hub/car_ctrl.h"
#include "hub/game_mgr.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"
#include "hub/project_mgr.h"

namespace hubtest {

class HubWorld {
 public:
  HubWorld() {
    engine::Stores::Open(world.dataDir());
    Rovanta::ProjectMgr::IsRevive = false;
    Rovanta::HubScene::isClearTestData = false;
    engine::SceneManager::Register(0, "Main", Rovanta::HubScene::Build);
    engine::SceneManager::Register(6, "Loading", Rovanta::LoadingScene::Build);
  }
  ~HubWorld() {
    // Handlers of this test must not be reached from the next one.
    Rovanta::EventMgr::instance.reset();
    engine::Stores::Close();
  }

  // The player's saved state before the hub starts.
  void Own(const std::vector<int>& cars) { engine::SaveStore::Save("OwnCarList", cars); }
  void Guide(int stage) { engine::PlayerPrefs::SetInt("GuideFinish", stage); }
  // A returning player: the HUD granted the first-run gold long ago, so gold counts from 0.
  void ReturningPlayer() { engine::SaveStore::Save("InitGold", true); }

  // Builds the hub as the app does at start-up; the cars are placed from the first frame on.
  void LoadHub() { engine::SceneManager::LoadSceneImmediate(0); }

  Rovanta::ProjectMgr& driver() const { return *Rovanta::ProjectMgr::instance; }
  Rovanta::GameMgr& garage() const { return *Rovanta::GameMgr::instance; }
  Rovanta::CarCtrl* car(int id) const {
    auto it = garage().carCtrlDic.find(id);
    return it == garage().carCtrlDic.end() ? nullptr : it->second.get();
  }
  static Rovanta::BezierSplineCtrl& follower(Rovanta::CarCtrl* car) {
    return *car->GetComponent<Rovanta::BezierSplineCtrl>();
  }
  static std::string Gold() { return engine::SaveStore::Load("Gold", "0"); }
  // The design tables, loaded here when the driver has not loaded them yet.
  static const Rovanta::ConfigMgr& tables() {
    if (!Rovanta::ConfigMgr::instance) Rovanta::ConfigMgr::Init(nullptr);
    return *Rovanta::ConfigMgr::instance;
  }

  // Runs frames until `done` holds (checked after each frame); false if it did not within
  // `maxSeconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / engine::TestWorld::kFrame);
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      if (done()) return true;
    }
    return false;
  }

  engine::TestWorld world;
};

}  // namespace hubtest
