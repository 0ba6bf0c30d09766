/*
 * Turns each transform shortcut into a filled-in tween record. The public functions choose a
 * TweenKind and pass it to Vector, Axis or Turn, which get a record from Make and then store the
 * end value; DORotateRelative calls Make directly. A null or destroyed transform leads to a logged
 * warning and a default-constructed handle.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

// Returns the new record for the caller to complete and puts its handle in out. When it returns
// nullptr, out is untouched, so callers must test the pointer before writing and can still return
// their empty Tween.
TweenRecord* Make(Transform* t, TweenKind kind, float duration, Tween& out) {
  if (!t || !t->alive()) {
    LogWarning("tween: no transform to tween");
    return nullptr;
  }
  TweenSystem& system = TweenSystem::Current();
  out = system.Create(kind, t, duration);
  TweenRecord& r = system.Record(out);
  r.transform = t;
  return &r;
}

Tween Vector(Transform* t, TweenKind kind, const Vector3& end, float duration) {
  Tween handle;
  if (TweenRecord* r = Make(t, kind, duration, handle)) r->to = Vector4(end, 0.f);
  return handle;
}

Tween Axis(Transform* t, TweenKind kind, int axis, float end, float duration) {
  Tween handle;
  if (TweenRecord* r = Make(t, kind, duration, handle)) {
    // The axis number is both stored in the record and used as the index of the end value: DOMoveY
    // passes 1, so only the y component of to is set here.
    r->axis = static_cast<int8_t>(axis);
    r->to[axis] = end;
  }
  return handle;
}

Tween Turn(Transform* t, TweenKind kind, const Quaternion& end, float duration) {
  Tween handle;
  // DOLocalRotateQuaternion passes on its caller's quaternion as given, so it is brought to unit
  // length here; one with w = 2 and the rest 0 becomes the identity.
  if (TweenRecord* r = Make(t, kind, duration, handle)) r->qTo = glm::normalize(end);
  return handle;
}

}  // namespace

Tween DOMove(Transform* t, const Vector3& end, float d) {
  return Vector(t, TweenKind::Position, end, d);
}
Tween DOMoveX(Transform* t, float end, float d) { return Axis(t, TweenKind::Position, 0, end, d); }
Tween DOMoveY(Transform* t, float end, float d) { return Axis(t, TweenKind::Position, 1, end, d); }
Tween DOMoveZ(Transform* t, float end, float d) { return Axis(t, TweenKind::Position, 2, end, d); }

Tween DOLocalMove(Transform* t, const Vector3& end, float d) {
  return Vector(t, TweenKind::LocalPosition, end, d);
}
Tween DOLocalMoveX(Transform* t, float end, float d) {
  return Axis(t, TweenKind::LocalPosition, 0, end, d);
}
Tween DOLocalMoveY(Transform* t, float end, float d) {
  return Axis(t, TweenKind::LocalPosition, 1, end, d);
}
Tween DOLocalMoveZ(Transform* t, float end, float d) {
  return Axis(t, TweenKind::LocalPosition, 2, end, d);
}

// Spreads the single number over three axes, so 1.1 becomes (1.1, 1.1, 1.1).
Tween DOScale(Transform* t, float end, float d) { return DOScale(t, Vector3(end), d); }
Tween DOScale(Transform* t, const Vector3& end, float d) {
  return Vector(t, TweenKind::LocalScale, end, d);
}
Tween DOScaleX(Transform* t, float end, float d) {
  return Axis(t, TweenKind::LocalScale, 0, end, d);
}
Tween DOScaleY(Transform* t, float end, float d) {
  return Axis(t, TweenKind::LocalScale, 1, end, d);
}
Tween DOScaleZ(Transform* t, float end, float d) {
  return Axis(t, TweenKind::LocalScale, 2, end, d);
}

Tween DORotate(Transform* t, const Vector3& endEuler, float d) {
  // The angles become one orientation here, so whole turns are lost: 360 degrees about Z ends
  // where 0 does. Use DORotateRelative when the number of turns matters.
  return Turn(t, TweenKind::Rotation, Euler(endEuler), d);
}
Tween DOLocalRotate(Transform* t, const Vector3& endEuler, float d) {
  return Turn(t, TweenKind::LocalRotation, Euler(endEuler), d);
}
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& end, float d) {
  return Turn(t, TweenKind::LocalRotation, end, d);
}

Tween DORotateRelative(Transform* t, const Vector3& axis, float degrees, float d) {
  Tween handle;
  Vector3 unit = Normalized(axis);
  // Tested before Make, so an axis without a direction creates no tween in the system and the
  // caller gets an empty handle.
  if (unit == Vector3(0.f)) {
    LogWarning("tween: a relative rotation needs a non-zero axis");
    return handle;
  }
  if (TweenRecord* r = Make(t, TweenKind::RelativeRotation, d, handle)) {
    r->turnAxis = unit;
    r->turnDegrees = degrees;
  }
  return handle;
}

}  // namespace engine
