#include "minigames/match3d/touch_move.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/ray.h"
#include "engine/time/time.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/match3d/game_manager.h"
#include "minigames/match3d/player_pointer.h"
#include "minigames/match3d/table_builder.h"

namespace Match3D {

namespace {

using engine::Vector3;

// Pull factors per second of the lerps below (each factor is clamped to 1 per frame).
constexpr float kSlotPull = 10.f;
constexpr float kScalePull = 10.f;
// At 60 frames a second the drag covers 30 / 60, half of the remaining way, in each frame, and the
// slot pull a sixth.
constexpr float kDragPull = 30.f;
constexpr float kTiltPull = 5.f;
constexpr float kMaxTilt = 90.f;

}  // namespace

float TouchMove::CheckAngle(float value) { return value - 180.f > 0.f ? value - 360.f : value; }

void TouchMove::Start() {
  m_objectState = ObjectState::Ready;
  touchState = TouchState::NuLL;
  m_rigidbody = GetComponent<engine::Rigidbody>();
  IsChoose = false;
  if (const engine::Camera* camera = engine::Camera::main()) {
    VisibleTable(*camera, m_MinPos, m_MaxPos);
  } else {
    // Without a camera there is no view to keep the object in.
    engine::LogWarning("Match3D::TouchMove '{}': no main camera, objects are not kept in view",
                       name());
    // Infinite limits switch off the x and z clamps; the height is still held between 0 and
    // kMaxHeight.
    m_MinPos = Vector3(-std::numeric_limits<float>::infinity());
    m_MaxPos = Vector3(std::numeric_limits<float>::infinity());
  }
}

void TouchMove::VisibleTable(const engine::Camera& camera, Vector3& min, Vector3& max) {
  min = Vector3(-TableBuilder::kInnerHalfWidth + kTableMargin, 0.f,
                TableBuilder::kInnerNearZ + kTableMargin);
  max = Vector3(TableBuilder::kInnerHalfWidth - kTableMargin, kMaxHeight,
                TableBuilder::kInnerFarZ - kTableMargin);
  // Where the screen's corners meet the table top; the screen may show less than the table.
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // The far corners are taken below the top bar, where an object's top meets them.
  Vector3 onTable[4];
  const float top = h * (1.f - kTopBarShare);
  const Vector3 corners[4] = {{0.f, 0.f, 0.f}, {w, 0.f, 0.f}, {0.f, top, 0.f}, {w, top, 0.f}};
  for (int i = 0; i < 4; ++i) {
    const engine::Ray ray = camera.ScreenPointToRay(corners[i]);
    if (ray.direction.y > -1e-4f) return;  // a corner above the horizon: the table fills it
    const float plane = i >= 2 ? kLyingHeight : 0.f;
    onTable[i] = ray.GetPoint((plane - ray.origin.y) / ray.direction.y);
  }
  min.x = std::max({min.x, onTable[0].x, onTable[2].x});
  max.x = std::min({max.x, onTable[1].x, onTable[3].x});
  min.z = std::max({min.z, onTable[0].z, onTable[1].z});
  max.z = std::min({max.z, onTable[2].z, onTable[3].z});
}

void TouchMove::Update() {
  KeepInBounds();
  GameManager* manager = GameManager::m_Instance;
  if (!manager || manager->isMove) return;

  const float dt = engine::Time::deltaTime();
  if (m_objectState == ObjectState::MoveEnd) {
    RestInSlot(dt);
  } else {
    LimitTilt(dt);
  }

  if (manager->m_gameState != GameState::RunGame || manager->goChoose.size() >= 2) return;

  // A press that began on the panel or a popup is the interface's, not the table's.
  if (PlayerPointer::WentDown() && !manager->IsChoose &&
      isCanMove()) {
    manager->IsChoose = true;
    IsChoose = true;
    MoveInit();
    if (const engine::Camera* camera = engine::Camera::main()) {
      pickDepth_ = camera->WorldToScreenPoint(transform()->position()).z;
      m_CurFramePos = m_LastFramePos = FingerPoint(*camera);
    }
    MoveForWard = Vector3(0.f);
    // Taking the object in the first slot back out empties the slot.
    if (m_objectState == ObjectState::MoveEnd && manager->m_goFirst != ObjType::Null) {
      m_objectState = ObjectState::Choose;
      manager->m_goFirst = ObjType::Null;
      manager->goChoose.clear();
    }
  }
  if (PlayerPointer::IsHeld()) Moving();
  if (PlayerPointer::WentUp()) MoveEnd();
  if (Target) {
    transform()->SetLocalScale(
        engine::Lerp(transform()->localScale(), Vector3(1.f), dt * kScalePull));
  }
}

void TouchMove::KeepInBounds() {
  engine::Transform* t = transform();
  const Vector3 p = t->position();
  const Vector3 kept(engine::Clamp(p.x, m_MinPos.x, m_MaxPos.x),
                     engine::Clamp(p.y, 0.f, kMaxHeight),
                     engine::Clamp(p.z, m_MinPos.z, m_MaxPos.z));
  if (kept == p) return;
  t->SetPosition(kept);
  // Held at the border, a loose object stops going outwards there: else every physics step
  // would carry it out again and it would hang at the border in mid-air.
  if (m_rigidbody && !m_rigidbody->isKinematic()) {
    Vector3 v = m_rigidbody->velocity();
    for (int axis = 0; axis < 3; ++axis) {
      // Only outward motion is stopped: at x = -6.2 held to -6 a speed of -3 becomes 0, while +3
      // would be kept.
      if ((kept[axis] > p[axis] && v[axis] < 0.f) || (kept[axis] < p[axis] && v[axis] > 0.f)) {
        v[axis] = 0.f;
      }
    }
    m_rigidbody->SetVelocity(v);
  }
}

void TouchMove::RestInSlot(float dt) {
  // Update has already checked the manager. A touchState of NuLL names no slot and leaves the
  // object where it is.
  const GameManager* manager = GameManager::m_Instance;
  engine::Transform* slot = nullptr;
  if (touchState == TouchState::MoveFirst) slot = manager->TargetOne;
  if (touchState == TouchState::MoveSecond) slot = manager->TargetTwo;
  if (!slot) return;
  engine::Transform* t = transform();
  t->SetPosition(engine::Lerp(t->position(), slot->position(), dt * kSlotPull));
  t->SetRotation(engine::Lerp(t->rotation(), engine::QuaternionIdentity(), dt * kSlotPull));
}

void TouchMove::LimitTilt(float dt) {
  // Euler angles read back in [0, 360): z above 90 one way or the other is pulled back to 90.
  engine::Transform* t = transform();
  Vector3 euler = t->eulerAngles();
  if (CheckAngle(euler.z) > kMaxTilt) {
    // From 120 degrees at 60 frames a second the step is 30 * 5 / 60 = 2.5, to 117.5, and x is set
    // to 0 at once.
    t->SetEulerAngles(Vector3(0.f, euler.y, engine::Lerp(euler.z, kMaxTilt, dt * kTiltPull)));
  }
  euler = t->eulerAngles();
  if (CheckAngle(euler.z) < -kMaxTilt) {
    t->SetEulerAngles(Vector3(0.f, euler.y, engine::Lerp(euler.z, -kMaxTilt, dt * kTiltPull)));
  }
}

bool TouchMove::isCanMove() const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(PlayerPointer::Position()), hit,
                                kPickDistance, kPickLayerMask)) {
    return false;
  }
  // The names on the table are unique, so the name tells the object.
  return hit.collider && hit.collider->gameObject()->name() == gameObject()->name();
}

