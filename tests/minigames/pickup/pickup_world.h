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
#include "support/mini_game_world.h"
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

class PickupWorld : public testsupport::MiniGameWorld<PickMeUp::PickMeUpScene> {
 public:
  // ---- Starting the run

  // The scene on its own at a stored level; cars stand on the road after the first frame.
  void LoadStandalone(int level) {
    engine::PlayerPrefs::SetInt(GameManager::kPlayerLevelKey, level);
    LoadScene();
  }

  // The rotation position that plays the pick-up run at `level` (⌈position ÷ 5⌉ = level).
  static int PositionOfLevel(int level) { return 5 * (level - 1) + 2; }

  // The hub first, then the rotation at `position` through the loading scene. `beforeRun` runs
  // on the hub (owning cars, say). False if the run did not come up.
  bool LoadFromHub(int position, const std::function<void()>& beforeRun = {}) {
    return LoadThroughHub(position, [] { return GameManager::m_Instance.get() != nullptr; }, beforeRun);
  }

  static GameManager& game() { return *GameManager::m_Instance; }
  static UIPickMeUp& panel() { return *game().m_uiPickMeUp; }
  static PlayerController& player() { return *game().mPlayer; }
  static EnemyCar& rival() { return *game().mEnemyCar; }
  static engine::PathFollower& playerPath() { return *player().mSplineController; }
  static engine::PathFollower& rivalPath() { return *rival().mSplineController; }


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
  // Starts the countdown with a tap on the road, then waits out the countdown and the 0.25 s
  // until the race runs. False if the race did not start.
  bool StartRace() {
    Tap(FieldPoint());
    return RunUntil([] { return game().mGameState == E_GameState::RunGame; }, 6.f);
  }

 private:
  bool held_ = false;
};

}  // namespace pickuptest
