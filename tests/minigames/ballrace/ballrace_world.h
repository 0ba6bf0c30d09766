#pragma once
// A fresh engine with the real ball race scene (alone, or reached from the hub through the
// loading scene), and a player's hand: presses, drags and releases pushed into the engine's input
// like a finger's, aimed at what the camera shows.

#include <functional>
#include <string>
#include <vector>

#include "economy/event_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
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
#include "minigames/ballrace/ai_controller.h"
#include "minigames/ballrace/ball_race_scene.h"
#include "minigames/ballrace/camera_manager.h"
#include "minigames/ballrace/data_manager.h"
#include "minigames/ballrace/game_manager.h"
#include "minigames/ballrace/obstacle_item.h"
#include "minigames/ballrace/player_controller.h"
#include "minigames/ballrace/road_item.h"
#include "minigames/ballrace/ui_game_ball_race.h"
#include "minigames/common/is_onclick_ui.h"
#include "minigames/common/scene_list.h"
#include "minigames/common/start_countdown.h"

namespace ballracetest {

using engine::Vector2;
using engine::Vector3;
using GameBallRace::AIController;
using GameBallRace::BallRaceScene;
using GameBallRace::DataManager;
using GameBallRace::GameManager;
using GameBallRace::GameState;
using GameBallRace::PlayerController;
using GameBallRace::RoadItem;

class BallRaceWorld : public testsupport::MiniGameWorld<BallRaceScene> {
 public:
  // ---- Starting the race

  // The scene on its own at a stored level; the road is built by the first frame.
  void LoadStandalone(int level) {
    engine::PlayerPrefs::SetInt(DataManager::kPlayerLevelKey, level);
    LoadScene();
  }

  // The hub first, then the rotation at `position` through the loading scene, as the hub's
  // mini-game button does. False if the race did not come up.
  // `prepare` runs in the hub before the rotation starts.
  bool LoadFromHub(int position, const std::function<void()>& prepare = {}) {
    return LoadThroughHub(position, [] { return GameManager::m_Instance.get() != nullptr; }, prepare);
  }

  static GameManager& game() { return *GameManager::m_Instance; }
  static UIGameBallRace& panel() { return *game().m_uiGameBallRace; }
  static PlayerController& car() { return *game().m_Player; }
  static Vector3 CarAt() { return car().transform()->position(); }
  static GameState State() { return game().m_gameState; }


  // Presses start and runs the countdown out: the race is running.
  bool StartRace() {
    PressStart();
    return RunUntil([] { return State() == GameState::RunGame; }, StartCountdown::kLength + 1.f);
  }

  // ---- The road

  static std::vector<RoadItem*> Chunks() {
    std::vector<RoadItem*> out;
    for (engine::GameObject* chunk : game().Chunks())
      out.push_back(chunk->GetComponent<RoadItem>());
    return out;
  }
  // Takes every candidate off the road: a clear run for tests of one behaviour.
  static void ClearRoad() {
    for (RoadItem* chunk : Chunks()) chunk->HideAllItem();
  }
  // Shows the `index`th candidate of `kind`... the first chunk ahead of `fromZ` that has an item
  // passing `test`, with that item alone shown there; nullptr when none has.
  static engine::GameObject* PlaceAhead(float fromZ,
                                        const std::function<bool(engine::GameObject*)>& test) {
    for (RoadItem* chunk : Chunks()) {
      if (chunk->transform()->position().z < fromZ) continue;
      for (const auto& item : chunk->m_Obstacles) {
        if (!item || !test(item)) continue;
        chunk->HideAllItem();
        item->SetActive(true);
        return item;
      }
    }
    return nullptr;
  }
  // The finish line's z on this road.
  static float FinishZ() {
    const auto chunks = Chunks();
    return chunks[static_cast<std::size_t>(game().GetCurrentCount())]->m_End->transform()->position().z;
  }
  // The race is over with the car past the finish line: won, not crashed.
  static bool WonPastTheFinish() {
    return game().m_gameState == GameState::OverGame && CarAt().z >= FinishZ() - 3.f;
  }
  static bool IsRamp(engine::GameObject* o) {
    const ObstacleItem* item = o->GetComponent<ObstacleItem>();
    return o->CompareTag(GameManager::kAddSpeedTag) && item &&
           item->m_obstacleFoward == ObstacleFoward::MoveUp;
  }
  static bool IsPad(engine::GameObject* o) {
    return o->CompareTag(GameManager::kAddSpeedTag) && !o->GetComponent<ObstacleItem>();
  }
  static bool IsStandingObstacle(engine::GameObject* o) {
    const ObstacleItem* item = o->GetComponent<ObstacleItem>();
    return o->CompareTag(GameManager::kObstacleTag) && item &&
           item->m_obstacleType == ObstacleType::StaticCollider;
  }

  // ---- What the player sees

  static Vector2 ScreenOf(const Vector3& world) {
    return Vector2(engine::Camera::main()->WorldToScreenPoint(world));
  }
  // Where to put a finger for a world point, as the car's steering reads the screen: through
  // the camera without its lean after the car.
  static Vector2 SteerScreenOf(const Vector3& world) {
    const GameBallRace::CameraManager* rig = GameBallRace::CameraManager::instance;
    return ScreenOf(world + Vector3(rig ? rig->Lean() : 0.f, 0.f, 0.f));
  }
  // The world point under a screen point at the car's depth from the camera.
  static Vector3 WorldUnder(Vector2 screen) {
    const engine::Camera* camera = engine::Camera::main();
    const float depth = camera->WorldToScreenPoint(CarAt()).z;
    return camera->ScreenToWorldPoint(Vector3(screen, depth));
  }

  // ---- The hand: the mouse's primary button, or a finger on a touch screen

  void PressStart() { TapUi(panel().m_goGameStart->gameObject()); }
  // Holds at `from` and slides to `to` over `frames` frames, still pressed at the end.
  void Drag(Vector2 from, Vector2 to, int frames = 20) {
    Press(from);
    for (int i = 1; i <= frames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / frames));
  }
  // A point on the road ahead, low on the screen: where a thumb rests.
  static Vector2 ThumbRest() {
    return Vector2(static_cast<float>(engine::Screen::width()) * 0.5f,
                   static_cast<float>(engine::Screen::height()) * 0.25f);
  }
};

}  // namespace ballracetest
