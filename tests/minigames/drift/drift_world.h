#pragma once
// A fresh engine with the real drift race scene (alone, or reached from the hub through the
// loading scene), and a player's finger: taps pushed into the engine's input as a person's.

#include <functional>
#include <string>
#include <vector>

#include "economy/event_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "engine/testing/test_world.h"
#include "support/mini_game_world.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"
#include "hub/project_mgr.h"
#include "minigames/common/is_onclick_ui.h"
#include "minigames/common/scene_list.h"
#include "minigames/drift/car_controller.h"
#include "minigames/drift/change_car_dir.h"
#include "minigames/drift/data_manager.h"
#include "minigames/drift/dirft_race_scene.h"
#include "minigames/drift/drift_input_manager.h"
#include "minigames/drift/game_manager.h"
#include "minigames/drift/race_manager.h"
#include "minigames/drift/ui_dirft_race.h"
#include "minigames/drift/road_item.h"
#include "minigames/drift/drift_roads.h"
#include "minigames/drift/world_manager.h"

namespace drifttest {

using engine::Vector2;
using engine::Vector3;
using gameDirft::DataManager;
using gameDirft::GameManager;
using gameDirft::GameState;

class DriftWorld : public testsupport::MiniGameWorld<gameDirft::DirftRaceScene> {
 public:
  // Where the finger taps the road, as a share of the screen: clear of every element of the
  // panel.
  static inline const Vector2 kRoadPoint{0.5f, 0.69f};

  // ---- Starting the race

  // The scene on its own at a stored level; the race is set up by the second frame.
  void LoadStandalone(int level) {
    engine::PlayerPrefs::SetInt(DataManager::kLevelKey, level);
    LoadScene(2);
  }

  // The hub, then the rotation at `position` through the loading scene. False if the race did
  // not come up.
  bool LoadFromHub(int position) {
    return LoadThroughHub(position, [] { return Player() != nullptr; });
  }

  static GameManager& game() { return *GameManager::m_Instance; }
  static UIDirftRace& panel() { return *UIDirftRace::m_Instance; }
  static RaceManager& race() { return *RaceManager::m_Instance; }
  static CarController* Player() {
    RaceManager* race = RaceManager::m_Instance;
    return race ? dynamic_cast<CarController*>(race->PlayerCar()) : nullptr;
  }

  // The corner triggers of the current road, in driving order.
  static std::vector<ChangeCarDir*> Corners() {
    std::vector<ChangeCarDir*> out;
    const WorldManager* world = WorldManager::m_Instance;
    if (!world || !world->m_roadItem) return out;
    for (int i = 0;; ++i) {
      engine::Transform* t = world->m_roadItem->transform()->Find("Corner" + std::to_string(i));
      if (!t) break;
      out.push_back(t->gameObject()->GetComponent<ChangeCarDir>());
    }
    return out;
  }

  // ---- The finger

  static Vector2 RoadPoint() {
    return Vector2(kRoadPoint.x * input().screenWidth(), kRoadPoint.y * input().screenHeight());
  }
  void TapRoad() { Tap(RoadPoint()); }
  void PressStart() { TapUi(panel().m_goGameStart->gameObject()); }
  // From the start button to "GO!" and the race running.
  bool StartRace() {
    PressStart();
    return RunUntil([] { return GameManager::m_Instance && game().m_gameState == GameState::RunGame; },
                    6.f);
  }
};

}  // namespace drifttest
