#pragma once
// A fresh engine with the real 3D match scene (alone, or reached from the hub through the
// loading scene), and a player's hand: presses, drags and releases pushed into the engine's input
// like a finger's, aimed at what the camera shows.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/event_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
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
#include "minigames/common/is_onclick_ui.h"
#include "minigames/common/scene_list.h"
#include "minigames/match3d/game_manager.h"
#include "minigames/match3d/match3d_scene.h"
#include "minigames/match3d/touch_move.h"
#include "minigames/match3d/ui_match3d.h"

namespace match3dtest {

using engine::Vector2;
using engine::Vector3;
using Match3D::GameManager;
using Match3D::GameState;
using Match3D::ObjectState;
using Match3D::ObjType;
using Match3D::TouchMove;

class Match3DWorld : public testsupport::MiniGameWorld<Match3D::Match3DScene> {
 public:
  // ---- Starting the game

  // The scene on its own (no hub driver) at a stored level; the table is laid out by the first
  // frame.
  void LoadStandalone(int level) {
    engine::PlayerPrefs::SetInt(GameManager::kPlayerLevelKey, level);
    LoadScene();
  }

  // The hub first, then the rotation at `position` through the loading scene, as the hub's
  // mini-game button does; the table is laid out by the first frame. False if the match scene
  // did not come up.
  bool LoadFromHub(int position) {
    return LoadThroughHub(position, [] { return GameManager::m_Instance.get() != nullptr; });
  }

  static GameManager& game() { return *GameManager::m_Instance; }
  static UIMatch3D& panel() { return *game().m_uiMatch3D; }
  static std::string TimeText() { return panel().m_txtGameTime->text(); }

  // Lets the heap fall and come to rest.
  void Settle(float seconds = 3.f) { world.RunFor(seconds); }


  // ---- The table

  // The live objects on the table, in creation order.
  static std::vector<TouchMove*> Objects() {
    std::vector<TouchMove*> out;
    engine::Transform* parent = game().m_goParent;
    if (!parent) return out;
    for (engine::Transform* child : parent->children()) {
      auto* item = child->gameObject()->GetComponent<TouchMove>();
      if (item && child->gameObject()->activeInHierarchy() &&
          !child->gameObject()->destroyRequested()) {
        out.push_back(item);
      }
    }
    return out;
  }
  static std::vector<TouchMove*> OfKind(ObjType kind) {
    std::vector<TouchMove*> out;
    for (TouchMove* item : Objects()) {
      if (item->m_objType == kind) out.push_back(item);
    }
    return out;
  }
  static TouchMove* Partner(const TouchMove* item) {
    for (TouchMove* other : OfKind(item->m_objType)) {
      if (other != item) return other;
    }
    return nullptr;
  }

  // ---- What the player sees

  static Vector2 ScreenOf(const Vector3& world) {
    return Vector2(engine::Camera::main()->WorldToScreenPoint(world));
  }
  // The object the camera's ray through a screen point meets first among the match objects.
  static engine::GameObject* ObjectAt(Vector2 screen) {
    engine::RaycastHit hit;
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(Vector3(screen, 0.f));
    if (!engine::Physics::Raycast(ray, hit, TouchMove::kPickDistance, TouchMove::kPickLayerMask))
      return nullptr;
    return hit.collider ? hit.collider->gameObject() : nullptr;
  }
  // A screen point where the object shows on top, if any part of it does.
  static std::optional<Vector2> PickPoint(const TouchMove* item) {
    const engine::Transform* t = item->transform();
    const Vector3 half = 0.35f * item->GetComponent<engine::BoxCollider>()->size();
    const Vector3 offsets[] = {{0, 0, 0},
                               {half.x, 0, half.z},
                               {-half.x, 0, half.z},
                               {half.x, 0, -half.z},
                               {-half.x, 0, -half.z},
                               {0, 0, half.z},
                               {0, 0, -half.z}};
    for (const Vector3& offset : offsets) {
      const Vector2 screen = ScreenOf(t->TransformPoint(offset));
      if (ObjectAt(screen) == item->gameObject()) return screen;
    }
    return std::nullopt;
  }
  // Over the drop zone at the drag height, where a dragged object enters it.
  static Vector2 DropPoint() {
    const engine::GameObject* zone = engine::GameObject::FindWithTag(TouchMove::kDropZoneTag);
    const Vector3 centre = zone->transform()->position();
    return ScreenOf(Vector3(centre.x, TouchMove::kDragHeight, centre.z + 0.6f));
  }
  // Far up the table, away from the heap: where the hand puts objects out of the way.
  static Vector2 AsidePoint(float x) { return ScreenOf(Vector3(x, TouchMove::kDragHeight, 8.5f)); }

  // ---- The hand

  // The hand is the mouse's primary button, or a finger on a touch screen.
  // Starts the game with the panel's start button.
  void PressStart() { TapUi(panel().m_goGameStart->gameObject()); }

  // Holds the pointer at `from`, slides it to `to` in `slideFrames` frames and rests there for
  // `holdFrames`, still pressed. The release is the caller's.
  void DragTo(Vector2 from, Vector2 to, int slideFrames = 12, int holdFrames = 12) {
    Press(from);
    for (int i = 1; i <= slideFrames; ++i)
      MoveTo(from + (to - from) * (static_cast<float>(i) / slideFrames));
    for (int i = 0; i < holdFrames; ++i) world.Frame();
  }
  // Picks the object where it shows, drags it over the drop zone and lets go there. False when
  // no part of it shows.
  bool DropIntoZone(const TouchMove* item) {
    const std::optional<Vector2> at = PickPoint(item);
    if (!at) return false;
    DragTo(*at, DropPoint());
    Release(DropPoint());
    return true;
  }
  // Picks the object and throws it up the table out of the heap's way.
  bool PutAside(const TouchMove* item, float x) {
    const std::optional<Vector2> at = PickPoint(item);
    if (!at) return false;
    DragTo(*at, AsidePoint(x), 12, 0);
    Release(AsidePoint(x));
    return true;
  }
};

}  // namespace match3dtest
