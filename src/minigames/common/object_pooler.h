#pragma once
// Named pools of reusable scene objects, each made from one template. The pools of
// PooledObjects are filled one every 0.1 s after the scene starts, and LoadAsnyPoolCallback
// announces when all exist. A member is free while inactive: handing one out reactivates it
// (or makes a new one when all are in use); giving it back deactivates it. Any scene may use it.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "engine/sequence/sequence.h"

namespace engine {
class GameObject;
}

// One pool to make at the start, as the scene lists it.
struct PoolTemplate {
  std::string Name;
  engine::Prefab Prefab;
  int InitAmount = 1;
};

struct PoolType {
  engine::Prefab prefab;
  std::vector<engine::Ref<engine::GameObject>> listGameObjects;  // in the order made
};

class ObjectPooler : public engine::Component {
 public:
  static constexpr const char* kLoadAsnyPool = "LoadAsnyPool";
  static constexpr float kFillInterval = 0.1f;

  static inline engine::Ref<ObjectPooler> instance;
  // Called once when every pool of PooledObjects has been made; may be empty.
  static inline std::function<void()> LoadAsnyPoolCallback;

  std::map<std::string, PoolType> dictionaryPool;
  std::vector<PoolTemplate> PooledObjects;

  // Makes or replaces the pool; members of a replaced pool stay in the scene but leave it.
  void InitPool(const std::string& poolKey, const engine::Prefab& prefab, int initialSize);
  engine::GameObject* GetPooledGameObject(const std::string& poolKey);
  engine::GameObject* GetPooledGameObject(const std::string& poolKey, const engine::Vector3& position,
                                          const engine::Quaternion& rotation);
  void DestroyGameObject(engine::GameObject* go);
  void DestroyGameObjectByPoolName(const std::string& poolKey);
  engine::Sequence LoadAsnyPool();

  void Awake() override;
  void Start() override;

 private:
  engine::GameObject* Take(const std::string& poolKey, const engine::Vector3* position,
                           const engine::Quaternion* rotation);
  // Children the template has, counted once per pool.
  std::map<std::string, int> templateChildren_;
};
