#pragma once
// Position, rotation and scale of a GameObject, local to its parent, and the hierarchy.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Changed();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
  // Product of the scales up the chain (exact without rotated non-uniform parents).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }

  // Kept from the last change of this transform or an ancestor: reading them again is free.
  const glm::mat4& localToWorldMatrix() const;
  const glm::mat4& worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const;

  void Translate(const Vector3& delta, Space space = Space::Self);
  // Rotates by Euler angles (degrees) about the object's own axes or the world's.
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  // Turns +Z towards the point, +Y as close to worldUp as possible.
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0));

  Transform* parent() const { return parent_; }
  // keepWorld true keeps the world pose; false keeps the local values.
  void SetParent(Transform* parent, bool keepWorld = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void SetSiblingIndex(int index);
  void DetachChildren();
  bool IsChildOf(const Transform* ancestor) const;
  // Child by a path of names ("PanShow/PanBottom/BtnCarShop"), inactive children included.
  Transform* Find(std::string_view path) const;

  // Grows whenever the world pose may have changed (this transform's local values, an
  // ancestor's, or the parent). Equal values read at two moments mean the world pose is the
  // same: the physics layer skips colliders whose count it has already seen.
  uint64_t changeCount() const;

  // Whether this is a RectTransform (a UI element), without a type lookup.
  bool isRect() const { return isRect_; }

 protected:
  explicit Transform(bool isRect) : isRect_(isRect) {}
  // RectTransform updates its layout when the hierarchy changes; keptWorldPose tells whether
  // SetParent kept the world pose (the local values then changed) or the local values.
  virtual void OnParentChanged(bool keptWorldPose) {}

 private:
  friend class GameObject;
  friend class Engine;
  void RemoveChild(Transform* child);
  // The world pose may have moved: drops the kept values here and below. A subtree whose root
  // is already stale is stale throughout (whatever reads a value here first brings every
  // ancestor up to date), so the walk stops there.
  void Changed() {
    if (stale_) return;
    MarkStale();
  }
  void MarkStale();
  void Freshen() const;

  Vector3 localPosition_{0.f};
  Quaternion localRotation_ = QuaternionIdentity();
  Vector3 localScale_{1.f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  const bool isRect_ = false;

  // Kept world values; a bit of `kept_` is set while its value is current.
  enum : uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4 };
  mutable uint8_t kept_ = 0;
  // True from a change until something reads a world value or the change count.
  mutable bool stale_ = true;
  uint64_t changeCount_ = 1;
  mutable glm::mat4 world_{1.f};
  mutable glm::mat4 inverse_{1.f};
  mutable Quaternion worldRotation_ = QuaternionIdentity();
};

}  // namespace engine
