#pragma once
// The drag component of every match object: picked by a touch on it, dragged over the table at a
// fixed height, and on release either laid into a slot of the drop zone or thrown back onto the
// table along the last drag movement. It also keeps loose objects in view and upright enough.

#include <functional>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/match3d/obj_type.h"
#include "minigames/match3d/object_state.h"
#include "minigames/match3d/touch_state.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Match3D {

class TouchMove : public engine::Component {
 public:
  // Picking sees layer 11 ("MatchObject") only.
  static constexpr int kPickLayerMask = 1 << 11;
  static constexpr float kPickDistance = 10000.f;
  // Tag of the drop zone's trigger volume.
  static constexpr const char* kDropZoneTag = "Match3DTarget";
  // Depth (along the view) of the screen corners that bound where objects may lie.
  static constexpr float kBoundsDepth = 25.f;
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
  engine::Vector3 m_LastFramePos{0.f};
  engine::Vector3 m_CurFramePos{0.f};
  engine::Vector3 MoveForWard{0.f};
  bool IsChoose = false;          // picked by the player and not yet let go loose
  engine::Vector3 m_MinPos{0.f};  // world point of the screen's lower-left corner at depth 25
  engine::Vector3 m_MaxPos{0.f};  // world point of the screen's upper-right corner at depth 25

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
  engine::SequenceHandle DelayActoin(float dtime, std::function<void()> callback);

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
};

}  // namespace Match3D