void TouchMove::MoveInit() {
  if (const GameManager* manager = GameManager::m_Instance) Target = manager->m_tranTarget;
}

void TouchMove::Moving() {
  engine::Transform* target = Target;
  const engine::Camera* camera = engine::Camera::main();
  if (!target || !camera) return;
  // Gravity and collisions would otherwise work against the positions written below.
  if (m_rigidbody) m_rigidbody->SetIsKinematic(true);
  // Only in this state do the trigger callbacks note a slot and MoveEnd place or throw the object.
  m_objectState = ObjectState::Choose;

  engine::Transform* t = transform();
  const float depth = camera->WorldToScreenPoint(t->position()).z;
  const Vector3 pointer = PlayerPointer::Position();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  const Vector3 screen(engine::Clamp(pointer.x, kScreenMargin, width - kScreenMargin),
                       engine::Clamp(pointer.y, kScreenMargin, height - kScreenMargin), depth);
  const Vector3 w = camera->ScreenToWorldPoint(screen);
  target->SetPosition(Vector3(w.x, kDragHeight, w.z));

  const float dt = engine::Time::deltaTime();
  t->SetLocalScale(engine::Lerp(t->localScale(), Vector3(kHeldScale), dt * kScalePull));
  t->SetPosition(engine::Lerp(t->position(), target->position(), dt * kDragPull));

  m_CurFramePos = FingerPoint(*camera);
  // On a touch release Moving no longer runs, so the throw uses the step of the last held frame.
  MoveForWard = m_CurFramePos != m_LastFramePos ? m_CurFramePos - m_LastFramePos : Vector3(0.f);
  m_LastFramePos = m_CurFramePos;
}

