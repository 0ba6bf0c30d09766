#pragma once
// The tween facade for game code: sequences, tweens of any value through a getter and a setter,
// and kills by object. Transform shortcuts (DOScale, DOLocalMoveY, ...) are in transform_tweens.h.

#include <functional>
#include <type_traits>

#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_sequence.h"

namespace engine {

class Object;

// Anchored positions (UI) and colours are To() tweens bound to their element, so the UI layer
// adds one-line helpers such as:
//
//   Tween DOAnchorPosY(RectTransform* rt, float y, float duration) {
//     return DOTween::To(rt, [rt] { return rt->anchoredPosition().y; },
//                        [rt](float v) { auto p = rt->anchoredPosition(); p.y = v;
//                                        rt->SetAnchoredPosition(p); }, y, duration);
//   }
//   Tween DOColor(Image* img, Vector4 c, float d) {
//     return DOTween::To(img, [img] { return img->color(); },
//                        [img](Vector4 v) { img->SetColor(v); }, c, d);
//   }
//
// Capturing the raw pointer is safe: a tween never calls its getter or setter once its target is
// destroyed. A one-coordinate helper reads the other coordinates afresh on every write, so it
// overlaps with tweens of the other coordinates.
class DOTween {
 public:
  // An empty sequence to fill with Append, Join, Insert, callbacks and intervals.
  static TweenSequence Sequence();

  // Tweens a float, Vector2, Vector3 or Vector4 from getter() (read when the tween starts) to
  // `end`. `target` bounds its life (nullptr: bound to nothing, the caller keeps it safe).
  template <typename T>
  static Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

  // Ends every tween and sequence whose target or link is `object` (a game object: its
  // transform's tweens too); complete = true completes them instead. Returns how many.
  static int Kill(Object* object, bool complete = false);
  static int KillAll(bool complete = false);
  // Live tweens and sequences (children of sequences included).
  static int ActiveCount();

 private:
  static Tween MakeValue(Object* target, int dims, std::function<Vector4()> getter,
                         std::function<void(const Vector4&)> setter, const Vector4& end,
                         float duration);
};

template <typename T>
Tween DOTween::To(Object* target, std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
                    std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>,
                "DOTween::To tweens float, Vector2, Vector3 or Vector4 values");
  if (!getter || !setter) return MakeValue(target, 0, nullptr, nullptr, Vector4(0.f), duration);
  if constexpr (std::is_same_v<T, float>) {
    return MakeValue(
        target, 1, [g = std::move(getter)] { return Vector4(g(), 0.f, 0.f, 0.f); },
        [s = std::move(setter)](const Vector4& v) { s(v.x); }, Vector4(end, 0.f, 0.f, 0.f),
        duration);
  } else if constexpr (std::is_same_v<T, Vector2>) {
    return MakeValue(
        target, 2, [g = std::move(getter)] { return Vector4(g(), 0.f, 0.f); },
        [s = std::move(setter)](const Vector4& v) { s(Vector2(v)); }, Vector4(end, 0.f, 0.f),
        duration);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return MakeValue(
        target, 3, [g = std::move(getter)] { return Vector4(g(), 0.f); },
        [s = std::move(setter)](const Vector4& v) { s(Vector3(v)); }, Vector4(end, 0.f), duration);
  } else {
    return MakeValue(target, 4, std::move(getter), std::move(setter), end, duration);
  }
}

}  // namespace engine
