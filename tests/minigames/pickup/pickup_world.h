#pragma once
// A fresh engine with the real pick-up run (alone, or reached from the hub through the loading
// scene), and a player's hand: presses and releases pushed into the engine's input like a
// finger's or the mouse's.

#include <functional>
#include <string>
#include <vector>

#include "economy/event_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/input/screen.h"
#include "engine/physics/path_follower.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "engine/testing/test_world.h"
#include "support/player_hand.h"
#include "support/result_popup.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"
#include "hub/project_mgr.h"
#include "hub_ui/ui_result_ctrl.h"
#include "minigames/common/is_onclick_ui.h"
#include "minigames/common/scene_list.h"
#include "minigames/pickup/enemy_car.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/level_config.h"
#include "minigames/pickup/pickup_scene.h"
#include "minigames/pickup/player_controller.h"
#include "minigames/pickup/ui_pick_me_up.h"

namespace pickuptest {

using engine::Vector2;
using engine::Vector3;
using PickMeUp::E_GameState;
using PickMeUp::GameManager;

class PickupWorld : public testsupport::PlayerHand {
 public:
  static constexpr float kFrame = engine::TestWorld::kFrame;

  PickupWorld() {
    ISOnclickUI::IsOverUI = false;
    Rovanta::ProjectMgr::IsRevive = false;
    Rovanta::HubScene::isClearTestData = false;
    minigames::RegisterScenes({
        {minigames::SceneIndex(Rovanta::MiniGame::Main), Rovanta::HubScene::Build},
        {PickMeUp::PickMeUpScene::kBuildIndex, PickMeUp::PickMeUpScene::Build},
        {minigames::SceneIndex(Rovanta::MiniGame::Loading), Rovanta::LoadingScene::Build},
    });
  }
  ~PickupWorld() { Rovanta::EventMgr::instance.reset(); }

  // ---- Starting the run

  // The scene on its own at a stored level; cars stand on the road after the first frame.
  void LoadStandalone(int level) {
    engine::PlayerPrefs::SetInt(GameManager::kPlayerLevelKey, level);
    engine::SceneManager::LoadSceneImmediate(PickMeUp::PickMeUpScene::kBuildIndex);
    world.Frame();
  }

  // The rotation position that plays the pick-up run at `level` (⌈position ÷ 5⌉ = level).
  static int PositionOfLevel(int level) { return 5 * (level - 1) + 2; }

  // The hub first, then the rotation at `position` through the loading scene. `beforeRun` runs
  // on the hub (owning cars, say). False if the run did not come up.
  bool LoadFromHub(int position, const std::function<void()>& beforeRun = {}) {
    engine::SceneManager::LoadSceneImmediate(0);
    world.Frame();
    if (!Rovanta::ProjectMgr::instance) return false;
    if (beforeRun) beforeRun();
    driver().MiniGameIndex = position;
    driver().LoadLoadingScene();
    if (!RunUntil([] { return ActiveScene() == PickMeUp::PickMeUpScene::kBuildIndex && GameManager::m_Instance; },
                  20.f)) {
      return false;
    }
    world.Frame();
    return true;
  }

  static Rovanta::ProjectMgr& driver() { return *Rovanta::ProjectMgr::instance; }
  static GameManager& game() { return *GameManager::m_Instance; }
  static UIPickMeUp& panel() { return *game().m_uiPickMeUp; }
  static PlayerController& player() { return *game().mPlayer; }
  static EnemyCar& rival() { return *game().mEnemyCar; }
  static engine::PathFollower& playerPath() { return *player().mSplineController; }
  static engine::PathFollower& rivalPath() { return *rival().mSplineController; }
  static int ActiveScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->buildIndex() : -1;
  }
  static int PopupCount() { return testsupport::PopupCount(); }
  static engine::GameObject* Popup(const std::string& path) { return testsupport::Popup(path); }

  bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      if (done()) return true;
    }
    return false;
  }

  // ---- The hand

  // Somewhere on the road below the panel's buttons: a press there is game input.
  static Vector2 FieldPoint() {
    return {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.7f};
  }
  // Presses (or releases) without running a frame: the bot decides inside its own frames. The
  // hand's own press and release below also keep count of whether the screen is held.
  void Down(Vector2 at) {
    if (useFinger) {
      input().PushFingerDown(kFinger, at);
    } else {
      input().PushPointerMove(at);
      input().PushPointerDown(0, at);
    }
    held_ = true;
  }
  void Up(Vector2 at) {
    if (useFinger) {
      input().PushFingerUp(kFinger, at);
    } else {
      input().PushPointerUp(0, at);
    }
    held_ = false;
  }
  bool held() const { return held_; }
  void Press(Vector2 at) {
    Down(at);
    world.Frame();
  }
  void Release(Vector2 at) {
    Up(at);
    world.Frame();
  }
  void Tap(Vector2 at) {
    Press(at);
    Release(at);
  }
  void TapUi(const engine::GameObject* element) { Tap(CentreOf(element)); }
  // Starts the countdown with a tap on the road, then waits out the countdown and the 0.25 s
  // until the race runs. False if the race did not start.
  bool StartRace() {
    Tap(FieldPoint());
    return RunUntil([] { return game().mGameState == E_GameState::RunGame; }, 6.f);
  }

  engine::TestWorld world;

 private:
  bool held_ = false;
};

}  // namespace pickuptest
