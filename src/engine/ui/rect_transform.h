#pragma once
// The transform of a UI element: a rectangle placed by anchors in its parent's rectangle, a pivot,
// an anchored position and a size delta. Local position follows from these (and writing the
// local position directly, as tweens do, moves the anchored position with it).

#include <array>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() : Transform(true) {}
  // The transform as a RectTransform, or nullptr when it is a plain one (no type lookup).
  static RectTransform* Of(Transform* t) { return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr; }
  static const RectTransform* Of(const Transform* t) {
    return t && t->isRect() ? static_cast<const RectTransform*>(t) : nullptr;
  }

  // Anchors are fractions of the parent's rectangle: equal anchors pin the element to a point,
  // different ones stretch it with the parent. Defaults: both at the centre.
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  // The point of the rectangle the position refers to and the element scales and rotates about,
  // as a fraction of its size. Default: the centre.
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  // The pivot's position relative to the anchors' reference point (the point between the
  // anchors at the pivot's fraction), in the parent's local units.
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);
  // Size minus the size the anchors span: the plain size when the anchors are together.
  // Default 100 x 100.
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Makes the size along one axis `size`, keeping anchors and pivot.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  // Lower-left, upper-left, upper-right, lower-right; in local units, or in world units (screen
  // pixels for an overlay canvas) with scale and rotation applied.
  void GetLocalCorners(std::array<Vector3, 4>& corners) const;
  void GetWorldCorners(std::array<Vector3, 4>& corners) const;
  std::array<Vector3, 4> worldCorners() const;

 protected:
  void OnParentChanged(bool keptWorldPose) override;

 private:
  // The parent's rectangle in the parent's local units; an empty rect at the origin when the
  // parent is no RectTransform (a root element sizes itself by sizeDelta alone).
  Rect ParentRect() const;
  Vector2 ReferencePoint() const;
  // Takes in a local position written from outside (tween, SetLocalPosition) as a new anchored
  // position.
  void Sync() const;
  // Writes the local position from the anchored position.
  void Apply();
  // Runs a change of this rectangle's layout; every descendant keeps its anchored position.
  template <typename F>
  void ChangeLayout(F&& change);
  void ApplyTree();

  Vector2 anchorMin_{0.5f};
  Vector2 anchorMax_{0.5f};
  Vector2 pivot_{0.5f};
  Vector2 sizeDelta_{100.f};
  mutable Vector3 anchored_{0.f};
  mutable Vector3 written_{0.f};     // the local position layout last wrote or took in
  mutable Vector2 writtenRef_{0.f};  // the reference point it was measured from
};

}  // namespace engine
