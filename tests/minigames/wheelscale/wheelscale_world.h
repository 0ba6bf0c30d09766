#pragma once
// A fresh engine with the real wheel-scale race (alone, or reached from the hub through the
// loading scene), and a player's finger: presses on the touch area, slides and releases pushed
// into the engine's input as a touch screen would report them.

#include <functional>
#include <string>

#include "economy/event_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"
#include "hub/project_mgr.h"
#include "support/mini_game_world.h"
#include "minigames/common/is_onclick_ui.h"
#include "minigames/common/scene_list.h"
#include "minigames/wheelscale/ai_ctrl.h"
#include "minigames/wheelscale/car_ctrl.h"
#include "minigames/wheelscale/item_collider.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"
#include "minigames/wheelscale/wheel_scale_scene.h"
#include "minigames/wheelscale/wheel_scale_ui_mgr.h"

namespace wheelscaletest {

using engine::Vector2;
using engine::Vector3;
using WheelScale::WheelScaleGameMgr;
using WheelScale::WheelScaleScene;
using WheelScale::WheelScaleUIMgr;

class WheelScaleWorld : public testsupport::MiniGameWorld<WheelScaleScene> {
 public:
  // Where the finger goes down: a third up the middle of the screen, clear of every button.
  static Vector2 Grip() {
    return Vector2(0.5f * static_cast<float>(input().screenWidth()),
                   static_cast<float>(input().screenHeight()) / 3.f);
  }

  // The finger is a touch screen's.
  explicit WheelScaleWorld(uint32_t seed = 12345) : MiniGameWorld(seed) { useFinger = true; }

  // ---- Starting the race

  // The scene on its own; its first floor is built in the first frame.
  void LoadStandalone() { LoadScene(); }

  // The hub first, then the rotation at `position` through the loading scene.
  bool LoadFromHub(int position) {
    return LoadThroughHub(
        position, [] { return WheelScaleGameMgr::instance.get() != nullptr; }, {}, false);
  }

  static WheelScaleGameMgr& game() { return *WheelScaleGameMgr::instance; }
  static WheelScaleUIMgr& panel() { return *WheelScaleUIMgr::instance; }
  static bool Active(const engine::GameObject* o) { return o && o->activeInHierarchy(); }


  // Waits for the play button, presses it and runs the countdown until the race is on.
  bool StartRace() {
    if (!RunUntil(
            [] {
              return WheelScaleGameMgr::instance && Active(WheelScaleUIMgr::instance->btnPlayObj);
            },
            5.f)) {
      return false;
    }
    TapUi(panel().btnPlayObj);
    return RunUntil(
        [] { return WheelScaleGameMgr::instance && WheelScaleGameMgr::instance->IsStartMove(); },
        5.f);
  }

  // ---- The cars

  // The lane-local x where piece `name` starts in the player's lane, or -1.
  static float PieceStart(const std::string& name) {
    for (int i = 1; i <= game().floorCount(); ++i) {
      engine::Transform* point = game().floorParnetTrm[WheelScaleScene::kPlayerLane]->Find(
          "floorPoint" + std::to_string(i));
      if (point && point->childCount() > 0 && point->GetChild(0)->gameObject()->name() == name)
        return point->localPosition().z;
    }
    return -1.f;
  }

  static float PlayerX() { return game().playerCar()->transform()->position().x; }
  static float AIX() { return game().aiCar()->transform()->position().x; }

  // A stop zone across a car's lane, `ahead` in front of it (a real trigger the car drives into).
  static engine::GameObject* StopZoneAhead(const engine::Transform* car, float ahead) {
    engine::GameObject* zone = engine::GameObject::Create("TestStopZone");
    zone->SetTag(WheelScale::ItemCollider::kStopZoneTag);
    zone->transform()->SetPosition(car->position() + Vector3(ahead, 5.f, 0.f));
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(20.f, 20.f, 30.f));
    box->SetIsTrigger(true);
    return zone;
  }
  // Moves a car along its lane to world x, on its feet, keeping its speed.
  static void PutAt(engine::Transform* car, float x, float y = 1.f) {
    car->SetPosition(Vector3(x, y, car->position().z));
  }

  // ---- The finger

  static constexpr int64_t kFinger = 3;
  static constexpr int64_t kSecondFinger = 4;

  void FingerDown(Vector2 at, int64_t finger = kFinger) {
    input().PushFingerDown(finger, at);
    world.Frame();
  }
  void FingerTo(Vector2 at, int64_t finger = kFinger) {
    input().PushFingerMove(finger, at);
    world.Frame();
  }
  void FingerUp(Vector2 at, int64_t finger = kFinger) {
    input().PushFingerUp(finger, at);
    world.Frame();
  }
  // Slides a held finger from `from` by `dy` pixels in `frames` even steps.
  void Slide(Vector2 from, float dy, int frames, int64_t finger = kFinger) {
    for (int i = 1; i <= frames; ++i)
      FingerTo(from + Vector2(0.f, dy * static_cast<float>(i) / frames), finger);
  }
};

}  // namespace wheelscaletest
