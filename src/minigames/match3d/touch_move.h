#pragma once
// The drag component of every match object: picked by a touch on it, dragged over the table at a
// fixed height, and on release either laid into a slot of the drop zone or thrown back onto the
// table along the last drag movement. It also keeps loose objects in view and upright enough.

#include <functional>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/common/delayed_action.h"
#include "minigames/match3d/obj_type.h"
#include "minigames/match3d/object_state.h"
#include "minigames/match3d/touch_state.h"

namespace engine {
class Camera;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Match3D {

class TouchMove : public minigames::DelayedAction<> {
 public:
  // Picking sees layer 11 ("MatchObject") only.
  static constexpr int kPickLayerMask = 1 << 11;
  static constexpr float kPickDistance = 10000.f;
  // Tag of the drop zone's trigger volume.
  static constexpr const char* kDropZoneTag = "Match3DTarget";
  static constexpr float kMaxHeight = 20.f;
  // Height of the drag point over the table.
  static constexpr float kDragHeight = 5.f;
  // Pixels kept between the drag point and the screen's edges.
  static constexpr float kScreenMargin = 50.f;
  static constexpr float kHeldScale = 1.5f;
  // A throw is this acceleration for one physics step, along the last drag movement.
  static constexpr float kThrowAcceleration = 500.f;

  ObjectState m_objectState = ObjectState::Ready;
  ObjType m_objType = ObjType::Null;  // set in the template
  TouchState touchState = TouchState::NuLL;
  engine::Ref<engine::Transform> Target;  // the drag point while held
  engine::Ref<engine::Rigidbody> m_rigidbody;
  // The finger's point on the drag plane, unclamped, at the depth the object had when picked:
  // the throw goes the way the finger went, also past the screen's edge, and a finger held
  // still gives no movement at all. Both start at the finger's point when the object is picked.
  engine::Vector3 m_LastFramePos{0.f};
  engine::Vector3 m_CurFramePos{0.f};
  engine::Vector3 MoveForWard{0.f};
  bool IsChoose = false;  // picked by the player and not yet let go loose
  // The corners of the region an object's centre is kept in: the table's inside, a car's
  // half length clear of its edges, as far as the screen shows it.
  engine::Vector3 m_MinPos{0.f};
  engine::Vector3 m_MaxPos{0.f};
  // How far the kept region stays inside the table's edges.
  static constexpr float kTableMargin = 1.f;
  // The top of the screen the timer and level label cover (their bar reaches 16% down), and
  // the height of an object lying on the table: no object rests where the bar would hide it.
  static constexpr float kTopBarShare = 0.2f;
  static constexpr float kLyingHeight = 1.5f;

  // The region above for a camera (and the current screen).
  static void VisibleTable(const engine::Camera& camera, engine::Vector3& min, engine::Vector3& max);

  // An angle from [0, 360) as one in (-180, 180].
  static float CheckAngle(float value);
  // The pointer is over this object: the camera's ray through it hits this object's collider
  // first among the match objects.
  bool isCanMove() const;
  void MoveInit();
  // One drag step towards the pointer.
  void Moving();
  // The release: into a slot when the drop is valid, else thrown back.
  void MoveEnd();
  void ResetObj();

  void Start() override;
  void Update() override;
  // Drop-zone contacts, from the object's own colliders or passed on by an ObjItem child.
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  void KeepInBounds();
  void RestInSlot(float dt);
  void LimitTilt(float dt);
  void OverDropZone(engine::Collider* other);
  // The finger's point on the drag plane at the depth of the pick (see m_CurFramePos).
  engine::Vector3 FingerPoint(const engine::Camera& camera) const;

  float pickDepth_ = 0.f;
};

}  // namespace Match3D