Vector3 TouchMove::FingerPoint(const engine::Camera& camera) const {
  const Vector3 pointer = PlayerPointer::Position();
  const Vector3 w = camera.ScreenToWorldPoint(Vector3(pointer.x, pointer.y, pickDepth_));
  return Vector3(w.x, kDragHeight, w.z);
}

void TouchMove::MoveEnd() {
  GameManager* manager = GameManager::m_Instance;
  // Target is set only on the picked object, so the others cannot free the claim when they run
  // this.
  if (Target && manager) manager->IsChoose = false;
  Target = nullptr;
  if (m_objectState != ObjectState::Choose || !manager) return;

  if (touchState == TouchState::MoveFirst && manager->m_goFirst == ObjType::Null) {
    manager->m_goFirst = m_objType;
    manager->goChoose.emplace_back(gameObject());
    m_objectState = ObjectState::MoveEnd;
    return;
  }
  // The second slot takes the same kind alone: with Car_003 in the first, Car_005 falls through to
  // the throw.
  if (touchState == TouchState::MoveSecond && manager->m_goFirst == m_objType) {
    m_objectState = ObjectState::MoveEnd;
    manager->m_goSecond = m_objType;
    manager->goChoose.emplace_back(gameObject());
    // Comes last, once m_goSecond and goChoose describe the whole pair.
    manager->ResetChoose();
    return;
  }
  // Not a valid drop: back onto the table along the last drag movement.
  touchState = TouchState::NuLL;
  m_objectState = ObjectState::Ready;
  if (IsChoose) {
    IsChoose = false;
    if (m_rigidbody) {
      m_rigidbody->SetIsKinematic(false);
      m_rigidbody->SetUseGravity(true);
      // Held, it had no motion of its own: the throw alone sets it going, not whatever
      // velocity the body kept from before it was picked.
      m_rigidbody->SetVelocity(Vector3(0.f));
      m_rigidbody->SetAngularVelocity(Vector3(0.f));
      // Normalized, so the throw is equally strong after fast and slow drags; with a physics step
      // of 0.02 seconds it adds 10 units per second. Both finger points share kDragHeight, so it
      // is level.
      m_rigidbody->AddForce(engine::Normalized(MoveForWard) * kThrowAcceleration,
                            engine::ForceMode::Acceleration);
    }
  }
}

// touchState is left alone, so Update pulls the object to the slot it still names.
void TouchMove::ResetObj() { m_objectState = ObjectState::MoveEnd; }

void TouchMove::OnTriggerEnter(engine::Collider* other) { OverDropZone(other); }

// An object picked up inside the zone gets no new enter event, so staying has to set the slot too.
void TouchMove::OnTriggerStay(engine::Collider* other) { OverDropZone(other); }

void TouchMove::OverDropZone(engine::Collider* other) {
  const GameManager* manager = GameManager::m_Instance;
  if (!other || !other->CompareTag(kDropZoneTag) || m_objectState != ObjectState::Choose ||
      !manager) {
    return;
  }
  // Taking the first object back out sets m_goFirst to Null, so it is offered the first slot
  // again.
  touchState = manager->m_goFirst != ObjType::Null ? TouchState::MoveSecond : TouchState::MoveFirst;
}

// Outside a drag touchState is kept, because RestInSlot needs it for an object already laid down.
void TouchMove::OnTriggerExit(engine::Collider* other) {
  if (other && other->CompareTag(kDropZoneTag) && m_objectState == ObjectState::Choose) {
    touchState = TouchState::NuLL;
  }
}

}  // namespace Match3D
