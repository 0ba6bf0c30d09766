/*
 * Lays out UI elements by deriving each local position from the anchors, pivot and anchored
 * position, and each rectangle from the parent's. Apply writes the local position and remembers it
 * with the reference point used. Other code may move the transform directly, so Sync compares
 * against that memory and turns such a move back into an anchored position. Changes of size,
 * anchors or pivot run down the tree, parent first, because children read the parent's rectangle.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

template <typename F>
void RectTransform::ChangeLayout(F&& change) {
  change();
  ApplyTree();
}

void RectTransform::ApplyTree() {
  Apply();
  // A child without a RectTransform ends the descent on its branch.
  for (Transform* child : children()) {
    if (auto* rt = RectTransform::Of(child)) rt->ApplyTree();
  }
}

void RectTransform::Sync() const {
  Vector3 local = localPosition();
  // With a reference point of (540, 960), an element moved directly to (600, 960) gets the
  // anchored position (60, 0).
  if (local == written_) return;
  // Measured from the reference point the last layout used: the parent's rectangle of that
  // time, whatever changed since.
  anchored_ = Vector3(local.x - writtenRef_.x, local.y - writtenRef_.y, local.z);
  written_ = local;
}

void RectTransform::Apply() {
  // Must come first, or a direct move made since the last layout would be overwritten.
  Sync();
  Vector2 ref = ReferencePoint();
  Vector3 local(ref.x + anchored_.x, ref.y + anchored_.y, anchored_.z);
  SetLocalPosition(local);
  written_ = local;
  writtenRef_ = ref;
}

void RectTransform::OnParentChanged(bool keptWorldPose) {
  // Keeping the world pose rewrote the local position: the anchored position follows it under
  // the new parent. Keeping the local values keeps the anchored position, as a prefab copy put
  // under its parent does, and the local position follows the new parent's rectangle.
  if (keptWorldPose) {
    Vector2 ref = ReferencePoint();
    Vector3 local = localPosition();
    anchored_ = Vector3(local.x - ref.x, local.y - ref.y, local.z);
    written_ = local;
    writtenRef_ = ref;
  }
  ApplyTree();
}

Rect RectTransform::ParentRect() const {
  // Without a UI parent the rectangle is empty, so the reference point is the origin and anchors
  // have no effect.
  if (auto* p = RectTransform::Of(parent())) return p->rect();
  return Rect{};
}

// The pivot's place within the anchor span. In a parent 1000 wide with a centred pivot, x runs
// from -500 to 500; both anchors at 1 give 500, anchors 0 and 1 with pivot 0.5 give 0.
Vector2 RectTransform::ReferencePoint() const {
  Rect pr = ParentRect();
  Vector2 aMin = pr.min() + anchorMin_ * pr.size();
  Vector2 aMax = pr.min() + anchorMax_ * pr.size();
  return aMin + (aMax - aMin) * pivot_;
}

Rect RectTransform::rect() const {
  // sizeDelta is added to the anchor span: anchors 0.25 and 0.75 in a width of 1000 span 500, and
  // a delta of -20 leaves 480.
  Vector2 span = (anchorMax_ - anchorMin_) * ParentRect().size();
  Vector2 size = span + sizeDelta_;
  return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetAnchorMin(Vector2 v) {
  ChangeLayout([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
  ChangeLayout([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  ChangeLayout([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(Vector2 v) {
  ChangeLayout([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
  ChangeLayout([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return Vector2(anchored_.x, anchored_.y);
}

Vector3 RectTransform::anchoredPosition3D() const {
  Sync();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Sync();  // keeps z
  anchored_.x = v.x;
  anchored_.y = v.y;
  // Apply is enough here: moving an element changes no rectangle, so its children's local
  // positions still hold.
  Apply();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  anchored_ = v;
  Apply();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (Vector2(1.f) - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  // The opposite edge stays put. Moving the minimum by 10 with pivot 0.5 shrinks the size by 10
  // and shifts the position by 5.
  Vector2 size = sizeDelta_ - offset;
  Vector2 pos = anchoredPosition() + offset * (Vector2(1.f) - pivot_);
  SetSizeDelta(size);
  SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  Vector2 size = sizeDelta_ + offset;
  Vector2 pos = anchoredPosition() + offset * pivot_;
  SetSizeDelta(size);
  SetAnchoredPosition(pos);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  float span = (anchorMax_[i] - anchorMin_[i]) * ParentRect().size()[i];
  Vector2 delta = sizeDelta_;
  // A wanted size of 300 over a span of 480 needs a delta of -180.
  delta[i] = size - span;
  SetSizeDelta(delta);
}

// Corners run from the bottom-left to top-left, top-right and bottom-right.
void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
  Rect r = rect();
  corners[0] = Vector3(r.xMin(), r.yMin(), 0.f);
  corners[1] = Vector3(r.xMin(), r.yMax(), 0.f);
  corners[2] = Vector3(r.xMax(), r.yMax(), 0.f);
  corners[3] = Vector3(r.xMax(), r.yMin(), 0.f);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
  GetLocalCorners(corners);
  glm::mat4 m = localToWorldMatrix();
  for (auto& c : corners) c = Vector3(m * glm::vec4(c, 1.f));
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
  std::array<Vector3, 4> corners;
  GetWorldCorners(corners);
  return corners;
}

}  // namespace engine
