#pragma once
// Base of everything that lives in a scene (game objects and components), and Ref<T>, the weak
// handle that tests false once its target is destroyed.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every Ref to it; the object clears it when it dies.
struct LifeBlock {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment the object is destroyed (DestroyImmediate, or the end of the frame
  // after Destroy).
  bool alive() const { return life_->object != nullptr; }
  uint64_t instanceId() const { return id_; }

 protected:
  // Called by the engine when the object dies: every Ref to it now tests false.
  void MarkDead() { life_->object = nullptr; }

 private:
  template <typename T>
  friend class Ref;
  std::shared_ptr<LifeBlock> life_;
  uint64_t id_;
};

// A weak handle to an object or component. It converts to T* (nullptr once the target is
// dead), so `if (ref)`, `ref->Foo()` and `T* p = ref` read naturally. Every reference that may
// outlive its target is a Ref; raw pointers live only inside one call.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->life_;
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

 private:
  std::shared_ptr<LifeBlock> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
