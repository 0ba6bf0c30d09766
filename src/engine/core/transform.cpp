/*
 * Stores local position, rotation and scale, and works out world values through the parent chain
 * when asked. The world matrix, its inverse and the world rotation are cached, with kept_ telling
 * which are current. MarkStale pushes a change down the tree and Freshen clears the flag upwards;
 * both rely on one rule, that a fresh transform has only fresh ancestors. The hierarchy methods
 * keep parent_ and children_ in step and tell the engine when the structure changes.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

Transform::~Transform() = default;

void Transform::MarkStale() {
  stale_ = true;
  kept_ = 0;
  ++changeCount_;
  for (Transform* c : children_) {
    // A stale child can be skipped because everything below it is stale too and holds no cached
    // values, so repeated changes without reads stay cheap.
    if (!c->stale_) c->MarkStale();
  }
}

void Transform::Freshen() const {
  for (const Transform* t = this; t && t->stale_; t = t->parent_) t->stale_ = false;
}

uint64_t Transform::changeCount() const {
  // Without this, a later change in an ancestor would stop at a transform that is already stale
  // and the count would not move.
  Freshen();
  return changeCount_;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (!(kept_ & kMatrix)) {
    Freshen();
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (3,0,0), local point (1,0,0) lands on (5,0,0) under no parent.
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    kept_ |= kMatrix;
  }
  return world_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
  if (!(kept_ & kInverse)) {
    inverse_ = glm::inverse(localToWorldMatrix());
    kept_ |= kInverse;
  }
  return inverse_;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (!(kept_ & kRotation)) {
    Freshen();
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    kept_ |= kRotation;
  }
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
  // Solves parent * local = world for local: under a parent turned 90 degrees about Y, a world
  // turn of 120 about Y is stored as 30.
  localRotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
  Changed();
}

// Multiplied per axis without regard to rotation, so it is only approximate under a rotated,
// unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * glm::vec4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * glm::vec4(world, 1.f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion q = Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  Quaternion q = AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 dir = worldPoint - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
  LookAt(target.position(), worldUp);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  // Refuses a parent from its own subtree, which would close a loop and make the walks up parent_
  // endless.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  Vector3 worldPos;
  Quaternion worldRot;
  Vector3 worldScale;
  if (keepWorld) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  GameObject* self = gameObject();
  Scene* scene = self->scene();
  Engine::Get().StructureChanged();
  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    self->scene_ = scene;  // a detached child stays in its root's scene
  }
  Changed();
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.f);
    // World scale 6 under a parent scale of 2 becomes local 3; a zero parent axis gives 0 instead
    // of dividing by zero.
    SetLocalScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.f,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : 0.f,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : 0.f));
  }
  OnParentChanged(keepWorld);
  // Comes last, so activation hooks see the finished hierarchy and placement.
  self->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

void Transform::RemoveChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal: with four siblings, index 10 becomes 3, the end.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  Engine::Get().StructureChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::DetachChildren() {
  // SetParent edits children_, so the loop needs a copy.
  std::vector<Transform*> children = children_;
  for (Transform* c : children) c->SetParent(nullptr, true);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

// The path "Panel/Title" takes the first direct child named Panel, then Title beneath it. It does
// not go back to try a second Panel, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : t->children_) {
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    }
    t = next;
  }
  return const_cast<Transform*>(t);
}

}  // namespace engine
