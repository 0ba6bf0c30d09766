#pragma once
// Shortcuts that tween a Transform: position, local position, local scale and rotation, all
// coordinates or one. Each returns the Tween handle (see tween.h) and dies with the transform.
//
//   engine::DOScale(rect, 1.1f, 0.2f).OnComplete([] { ... });       // uniform local scale
//   engine::DOScaleY(bg, 1.f, 0.2f);                                // y scale only
//   engine::DOLocalMoveY(button, y - 1.5f, 0.1f);                   // the other axes stay free
//   engine::DOLocalRotate(icon, Vector3(0, 0, 90), 0.1f);           // shortest path
//   engine::DORotateRelative(wheel, Vector3(0, 0, 1), 3660, 4.f).SetEase(Ease::OutQuad);
//
// A one-axis tween writes only its axis, so tweens of X and of Y on one object run together.
// They work on any Transform, RectTransform included; anchored positions and colours go
// through DOTween::To (see do_tween.h).

#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

Tween DOMove(Transform* t, const Vector3& end, float duration);
Tween DOMoveX(Transform* t, float end, float duration);
Tween DOMoveY(Transform* t, float end, float duration);
Tween DOMoveZ(Transform* t, float end, float duration);

Tween DOLocalMove(Transform* t, const Vector3& end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOLocalMoveZ(Transform* t, float end, float duration);

// Local scale: uniform, per axis, or one axis.
Tween DOScale(Transform* t, float end, float duration);
Tween DOScale(Transform* t, const Vector3& end, float duration);
Tween DOScaleX(Transform* t, float end, float duration);
Tween DOScaleY(Transform* t, float end, float duration);
Tween DOScaleZ(Transform* t, float end, float duration);

// To an absolute rotation (Euler degrees, Z then X then Y) along the shortest path: a target of
// (0, 0, 270) from the identity turns -90 degrees. World and local forms.
Tween DORotate(Transform* t, const Vector3& endEuler, float duration);
Tween DOLocalRotate(Transform* t, const Vector3& endEuler, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& end, float duration);

// Turns by `degrees` about the transform's own `axis`, from wherever it stands when the tween
// starts. Any angle: the angle is tweened, not the rotation, so 3660 turns ten times and 60
// degrees more.
Tween DORotateRelative(Transform* t, const Vector3& axis, float degrees, float duration);

}  // namespace engine
